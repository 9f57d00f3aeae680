#pragma once

// windows.h as the Win32 backend includes it: without the min and max macros, which would break
// the standard library, and without the rarely used parts.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

// An export of a module as the function it is; null where the module has none, as an older
// system lacks a newer call.
template <typename Function>
Function ModuleEntry(HMODULE module, const char* name)
{
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}
