/*
 * Starts a second copy of the test executable to hold a file open, and contains the code that copy
 * runs. Two inheritable events join the processes: the child sets one when it has the file, the
 * parent sets the other when the file should be let go. The constructor returns only once the file
 * is held, and throws otherwise.
 */
#include "FileHolder.h"

#include <cstdint>
#include <cstdlib>
#include <stdexcept>

namespace {
// Every wait is bounded; the holder also lets go by itself should the tests vanish.
constexpr DWORD kStartTimeoutMs = 30'000;
constexpr DWORD kStopTimeoutMs = 30'000;
constexpr DWORD kHoldAtMostMs = 120'000;

HANDLE InheritableEvent()
{
    // TRUE makes the handle inheritable, so its number, passed as text, names the same event in
    // the child.
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    const HANDLE event = CreateEventA(&inherited, TRUE, FALSE, nullptr);
    if (event == nullptr) throw std::runtime_error("CreateEvent failed");
    return event;
}

std::string HandleArgument(HANDLE handle)
{
    return std::to_string(reinterpret_cast<std::uintptr_t>(handle));
}

HANDLE HandleFromArgument(const char* argument)
{
    return reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(std::strtoull(argument, nullptr, 10)));
}
}  // namespace

FileHolder::FileHolder(const std::string& path, DWORD access, DWORD share)
{
    const HANDLE ready = InheritableEvent();
    release_ = InheritableEvent();

    char self[MAX_PATH];
    if (GetModuleFileNameA(nullptr, self, MAX_PATH) == 0) throw std::runtime_error("GetModuleFileName failed");
    // The order must match what HoldFileForParent reads: the flag is argv[1], the path argv[6],
    // seven arguments in all. The quotes keep a path with spaces whole.
    std::string commandLine = std::string("\"") + self + "\" " + kHoldFileFlag + " " + std::to_string(access) + " " +
                              std::to_string(share) + " " + HandleArgument(ready) + " " + HandleArgument(release_) +
                              " \"" + path + "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!CreateProcessA(self, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &started)) {
        CloseHandle(ready);
        CloseHandle(release_);
        throw std::runtime_error("CreateProcess failed: " + std::to_string(GetLastError()));
    }
    CloseHandle(started.hThread);
    process_ = started.hProcess;

    // The holder either holds the file or ends, having failed to open it.
    const HANDLE either[] = {ready, process_};
    const DWORD woken = WaitForMultipleObjects(2, either, FALSE, kStartTimeoutMs);
    CloseHandle(ready);
    // Index 0 is the ready event; the child's end gives index 1, and a timeout is a failure too.
    if (woken != WAIT_OBJECT_0) {
        // Read before Release() closes the process handle. The destructor doesn't run when a
        // constructor throws, hence the explicit call.
        DWORD exitCode = 0;
        GetExitCodeProcess(process_, &exitCode);
        Release();
        throw std::runtime_error("the holder did not open " + path + " (it ended with " + std::to_string(exitCode) + ")");
    }
}

FileHolder::~FileHolder()
{
    Release();
}

void FileHolder::Release()
{
    SetEvent(release_);
    // Waiting for the process to end ensures its file handle is closed before the caller touches
    // the file again.
    if (WaitForSingleObject(process_, kStopTimeoutMs) != WAIT_OBJECT_0) {
        TerminateProcess(process_, 1);
        // TerminateProcess only starts the ending, so this waits again.
        WaitForSingleObject(process_, kStopTimeoutMs);
    }
    CloseHandle(process_);
    CloseHandle(release_);
}

int HoldFileForParent(int argc, char** argv)
{
    if (argc != 7) return ERROR_BAD_ARGUMENTS;
    const DWORD access = static_cast<DWORD>(std::strtoul(argv[2], nullptr, 10));
    const DWORD share = static_cast<DWORD>(std::strtoul(argv[3], nullptr, 10));
    const HANDLE ready = HandleFromArgument(argv[4]);
    const HANDLE release = HandleFromArgument(argv[5]);

    const HANDLE file = CreateFileA(argv[6], access, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // The exit code carries the error to the parent's exception, such as 2 for a missing file.
    if (file == INVALID_HANDLE_VALUE) return static_cast<int>(GetLastError());
    SetEvent(ready);
    WaitForSingleObject(release, kHoldAtMostMs);
    CloseHandle(file);
    return 0;
}
