/*
 * Checks three calculations against tables of worked results: the outer frame of a form at a
 * display scale, the height of its font at that scale, and the client area left once a window
 * frame is taken off. Each table feeds one parameterized test, which passes a row's inputs to the
 * function and compares the result with the row's last field. No window is opened; the inputs are
 * plain numbers, and the rows share no state, so they can run in any order.
 */
#include "FormGeometry.h"

#include "CaseName.h"
#include "TFont.h"
#include "TForm.h"
#include "TFormClass.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// A form that carries only the five numbers a frame is worked out from, and has no owner.
class TGeometryForm : public TForm {
public:
    TGeometryForm(int left, int top, int width, int height, int pixelsPerInch) : TForm(nullptr)
    {
        Left = left;
        Top = top;
        Width = width;
        Height = height;
        PixelsPerInch = pixelsPerInch;
    }

    const TFormClass& ClassInfo() const override
    {
        // Static because a reference to it is returned, which must outlive the call.
        static const TFormClass info{"TGeometryForm", {}, {}};
        return info;
    }
};

struct FrameCase {
    const char* name;
    int left, top, width, height, pixelsPerInch;
    double scale;
    // Expected left, top, width and height, in that order.
    TDisplayRect outer;
};

class OuterFrameRule : public testing::TestWithParam<FrameCase> {};

TEST_P(OuterFrameRule, ScalesRoundsAndStaysOnTheDisplay)
{
    const FrameCase& c = GetParam();
    EXPECT_EQ(OuterFrame(TGeometryForm(c.left, c.top, c.width, c.height, c.pixelsPerInch), c.scale), c.outer);
}

// Every ordered comparison with NaN is false, so a lone test for scale <= 0 would let it through.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr int kReach = kDisplayCoordinateLimit;

// Each number is multiplied by scale × 96 / pixelsPerInch, then rounded. Designed at 120, 416
// becomes 332.8, so 333, and 477 becomes 381.6, so 382. In the clamped row the factor is 4, which
// takes every number past the limit, on the negative side for top.
INSTANTIATE_TEST_SUITE_P(
    FormGeometry, OuterFrameRule,
    testing::Values(
        FrameCase{"AsDesigned", 416, 232, 555, 477, 96, 1, {416, 232, 555, 477}},
        // 120 dots per inch: 555 × 1.25 = 693.75, 477 × 1.25 = 596.25.
        FrameCase{"AtAQuarterMore", 416, 232, 555, 477, 96, 1.25, {520, 290, 694, 596}},
        // 144 dots per inch: 416 × 1.5 = 624, 232 × 1.5 = 348, 555 × 1.5 = 832.5, 477 × 1.5 = 715.5.
        FrameCase{"HalvesAwayFromZero", 416, 232, 555, 477, 96, 1.5, {624, 348, 833, 716}},
        FrameCase{"AtTwice", 416, 232, 555, 477, 96, 2, {832, 464, 1110, 954}},
        FrameCase{"NegativeHalvesAwayFromZero", -3, -5, 1, 1, 96, 1.5, {-5, -8, 2, 2}},
        FrameCase{"DesignedAtAnotherDensity", 416, 232, 555, 477, 120, 1, {333, 186, 444, 382}},
        FrameCase{"ClampedAtTheDisplaysReach", kReach, -kReach, kReach, kReach, 48, 2, {kReach, -kReach, kReach, kReach}},
        FrameCase{"ScaleNotANumberCountsAsOne", 416, 232, 555, 477, 96, kNaN, {416, 232, 555, 477}},
        FrameCase{"InfiniteScaleCountsAsOne", 416, 232, 555, 477, 96, kInfinity, {416, 232, 555, 477}},
        FrameCase{"NegativeScaleCountsAsOne", 416, 232, 555, 477, 96, -2, {416, 232, 555, 477}},
        FrameCase{"NoDensityCountsAsOnePerInch", 1, 1, 1, 1, 0, 1, {96, 96, 96, 96}}),
    CaseName());

struct FontCase {
    const char* name;
    int height;
    double scale;
    int scaled;
};

class FontHeightRule : public testing::TestWithParam<FontCase> {};

TEST_P(FontHeightRule, ScalesAndRoundsAsTheFrameDoesKeepingItsSign)
{
    TFont font;
    font.Height = GetParam().height;
    EXPECT_EQ(FontHeight(font, GetParam().scale), GetParam().scaled);
}

INSTANTIATE_TEST_SUITE_P(
    FormGeometry, FontHeightRule,
    testing::Values(FontCase{"AsDesigned", -11, 1, -11},
                    // -11 × 1.25 = -13.75, × 1.5 = -16.5, × 2 = -22.
                    FontCase{"AtAQuarterMore", -11, 1.25, -14},
                    FontCase{"HalvesAwayFromZero", -11, 1.5, -17},
                    FontCase{"AtTwice", -11, 2, -22},
                    FontCase{"CellHeightKeepsItsSign", 13, 1.5, 20},
                    FontCase{"TheSystemsOwnSizeStaysSo", 0, 2, 0},
                    FontCase{"NeverShrinksToTheSystemsSize", -1, 0.25, -1},
                    FontCase{"ScaleNotANumberCountsAsOne", -11, kNaN, -11},
                    FontCase{"NegativeScaleCountsAsOne", -11, -2, -11}),
    CaseName());

struct ClientCase {
    const char* name;
    TDisplayRect outer;
    TFrameMargins frame;
    // Position moves by the left and top margins; size loses both margins of its direction.
    TDisplayRect client;
};

class ClientAreaRule : public testing::TestWithParam<ClientCase> {};

TEST_P(ClientAreaRule, IsWhatTheFrameLeaves)
{
    EXPECT_EQ(ClientArea(GetParam().outer, GetParam().frame), GetParam().client);
}

constexpr int kMost = std::numeric_limits<int>::max();
constexpr int kLeast = std::numeric_limits<int>::min();

// With the title bar, 232 + 41 = 273 is the top and 477 - 41 - 1 = 435 the height. A size never
// falls below 1: 10 - 8 - 8 is negative and gives 1. The extreme margins overflow int when added
// together, so the sums need a wider type before they are clamped.
INSTANTIATE_TEST_SUITE_P(
    FormGeometry, ClientAreaRule,
    testing::Values(ClientCase{"NoFrame", {416, 232, 555, 477}, {}, {416, 232, 555, 477}},
                    ClientCase{"TitleBarAndBorders", {416, 232, 555, 477}, {1, 41, 1, 1}, {417, 273, 553, 435}},
                    ClientCase{"FrameWiderThanTheWindow", {0, 0, 10, 10}, {8, 31, 8, 8}, {8, 31, 1, 1}},
                    // What a confused or hostile window manager may report.
                    ClientCase{"HugeFrame", {kReach, kReach, kReach, kReach}, {kMost, kMost, kMost, kMost}, {kReach, kReach, 1, 1}},
                    ClientCase{"NegativeFrame", {-kReach, -kReach, 0, 0}, {kLeast, kLeast, kLeast, kLeast}, {-kReach, -kReach, kReach, kReach}}),
    CaseName());

}  // namespace
