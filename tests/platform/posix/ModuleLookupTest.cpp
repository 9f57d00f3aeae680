// Where the program looks for its translated resource module on Linux, and which files in that
// place it takes for one.

#include "ContainerModule.h"
#include "ModuleLookup.h"

#include "CaseName.h"
#include "NotAModule.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Follows the lookup through its three steps, each tested apart. LanguageCodes turns locale
// settings into an ordered list of codes, ModuleCandidates turns an executable path and those
// codes into paths to try, and ContainerModule::Open takes one path and gives a module or null.
// The first two are compared as plain lists, where order matters; the last works on real files in
// a temporary folder.
struct CodesCase {
    const char* name;
    LocaleSettings settings;
    std::vector<std::string> codes;
};

class LanguageCodesOf : public testing::TestWithParam<CodesCase> {};

TEST_P(LanguageCodesOf, AreTriedInThisOrder) { EXPECT_EQ(LanguageCodes(GetParam().settings), GetParam().codes); }

using Codes = std::vector<std::string>;

// The rows give the settings in the order LC_ALL, LC_MESSAGES, LANG, LANGUAGE, and the first of
// the leading three that is set decides the locale. With en_GB.UTF-8 and the list fr_CA:de, each
// entry is followed by its bare language, and the locale comes last: fr_CA, fr, de, en_GB, en. A C
// or POSIX locale, or none, yields no codes even if the list is set. An entry with a slash is
// dropped and the others are still tried.
INSTANTIATE_TEST_SUITE_P(
    ModuleLookup, LanguageCodesOf,
    testing::Values(
        CodesCase{"nothing_set", {}, {}},
        CodesCase{"language_list_without_a_locale", {"", "", "", "de"}, {}},
        CodesCase{"lang", {"", "", "de_AT.UTF-8", ""}, Codes{"de_AT", "de"}},
        CodesCase{"lang_language_only", {"", "", "fr", ""}, Codes{"fr"}},
        CodesCase{"lc_messages_over_lang", {"", "fr_FR.UTF-8", "de_DE.UTF-8", ""}, Codes{"fr_FR", "fr"}},
        CodesCase{"lc_all_over_both", {"de_CH.UTF-8", "fr_FR.UTF-8", "en_US.UTF-8", ""}, Codes{"de_CH", "de"}},
        CodesCase{"c", {"", "", "C", ""}, {}},
        CodesCase{"c_utf8", {"", "", "C.UTF-8", ""}, {}},
        CodesCase{"posix", {"", "", "POSIX", ""}, {}},
        CodesCase{"lc_all_c_over_a_german_lang", {"C", "", "de_DE.UTF-8", "de"}, {}},
        CodesCase{"c_ignores_language", {"", "", "C.UTF-8", "de:fr"}, {}},
        CodesCase{"language_list_first", {"", "", "en_GB.UTF-8", "fr_CA:de"}, Codes{"fr_CA", "fr", "de", "en_GB", "en"}},
        CodesCase{"language_list_without_repeats", {"", "", "de_DE.UTF-8", "de_DE:de"}, Codes{"de_DE", "de"}},
        CodesCase{"language_list_empty_entries", {"", "", "de_DE.UTF-8", "::fr:"}, Codes{"fr", "de_DE", "de"}},
        CodesCase{"modifier", {"", "", "sr_RS.UTF-8@latin", ""}, Codes{"sr_RS@latin", "sr@latin", "sr_RS", "sr"}},
        CodesCase{"no_encoding", {"", "", "de_DE@euro", ""}, Codes{"de_DE@euro", "de@euro", "de_DE", "de"}},
        CodesCase{"a_path_is_no_code", {"", "", "../../etc/passwd", ""}, {}},
        CodesCase{"a_slash_in_the_territory", {"", "", "de_A/T.UTF-8", "fr/x:it"}, Codes{"it"}},
        CodesCase{"one_letter", {"", "", "d", ""}, {}}),
    CaseName());

