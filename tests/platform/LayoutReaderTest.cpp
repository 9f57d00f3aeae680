// Reading the text form of window layouts, and refusing damaged ones by line.

#include "LayoutReader.h"

#include "CaseName.h"
#include "EReadError.h"

#include <gtest/gtest.h>

namespace {

// Feeds literal layout texts to ReadLayout and checks both ways it can end. The first test walks
// the returned tree of objects, their properties and children, and compares values by kind as well
// as content. The parameterized suite passes each DamageCase through one test body, which expects
// an EReadError with exactly the message given in the row. Line numbers count from 1 and include
// blank lines, in the tree and in the messages alike.
TEST(LayoutReader, ReadsObjectsPropertiesAndValuesOfEveryKind)
{
    // The first line ends in CRLF and the rest in LF, so the class name matches "TForm1" only if
    // the carriage return is dropped. The resource name differs from the class name in case, and
    // that is no error.
    const LayoutObject root = ReadLayout("object Form1: TForm1\r\n"
                                         "  Left = 416\n"
                                         "  Font.Height = -11\n"
                                         "  Caption = 'It''s v1.0'\n"
                                         "\n"
                                         "  Color = clBtnFace\n"
                                         "  Font.Style = [fsBold, fsItalic]\n"
                                         "  Empty = []\n"
                                         "  object MainMenu1: TMainMenu\n"
                                         "    object s1: TMenuItem\n"
                                         "      OnClick = s1Click\n"
                                         "    end\n"
                                         "  end\n"
                                         "end\n",
                                         "TFORM1");
    EXPECT_EQ(root.name, "Form1");
    EXPECT_EQ(root.className, "TForm1");
    // Six counts only the form's own properties; OnClick belongs to s1. The ASSERT stops the test
    // here, before a short vector is indexed.
    ASSERT_EQ(root.properties.size(), 6u);
    EXPECT_EQ(root.properties[0].value, LayoutValue(std::int64_t{416}));
    EXPECT_EQ(root.properties[1].name, "Font.Height");
    EXPECT_EQ(root.properties[1].value, LayoutValue(std::int64_t{-11}));
    // The doubled quote inside the string stands for a single one, and the space and the dot are
    // kept.
    EXPECT_EQ(root.properties[2].value, LayoutValue(std::string("It's v1.0")));
    EXPECT_EQ(root.properties[3].value, LayoutValue(LayoutIdentifier{"clBtnFace"}));
    EXPECT_EQ(root.properties[3].line, 6);
    EXPECT_EQ(root.properties[4].value, LayoutValue(LayoutSet{{"fsBold", "fsItalic"}}));
    // Empty brackets give a set with no members, which is a value and not a missing one.
    EXPECT_EQ(root.properties[5].value, LayoutValue(LayoutSet{}));
    ASSERT_EQ(root.children.size(), 1u);
    ASSERT_EQ(root.children[0].children.size(), 1u);
    const LayoutObject& item = root.children[0].children[0];
    EXPECT_EQ(item.name, "s1");
    EXPECT_EQ(item.line, 10);
    // An event handler's name is read as a plain identifier, the same kind as clBtnFace. If the
    // list were empty, at() would throw and fail the test rather than read out of bounds.
    EXPECT_EQ(item.properties.at(0).value, LayoutValue(LayoutIdentifier{"s1Click"}));
}

struct DamageCase {
    const char* name;
    const char* text;
    const char* message;  // what EReadError says, after "Error reading TFORM1, "
};

class DamagedLayout : public testing::TestWithParam<DamageCase> {};

TEST_P(DamagedLayout, IsRefusedNamingTheResourceAndTheLine)
{
    // Only EReadError is caught, so any other exception escapes the body and GoogleTest reports it
    // as a failure.
    try {
        ReadLayout(GetParam().text, "TFORM1");
        FAIL() << "read without an error";
    } catch (const EReadError& error) {
        // The whole message is compared, so a change to the wording, the line or the resource name
        // in the reader has to be made in the table below too.
        EXPECT_EQ(error.Message(), std::string("Error reading TFORM1, ") + GetParam().message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    LayoutReader, DamagedLayout,
    testing::Values(
        DamageCase{"Empty", "", "line 1: the layout holds no object"},
        DamageCase{"NoEnd", "object A: TA\n  Left = 1\n", "line 2: object A (line 1) has no \"end\""},
        DamageCase{"EndWithoutObject", "end\n", "line 1: \"end\" without an object"},
        DamageCase{"PropertyOutsideObject", "Left = 1\n", "line 1: expected \"object\""},
        DamageCase{"TextAfterTheEnd", "object A: TA\nend\nobject B: TB\nend\n",
                   "line 3: text after the end of the layout"},
        DamageCase{"MissingColon", "object A TA\nend\n", "line 1: expected \":\" after the object name"},
        DamageCase{"MissingClass", "object A:\nend\n", "line 1: expected a class name"},
        DamageCase{"MissingEquals", "object A: TA\n  Left 1\nend\n", "line 2: expected \"=\" after the property name"},
        DamageCase{"MissingValue", "object A: TA\n  Left =\nend\n", "line 2: expected a value"},
        DamageCase{"UnterminatedString", "object A: TA\n  Caption = 'Save\nend\n", "line 2: unterminated string"},
        DamageCase{"TrailingText", "object A: TA\n  Caption = 'a' 'b'\nend\n", "line 2: unexpected text \"'b'\""},
        DamageCase{"MalformedNumber", "object A: TA\n  Left = 12px\nend\n", "line 2: malformed number \"12px\""},
        DamageCase{"NumberOutOfRange", "object A: TA\n  Left = 99999999999999999999\nend\n",
                   "line 2: number out of range"},
        DamageCase{"OpenSet", "object A: TA\n  Font.Style = [fsBold\nend\n", "line 2: expected \",\" or \"]\""},
        DamageCase{"PropertySetTwice", "object A: TA\n  Left = 1\n  Left = 2\nend\n",
                   "line 3: property Left is set twice (first on line 2)"},
        DamageCase{"ControlCharacterInString", "object A: TA\n  Caption = 'a\tb'\nend\n",
                   "line 2: control character inside a string"},
        DamageCase{"NestedTooDeeply",
                   "object A: T\nobject A: T\nobject A: T\nobject A: T\nobject A: T\nobject A: T\nobject A: T\n"
                   "object A: T\nobject A: T\nobject A: T\nobject A: T\nobject A: T\nobject A: T\nobject A: T\n"
                   "object A: T\nobject A: T\nobject A: T\n",
                   "line 17: objects nested too deeply"}),
    CaseName());

}  // namespace
