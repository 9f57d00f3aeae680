#pragma once

#include <windows.h>

// Every system call the file record makes, in one table, so that a test can make any single one
// of them fail with the error it chooses. Each entry reports failure as the call itself does,
// and the error is read through GetLastError here too, so a test can choose it.
struct Win32FileCalls {
    DWORD (*GetFileAttributesW)(LPCWSTR path);
    HANDLE (*CreateFileW)(LPCWSTR path, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                          DWORD disposition, DWORD attributes, HANDLE templateFile);
    DWORD (*GetFileType)(HANDLE file);
    BOOL (*CloseHandle)(HANDLE object);
    DWORD (*GetLastError)();
};

// The calls in force; the real system calls unless a test has replaced some.
Win32FileCalls& FileCalls();

// The real system calls, for a test to restore or to delegate to.
const Win32FileCalls& SystemFileCalls();