TEST(ModuleLookup, TriesBesideTheExecutableThenTheInstallsDataFolderForEachCode)
{
    // Both places are tried for de_AT before either is tried for de, so a more exact translation
    // in the data folder wins over a general one beside the executable. The ".." stays in the path
    // as written.
    EXPECT_EQ(ModuleCandidates("/opt/q/bin/Quorvel_IDE_1_0", {"de_AT", "de"}, "quorvel-ide"),
              (std::vector<ModuleCandidate>{
                  {"/opt/q/bin/Quorvel_IDE_1_0.de_AT", "de_AT"},
                  {"/opt/q/bin/../share/quorvel-ide/Quorvel_IDE_1_0.de_AT", "de_AT"},
                  {"/opt/q/bin/Quorvel_IDE_1_0.de", "de"},
                  {"/opt/q/bin/../share/quorvel-ide/Quorvel_IDE_1_0.de", "de"},
              }));
    EXPECT_TRUE(ModuleCandidates("/opt/q/bin/Quorvel_IDE_1_0", {}, "quorvel-ide").empty());
}

// Sizes count bytes, not characters: "Datenträger voll" has 16 characters, but ä takes two bytes
// in UTF-8, which makes 17.
const std::string kModule = "QuorvelResources 1 2\nTFORM1 13\nobject Form1\nSDiskFull 17\nDatenträger voll";

TEST(ContainerModule, GivesItsTextsAndSaysWhereItCameFrom)
{
    TempDir dir;
    WriteFile(dir / "module", kModule);
    const auto module = ContainerModule::Open(dir / "module", "de");
    ASSERT_TRUE(module);
    EXPECT_EQ(module->FileName(), dir / "module");
    EXPECT_EQ(module->Language(), "de");
    EXPECT_EQ(module->Text("SDiskFull"), "Datenträger voll");
    EXPECT_EQ(module->Text("TFORM1"), "object Form1\n");
    // A text the module lacks gives nullopt, so a caller can tell it from an empty one.
    EXPECT_EQ(module->Text("SFileNotFound"), std::nullopt);
}

// Whatever is at the path, Open answers with null and neither throws nor waits.
TEST_P(NotAModule, IsIgnored) { EXPECT_EQ(ContainerModule::Open(Make(), "de"), nullptr); }

INSTANTIATE_TEST_SUITE_P(
    ModuleLookup, NotAModule,
    testing::Values(
        NotAModuleCase{"absent", [](const std::string&) {}},
        NotAModuleCase{"empty", [](const std::string& path) { WriteFile(path, ""); }},
        NotAModuleCase{"truncated", [](const std::string& path) { WriteFile(path, kModule.substr(0, kModule.size() - 1)); }},
        NotAModuleCase{"damaged", [](const std::string& path) {
                           // The search lands on the space before 17, so the next character turns
                           // the size into 97, far more than the 17 bytes that remain.
                           std::string bytes = kModule;
                           bytes[bytes.find(" 17") + 1] = '9';
                           WriteFile(path, bytes);
                       }},
        NotAModuleCase{"a_layout", [](const std::string& path) { WriteFile(path, "object Form1: TForm1\nend\n"); }},
        NotAModuleCase{"a_folder", [](const std::string& path) { std::filesystem::create_directory(path); }},
        NotAModuleCase{"a_fifo_with_no_writer", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }},
        NotAModuleCase{"larger_than_any_module", [](const std::string& path) {
                           // The declared size equals the 1 << 20 bytes that follow, so the
                           // container is well formed and only its length can be the reason to
                           // refuse it.
                           WriteFile(path, "QuorvelResources 1 1\nA 1048576\n" + std::string(1 << 20, 'x'));
                       }},
        NotAModuleCase{"a_dangling_link", [](const std::string& path) {
                           // The link's target is never created, so the name exists in the folder
                           // but cannot be opened.
                           std::filesystem::create_symlink(path + ".gone", path);
                       }}),
    CaseName());

}  // namespace
