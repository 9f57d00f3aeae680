#include "ComponentLength.h"

#include "Win32.h"

#include <string_view>

namespace {

// Under Wine, which says so through an export of its ntdll that Windows' has not.
bool UnderWine()
{
    static const bool wine = [] {
        HMODULE ntdll = GetModuleHandleA("ntdll.dll");
        return ntdll && GetProcAddress(ntdll, "wine_get_version");
    }();
    return wine;
}

// The longest name the drive of the path takes, in UTF-16 units; 255 where it does not say.
DWORD MaximumComponentLength(const std::string& path)
{
    std::string root;
    if (path.size() >= 3 && path[1] == ':' && (path[2] == '\\' || path[2] == '/')) root = path.substr(0, 3);
    DWORD longest = 0;
    if (root.empty() || !GetVolumeInformationA(root.c_str(), nullptr, 0, nullptr, &longest, nullptr, nullptr, 0)) {
        return 255;
    }
    return longest;
}

std::size_t Utf16Units(std::string_view name, UINT codePage)
{
    const int units = MultiByteToWideChar(codePage, 0, name.data(), static_cast<int>(name.size()), nullptr, 0);
    return units > 0 ? static_cast<std::size_t>(units) : name.size();
}

std::size_t Utf8Bytes(std::string_view name)
{
    std::wstring wide(Utf16Units(name, CP_ACP), L'\0');
    MultiByteToWideChar(CP_ACP, 0, name.data(), static_cast<int>(name.size()), wide.data(), static_cast<int>(wide.size()));
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    return bytes > 0 ? static_cast<std::size_t>(bytes) : name.size();
}

}  // namespace

bool HasComponentTooLong(const std::string& path)
{
    const DWORD longest = MaximumComponentLength(path);
    std::string_view rest = path;
    while (!rest.empty()) {
        const std::size_t separator = rest.find_first_of("\\/");
        const std::string_view name = rest.substr(0, separator);
        if (Utf16Units(name, CP_ACP) > longest) return true;
        if (UnderWine() && Utf8Bytes(name) > 255) return true;
        if (separator == std::string_view::npos) break;
        rest.remove_prefix(separator + 1);
    }
    return false;
}
