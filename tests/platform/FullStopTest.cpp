/*
 * Checks when a message gets a closing full stop, which depends on its last byte alone; an empty
 * message has none and stays empty.
 */
#include "FullStop.h"

#include "CaseName.h"

#include <gtest/gtest.h>

namespace {

struct StopCase {
    const char* name;
    const char* message;
    const char* shown;
};

class FullStop : public testing::TestWithParam<StopCase> {};

TEST_P(FullStop, IsAddedOnlyAfterACharacterThatSortsAfterADot)
{
    EXPECT_EQ(WithFullStop(GetParam().message), GetParam().shown);
}

// The last byte of "\xc3\xa9" sorts after the dot only when compared as unsigned; as a signed char
// it would be negative and get no stop.
INSTANTIATE_TEST_SUITE_P(
    FullStop, FullStop,
    testing::Values(
        StopCase{"Letter", "File access denied", "File access denied."},
        StopCase{"Digit", "I/O error 32", "I/O error 32."},
        StopCase{"Slash", "a/", "a/."},  // "/" is the first character after "."
        StopCase{"AlreadyAFullStop", "Done.", "Done."},
        StopCase{"ClosingParenthesis", "Failed (code 5)", "Failed (code 5)"},
        StopCase{"Comma", "a,", "a,"},
        StopCase{"Space", "Trailing ", "Trailing "},
        StopCase{"Empty", "", ""},
        StopCase{"NonAscii", "Fichier \xc3\xa9", "Fichier \xc3\xa9."}),
    CaseName());

}  // namespace
