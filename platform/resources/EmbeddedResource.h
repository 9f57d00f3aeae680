#pragma once

#include <string_view>

// The resources compiled into the executable on systems without resource sections: one resource
// container (ResourceContainer.h), written by the build (cmake/EmbedResources.cmake).
extern const std::string_view kEmbeddedResources;
