#include "ExecutablePath.h"

#include "WideText.h"
#include "Win32.h"

#include <vector>

std::string ExecutablePath()
{
    // A path that does not fit is cut, and said so by the buffer filled or, on some systems, by
    // the error alone; the longest path the system has is 32,767 units.
    for (DWORD size = MAX_PATH; size <= 2 * 32768; size *= 2) {
        std::vector<wchar_t> path(size);
        SetLastError(ERROR_SUCCESS);
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), size);
        if (length == 0) return {};
        if (length < size && GetLastError() != ERROR_INSUFFICIENT_BUFFER) {
            return Utf8(std::wstring_view(path.data(), length));
        }
    }
    return {};
}
