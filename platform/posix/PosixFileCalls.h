#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

// Every system call the file record makes, in one table, so that a test can make any single one
// of them fail with the error number it chooses. Each entry reports failure as the call itself
// does: -1 with errno set.
struct PosixFileCalls {
    int (*Open)(const char* path, int flags, mode_t mode);
    int (*Fstat)(int fd, struct stat* status);
    int (*Flock)(int fd, int operation);
    int (*SetOfdLock)(int fd, struct flock* lock);  // fcntl(F_OFD_SETLK)
    int (*Ftruncate)(int fd, off_t length);
    int (*Close)(int fd);
};

// The calls in force; the real system calls unless a test has replaced some.
PosixFileCalls& FileCalls();

// The real system calls, for a test to restore or to delegate to.
const PosixFileCalls& SystemFileCalls();
