#include "OsErrorTable.h"

// The message table was written for this system's own numbers: 2 to 5 are file not found, path
// not found, too many open files and access denied, so every number is its own table code.
std::int32_t TableCodeOfOsError(std::int32_t nativeCode)
{
    return nativeCode;
}
