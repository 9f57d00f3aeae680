/*
 * Asks Windows for the running program's full path; failure or a path that fills the buffer gives
 * an empty string.
 */
#include "ExecutablePath.h"

#include "Win32.h"

std::string ExecutablePath()
{
    char path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    return std::string(path, length < MAX_PATH ? length : 0);
}
