#pragma once

#include "ResourceContainer.h"
#include "ResourceModule.h"

#include <memory>
#include <string>

// A translated resource module on Linux: a resource container file, read whole into memory.
class ContainerModule : public ResourceModule {
public:
    // The module in the file at `path`; none when there is no such file, it cannot be read, or
    // it is not a container (a folder, a device, a file of another format, a truncated one).
    static std::unique_ptr<ContainerModule> Open(const std::string& path, std::string language);

    std::optional<std::string> Text(std::string_view name) const override;

private:
    ContainerModule(std::string fileName, std::string language, std::string bytes);

    // The container's views point into these bytes, which a module, never copied, keeps.
    std::string bytes_;
    ResourceContainer container_;
};

// Larger than any module of a few texts by far; a larger file is not read at all.
inline constexpr std::size_t kMaxModuleSize = 1 << 20;
