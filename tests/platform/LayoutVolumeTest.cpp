// Layouts far longer than any window's. The reader must take time in proportion to the text, or
// a damaged resource stalls the program's start-up: with a search over every earlier property of
// the object for each new one, these take minutes and meet the test's time-out.

#include "LayoutReader.h"

#include "EReadError.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int kProperties = 200000;

// One object holding kProperties properties, P0 on line 2 onwards, and `last` before its end.
std::string LongObject(const std::string& last)
{
    std::string text = "object Form1: TForm1\n";
    for (int i = 0; i < kProperties; ++i) text += "  P" + std::to_string(i) + " = " + std::to_string(i) + "\n";
    return text + last + "end\n";
}

TEST(LayoutVolume, ReadsEveryPropertyOfAVeryLongObject)
{
    const LayoutObject root = ReadLayout(LongObject(""), "LONG");

    ASSERT_EQ(root.properties.size(), static_cast<std::size_t>(kProperties));
    EXPECT_EQ(root.properties.back().name, "P" + std::to_string(kProperties - 1));
    EXPECT_EQ(root.properties.back().line, kProperties + 1);
}

TEST(LayoutVolume, FindsAPropertySetAgainFarBelowItsFirstLine)
{
    try {
        ReadLayout(LongObject("  P0 = 1\n"), "LONG");
        FAIL() << "the second P0 was taken";
    } catch (const EReadError& error) {
        EXPECT_EQ(error.Message(), "Error reading LONG, line " + std::to_string(kProperties + 2) +
                                       ": property P0 is set twice (first on line 2)");
    }
}

}  // namespace
