#include "EmbeddedResource.h"
#include "Resources.h"

#include <string>

std::string_view ResourceData(std::string_view name)
{
    for (std::size_t i = 0; i < kEmbeddedResourceCount; ++i) {
        if (kEmbeddedResources[i].name == name) return kEmbeddedResources[i].data;
    }
    throw EResNotFound("Resource " + std::string(name) + " not found");
}
