#pragma once

#include <string_view>

// The resources compiled into an executable, on systems without resource sections: one resource
// container (ResourceContainer.h). The build writes, into each executable that has resources, a
// source (cmake/WriteResources.cmake) whose bytes are constant and that hands them in through a
// static EmbeddedResources, before main() runs; ResourceData() reads them. An executable without
// one links and runs, and finds no resource.
class EmbeddedResources {
public:
    explicit EmbeddedResources(std::string_view container) noexcept;
    EmbeddedResources(const EmbeddedResources&) = delete;
    EmbeddedResources& operator=(const EmbeddedResources&) = delete;
};
