#include "ComponentLength.h"

#include "UnderWine.h"
#include "WideText.h"
#include "Win32.h"

#include <string>

namespace {

// The longest name the drive of the path takes, in UTF-16 units; 255 where it does not say.
DWORD MaximumComponentLength(std::wstring_view path)
{
    std::wstring root;
    if (path.size() >= 3 && path[1] == L':' && (path[2] == L'\\' || path[2] == L'/')) root = path.substr(0, 3);
    DWORD longest = 0;
    if (root.empty() || !GetVolumeInformationW(root.c_str(), nullptr, 0, nullptr, &longest, nullptr, nullptr, 0)) {
        return 255;
    }
    return longest;
}

}  // namespace

bool HasComponentTooLong(std::wstring_view path)
{
    const DWORD longest = MaximumComponentLength(path);
    while (!path.empty()) {
        const std::size_t separator = path.find_first_of(L"\\/");
        const std::wstring_view name = path.substr(0, separator);
        if (name.size() > longest) return true;
        if (UnderWine() && Utf8(name).size() > 255) return true;
        if (separator == std::wstring_view::npos) break;
        path.remove_prefix(separator + 1);
    }
    return false;
}
