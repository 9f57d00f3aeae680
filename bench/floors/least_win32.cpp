// The least Win32 program that shows what the measured program shows on Windows: a window with the
// same caption, place and size and a menu with one item, Save, which opens the system's save
// dialog. The Windows build's start-up and memory are judged against this.
#include <windows.h>
#include <commdlg.h>

namespace {
constexpr UINT_PTR kSaveCommand = 1;

LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        if (LOWORD(wParam) == kSaveCommand) {
            char fileName[MAX_PATH] = "";
            OPENFILENAMEA dialog{};
            dialog.lStructSize = sizeof dialog;
            dialog.hwndOwner = window;
            dialog.lpstrFile = fileName;
            dialog.nMaxFile = MAX_PATH;
            dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING;
            GetSaveFileNameA(&dialog);
            return 0;
        }
        break;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand)
{
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = WindowProcedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));  // IDC_ARROW
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = "LeastWin32";
    if (RegisterClassA(&windowClass) == 0) return 1;

    HMENU menuBar = CreateMenu();
    AppendMenuA(menuBar, MF_STRING, kSaveCommand, "&Save");

    HWND window = CreateWindowExA(0, windowClass.lpszClassName, "Quorvel IDE v1.0", WS_OVERLAPPEDWINDOW,
        416, 232, 555, 477, nullptr, menuBar, instance, nullptr);
    if (window == nullptr) return 1;
    ShowWindow(window, showCommand);
    UpdateWindow(window);

    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return static_cast<int>(message.wParam);
}
