/*
 * Keeps one pending error for each thread: a new error replaces an unread one, and reading it
 * clears it.
 */
#include "InOutRes.h"

#include "OsErrorTable.h"

namespace {
thread_local IoError pending;
}

IoError IOResult()
{
    const IoError error = pending;
    pending = IoError{};
    return error;
}

void SetOsIoError(std::int32_t nativeCode)
{
    pending = IoError{nativeCode, TableCodeOfOsError(nativeCode)};
}

void SetRuntimeIoError(std::int32_t runtimeCode)
{
    pending = IoError{runtimeCode, runtimeCode};
}
