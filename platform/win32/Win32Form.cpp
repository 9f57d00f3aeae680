#include "TForm.h"

#include "ApplicationWindow.h"
#include "DisplayDpi.h"
#include "FormGeometry.h"
#include "TApplication.h"
#include "TFormWindow.h"
#include "TMainMenu.h"
#include "TMenuItem.h"
#include "WideText.h"

namespace {

// The menu item at position i has command kFirstCommand + i: the first is 100, the second 101.
constexpr UINT kFirstCommand = 100;
ATOM formClass = 0;

COLORREF ToColorRef(const TColor& color)
{
    switch (color.system) {
    case TColor::TSystem::BtnFace: return GetSysColor(COLOR_BTNFACE);
    case TColor::TSystem::WindowText: return GetSysColor(COLOR_WINDOWTEXT);
    case TColor::TSystem::Window: return GetSysColor(COLOR_WINDOW);
    case TColor::TSystem::None: break;
    }
    return color.rgb;  // 0x00BBGGRR, as COLORREF is
}

// The form's font at the window's dots per inch: its height is in pixels at 96.
HFONT CreateFormFont(const TFont& font, UINT dpi)
{
    return CreateFontW(FontHeight(font, DisplayScale(dpi)), 0, 0, 0, (font.Style & TFont::fsBold) ? FW_BOLD : FW_NORMAL,
                       (font.Style & TFont::fsItalic) != 0, (font.Style & TFont::fsUnderline) != 0,
                       (font.Style & TFont::fsStrikeOut) != 0, font.Charset, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                       DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, DisplayUtf16(font.Name).c_str());
}

// A font that cannot be made at the new DPI leaves the one made for the old in place.
void SetFormFont(TForm& form, UINT dpi)
{
    TForm::TWindow& state = form.Window();
    HFONT font = CreateFormFont(form.Font, dpi);
    if (!font) return;
    if (state.font) DeleteObject(state.font);
    state.font = font;
}

LRESULT CALLBACK FormProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
    }
    auto* form = reinterpret_cast<TForm*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!form) return DefWindowProcW(window, message, wParam, lParam);
    TForm::TWindow& state = form->Window();
    switch (message) {
    case WM_COMMAND:
        if (HIWORD(wParam) == 0 && LOWORD(wParam) >= kFirstCommand &&
            LOWORD(wParam) - kFirstCommand < state.commands.size()) {
            TMenuItem* item = state.commands[LOWORD(wParam) - kFirstCommand];
            Application->Dispatch([item] { item->Click(); });
            return 0;
        }
        break;
    case WM_ERASEBKGND: {
        RECT client;
        GetClientRect(window, &client);
        FillRect(reinterpret_cast<HDC>(wParam), &client, state.background);
        return 1;
    }
    case WM_SYSCOMMAND:
        // The application minimises as a whole: its window takes the forms it owns with it,
        // and gives them back when it is restored.
        if ((wParam & 0xFFF0) == SC_MINIMIZE && form == Application->MainForm()) {
            ShowOwnedPopups(ApplicationWindow::Handle(), FALSE);
            ShowWindow(ApplicationWindow::Handle(), SW_MINIMIZE);
            return 0;
        }
        break;
    case WM_CLOSE:
        if (form == Application->MainForm()) {
            Application->Terminate();
            return 0;
        }
        ShowWindow(window, SW_HIDE);
        return 0;
    case WM_ENDSESSION:
        if (wParam) Application->Terminate();
        return 0;
    case WM_GETFONT:
        // DefWindowProc keeps no font for a window of the program's own class: the window
        // answers with the form's, for whatever asks it.
        return reinterpret_cast<LRESULT>(state.font);
    case WM_DPICHANGED: {
        // Moved onto a monitor of another DPI: the system's rectangle is the window at its size
        // there, still on that monitor, where one worked out afresh from the layout could put it
        // back on the one it came from and start the change over.
        const RECT& suggested = *reinterpret_cast<const RECT*>(lParam);
        SetWindowPos(window, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                     suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
        SetFormFont(*form, HIWORD(wParam));
        return 0;
    }
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void RegisterFormClass(HINSTANCE instance)
{
    if (formClass) return;
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = FormProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = ApplicationWindow::ProgramIcon(ICON_BIG);
    windowClass.hIconSm = ApplicationWindow::ProgramIcon(ICON_SMALL);
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    windowClass.lpszClassName = kFormWindowClass;
    formClass = RegisterClassExW(&windowClass);
}

}  // namespace

TForm::TForm(TComponent* owner) : TComponent(owner) {}

TForm::~TForm()
{
    if (!window_) return;
    // The window takes its menu bar with it.
    if (window_->handle) DestroyWindow(window_->handle);
    if (window_->font) DeleteObject(window_->font);
    // Only a brush from CreateSolidBrush is the form's to delete, and only once no window can
    // erase with it.
    if (window_->ownsBackground) DeleteObject(window_->background);
}

void TForm::CreateHandle()
{
    HINSTANCE instance = GetModuleHandleW(nullptr);
    RegisterFormClass(instance);
    window_ = std::make_unique<TWindow>();
    // The system's own brushes follow the theme and are never freed.
    if (Color == clBtnFace || Color == clWindow) {
        window_->background = GetSysColorBrush(Color == clBtnFace ? COLOR_BTNFACE : COLOR_WINDOW);
    } else {
        window_->background = CreateSolidBrush(ToColorRef(Color));
        window_->ownsBackground = true;
    }

    if (Menu) {
        window_->menuBar = CreateMenu();
        const std::vector<std::string> captions = Menu->DisplayCaptions();
        for (std::size_t i = 0; i < captions.size(); ++i) {
            AppendMenuW(window_->menuBar, MF_STRING, kFirstCommand + i, DisplayUtf16(captions[i]).c_str());
            window_->commands.push_back(Menu->Items[i]);
        }
    }

    // Left, Top, Width and Height are the outer frame, which is what CreateWindow takes, in the
    // display's pixels (the program is DPI-aware, so the system scales nothing for it). The DPI
    // is known for certain only once the window is on its monitor: made at the system's, it is
    // placed again at its monitor's where that differs.
    const UINT systemDpi = WindowDpi(nullptr);
    TDisplayRect outer = OuterFrame(*this, DisplayScale(systemDpi));
    window_->handle = CreateWindowExW(0, kFormWindowClass, DisplayUtf16(Caption).c_str(),
                                      WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, outer.Left, outer.Top, outer.Width,
                                      outer.Height, ApplicationWindow::Handle(), window_->menuBar, instance, this);
    const UINT dpi = WindowDpi(window_->handle);
    if (dpi != systemDpi) {
        outer = OuterFrame(*this, DisplayScale(dpi));
        SetWindowPos(window_->handle, nullptr, outer.Left, outer.Top, outer.Width, outer.Height,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    SetFormFont(*this, dpi);
}

void TForm::Show()
{
    if (WindowState == TWindowState::wsMinimized) {
        ApplicationWindow::Show();
        ShowWindow(window_->handle, SW_SHOWMINIMIZED);
        return;
    }
    ShowWindow(window_->handle, WindowState == TWindowState::wsMaximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
    UpdateWindow(window_->handle);
    // The application window after the form is drawn: under X the window manager takes the
    // windows it is given one after another, and would take the application window's first,
    // before the one the user waits for.
    ApplicationWindow::Show();
}
