#include "ExecutablePath.h"

#include <climits>
#include <unistd.h>

std::string ExecutablePath()
{
    // The kernel's link names the executable itself, whatever argv[0] says.
    std::string path(PATH_MAX, '\0');
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
    path.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    return path;
}
