#pragma once

#include <cerrno>
#include <string>

// What the user is told for a failed system call's errno, written out here once for the tests,
// apart from the program's own table: the five errno groups that mean Windows' codes
// 2 to 5 for a create-or-empty open, and the numbered fallback for everything else.
inline std::string ErrnoMessage(int errnum)
{
    switch (errnum) {
    case ENXIO:
    case ENODEV: return "File not found";
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG: return "Invalid filename";
    case EMFILE:
    case ENFILE: return "Too many open files";
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return "File access denied";
    default: return "I/O error " + std::to_string(errnum);
    }
}
