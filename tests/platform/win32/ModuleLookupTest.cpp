// Where the program looks for its translated resource module on Windows, and which files in that
// place the system loads as one.

#include "LibraryModule.h"
#include "ModuleLookup.h"

#include "CaseName.h"
#include "NotAModule.h"
#include "TempDir.h"

#include <gtest/gtest.h>

namespace {

using Codes = std::vector<std::string>;

// One row: the settings hold the program's own choice first and the system's UI language second;
// codes is the whole list expected, in order.
struct CodesCase {
    const char* name;
    LanguageSettings settings;
    Codes codes;
};

class LanguageCodesOf : public testing::TestWithParam<CodesCase> {};

TEST_P(LanguageCodesOf, AreTriedInThisOrder) { EXPECT_EQ(LanguageCodes(GetParam().settings), GetParam().codes); }

// A code is followed by what is left as its last part is cut off, so sr-Latn-RS gives sr-Latn and
// then sr. A first setting that is not empty decides alone: when it is unusable, as de.dll is, the
// list comes out empty instead of falling back on de-DE.
INSTANTIATE_TEST_SUITE_P(
    ModuleLookup, LanguageCodesOf,
    testing::Values(CodesCase{"ui_language", {"", "de-DE"}, Codes{"de-DE", "de"}},
                    CodesCase{"ui_language_alone", {"", "fr"}, Codes{"fr"}},
                    CodesCase{"script_and_region", {"", "sr-Latn-RS"}, Codes{"sr-Latn-RS", "sr-Latn", "sr"}},
                    CodesCase{"the_programs_choice_over_the_ui", {"fr-CA", "de-DE"}, Codes{"fr-CA", "fr"}},
                    CodesCase{"english_chosen_on_a_german_system", {"en", "de-DE"}, Codes{"en"}},
                    CodesCase{"nothing_known", {"", ""}, {}},
                    CodesCase{"a_path_is_no_code", {"..\\..\\evil", "de-DE"}, {}},
                    CodesCase{"a_dot_is_no_code", {"de.dll", "de-DE"}, {}},
                    CodesCase{"a_trailing_dash", {"de-", "de-DE"}, {}},
                    CodesCase{"a_digit_first", {"1de", "de-DE"}, {}}),
    CaseName());

// There is one candidate for each code, in the order given, and each keeps its code beside the
// path.
TEST(ModuleLookup, ReplacesTheExecutablesExtensionByEachCode)
{
    EXPECT_EQ(ModuleCandidates("C:\\Program Files\\Quorvel\\Quorvel_IDE_1_0.exe", {"de-AT", "de"}),
              (std::vector<ModuleCandidate>{{"C:\\Program Files\\Quorvel\\Quorvel_IDE_1_0.de-AT", "de-AT"},
                                            {"C:\\Program Files\\Quorvel\\Quorvel_IDE_1_0.de", "de"}}));
    // With no extension to replace, the code is appended to the whole name.
    EXPECT_EQ(ModuleCandidates("C:\\v1.0\\Quorvel", {"de"}), (std::vector<ModuleCandidate>{{"C:\\v1.0\\Quorvel.de", "de"}}))
        << "a dot in a folder's name is no extension";
}

// Make puts the row's thing in place and returns its path. Open has to answer with null; an
// exception would fail the test too.
TEST_P(NotAModule, IsIgnored) { EXPECT_EQ(LibraryModule::Open(Make(), "de"), nullptr); }

// The makers capture nothing, so they convert to the plain function pointer in NotAModuleCase.
INSTANTIATE_TEST_SUITE_P(
    ModuleLookup, NotAModule,
    testing::Values(NotAModuleCase{"absent", [](const std::string&) {}},
                    NotAModuleCase{"empty", [](const std::string& path) { WriteFile(path, ""); }},
                    NotAModuleCase{"a_layout", [](const std::string& path) { WriteFile(path, "object Form1: TForm1\r\nend\r\n"); }},
                    NotAModuleCase{"a_truncated_dll", [](const std::string& path) {
                                       // A DOS header is 64 bytes long and keeps the offset of the
                                       // PE header in its last four, from byte 60 on, low byte
                                       // first. The offset stored here is 64, which is exactly the
                                       // end of the file, so the signature passes and the header
                                       // it leads to is absent.
                                       std::string header(64, '\0');
                                       header[0] = 'M';
                                       header[1] = 'Z';
                                       header[60] = 64;  // the PE header would follow, and does not
                                       WriteFile(path, header);
                                   }},
                    NotAModuleCase{"a_folder", [](const std::string& path) { std::filesystem::create_directory(path); }}),
    CaseName());

}  // namespace
