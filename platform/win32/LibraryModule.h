#pragma once

#include "ResourceModule.h"
#include "Win32.h"

#include <memory>
#include <string>

// A translated resource module on Windows: a resource-only DLL, loaded as data (no code of it
// ever runs, not even an entry point), whose RCDATA resources are the texts, in UTF-8.
class LibraryModule : public ResourceModule {
public:
    // The module in the file at `path`; none when the system does not load it as an image
    // (no such file, a folder, not a DLL, a damaged one).
    static std::unique_ptr<LibraryModule> Open(const std::string& path, std::string language);
    ~LibraryModule() override;

    // The text as it is stored, in UTF-8.
    std::optional<std::string> Text(std::string_view name) const override;

private:
    LibraryModule(std::string fileName, std::string language, HMODULE module);

    HMODULE module_;
};
