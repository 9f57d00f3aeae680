// The resource container: what it reads, and every kind of file it refuses as not a container.

#include "ResourceContainer.h"

#include "CaseName.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks ResourceContainer::Read and Find on byte strings held in memory. One good container is
// read back and then cut at every length, and a table of bad ones must each give an empty result.
// The good one has a header with a count of 3, then for each resource a line with name and size,
// followed at once by that many bytes. "object\nX\n" is 7 + 2 = 9 bytes. The icon's length of 4 is
// passed explicitly, because its first byte is zero and would end a plain literal.
const std::string kGood = std::string("QuorvelResources 1 3\n") + "TFORM1 9\nobject\nX\n" + "SDiskFull 0\n" +
                          "MAINICON 4\n" + std::string("\0\1\n\2", 4);

TEST(ResourceContainer, FindsEachResourceWithItsExactBytes)
{
    const auto container = ResourceContainer::Read(kGood);
    ASSERT_TRUE(container);
    EXPECT_EQ(container->Find("TFORM1"), "object\nX\n");
    // A resource of size 0 is found and empty, which differs from the absent names below, where
    // Find gives no value.
    EXPECT_EQ(container->Find("SDiskFull"), "");
    EXPECT_EQ(container->Find("MAINICON"), std::string_view("\0\1\n\2", 4));
    EXPECT_FALSE(container->Find("tform1")) << "names are exact";
    EXPECT_FALSE(container->Find("OTHER"));
    EXPECT_TRUE(ResourceContainer::Read("QuorvelResources 1 0\n")) << "a container may hold nothing";
}

TEST(ResourceContainer, RefusesEveryTruncationOfAGoodOne)
{
    // The loop stops one short of the full size, so the intact container is never tried. The cuts
    // fall in the header, in entry lines and inside resource bytes alike.
    for (std::size_t length = 0; length < kGood.size(); ++length) {
        EXPECT_FALSE(ResourceContainer::Read(kGood.substr(0, length))) << "cut to " << length << " bytes";
    }
}

struct RefusedCase {
    const char* name;
    // A std::string rather than a pointer, since some rows hold zero bytes that would cut a C
    // string short.
    std::string bytes;
};

class RefusedContainer : public testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedContainer, IsNoContainer) { EXPECT_FALSE(ResourceContainer::Read(GetParam().bytes)); }

// In size_huge the resource's bytes start at offset 21 + 23 = 44. Adding 18446744073709551615 in
// 64 bits wraps to 43, which looks to be within the 46 bytes, so a size has to be compared with
// what is left and not added first.
INSTANTIATE_TEST_SUITE_P(
    ResourceContainer, RefusedContainer,
    testing::Values(
        RefusedCase{"empty", ""},
        RefusedCase{"a_layout", "object Form1: TForm1\nend\n"},
        RefusedCase{"a_png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
        RefusedCase{"a_dll", std::string("MZ\x90\0\3\0\0\0", 8)},
        RefusedCase{"another_version", "QuorvelResources 2 0\n"},
        RefusedCase{"header_without_a_line_break", "QuorvelResources 1 0"},
        RefusedCase{"count_missing", "QuorvelResources 1 \n"},
        RefusedCase{"count_signed", "QuorvelResources 1 +0\n"},
        RefusedCase{"count_with_a_leading_zero", "QuorvelResources 1 01\nA 0\n"},
        RefusedCase{"count_too_large", "QuorvelResources 1 1025\n"},
        RefusedCase{"count_overflowing", "QuorvelResources 1 99999999999999999999999\n"},
        RefusedCase{"more_resources_than_counted", "QuorvelResources 1 1\nA 1\naB 1\nb"},
        RefusedCase{"fewer_resources_than_counted", "QuorvelResources 1 2\nA 1\na"},
        RefusedCase{"bytes_after_the_last", "QuorvelResources 1 1\nA 1\nab"},
        RefusedCase{"size_past_the_end", "QuorvelResources 1 1\nA 5\nab"},
        RefusedCase{"size_huge", "QuorvelResources 1 1\nA 18446744073709551615\nab"},
        RefusedCase{"size_negative", "QuorvelResources 1 1\nA -1\n"},
        RefusedCase{"size_missing", "QuorvelResources 1 1\nA \n"},
        RefusedCase{"name_missing", "QuorvelResources 1 1\n 0\n"},
        RefusedCase{"name_with_a_slash", "QuorvelResources 1 1\n../A 0\n"},
        RefusedCase{"name_too_long", "QuorvelResources 1 1\n" + std::string(65, 'A') + " 0\n"},
        RefusedCase{"name_twice", "QuorvelResources 1 2\nA 0\nA 0\n"},
        RefusedCase{"line_break_in_the_entry", "QuorvelResources 1 1\nA\n0\n"}),
    CaseName());

}  // namespace
