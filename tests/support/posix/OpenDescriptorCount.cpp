/*
 * Counts the entries of /proc/self/fd, leaving out the dot entries and the descriptor opened for
 * the listing.
 */
#include "OpenDescriptorCount.h"

#include <dirent.h>
#include <stdexcept>

int OpenDescriptorCount()
{
    DIR* dir = opendir("/proc/self/fd");
    if (!dir) throw std::runtime_error("cannot list /proc/self/fd");
    int count = 0;
    while (const dirent* entry = readdir(dir)) {
        if (entry->d_name[0] != '.') ++count;
    }
    closedir(dir);
    return count - 1;  // the listing's own descriptor
}
