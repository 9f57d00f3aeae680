#pragma once

#include "TranslatedResources.h"

#include <string>
#include <vector>

// The user's language as POSIX gives it: the environment's locale variables, empty where unset.
struct LocaleSettings {
    std::string lcAll;
    std::string lcMessages;
    std::string lang;
    std::string language;  // LANGUAGE: a list of languages in order of preference, ":" between

    static LocaleSettings FromEnvironment();
};

// The language codes to try, most wanted and most specific first ("de_AT", then "de"). The
// locale is LC_ALL, else LC_MESSAGES, else LANG; when it is unset, "C" or "POSIX" (in any
// encoding), the built-in texts serve and the list is empty. Otherwise LANGUAGE's entries come
// first, then the locale's own language. A code that is not of the form language[_TERRITORY]
// [@modifier] is skipped: it would name a file elsewhere than beside the program.
std::vector<std::string> LanguageCodes(const LocaleSettings& settings);

// Where to look, in order: for each code, beside the executable (its path with "." and the code
// appended) and then in the install's data folder, ../share/PACKAGE/ from the executable's folder.
std::vector<ModuleCandidate> ModuleCandidates(const std::string& executable, const std::vector<std::string>& codes,
                                              const std::string& package);
