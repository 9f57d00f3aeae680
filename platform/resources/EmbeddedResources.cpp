/*
 * Looks names up in the container built into the executable, which is parsed once, at the first
 * call.
 */
#include "EmbeddedResource.h"
#include "ResourceContainer.h"
#include "Resources.h"

#include <string>

std::string_view ResourceData(std::string_view name)
{
    static const std::optional<ResourceContainer> container = ResourceContainer::Read(kEmbeddedResources);
    // An unreadable container ends in the same error as an unknown name.
    if (container) {
        if (const std::optional<std::string_view> data = container->Find(name)) return *data;
    }
    throw EResNotFound("Resource " + std::string(name) + " not found");
}
