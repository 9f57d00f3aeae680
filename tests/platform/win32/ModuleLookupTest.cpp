// Where the program looks for its translated resource module on Windows, and which files in that
// place the system loads as one.

#include "LibraryModule.h"
#include "ModuleLookup.h"
#include "WideText.h"

#include "CaseName.h"
#include "NotAModule.h"
#include "TempDir.h"

#include <gtest/gtest.h>

namespace {

using Codes = std::vector<std::string>;

// The settings are filled in order: the program's own choice first, then the system's UI language.
// An empty string stands for one that is not set.
struct CodesCase {
    const char* name;
    LanguageSettings settings;
    Codes codes;
};

class LanguageCodesOf : public testing::TestWithParam<CodesCase> {};

// Comparing whole vectors checks the order and the length too, so a missing, extra or repeated
// code fails the case.
TEST_P(LanguageCodesOf, AreTriedInThisOrder) { EXPECT_EQ(LanguageCodes(GetParam().settings), GetParam().codes); }

// A code is followed by its shorter forms, cut at the last dash each time: sr-Latn-RS, then
// sr-Latn, then sr. A valid choice shuts the UI language out altogether, so en on a German system
// gives en alone and de is not tried after it.
INSTANTIATE_TEST_SUITE_P(
    ModuleLookup, LanguageCodesOf,
    testing::Values(CodesCase{"ui_language", {"", "de-DE"}, Codes{"de-DE", "de"}},
                    CodesCase{"ui_language_alone", {"", "fr"}, Codes{"fr"}},
                    CodesCase{"script_and_region", {"", "sr-Latn-RS"}, Codes{"sr-Latn-RS", "sr-Latn", "sr"}},
                    CodesCase{"the_programs_choice_over_the_ui", {"fr-CA", "de-DE"}, Codes{"fr-CA", "fr"}},
                    CodesCase{"english_chosen_on_a_german_system", {"en", "de-DE"}, Codes{"en"}},
                    CodesCase{"nothing_known", {"", ""}, {}},
                    // A choice that is no code counts as none: the UI language.
                    CodesCase{"a_path_is_no_code", {"..\\..\\evil", "de-DE"}, Codes{"de-DE", "de"}},
                    CodesCase{"a_dot_is_no_code", {"de.dll", "fr"}, Codes{"fr"}},
                    CodesCase{"a_trailing_dash", {"de-", "fr"}, Codes{"fr"}},
                    CodesCase{"a_digit_first", {"1de", "fr"}, Codes{"fr"}},
                    CodesCase{"a_letter_alone", {"x", "fr"}, Codes{"fr"}},
                    CodesCase{"a_code_without_a_module_is_still_the_choice", {"xx", "de-DE"}, Codes{"xx"}},
                    CodesCase{"no_code_anywhere", {"../x", "../y"}, {}}),
    CaseName());

// The per-program choice in the registry, set for a program at a path of its own.
struct ChoiceCase {
    const char* name;
    // Serves twice: as the name of the registry value, and in UTF-8 as the path the lookup is
    // asked about.
    std::wstring executable;
    DWORD type;
    std::wstring value;
    std::string chosen;  // what the lookup reads: none for a value that is no string of a code's size
};

class RegistryChoiceOf : public testing::TestWithParam<ChoiceCase> {};

TEST_P(RegistryChoiceOf, IsReadForThatProgramOnly)
{
    const ChoiceCase& c = GetParam();
    HKEY key = nullptr;
    // Opens the key if it is already there and creates it otherwise. KEY_SET_VALUE is enough both
    // to write the value and to delete it below.
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Quorvel\\Locales", 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                              &key, nullptr),
              ERROR_SUCCESS);
    // The registry counts a string in bytes with its terminating null: L"fr" gives (2 + 1) * 2 =
    // 6.
    const auto bytes = static_cast<DWORD>((c.value.size() + 1) * sizeof(wchar_t));
    ASSERT_EQ(RegSetValueExW(key, c.executable.c_str(), 0, c.type, reinterpret_cast<const BYTE*>(c.value.c_str()), bytes),
              ERROR_SUCCESS);

