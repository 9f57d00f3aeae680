/*
 * Finds a raw data resource of the program's own executable by name. The view points into the
 * loaded image, so callers free nothing; a missing resource raises EResNotFound.
 */
#include "Resources.h"

#include "Win32.h"

#include <string>

std::string_view ResourceData(std::string_view name)
{
    const std::string key(name);
    HRSRC found = FindResourceA(nullptr, key.c_str(), MAKEINTRESOURCEA(10));  // RT_RCDATA
    HGLOBAL loaded = found ? LoadResource(nullptr, found) : nullptr;
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data) throw EResNotFound("Resource " + key + " not found");
    return {static_cast<const char*>(data), SizeofResource(nullptr, found)};
}
