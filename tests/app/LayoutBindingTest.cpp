// The main window's layout applied to its form class, and every way a damaged copy of it is
// refused: an unknown class, property, value, field or handler, named with its line.

#include "uFormMain.h"

#include "CaseName.h"
#include "EReadError.h"
#include "LayoutBinder.h"
#include "LayoutReader.h"
#include "Resources.h"
#include "TApplication.h"
#include "TMainMenu.h"
#include "TMenuItem.h"

#include <gtest/gtest.h>

namespace {

// The layout the program ships, from this executable's own copy of the program's resources
// (which are not there yet while static objects are made).
std::string Layout() { return std::string(ResourceData("TFORM1")); }

// Applies the layout to a fresh form, without making its window.
void Apply(TForm1& form, const std::string& text)
{
    // The text is parsed first, and the result is then set on the form with the help of its class
    // information. Both steps get the name TFORM1, and every refusal expected below opens with it.
    ApplyLayout(form, form.ClassInfo(), ReadLayout(text, "TFORM1"), "TFORM1");
}

// Applies the unedited layout and checks the form's own fields, so a wrong value here comes from
// reading or binding and not from how Qt shows the window.
TEST(LayoutBinding, GivesTheFormEveryValueOfItsLayout)
{
    // The form lives on the stack and is given no owner, so it goes away at the end of the test.
    TForm1 form(nullptr);
    Apply(form, Layout());
    EXPECT_EQ(form.Name, "Form1");
    EXPECT_EQ((std::vector<int>{form.Left, form.Top, form.Width, form.Height}), (std::vector<int>{416, 232, 555, 477}));
    EXPECT_EQ(form.Caption, "Quorvel IDE v1.0");
    EXPECT_EQ(form.Color, clBtnFace);
    // The layout gives the charset by name, DEFAULT_CHARSET, and binding turns that name into its
    // number, 1.
    EXPECT_EQ(form.Font.Charset, 1);
    EXPECT_EQ(form.Font.Color, clWindowText);
    // A negative height is the character height in pixels without the internal leading, so -11
    // stands for the 11-pixel font the window test expects.
    EXPECT_EQ(form.Font.Height, -11);
    EXPECT_EQ(form.Font.Name, "MS Sans Serif");
    // The layout's empty set, [], becomes 0.
    EXPECT_EQ(form.Font.Style, 0);
    EXPECT_FALSE(form.OldCreateOrder);
    EXPECT_EQ(form.PixelsPerInch, 96);
    EXPECT_EQ(form.TextHeight, 13);
    // These three are asserted because the lines below follow the pointers, and a null one would
    // crash the whole test program.
    ASSERT_NE(form.MainMenu1, nullptr);
    ASSERT_NE(form.s1, nullptr);
    ASSERT_NE(form.SaveDialog1, nullptr);
    EXPECT_EQ(form.Menu, form.MainMenu1);
    EXPECT_EQ(form.MainMenu1->Items, std::vector<TMenuItem*>{form.s1});
    EXPECT_EQ(form.MainMenu1->DisplayCaptions(), std::vector<std::string>{"&Save"});
    EXPECT_EQ(form.s1->Name, "s1");
    // Shows that s1Click was bound to something callable, not which method it is.
    EXPECT_TRUE(form.s1->OnClick);
    // The item sits inside the menu, yet its owner is the form.
    EXPECT_EQ(form.s1->Owner(), &form);
}

// Left to itself the menu gives its items access keys; told maManual it shows the captions as
// they stand.
TEST(LayoutBinding, AManualMenuShowsItsCaptionsUnchanged)
{
    std::string text = Layout();
    // The line break is part of the search text, so the insertion point is the start of the next
    // line and the new property becomes the menu's first.
    const std::string menu = "object MainMenu1: TMainMenu\n";
    const std::size_t at = text.find(menu);
    // Without this check a failed search would go unnoticed: npos plus the 28 characters of the
    // search text wraps round to 27, and the property would land inside the form's first lines.
    ASSERT_NE(at, std::string::npos);
    text.insert(at + menu.size(), "    AutoHotkeys = maManual\n");

    TForm1 form(nullptr);
    Apply(form, text);
    ASSERT_NE(form.MainMenu1, nullptr);
    EXPECT_EQ(form.MainMenu1->AutoHotkeys, TMainMenu::TAutoHotkeys::maManual);
    EXPECT_EQ(form.MainMenu1->DisplayCaptions(), std::vector<std::string>{"Save"});
}

struct EditCase {
    const char* name;
    // May also be part of a line, or several lines. The first match is the one replaced, so the
    // text must be specific: "Left = 416" carries its value because the dialog has a Left too.
    const char* find;     // a line of the layout...
    const char* replace;  // ...and what stands there instead
    // What follows the common opening "Error reading TFORM1, ".
    const char* message;
};

class DamagedFormLayout : public testing::TestWithParam<EditCase> {};

// Each case makes one edit and expects an EReadError with exactly the given message. Another type
// of exception is not caught here, and googletest reports it as a failure.
TEST_P(DamagedFormLayout, IsRefusedNamingTheLine)
{
    std::string text = Layout();
    const std::size_t at = text.find(GetParam().find);
    ASSERT_NE(at, std::string::npos) << GetParam().find;
    text.replace(at, std::string(GetParam().find).size(), GetParam().replace);

    TForm1 form(nullptr);
    try {
        Apply(form, text);
        // Reached only if the damaged layout was accepted.
        FAIL() << "applied without an error";
    } catch (const EReadError& error) {
        EXPECT_EQ(error.Message(), std::string("Error reading TFORM1, ") + GetParam().message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    LayoutBinding, DamagedFormLayout,
    testing::Values(
        EditCase{"OtherFormClass", "Form1: TForm1", "Form1: TForm2", "line 1: the layout is for class TForm2, not TForm1"},
        EditCase{"UnknownClass", "SaveDialog1: TSaveDialog", "SaveDialog1: TOpenDialog", "line 25: unknown class TOpenDialog"},
        EditCase{"UnknownProperty", "OldCreateOrder = False", "Visible = False", "line 14: unknown property Visible of TForm"},
        EditCase{"UnknownItemProperty", "Caption = 'Save'", "ShortCut = 16467", "line 21: unknown property ShortCut of TMenuItem"},
        EditCase{"UnknownColour", "Color = clBtnFace", "Color = clFuchsia", "line 7: unknown value clFuchsia for Color"},
        EditCase{"UnknownCharset", "DEFAULT_CHARSET", "KLINGON_CHARSET", "line 8: unknown value KLINGON_CHARSET for Font.Charset"},
        EditCase{"UnknownStyle", "Font.Style = []", "Font.Style = [fsWavy]", "line 12: unknown value fsWavy for Font.Style"},
        EditCase{"UnknownBoolean", "OldCreateOrder = False", "OldCreateOrder = Maybe", "line 14: unknown value Maybe for OldCreateOrder"},
        EditCase{"StringForNumber", "Left = 416", "Left = '416'", "line 2: Left takes a number"},
        EditCase{"NumberForString", "Caption = 'Quorvel IDE v1.0'", "Caption = 1", "line 6: Caption takes a 'string'"},
        EditCase{"NumberOutOfRange", "Width = 555", "Width = -5", "line 4: Width must lie between 0 and 32767"},
        // Geometry beyond the window system's coordinates, and densities no display has.
        EditCase{"LeftBeyondTheDisplay", "Left = 416", "Left = 2147483647", "line 2: Left must lie between -32767 and 32767"},
        EditCase{"TopBeyondTheDisplay", "Top = 232", "Top = -32768", "line 3: Top must lie between -32767 and 32767"},
        EditCase{"HeightBeyondTheDisplay", "Height = 477", "Height = 32768", "line 5: Height must lie between 0 and 32767"},
        EditCase{"DensityTooLow", "PixelsPerInch = 96", "PixelsPerInch = 1", "line 15: PixelsPerInch must lie between 48 and 960"},
        EditCase{"DensityTooHigh", "PixelsPerInch = 96", "PixelsPerInch = 961", "line 15: PixelsPerInch must lie between 48 and 960"},
        EditCase{"UnknownHandler", "OnClick = s1Click", "OnClick = s2Click", "line 22: TForm1 has no handler s2Click"},
        EditCase{"UnknownField", "s1: TMenuItem", "s2: TMenuItem", "line 20: TForm1 has no field s2"},
        EditCase{"FieldOfAnotherClass", "SaveDialog1: TSaveDialog", "SaveDialog1: TMainMenu",
                 "line 25: the field SaveDialog1 of TForm1 cannot hold a TMainMenu"},
        EditCase{"MenuNamesNothing", "Menu = MainMenu1", "Menu = MainMenu2",
                 "line 13: Menu names MainMenu2, which is no TMainMenu of this form"},
        EditCase{"MenuNamesTheDialog", "Menu = MainMenu1", "Menu = SaveDialog1",
                 "line 13: Menu names SaveDialog1, which is no TMainMenu of this form"},
        EditCase{"FieldWithoutObject", "  object SaveDialog1: TSaveDialog\n    Left = 48\n    Top = 88\n  end\n", "",
                 "line 1: no object for the field SaveDialog1"},
        EditCase{"ItemOutsideTheMenu", "  object SaveDialog1: TSaveDialog", "  object SaveDialog1: TMenuItem",
                 "line 25: a TMenuItem belongs inside a TMainMenu"},
        EditCase{"DialogInsideTheMenu", "    object s1: TMenuItem", "    object s1: TSaveDialog",
                 "line 20: a TMainMenu holds only TMenuItem objects"},
        EditCase{"SubItems", "      OnClick = s1Click\n", "      OnClick = s1Click\n      object x: TMenuItem\n      end\n",
                 "line 23: TMenuItem holds no objects"},
        EditCase{"NameUsedTwice", "object SaveDialog1: TSaveDialog", "object s1: TSaveDialog",
                 "line 25: the name s1 is used twice"}),
    CaseName());

}  // namespace
