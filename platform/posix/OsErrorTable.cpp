#include "OsErrorTable.h"

#include <cerrno>

namespace {
// Windows' codes 2 to 5 are "file not found", "path not found", "too many open files"
// and "access denied". These are the errno values that mean the same thing for a create-or-empty
// open. Everything else keeps no row and is shown by its own number.
struct Row {
    int nativeCode;
    std::int32_t tableCode;
};

constexpr Row kRows[] = {
    // Nothing answers at the far end: a FIFO without a reader, a device that is not there.
    {ENXIO, 2},
    {ENODEV, 2},
    // The folder part of the path does not lead anywhere.
    {ENOENT, 3},
    {ENOTDIR, 3},
    {ENAMETOOLONG, 3},
    {EMFILE, 4},
    {ENFILE, 4},
    // Refused: permissions, a read-only mount, a folder in place of the file, an immutable or
    // append-only file.
    {EACCES, 5},
    {EPERM, 5},
    {EROFS, 5},
    {EISDIR, 5},
};
}  // namespace

std::int32_t TableCodeOfOsError(std::int32_t nativeCode)
{
    for (const Row& row : kRows) {
        if (row.nativeCode == nativeCode) return row.tableCode;
    }
    return 0;
}
