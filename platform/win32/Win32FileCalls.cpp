#include "Win32FileCalls.h"

namespace {
// Plain functions rather than the system's own addresses: those use the stdcall convention, and
// a test's replacements are ordinary lambdas.
constexpr Win32FileCalls kSystem{
    [](LPCWSTR path) { return ::GetFileAttributesW(path); },
    [](LPCWSTR path, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security, DWORD disposition,
       DWORD attributes, HANDLE templateFile) {
        return ::CreateFileW(path, access, share, security, disposition, attributes, templateFile);
    },
    [](HANDLE file) { return ::GetFileType(file); },
    [](HANDLE object) { return ::CloseHandle(object); },
    [] { return ::GetLastError(); },
};

Win32FileCalls inForce = kSystem;
}  // namespace

Win32FileCalls& FileCalls() { return inForce; }

const Win32FileCalls& SystemFileCalls() { return kSystem; }
