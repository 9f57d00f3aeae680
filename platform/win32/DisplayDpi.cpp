#include "DisplayDpi.h"

namespace {

// Found at run time: Windows has them from 10 version 1607 on, and a program that imported them
// would not start on the older systems it runs on.
struct DpiCalls {
    UINT(WINAPI* forWindow)(HWND) = nullptr;
    UINT(WINAPI* forSystem)() = nullptr;
};

const DpiCalls& Calls()
{
    static const DpiCalls calls = [] {
        HMODULE user32 = GetModuleHandleW(L"user32.dll");
        DpiCalls found;
        found.forWindow = ModuleEntry<decltype(found.forWindow)>(user32, "GetDpiForWindow");
        found.forSystem = ModuleEntry<decltype(found.forSystem)>(user32, "GetDpiForSystem");
        return found;
    }();
    return calls;
}

}  // namespace

UINT WindowDpi(HWND window)
{
    const DpiCalls& calls = Calls();
    // 0 for a window that has gone.
    if (window && calls.forWindow) {
        if (const UINT dpi = calls.forWindow(window)) return dpi;
    }
    if (calls.forSystem) return calls.forSystem();
    // The older systems have one setting for every monitor, which the screen's device reports.
    HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
    if (screen) ReleaseDC(nullptr, screen);
    return dpi > 0 ? static_cast<UINT>(dpi) : USER_DEFAULT_SCREEN_DPI;
}
