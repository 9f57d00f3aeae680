// Layouts far longer than any window's. The reader must take time in proportion to the text, or
// a damaged resource stalls the program's start-up. Growth is what is checked, not speed: four
// times the properties must take about four times as long, where a search over every earlier
// property of the object for each new one takes sixteen.

#include "LayoutReader.h"

#include "EReadError.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>

namespace {

constexpr int kProperties = 200000;

// One object holding `count` properties, P0 on line 2 onwards, and `last` before its end.
std::string LongObject(int count, const std::string& last = "")
{
    std::string text = "object Form1: TForm1\n";
    for (int i = 0; i < count; ++i) text += "  P" + std::to_string(i) + " = " + std::to_string(i) + "\n";
    return text + last + "end\n";
}

TEST(LayoutVolume, ReadsEveryPropertyOfAVeryLongObject)
{
    const LayoutObject root = ReadLayout(LongObject(kProperties), "LONG");

    ASSERT_EQ(root.properties.size(), static_cast<std::size_t>(kProperties));
    EXPECT_EQ(root.properties.back().name, "P" + std::to_string(kProperties - 1));
    EXPECT_EQ(root.properties.back().line, kProperties + 1);
}

TEST(LayoutVolume, FindsAPropertySetAgainFarBelowItsFirstLine)
{
    try {
        ReadLayout(LongObject(kProperties, "  P0 = 1\n"), "LONG");
        FAIL() << "the second P0 was taken";
    } catch (const EReadError& error) {
        EXPECT_EQ(error.Message(), "Error reading LONG, line " + std::to_string(kProperties + 2) +
                                       ": property P0 is set twice (first on line 2)");
    }
}

// The least of a few readings, which a busy machine can only make longer.
double LeastSecondsToRead(const std::string& text)
{
    double least = 1e9;
    for (int round = 0; round < 5; ++round) {
        const auto start = std::chrono::steady_clock::now();
        ReadLayout(text, "LONG");
        least = std::min(least, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return least;
}

TEST(LayoutVolume, TakesTimeInProportionToTheProperties)
{
    const double quarter = LeastSecondsToRead(LongObject(kProperties / 4));
    const double whole = LeastSecondsToRead(LongObject(kProperties));
    EXPECT_LT(whole, 10 * quarter) << "a quarter of the properties in " << quarter << " s, all in " << whole << " s";
}

}  // namespace
