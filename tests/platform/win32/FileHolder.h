#pragma once

#include <windows.h>

#include <string>

// Another process that keeps a file open with the access and sharing it is given, for as long as
// the object lives. The process is this test executable, started again with kHoldFileFlag.
class FileHolder {
public:
    FileHolder(const std::string& path, DWORD access, DWORD share);
    ~FileHolder();
    FileHolder(const FileHolder&) = delete;
    FileHolder& operator=(const FileHolder&) = delete;

private:
    void Release();

    HANDLE process_ = nullptr;
    HANDLE release_ = nullptr;
};

inline constexpr const char* kHoldFileFlag = "--hold-file";

// The holding side, run by main() when the executable is started with kHoldFileFlag: opens the
// file, signals that it holds it, and keeps it until it is released.
int HoldFileForParent(int argc, char** argv);