    const std::string path = Utf8(c.executable);
    EXPECT_EQ(LanguageSettings::FromSystem(path).chosen, c.chosen);
    // One more character makes a different value name, so this holds only if the whole path is
    // matched.
    EXPECT_EQ(LanguageSettings::FromSystem(path + "x").chosen, "") << "another program's choice";

    // Removes only the value; the key stays. The checks above are EXPECT, so a failed one still
    // gets here.
    RegDeleteValueW(key, c.executable.c_str());
    RegCloseKey(key);
}

// A path of 300 characters, none of them ASCII but the drive and the separators.
std::wstring LongNonAsciiPath()
{
    // Seven rounds of 41 characters take the length from 2 to 289, past MAX_PATH (260) even before
    // the file name. Each U+65E5 is three bytes in UTF-8, so the path is far longer still in that
    // form.
    std::wstring path = L"C:";
    while (path.size() < 280) path += L"\\" + std::wstring(40, L'\u65e5');
    return path + L"\\\u00c9diteur.exe";
}

// The last case stores the same text as the first, so only its type can be what rules it out.
INSTANTIATE_TEST_SUITE_P(
    ModuleLookup, RegistryChoiceOf,
    testing::Values(ChoiceCase{"a_code", L"C:\\Quorvel\\Quorvel_IDE_1_0.exe", REG_SZ, L"fr", "fr"},
                    ChoiceCase{"from_a_long_path_of_other_scripts", LongNonAsciiPath(), REG_SZ, L"de-AT", "de-AT"},
                    ChoiceCase{"longer_than_any_code", L"C:\\Quorvel\\a.exe", REG_SZ, std::wstring(200, L'd'), ""},
                    ChoiceCase{"not_a_string", L"C:\\Quorvel\\b.exe", REG_EXPAND_SZ, L"fr", ""}),
    CaseName());

TEST(ModuleLookup, ReplacesTheExecutablesExtensionByEachCode)
{
    // The candidates keep the order of the codes, and each carries its code beside its path.
    EXPECT_EQ(ModuleCandidates("C:\\Program Files\\Quorvel\\Quorvel_IDE_1_0.exe", {"de-AT", "de"}),
              (std::vector<ModuleCandidate>{{"C:\\Program Files\\Quorvel\\Quorvel_IDE_1_0.de-AT", "de-AT"},
                                            {"C:\\Program Files\\Quorvel\\Quorvel_IDE_1_0.de", "de"}}));
    EXPECT_EQ(ModuleCandidates("C:\\v1.0\\Quorvel", {"de"}), (std::vector<ModuleCandidate>{{"C:\\v1.0\\Quorvel.de", "de"}}))
        << "a dot in a folder's name is no extension";
}

// A refusal is a null result; an exception escaping Open would fail the case as well.
TEST_P(NotAModule, IsIgnored) { EXPECT_EQ(LibraryModule::Open(Make(), "de"), nullptr); }

INSTANTIATE_TEST_SUITE_P(
    ModuleLookup, NotAModule,
    testing::Values(NotAModuleCase{"absent", [](const std::string&) {}},
                    NotAModuleCase{"empty", [](const std::string& path) { WriteFile(path, ""); }},
                    NotAModuleCase{"a_layout", [](const std::string& path) { WriteFile(path, "object Form1: TForm1\r\nend\r\n"); }},
                    NotAModuleCase{"a_truncated_dll", [](const std::string& path) {
                                       // 64 bytes is exactly the size of the DOS header, which
                                       // starts with the letters MZ.
                                       std::string header(64, '\0');
                                       header[0] = 'M';
                                       header[1] = 'Z';
                                       // Offset 60 holds the position of the PE header. 64 is the
                                       // first byte past the end of this file.
                                       header[60] = 64;  // the PE header would follow, and does not
                                       WriteFile(path, header);
                                   }},
                    NotAModuleCase{"a_folder", [](const std::string& path) { std::filesystem::create_directory(path); }}),
    CaseName());

}  // namespace
