/*
 * Turns the first image of an icon file into top-down pixels. The directory entry gives the
 * image's place, its header is then checked, and only after that are pixels copied.
 */
#include "IconImage.h"

#include "EReadError.h"

#include <string>

namespace {

// Goes from the last byte to the first, so 00 01 gives 256; the caller makes sure the bytes are
// there.
std::uint32_t Little(std::string_view bytes, std::size_t at, int size)
{
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

}  // namespace

IconImage DecodeIcon(std::string_view ico, std::string_view resourceName)
{
    const auto fail = [&](const char* what) -> IconImage {
        throw EReadError("Error reading " + std::string(resourceName) + ": " + what);
    };
    constexpr std::size_t kHeader = 6, kEntry = 16, kInfoHeader = 40;
    if (ico.size() < kHeader + kEntry || Little(ico, 0, 2) != 0 || Little(ico, 2, 2) != 1 || Little(ico, 4, 2) == 0) {
        return fail("not an icon");
    }
    const std::uint32_t size = Little(ico, kHeader + 8, 4);
    const std::uint32_t offset = Little(ico, kHeader + 12, 4);
    // The offset is tested first, so the subtraction cannot wrap; the minimum size keeps the
    // header reads below in bounds.
    if (offset > ico.size() || size > ico.size() - offset || size < kInfoHeader) return fail("image outside the file");
    const std::string_view dib = ico.substr(offset, size);

    IconImage image;
    image.width = static_cast<int>(Little(dib, 4, 4));
    image.height = static_cast<int>(Little(dib, 8, 4) / 2);  // the height counts the mask too
    if (Little(dib, 0, 4) != kInfoHeader || Little(dib, 14, 2) != 32 || Little(dib, 16, 4) != 0) {
        return fail("only uncompressed 32-bit images are supported");
    }
    // A stored size past the int range can turn negative in the cast, hence the lower bounds.
    if (image.width <= 0 || image.width > 256 || image.height <= 0 || image.height > 256) return fail("bad image size");
    const std::size_t pixels = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
    if (dib.size() < kInfoHeader + pixels * 4) return fail("image data cut short");

    // Rows are stored bottom-up as blue, green, red, alpha.
    image.argb.resize(pixels);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            // In a 32 by 32 icon, the top row is stored row 31 and starts at byte 40 + 31 * 32 * 4
            // = 4008.
            const std::size_t at = kInfoHeader + (static_cast<std::size_t>(image.height - 1 - y) * image.width + x) * 4;
            const std::uint32_t bgra = Little(dib, at, 4);
            image.argb[static_cast<std::size_t>(y) * image.width + x] = bgra;  // little-endian BGRA is ARGB
        }
    }
    return image;
}
