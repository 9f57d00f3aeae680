#pragma once

#include <cstddef>
#include <string_view>

// One resource compiled into the executable on systems without resource sections; the build
// writes the table (cmake/EmbedResources.cmake).
struct EmbeddedResource {
    const char* name;
    std::string_view data;
};

extern const EmbeddedResource kEmbeddedResources[];
extern const std::size_t kEmbeddedResourceCount;
