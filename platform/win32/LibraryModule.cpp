#include "LibraryModule.h"

namespace {

// UTF-8 to the active code page, through UTF-16; none when the text is not UTF-8.
std::optional<std::string> ToActiveCodePage(std::string_view text)
{
    if (text.empty()) return std::string();
    const int size = static_cast<int>(text.size());
    const int wide = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size, nullptr, 0);
    if (wide <= 0) return std::nullopt;
    std::wstring utf16(static_cast<std::size_t>(wide), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size, utf16.data(), wide);
    const int narrow = WideCharToMultiByte(CP_ACP, 0, utf16.data(), wide, nullptr, 0, nullptr, nullptr);
    if (narrow <= 0) return std::nullopt;
    std::string result(static_cast<std::size_t>(narrow), '\0');
    WideCharToMultiByte(CP_ACP, 0, utf16.data(), wide, result.data(), narrow, nullptr, nullptr);
    return result;
}

}  // namespace

std::unique_ptr<LibraryModule> LibraryModule::Open(const std::string& path, std::string language)
{
    // As a data file and an image resource: mapped for its resources only, with no entry point
    // run and nothing of it resolved or executed.
    HMODULE module = LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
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
    const std::string key(name);
    HRSRC found = FindResourceA(module_, key.c_str(), MAKEINTRESOURCEA(10));  // RT_RCDATA
    HGLOBAL loaded = found ? LoadResource(module_, found) : nullptr;
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data) return std::nullopt;
    const std::string_view bytes(static_cast<const char*>(data), SizeofResource(module_, found));
    return ToActiveCodePage(bytes).value_or(std::string(bytes));
}
