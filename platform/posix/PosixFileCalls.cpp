/*
 * Keeps a constant table of the real calls and a changeable copy. FileCalls returns the copy by
 * reference, so a replaced entry stays in force until it is restored.
 */
#include "PosixFileCalls.h"

#include <sys/file.h>
#include <unistd.h>

namespace {
constexpr PosixFileCalls kSystem{
    [](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); },
    [](int fd, struct stat* status) { return ::fstat(fd, status); },
    [](int fd, int operation) { return ::flock(fd, operation); },
    [](int fd, struct flock* lock) { return ::fcntl(fd, F_OFD_SETLK, lock); },
    [](int fd, off_t length) { return ::ftruncate(fd, length); },
    [](int fd) { return ::close(fd); },
};

// A separate copy, so replacing an entry leaves kSystem intact.
PosixFileCalls inForce = kSystem;
}  // namespace

PosixFileCalls& FileCalls() { return inForce; }

const PosixFileCalls& SystemFileCalls() { return kSystem; }
