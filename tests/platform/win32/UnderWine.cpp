/*
 * Looks for a Wine-only export in the ntdll already loaded into the process.
 */
#include "UnderWine.h"

#include <windows.h>

bool UnderWine()
{
    const HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}
