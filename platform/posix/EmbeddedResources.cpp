#include "EmbeddedResources.h"

#include "ResourceContainer.h"
#include "Resources.h"

#include <optional>
#include <string>

namespace {
// Constant-initialised, so that it is empty, not unmade, whatever order the static objects of
// the executable are made in.
constinit std::string_view handedIn;
}  // namespace

EmbeddedResources::EmbeddedResources(std::string_view container) noexcept
{
    handedIn = container;
}

std::string_view ResourceData(std::string_view name)
{
    static const std::optional<ResourceContainer> container = ResourceContainer::Read(handedIn);
    if (container) {
        if (const std::optional<std::string_view> data = container->Find(name)) return *data;
    }
    throw EResNotFound("Resource " + std::string(name) + " not found");
}
