#pragma once

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

// The file format of ours that holds named resources where the system has no resource sections:
// the resources built into the executable on Linux, and a translated resource module. It is
//
//   QuorvelResources 1 COUNT\n
//   NAME SIZE\n  followed by SIZE bytes, COUNT times,
//
// and nothing after. Reading it is strict, since a module comes from outside the program: any
// other bytes (a different header, a size past the end, a count that does not match, a name
// twice) are not a container at all.
class ResourceContainer {
public:
    // The container `bytes` hold, whose resources are views into them; none when they hold none.
    static std::optional<ResourceContainer> Read(std::string_view bytes);

    std::optional<std::string_view> Find(std::string_view name) const;

    // Each resource's name and bytes, in the order of the file.
    using Resource = std::pair<std::string_view, std::string_view>;
    const std::vector<Resource>& Resources() const { return resources_; }

private:
    std::vector<Resource> resources_;
};

// Limits that keep a damaged or foreign file from costing more than a glance.
inline constexpr std::size_t kMaxContainerResources = 1024;
inline constexpr std::size_t kMaxResourceNameLength = 64;
