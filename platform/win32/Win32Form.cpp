#include "TForm.h"

#include "ApplicationWindow.h"
#include "FormGeometry.h"
#include "TApplication.h"
#include "TFormWindow.h"
#include "TMainMenu.h"
#include "TMenuItem.h"
#include "WideText.h"

namespace {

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
    window_->font = CreateFontW(Font.Height, 0, 0, 0, (Font.Style & TFont::fsBold) ? FW_BOLD : FW_NORMAL,
                                (Font.Style & TFont::fsItalic) != 0, (Font.Style & TFont::fsUnderline) != 0,
                                (Font.Style & TFont::fsStrikeOut) != 0, Font.Charset, OUT_DEFAULT_PRECIS,
                                CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                                DisplayUtf16(Font.Name).c_str());

    if (Menu) {
        window_->menuBar = CreateMenu();
        const std::vector<std::string> captions = Menu->DisplayCaptions();
        for (std::size_t i = 0; i < captions.size(); ++i) {
            AppendMenuW(window_->menuBar, MF_STRING, kFirstCommand + i, DisplayUtf16(captions[i]).c_str());
            window_->commands.push_back(Menu->Items[i]);
        }
    }

    // Left, Top, Width and Height are the outer frame, which is what CreateWindow takes.
    const TDisplayRect outer = OuterFrame(*this, 1.0);
    window_->handle = CreateWindowExW(0, kFormWindowClass, DisplayUtf16(Caption).c_str(),
                                      WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, outer.Left, outer.Top, outer.Width,
                                      outer.Height, ApplicationWindow::Handle(), window_->menuBar, instance, this);
    SendMessageW(window_->handle, WM_SETFONT, reinterpret_cast<WPARAM>(window_->font), FALSE);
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
