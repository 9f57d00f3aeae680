#include "Resources.h"

#include "WideText.h"
#include "Win32.h"

#include <string>

std::string_view ResourceData(std::string_view name)
{
    HRSRC found = FindResourceW(nullptr, DisplayUtf16(name).c_str(), MAKEINTRESOURCEW(10));  // RT_RCDATA
    HGLOBAL loaded = found ? LoadResource(nullptr, found) : nullptr;
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data) throw EResNotFound("Resource " + std::string(name) + " not found");
    return {static_cast<const char*>(data), SizeofResource(nullptr, found)};
}
