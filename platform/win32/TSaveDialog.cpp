#include "TSaveDialog.h"

#include "TApplicationBackend.h"
#include "TaskModal.h"
#include "Win32.h"

#include <commdlg.h>

#include <cstring>

namespace {

// Called by the explorer-style dialog for its hidden child; once the dialog has finished
// initialising, it is placed centred across the monitor of the form that was active when it was
// opened (lCustData), its top a third of the way down the height it leaves free. By then the
// dialog itself is the active window.
UINT_PTR CALLBACK PlaceDialog(HWND child, UINT message, WPARAM, LPARAM lParam)
{
    if (message != WM_NOTIFY) return 0;
    const auto* notification = reinterpret_cast<const OFNOTIFYA*>(lParam);
    if (notification->hdr.code != CDN_INITDONE) return 0;
    HWND dialog = GetParent(child);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoA(reinterpret_cast<HMONITOR>(notification->lpOFN->lCustData), &monitor);
    RECT frame{};
    GetWindowRect(dialog, &frame);
    const RECT& free = monitor.rcWork;
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    SetWindowPos(dialog, nullptr, free.left + (free.right - free.left - width) / 2,
                 free.top + (free.bottom - free.top - height) / 3, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return 0;
}

}  // namespace

bool TSaveDialog::Execute()
{
    // The system dialog's own buffer: a name that does not fit makes the dialog fail, which is
    // reported as a cancel.
    char file[MAX_PATH] = {};
    std::strncpy(file, FileName.c_str(), MAX_PATH - 1);

    OPENFILENAMEA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = ApplicationWindow();
    dialog.lpstrFile = file;
    dialog.nMaxFile = MAX_PATH;
    dialog.nFilterIndex = 1;
    dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_ENABLEHOOK;
    dialog.lpfnHook = PlaceDialog;

    BOOL accepted;
    {
        TaskModal modal;
        dialog.lCustData = reinterpret_cast<LPARAM>(MonitorFromWindow(modal.ActiveForm(), MONITOR_DEFAULTTONEAREST));
        accepted = GetSaveFileNameA(&dialog);
    }
    if (!accepted) return false;
    FileName = file;
    return true;
}
