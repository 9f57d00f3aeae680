/*
 * Checks the icon decoder against a small icon built in memory. One test decodes it whole and
 * compares the pixels; the others each change one byte or cut the end off, and expect an
 * EReadError with the exact reason. Their byte positions count from the layout in TinyIcon, so a
 * change there moves them all.
 */
#include "IconImage.h"

#include "CaseName.h"
#include "EReadError.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A 2 x 2 icon: bottom-up rows of blue, green, red, alpha.
std::string TinyIcon()
{
    // The length is given because the text holds zero bytes. 0x38 is the image's size, 40 bytes of
    // header and 16 of pixels; 0x16 is its offset, right after these 22 bytes.
    std::string ico("\0\0\1\0\1\0" "\2\2\0\0\1\0\x20\0" "\x38\0\0\0" "\x16\0\0\0", 22);
    std::string dib(40, '\0');
    // The height reads 4 for a 2-row icon, because an icon's bitmap header counts the colour rows
    // and the mask rows together.
    const unsigned char header[] = {40, 0, 0, 0, 2, 0, 0, 0, 4, 0, 0, 0, 1, 0, 32, 0};
    std::memcpy(dib.data(), header, sizeof header);
    dib += std::string("\x01\x02\x03\x04" "\x05\x06\x07\x08"   // bottom row
                       "\x11\x12\x13\x14" "\x15\x16\x17\x18",  // top row
                       16);
    return ico + dib;
}

TEST(IconImage, DecodesTopRowFirstAsArgb)
{
    const IconImage image = DecodeIcon(TinyIcon(), "ICON");
    EXPECT_EQ(image.width, 2);
    EXPECT_EQ(image.height, 2);
    // The stored bytes 11 12 13 14 are blue, green, red and alpha, so they read as 0x14131211; the
    // row stored last comes out first.
    EXPECT_EQ(image.argb, (std::vector<std::uint32_t>{0x14131211, 0x18171615, 0x04030201, 0x08070605}));
}

struct DamageCase {
    const char* name;
    std::size_t at;
    char byte;
    std::size_t keep;  // how much of the file is left
    const char* reason;
};

class DamagedIcon : public testing::TestWithParam<DamageCase> {};

TEST_P(DamagedIcon, IsRefusedWithoutReadingPastTheData)
{
    std::string ico = TinyIcon();
    if (GetParam().at < ico.size()) ico[GetParam().at] = GetParam().byte;
    // The icon is 78 bytes long, so a keep of 1000 leaves it whole; without the min, resize would
    // pad it with zeros.
    ico.resize(std::min(ico.size(), GetParam().keep));
    try {
        DecodeIcon(ico, "ICON");
        FAIL() << "decoded without an error";
    } catch (const EReadError& error) {
        EXPECT_EQ(error.Message(), std::string("Error reading ICON: ") + GetParam().reason);
    }
}

// Positions from 22 on lie in the bitmap header. In ImageCutShort the size becomes 0x30, or 48:
// less the 40-byte header, that leaves 8 bytes for 16 bytes of pixels.
INSTANTIATE_TEST_SUITE_P(
    IconImage, DamagedIcon,
    testing::Values(DamageCase{"NotAnIcon", 2, 2, 1000, "not an icon"},
                    DamageCase{"NoImages", 4, 0, 1000, "not an icon"},
                    DamageCase{"OffsetPastTheEnd", 18, 0x7f, 1000, "image outside the file"},
                    DamageCase{"SizePastTheEnd", 15, 0x7f, 1000, "image outside the file"},
                    DamageCase{"NotThirtyTwoBits", 22 + 14, 24, 1000, "only uncompressed 32-bit images are supported"},
                    DamageCase{"Compressed", 22 + 16, 3, 1000, "only uncompressed 32-bit images are supported"},
                    // The size is refused before the data is measured against it.
                    DamageCase{"HugeWidth", 22 + 5, 0x7f, 1000, "bad image size"},
                    DamageCase{"ZeroHeight", 22 + 8, 0, 1000, "bad image size"},
                    DamageCase{"FileCutShort", 0, 0, 70, "image outside the file"},
                    // The image's own size leaves no room for all its pixels.
                    DamageCase{"ImageCutShort", 14, 0x30, 1000, "image data cut short"}),
    CaseName());

}  // namespace
