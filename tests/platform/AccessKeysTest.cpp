/*
 * Checks how a whole list of captions is given access keys at once: the result depends on the
 * other captions and on their order, so each case compares the complete list.
 */
#include "AccessKeys.h"

#include "CaseName.h"

#include <gtest/gtest.h>

namespace {

struct KeysCase {
    const char* name;
    std::vector<std::string> captions;
    std::vector<std::string> shown;
};

class AccessKeys : public testing::TestWithParam<KeysCase> {};

TEST_P(AccessKeys, GivesEachCaptionADistinctKey)
{
    EXPECT_EQ(InsertAccessKeys(GetParam().captions), GetParam().shown);
}

// In "Save", "Search", "Select" the first takes S, the second finds it gone and takes e, and the
// third finds both gone and takes l. Keys already marked are claimed before that pass, which is
// why "Save" gets a when a later "&Settings" holds S.
INSTANTIATE_TEST_SUITE_P(
    AccessKeys, AccessKeys,
    testing::Values(
        KeysCase{"OneItem", {"Save"}, {"&Save"}},
        KeysCase{"FirstLettersWhenFree", {"File", "Edit", "View"}, {"&File", "&Edit", "&View"}},
        KeysCase{"NextFreeLetterOnAClash", {"Save", "Search", "Select"}, {"&Save", "S&earch", "Se&lect"}},
        KeysCase{"WordStartsBeforeOtherLetters", {"Save", "Save all"}, {"&Save", "Save &all"}},
        KeysCase{"KeysAreCaseBlind", {"save", "Send"}, {"&save", "S&end"}},
        KeysCase{"AnExistingKeyIsKeptAndTaken", {"Save", "Sa&ve as"}, {"&Save", "Sa&ve as"}},
        KeysCase{"ExistingKeyWinsOverAnEarlierItem", {"Save", "&Settings"}, {"S&ave", "&Settings"}},
        KeysCase{"LiteralAmpersandIsNoKey", {"R&&D"}, {"&R&&D"}},
        KeysCase{"NoneFreeLeavesTheCaption", {"A", "a", "-"}, {"&A", "a", "-"}},
        KeysCase{"DigitsServeToo", {"2D", "2nd"}, {"&2D", "2&nd"}},
        KeysCase{"NonAsciiIsNeverSplit", {"\xc3\x89tat"}, {"\xc3\x89&tat"}},
        KeysCase{"Empty", {}, {}}),
    CaseName());

}  // namespace
