#include "ModuleLookup.h"

#include "ExecutablePath.h"
#include "LibraryModule.h"
#include "WideText.h"
#include "Win32.h"

#include <algorithm>
#include <cwchar>

namespace {

constexpr wchar_t kLocalesKey[] = L"Software\\Quorvel\\Locales";

bool IsAlpha(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsAlnum(char c) { return IsAlpha(c) || (c >= '0' && c <= '9'); }

// The first part must be two to eight letters, later ones one to eight letters or digits: "de-AT"
// passes, "d" and "de--AT" fail.
bool IsCode(std::string_view code)
{
    const std::size_t first = code.find('-');
    const std::string_view language = code.substr(0, first);
    if (language.size() < 2 || language.size() > 8 || !std::all_of(language.begin(), language.end(), IsAlpha)) {
        return false;
    }
    while (!code.empty()) {
        const std::size_t dash = code.find('-');
        const std::string_view part = code.substr(0, dash);
        if (part.empty() || part.size() > 8 || !std::all_of(part.begin(), part.end(), IsAlnum)) return false;
        code = dash == std::string_view::npos ? std::string_view() : code.substr(dash + 1);
        // A trailing dash leaves an empty rest, which would end the loop as a pass; "de-" is
        // refused here.
        if (dash != std::string_view::npos && code.empty()) return false;
    }
    return true;
}

// A value longer than any code the lookup takes, or not a string, is none.
std::string RegistryChoice(const std::string& executable)
{
    const std::optional<std::wstring> name = Utf16(executable);
    HKEY key = nullptr;
    if (!name || RegOpenKeyExW(HKEY_CURRENT_USER, kLocalesKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return "";
    wchar_t value[64] = {};
    DWORD type = 0;
    DWORD size = sizeof value - sizeof value[0];  // room for the terminator a stored string may lack
    const LSTATUS status =
        RegQueryValueExW(key, name->c_str(), nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS || type != REG_SZ) return "";
    return Utf8(std::wstring_view(value, wcsnlen(value, size / sizeof value[0])));
}

std::string LocaleInfo(LCID locale, LCTYPE what)
{
    wchar_t text[16] = {};
    return GetLocaleInfoW(locale, what, text, 16) > 0 ? Utf8(text) : "";
}

}  // namespace

LanguageSettings LanguageSettings::FromSystem(const std::string& executable)
{
    const LCID ui = MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT);
    const std::string language = LocaleInfo(ui, LOCALE_SISO639LANGNAME);
    const std::string country = LocaleInfo(ui, LOCALE_SISO3166CTRYNAME);
    return {RegistryChoice(executable), country.empty() ? language : language + "-" + country};
}

std::vector<std::string> LanguageCodes(const LanguageSettings& settings)
{
    std::string code = IsCode(settings.chosen) ? settings.chosen : settings.uiLanguage;
    std::vector<std::string> codes;
    if (!IsCode(code)) return codes;
    for (;;) {
        codes.push_back(code);
        const std::size_t dash = code.rfind('-');
        if (dash == std::string::npos) return codes;
        code.resize(dash);
    }
}

std::vector<ModuleCandidate> ModuleCandidates(const std::string& executable, const std::vector<std::string>& codes)
{
    // With no separator, npos + 1 wraps to 0, the start of the name.
    const std::size_t name = executable.find_last_of("\\/") + 1;
    const std::size_t dot = executable.rfind('.');
    // A dot before the name belongs to a folder: "C:\v1.2\ide" stays whole, while
    // "C:\v1.2\ide.exe" loses ".exe" and with "de" gives "C:\v1.2\ide.de".
    const std::string stem = dot != std::string::npos && dot >= name ? executable.substr(0, dot) : executable;
    std::vector<ModuleCandidate> candidates;
    for (const std::string& code : codes) candidates.push_back({stem + "." + code, code});
    return candidates;
}

std::unique_ptr<ResourceModule> OpenResourceModule(const std::string& path, std::string language)
{
    return LibraryModule::Open(path, std::move(language));
}

void LoadTranslatedResources()
{
    // The static's initialiser runs once, so later calls do not search again, even when no module
    // was found.
    static const bool loaded = [] {
        const std::string executable = ExecutablePath();
        for (const ModuleCandidate& candidate :
             ModuleCandidates(executable, LanguageCodes(LanguageSettings::FromSystem(executable)))) {
            if (std::unique_ptr<ResourceModule> module = OpenResourceModule(candidate.path, candidate.language)) {
                ResourceModule::Use(std::move(module));
                break;
            }
        }
        return true;
    }();
    (void)loaded;
}
