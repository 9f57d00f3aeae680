/*
 * Finds the translated resource module for the user's language and puts it to use. The
 * executable's path names a registry value whose language code outranks the Windows UI language.
 * The code is checked, then shortened part by part into fallbacks, each of which becomes a file
 * name beside the executable. The first file that opens goes to ResourceModule::Use; when none
 * does, nothing is installed.
 */
#include "ModuleLookup.h"

#include "ExecutablePath.h"
#include "LibraryModule.h"
#include "Win32.h"

#include <algorithm>

namespace {

constexpr char kLocalesKey[] = "Software\\Quorvel\\Locales";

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

std::string RegistryChoice(const std::string& executable)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kLocalesKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return "";
    char value[64] = {};
    DWORD type = 0;
    DWORD size = sizeof value - 1;  // room for the terminator a stored string may lack
    const LSTATUS status =
        RegQueryValueExA(key, executable.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
    RegCloseKey(key);
    // A value too long for the buffer fails the query with ERROR_MORE_DATA, and so counts as
    // unset.
    if (status != ERROR_SUCCESS || type != REG_SZ) return "";
    // The size includes a stored terminator, so the text ends at the first null: "fr" stored with
    // one has size 3 and length 2.
    return std::string(value, strnlen(value, size));
}

std::string LocaleInfo(LCID locale, LCTYPE what)
{
    char text[16] = {};
    return GetLocaleInfoA(locale, what, text, sizeof text) > 0 ? text : "";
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
    std::string code = settings.chosen.empty() ? settings.uiLanguage : settings.chosen;
    std::vector<std::string> codes;
    if (!IsCode(code)) return codes;
    // Each round cuts the last part off: "zh-Hant-TW", "zh-Hant", "zh".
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
