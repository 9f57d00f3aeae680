// Prints the texts of the visible top-level windows titled TITLE and of their child windows, a
// line each, in UTF-8: what a message box says, for a test that cannot read it off the screen.
// Usage: window_texts TITLE

#include <windows.h>

#include <cstdio>
#include <string>

namespace {

std::string Utf8Text(HWND window)
{
    wchar_t text[1024] = {};
    const int length = GetWindowTextW(window, text, 1024);
    char utf8[4096] = {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, utf8, sizeof utf8, nullptr, nullptr);
    return std::string(utf8, size > 0 ? static_cast<std::size_t>(size) : 0);
}

BOOL CALLBACK PrintChild(HWND child, LPARAM)
{
    std::printf("%s\n", Utf8Text(child).c_str());
    return TRUE;
}

BOOL CALLBACK PrintIfTitled(HWND window, LPARAM title)
{
    if (IsWindowVisible(window) && Utf8Text(window) == reinterpret_cast<const char*>(title)) {
        EnumChildWindows(window, PrintChild, 0);
    }
    return TRUE;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) return 2;
    EnumWindows(PrintIfTitled, reinterpret_cast<LPARAM>(argv[1]));
    std::fflush(stdout);
    return 0;
}
