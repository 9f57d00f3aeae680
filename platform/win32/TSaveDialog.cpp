#include "TSaveDialog.h"

#include "ApplicationWindow.h"
#include "Exception.h"
#include "TaskModal.h"
#include "WideText.h"
#include "Win32.h"

#include <commdlg.h>
#include <dlgs.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Room for the longest path the system has, 32,767 UTF-16 units. A name the file system will not
// take still comes back, and reaches the file step, which reports it; a buffer of MAX_PATH would
// have the dialog drop a longer name, or, on some systems, write past the buffer.
constexpr DWORD kNameBuffer = 32768;

// The system's common dialogs, loaded at the first Save rather than with the program: with the
// shell's libraries they bring along, they are the largest part of what the program would load
// at start-up, for a dialog that many sessions never open.
struct CommonDialogs {
    decltype(&GetSaveFileNameW) getSaveFileName;
};

[[noreturn]] void ThrowSystemError(const char* what)
{
    const DWORD code = GetLastError();
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
        reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string message = std::string(what) + ": ";
    message += length ? Utf8(std::wstring_view(text, length)) : "error " + std::to_string(code);
    LocalFree(text);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) message.pop_back();
    throw Exception(message);
}

// A failed load is reported, and tried again at the next Save.
const CommonDialogs& Dialogs()
{
    static const CommonDialogs dialogs = [] {
        // From the system's folder only, never from the program's or the current one.
        HMODULE library = LoadLibraryExW(L"comdlg32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        if (!library) ThrowSystemError("comdlg32.dll");
        const auto getSaveFileName = ModuleEntry<decltype(&GetSaveFileNameW)>(library, "GetSaveFileNameW");
        if (!getSaveFileName) ThrowSystemError("GetSaveFileNameW");
        return CommonDialogs{getSaveFileName};
    }();
    return dialogs;
}

// The dialog that is up; being modal, there is one at a time.
struct OpenDialog {
    HMONITOR monitor = nullptr;
    WNDPROC dialogProc = nullptr;
    bool tookLongName = false;
    std::wstring longName;
    std::wstring wholeLastName;  // put into the name field as it stands, its folder being gone
    std::wstring typed;          // the full path of the name in the field as the dialog accepted
};
OpenDialog* openDialog = nullptr;

std::wstring WindowText(HWND window)
{
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

// The full path the typed name stands for, from the folder the dialog shows.
std::wstring TypedPath(HWND dialog)
{
    HWND field = GetDlgItem(dialog, cmb13);
    if (!field) field = GetDlgItem(dialog, edt1);
    const std::wstring typed = field ? WindowText(field) : std::wstring();
    const bool fromRoot = !typed.empty() && (typed[0] == L'\\' || typed[0] == L'/');
    if ((typed.size() >= 2 && typed[1] == L':') || typed.rfind(L"\\\\", 0) == 0) return typed;
    std::wstring folder(kNameBuffer, L'\0');
    SendMessageW(dialog, CDM_GETFOLDERPATH, folder.size(), reinterpret_cast<LPARAM>(folder.data()));
    folder.resize(folder.find(L'\0'));
    if (fromRoot) return folder.substr(0, 2) + typed;
    if (!folder.empty() && folder.back() != L'\\') folder += L'\\';
    return folder + typed;
}

// Whether the folder of a full path is there.
bool FolderExists(const std::wstring& path)
{
    const std::size_t slash = path.find_last_of(L"\\/");
    if (slash == std::wstring::npos) return true;
    const std::wstring folder = path.substr(0, slash + 1);
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Whether two full paths name the same entry as the system reads them: "." and ".." resolved,
// either slash, any case.
bool SamePath(const std::wstring& typed, const std::wstring& returned)
{
    std::wstring full(kNameBuffer, L'\0');
    const DWORD length = GetFullPathNameW(typed.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (length == 0 || length >= full.size()) return false;
    full.resize(length);
    return CompareStringW(LOCALE_INVARIANT, NORM_IGNORECASE, full.c_str(), -1, returned.c_str(), -1) == CSTR_EQUAL;
}

// Some systems' dialogs (Wine's, for one) neither accept nor refuse a full path of MAX_PATH
// characters or more: the dialog just stays, or worse. Such a name is taken as it was typed and
// the dialog closed, so that it reaches the file step, which makes the file or reports why not.
LRESULT CALLBACK TakeLongNames(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    OpenDialog& open = *openDialog;
    if (message == WM_COMMAND && LOWORD(wParam) == IDOK && HIWORD(wParam) == BN_CLICKED) {
        std::wstring path = TypedPath(dialog);
        if (path.size() >= MAX_PATH) {
            open.tookLongName = true;
            open.longName = std::move(path);
            return CallWindowProcW(open.dialogProc, dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        }
    }
    return CallWindowProcW(open.dialogProc, dialog, message, wParam, lParam);
}

// Called by the explorer-style dialog for its hidden child; once the dialog has finished
// initialising, it is placed centred across the monitor of the form that was active when it was
// opened, its top a third of the way down the height it leaves free. By then the dialog itself
// is the active window.
UINT_PTR CALLBACK PlaceDialog(HWND child, UINT message, WPARAM, LPARAM lParam)
{
    if (message != WM_NOTIFY) return 0;
    const auto* notification = reinterpret_cast<const OFNOTIFYW*>(lParam);
    HWND dialog = GetParent(child);
    // What the user typed or saw, at the moment the dialog takes it: its own reading of the name
    // may differ (Windows reads double quotes as a list of names and returns one of them), and
    // the file step is given this one.
    if (notification->hdr.code == CDN_FILEOK) {
        openDialog->typed = TypedPath(dialog);
        return 0;
    }
    if (notification->hdr.code != CDN_INITDONE) return 0;
    if (!openDialog->wholeLastName.empty()) {
        SendMessageW(dialog, CDM_SETCONTROLTEXT, cmb13, reinterpret_cast<LPARAM>(openDialog->wholeLastName.c_str()));
        SendMessageW(dialog, CDM_SETCONTROLTEXT, edt1, reinterpret_cast<LPARAM>(openDialog->wholeLastName.c_str()));
    }
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(openDialog->monitor, &monitor);
    const RECT& free = monitor.rcWork;
    // Moved onto a monitor of another DPI, the dialog is scaled to it by the system: it is placed
    // once more, at its new size.
    SIZE placed{-1, -1};
    for (int pass = 0; pass < 2; ++pass) {
        RECT frame{};
        GetWindowRect(dialog, &frame);
        const SIZE size{frame.right - frame.left, frame.bottom - frame.top};
        if (size.cx == placed.cx && size.cy == placed.cy) break;
        SetWindowPos(dialog, nullptr, free.left + (free.right - free.left - size.cx) / 2,
                     free.top + (free.bottom - free.top - size.cy) / 3, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        placed = size;
    }
    openDialog->dialogProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(dialog, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(TakeLongNames)));
    return 0;
}

}  // namespace

bool TSaveDialog::Execute()
{
    const CommonDialogs& dialogs = Dialogs();
    std::vector<wchar_t> file(kNameBuffer, L'\0');
    // A last name that is not text (set by the program, never returned by the dialog) is not
    // offered: any text the field could show would be another name.
    const std::wstring lastName = Utf16(FileName).value_or(std::wstring());
    // The dialog splits a last name into its folder and its name, and shows the name alone in the
    // folder it showed last when that folder has gone, where Return would save over another file
    // of that name. Such a name is put into the field whole.
    const bool folderGone = !lastName.empty() && !FolderExists(lastName);
    if (!folderGone) lastName.copy(file.data(), std::min<std::size_t>(lastName.size(), file.size() - 1));

    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = ApplicationWindow::Handle();
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = static_cast<DWORD>(file.size());
    dialog.nFilterIndex = 1;
    dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_ENABLEHOOK;
    dialog.lpfnHook = PlaceDialog;

    OpenDialog open;
    if (folderGone) open.wholeLastName = lastName;
    BOOL accepted;
    {
        TaskModal modal;
        open.monitor = MonitorFromWindow(modal.ActiveForm(), MONITOR_DEFAULTTONEAREST);
        openDialog = &open;
        accepted = dialogs.getSaveFileName(&dialog);
        openDialog = nullptr;
    }
    if (open.tookLongName) {
        FileName = Utf8(open.longName);
        return true;
    }
    // The buffer holds the longest path the system has, so a name that does not fit is not one
    // the dialog can return (FNERR_BUFFERTOOSMALL): nothing but cancel is left.
    if (!accepted) return false;
    const std::wstring returned(file.data());
    FileName = Utf8(open.typed.empty() || SamePath(open.typed, returned) ? returned : open.typed);
    return true;
}
