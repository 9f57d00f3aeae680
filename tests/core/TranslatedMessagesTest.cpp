// The file step's messages from a translated resource module: its text where it has one, the
// built-in English where it has none, and its "%d" format only where the number survives it.

#include "IoErrorMessages.h"

#include "CaseName.h"
#include "ResourceModule.h"
#include "ResourceString.h"

#include <gtest/gtest.h>

#include <map>

namespace {

class FakeModule : public ResourceModule {
public:
    explicit FakeModule(std::map<std::string, std::string, std::less<>> texts)
        : ResourceModule("/opt/quorvel/Quorvel_IDE_1_0.de", "de"), texts_(std::move(texts))
    {
    }
    std::optional<std::string> Text(std::string_view name) const override
    {
        // std::less<> lets the map be searched by string_view, so no std::string is built for the
        // lookup.
        const auto found = texts_.find(name);
        // A missing entry gives nullopt, while an entry with an empty text comes back as an empty
        // string; the SDiskFull case below rests on that difference.
        if (found == texts_.end()) return std::nullopt;
        return found->second;
    }

private:
    std::map<std::string, std::string, std::less<>> texts_;
};

class TranslatedMessages : public testing::Test {
protected:
    static void UseModule(std::map<std::string, std::string, std::less<>> texts)
    {
        ResourceModule::Use(std::make_unique<FakeModule>(std::move(texts)));
    }
    // Use is static, so the fake would outlast its test; removing it here, even after a failed
    // expectation, puts the built-in English back for the next one.
    void TearDown() override { ResourceModule::Use(nullptr); }
};

TEST_F(TranslatedMessages, ComeFromTheModuleWhereItHasThemAndAreEnglishElsewhere)
{
    // Codes 3, 5 and 101 have messages of their own; 32 has none and goes through SInOutError,
    // where the first number of the pair replaces %d.
    UseModule({{"SInvalidFilename", "Ungültiger Dateiname"}, {"SInOutError", "E/A-Fehler %d"}, {"SDiskFull", ""}});
    EXPECT_EQ(IoErrorMessage({3, 3}), "Ungültiger Dateiname");
    EXPECT_EQ(IoErrorMessage({32, 0}), "E/A-Fehler 32");
    EXPECT_EQ(IoErrorMessage({5, 5}), "File access denied") << "a message the module lacks";
    EXPECT_EQ(IoErrorMessage({101, 101}), "Disk full") << "an empty message says nothing";
    ResourceModule::Use(nullptr);
    EXPECT_EQ(IoErrorMessage({3, 3}), "Invalid filename");
    EXPECT_EQ(IoErrorMessage({32, 0}), "I/O error 32");
}

TEST_F(TranslatedMessages, AFallbackThatWouldLoseOrMisreadTheNumberIsNotUsed)
{
    // In order: no number, two numbers, two conversions other than %d, and a lone percent sign at
    // the end. Each sends the message back to the English format, which still carries -123.
    for (const char* broken : {"E/A-Fehler", "E/A-Fehler %d (%d)", "E/A-Fehler %s", "E/A-Fehler %n", "100 %"}) {
        UseModule({{"SInOutError", broken}});
        EXPECT_EQ(IoErrorMessage({-123, 0}), "I/O error -123") << broken;
    }
    UseModule({{"SInOutError", "%d%% E/A-Fehler"}});
    EXPECT_EQ(IoErrorMessage({7, 0}), "7% E/A-Fehler");
}

struct FormatCase {
    const char* name;
    const char* format;
    std::int64_t number;
    // nullopt where the format is refused instead of filled in.
    std::optional<std::string> result;
};

class NumberFormat : public testing::TestWithParam<FormatCase> {};

TEST_P(NumberFormat, ReplacesItsOneNumber)
{
    EXPECT_EQ(FormatNumber(GetParam().format, GetParam().number), GetParam().result);
}

// "%%" is taken as a pair first, so in "%%d %d" the first d is plain text and only the later %d
// takes the 5, giving "%d 5". The two large numbers are the ends of the 32-bit range.
INSTANTIATE_TEST_SUITE_P(
    ResourceString, NumberFormat,
    testing::Values(FormatCase{"at_the_end", "I/O error %d", 105, "I/O error 105"},
                    FormatCase{"at_the_start", "%d: I/O error", 2147483647, "2147483647: I/O error"},
                    FormatCase{"negative", "I/O error %d", -2147483648LL, "I/O error -2147483648"},
                    FormatCase{"percent_sign", "%d %%", 5, "5 %"},
                    FormatCase{"percent_sign_then_d", "%%d %d", 5, "%d 5"},
                    FormatCase{"no_number", "I/O error", 5, std::nullopt},
                    FormatCase{"two_numbers", "%d %d", 5, std::nullopt},
                    FormatCase{"another_conversion", "%s %d", 5, std::nullopt},
                    FormatCase{"a_lone_percent_sign_at_the_end", "%d %", 5, std::nullopt},
                    FormatCase{"empty", "", 5, std::nullopt}),
    CaseName());

}  // namespace
