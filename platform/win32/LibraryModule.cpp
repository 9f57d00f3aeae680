#include "LibraryModule.h"

#include "WideText.h"

namespace {

// As a data file and an image resource: mapped for its resources only, with no entry point run
// and nothing of it resolved or executed.
HMODULE LoadAsData(const std::wstring& file)
{
    return LoadLibraryExW(file.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
}

// The system's loader takes no path of MAX_PATH characters or more (Wine's never, Windows' not
// where long paths are not enabled), though every other call does: such a module is loaded
// through its short name, where the file system keeps one.
HMODULE LoadAsDataFromAnywhere(const std::wstring& file)
{
    HMODULE module = LoadAsData(file);
    if (module || file.size() < MAX_PATH) return module;
    std::wstring shortName(file.size() + 1, L'\0');
    const DWORD length = GetShortPathNameW(file.c_str(), shortName.data(), static_cast<DWORD>(shortName.size()));
    if (length == 0 || length >= shortName.size()) return nullptr;
    shortName.resize(length);
    return shortName.size() < MAX_PATH ? LoadAsData(shortName) : nullptr;
}

}  // namespace

std::unique_ptr<LibraryModule> LibraryModule::Open(const std::string& path, std::string language)
{
    const std::optional<std::wstring> file = Utf16(path);
    HMODULE module = file ? LoadAsDataFromAnywhere(*file) : nullptr;
    if (!module) return nullptr;
    return std::unique_ptr<LibraryModule>(new LibraryModule(path, std::move(language), module));
}

LibraryModule::LibraryModule(std::string fileName, std::string language, HMODULE module)
    : ResourceModule(std::move(fileName), std::move(language)), module_(module)
{
}

LibraryModule::~LibraryModule() { FreeLibrary(module_); }

std::optional<std::string> LibraryModule::Text(std::string_view name) const
{
    HRSRC found = FindResourceW(module_, DisplayUtf16(name).c_str(), MAKEINTRESOURCEW(10));  // RT_RCDATA
    HGLOBAL loaded = found ? LoadResource(module_, found) : nullptr;
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data) return std::nullopt;
    return std::string(static_cast<const char*>(data), SizeofResource(module_, found));
}
