/*
 * Finds the translation for the user's language and puts it into use. The environment's locale
 * settings become an ordered list of language codes, each code becomes two file paths, and the
 * paths are tried in turn until one opens as a module. If none opens, no module is put into use
 * here.
 */
#include "ModuleLookup.h"

#include "ContainerModule.h"
#include "ExecutablePath.h"

#include <algorithm>
#include <cstdlib>

namespace {

std::string Variable(const char* name)
{
    // getenv gives null for an unset variable; as an empty string it is treated like one set to
    // nothing.
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool IsAlpha(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsAlnum(char c) { return IsAlpha(c) || (c >= '0' && c <= '9'); }

bool IsPart(std::string_view part, bool (*allowed)(char), std::size_t shortest, std::size_t longest)
{
    return part.size() >= shortest && part.size() <= longest && std::all_of(part.begin(), part.end(), allowed);
}

// "de_AT.UTF-8@euro" gives "de_AT@euro", "de@euro", "de_AT", "de"; a malformed name gives none.
void AddCodes(std::string_view name, std::vector<std::string>& codes)
{
    std::string_view modifier;
    // The modifier comes off before the encoding, because it stands last: cutting
    // "de_AT.UTF-8@euro" at the dot first would lose "euro".
    if (const std::size_t at = name.find('@'); at != std::string_view::npos) {
        modifier = name.substr(at + 1);
        name = name.substr(0, at);
    }
    name = name.substr(0, name.find('.'));  // the encoding says nothing about the language
    std::string_view territory;
    if (const std::size_t underscore = name.find('_'); underscore != std::string_view::npos) {
        territory = name.substr(underscore + 1);
        name = name.substr(0, underscore);
    }
    // These checks let only ASCII letters and digits through, so no slash or dot from the
    // environment reaches a file path.
    if (!IsPart(name, IsAlpha, 2, 8)) return;
    if (!territory.empty() && !IsPart(territory, IsAlnum, 2, 8)) return;
    if (!modifier.empty() && !IsPart(modifier, IsAlnum, 1, 16)) return;

    const std::string language(name);
    const std::string withTerritory = territory.empty() ? "" : language + "_" + std::string(territory);
    std::vector<std::string> forms;
    if (!modifier.empty()) {
        if (!withTerritory.empty()) forms.push_back(withTerritory + "@" + std::string(modifier));
        forms.push_back(language + "@" + std::string(modifier));
    }
    if (!withTerritory.empty()) forms.push_back(withTerritory);
    forms.push_back(language);
    for (std::string& form : forms) {
        // A repeated code keeps its first, more preferred place: LANGUAGE "de_AT:de" gives
        // "de_AT", "de", with "de" listed once.
        if (std::find(codes.begin(), codes.end(), form) == codes.end()) codes.push_back(std::move(form));
    }
}

bool IsBuiltInLocale(std::string_view locale)
{
    // "C.UTF-8" is cut to "C", and an empty locale stays empty, so both count as built in.
    const std::string_view name = locale.substr(0, locale.find_first_of(".@"));
    return name.empty() || name == "C" || name == "POSIX";
}

}  // namespace

LocaleSettings LocaleSettings::FromEnvironment()
{
    return {Variable("LC_ALL"), Variable("LC_MESSAGES"), Variable("LANG"), Variable("LANGUAGE")};
}

std::vector<std::string> LanguageCodes(const LocaleSettings& settings)
{
    const std::string& locale =
        !settings.lcAll.empty() ? settings.lcAll : !settings.lcMessages.empty() ? settings.lcMessages : settings.lang;
    std::vector<std::string> codes;
    if (IsBuiltInLocale(locale)) return codes;
    std::string_view list = settings.language;
    // Takes one entry per pass up to the next colon. An empty entry, as in "de::fr", is too short
    // for AddCodes and adds nothing.
    while (!list.empty()) {
        const std::size_t colon = list.find(':');
        AddCodes(list.substr(0, colon), codes);
        list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
    }
    AddCodes(locale, codes);
    return codes;
}

std::vector<ModuleCandidate> ModuleCandidates(const std::string& executable, const std::vector<std::string>& codes,
                                              const std::string& package)
{
    const std::size_t slash = executable.rfind('/');
    // ExecutablePath returns an empty string when the link cannot be read, which leaves no folder
    // to search.
    if (slash == std::string::npos) return {};
    const std::string folder = executable.substr(0, slash);
    const std::string name = executable.substr(slash + 1);
    std::vector<ModuleCandidate> candidates;
    for (const std::string& code : codes) {
        // For "/opt/bin/app" and code "de" this gives "/opt/bin/app.de", then "app.de" in the
        // package's folder under "/opt/bin/../share".
        candidates.push_back({executable + "." + code, code});
        candidates.push_back({folder + "/../share/" + package + "/" + name + "." + code, code});
    }
    return candidates;
}

std::unique_ptr<ResourceModule> OpenResourceModule(const std::string& path, std::string language)
{
    return ContainerModule::Open(path, std::move(language));
}

void LoadTranslatedResources()
{
    // A static local's initialiser runs once, so later calls do not search again, even when the
    // first found nothing.
    static const bool loaded = [] {
        for (const ModuleCandidate& candidate :
             ModuleCandidates(ExecutablePath(), LanguageCodes(LocaleSettings::FromEnvironment()), QUORVEL_PACKAGE)) {
            if (std::unique_ptr<ResourceModule> module = OpenResourceModule(candidate.path, candidate.language)) {
                ResourceModule::Use(std::move(module));
                break;
            }
        }
        return true;
    }();
    (void)loaded;
}
