#pragma once

#include "TranslatedResources.h"

#include <string>
#include <vector>

// The user's language as Windows gives it, and the program's own choice where the user made one.
struct LanguageSettings {
    // The per-executable choice: under HKEY_CURRENT_USER\Software\Quorvel\Locales, the string
    // value named by the executable's full path, such as "fr" or "de-AT". Empty where unset.
    std::string chosen;
    // The user's UI language, as the system's locale functions name it: "de-DE".
    std::string uiLanguage;

    static LanguageSettings FromSystem(const std::string& executable);
};

// The codes to try, most specific first: "de-AT", "de". The program's own choice replaces the
// UI language (so a user can choose English, for which there is no module). A choice that is no
// code (letters and digits in parts joined by "-", the first of two to eight letters) is none,
// as an empty or missing one is, and the UI language counts: it could name a file elsewhere,
// and a mistyped setting should not take the user's language away.
std::vector<std::string> LanguageCodes(const LanguageSettings& settings);

// The executable's path with its extension replaced by each code, in order.
std::vector<ModuleCandidate> ModuleCandidates(const std::string& executable, const std::vector<std::string>& codes);
