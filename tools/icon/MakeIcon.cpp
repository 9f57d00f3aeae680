// Writes the program's 16 px icon as the Windows icon resource and as the PNG the Linux desktop
// uses, both from the one hand-drawn grid below, so that the two cannot drift apart.
// Usage: MakeIcon ICO_FILE PNG_FILE
// The output depends on nothing but this file: run it again and the bytes are the same.

#include <array>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <string_view>
#include <vector>

namespace {
constexpr int kSize = 16;

// Drawn for 16 px rather than scaled down from the vector drawing, which at this size smears the
// page's one-pixel outline and closes the hole of the Q.
//   .  outside the page           O  outline        o  outline, page corner (softened)
//   W  page                       F  folded corner  T  line of text
//   Q  letter                     q  letter edge, half on the page
//   r  letter edge, a quarter on the page (rounds the hole)
constexpr std::array<std::string_view, kSize> kArt = {
    "..oOOOOOOO......",
    "..OWWWWWWOO.....",
    "..OWTTTTWOFO....",
    "..OWWWWWWOFFO...",
    "..OWWWWWWOOOOO..",
    "..OWWqQQQQqWWO..",
    "..OWqQQQQQQqWO..",
    "..OWQQrWWrQQWO..",
    "..OWQQWWWWQQWO..",
    "..OWQQWWWWQQWO..",
    "..OWQQrWWrQQWO..",
    "..OWqQQQQQQqWO..",
    "..OWWqQQQQQQWO..",
    "..OWWWWWWWWQQO..",
    "..OWWWWWWWWWWO..",
    "..oOOOOOOOOOOo..",
};

constexpr bool artIsSquare()
{
    for (std::string_view row : kArt) {
        if (row.size() != kSize) return false;
    }
    return true;
}
static_assert(artIsSquare(), "every row of the drawing is 16 cells");

// 0xAARRGGBB, the same colours as the vector drawing.
constexpr std::uint32_t kOutline = 0xFF2B3A55;
constexpr std::uint32_t kOutlineCorner = 0xA02B3A55;
constexpr std::uint32_t kPage = 0xFFFFFFFF;
constexpr std::uint32_t kFold = 0xFFC5D3EA;
constexpr std::uint32_t kText = 0xFFA5B4CF;
// The letter's ink runs from light at its top row to dark at its bottom row, as in the drawing.
constexpr std::uint32_t kInkTop = 0xFF339AF0;
constexpr std::uint32_t kInkBottom = 0xFF1864AB;
constexpr int kInkFirstRow = 5;
constexpr int kInkLastRow = 13;

using Image = std::array<std::uint32_t, kSize * kSize>;  // top row first

std::uint32_t channel(std::uint32_t colour, int shift) { return (colour >> shift) & 0xFFu; }

// Mixes two opaque colours: 0 gives `from`, `denominator` gives `to`, rounded to nearest.
std::uint32_t mix(std::uint32_t from, std::uint32_t to, std::uint32_t numerator, std::uint32_t denominator)
{
    std::uint32_t result = 0xFF000000u;
    for (int shift : {16, 8, 0}) {
        const std::uint32_t a = channel(from, shift);
        const std::uint32_t b = channel(to, shift);
        const std::uint32_t mixed = (a * (denominator - numerator) + b * numerator + denominator / 2) / denominator;
        result |= mixed << shift;
    }
    return result;
}

std::uint32_t ink(int row)
{
    return mix(kInkTop, kInkBottom, static_cast<std::uint32_t>(row - kInkFirstRow),
               static_cast<std::uint32_t>(kInkLastRow - kInkFirstRow));
}

std::uint32_t colourOf(char cell, int row)
{
    switch (cell) {
    case 'O': return kOutline;
    case 'o': return kOutlineCorner;
    case 'W': return kPage;
    case 'F': return kFold;
    case 'T': return kText;
    case 'Q': return ink(row);
    case 'q': return mix(kPage, ink(row), 1, 2);
    case 'r': return mix(kPage, ink(row), 1, 4);
    default: return 0;
    }
}

Image draw()
{
    Image image{};
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) image[y * kSize + x] = colourOf(kArt[y][x], y);
    }
    return image;
}

using Bytes = std::vector<unsigned char>;

void put8(Bytes& out, std::uint32_t value) { out.push_back(static_cast<unsigned char>(value & 0xFFu)); }
void putLe16(Bytes& out, std::uint32_t value) { put8(out, value); put8(out, value >> 8); }
void putLe32(Bytes& out, std::uint32_t value) { putLe16(out, value); putLe16(out, value >> 16); }
void putBe32(Bytes& out, std::uint32_t value) { put8(out, value >> 24); put8(out, value >> 16); put8(out, value >> 8); put8(out, value); }

// One image: ICONDIR, one ICONDIRENTRY, then a DIB whose height counts both the colour rows
// and the AND mask rows. Windows before XP ignores the alpha and falls back on the mask, so the
// mask marks exactly the fully transparent pixels.
Bytes icoFile(const Image& image)
{
    constexpr std::uint32_t kHeaderSize = 40;
    constexpr std::uint32_t kColourBytes = kSize * kSize * 4;
    constexpr std::uint32_t kMaskRowBytes = (kSize + 31) / 32 * 4;
    constexpr std::uint32_t kMaskBytes = kMaskRowBytes * kSize;
    constexpr std::uint32_t kImageOffset = 6 + 16;

    Bytes out;
    putLe16(out, 0);  // reserved
    putLe16(out, 1);  // an icon, not a cursor
    putLe16(out, 1);  // one image
    put8(out, kSize);
    put8(out, kSize);
    put8(out, 0);  // no palette
    put8(out, 0);
    putLe16(out, 1);   // planes
    putLe16(out, 32);  // bits per pixel
    putLe32(out, kHeaderSize + kColourBytes + kMaskBytes);
    putLe32(out, kImageOffset);

    putLe32(out, kHeaderSize);
    putLe32(out, kSize);
    putLe32(out, 2 * kSize);
    putLe16(out, 1);
    putLe16(out, 32);
    putLe32(out, 0);  // BI_RGB
    putLe32(out, kColourBytes + kMaskBytes);
    putLe32(out, 0);
    putLe32(out, 0);
    putLe32(out, 0);
    putLe32(out, 0);

    for (int y = kSize - 1; y >= 0; --y) {
        for (int x = 0; x < kSize; ++x) {
            const std::uint32_t pixel = image[y * kSize + x];
            put8(out, channel(pixel, 0));
            put8(out, channel(pixel, 8));
            put8(out, channel(pixel, 16));
            put8(out, channel(pixel, 24));
        }
    }
    for (int y = kSize - 1; y >= 0; --y) {
        Bytes row(kMaskRowBytes, 0);
        for (int x = 0; x < kSize; ++x) {
            if (channel(image[y * kSize + x], 24) == 0) row[x / 8] |= static_cast<unsigned char>(0x80u >> (x % 8));
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

std::uint32_t crc32(const unsigned char* data, std::size_t size)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

std::uint32_t adler32(const Bytes& data)
{
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (unsigned char byte : data) {
        a = (a + byte) % 65521u;
        b = (b + a) % 65521u;
    }
    return (b << 16) | a;
}

void putChunk(Bytes& out, const char (&type)[5], const Bytes& data)
{
    putBe32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    putBe32(out, crc32(out.data() + start, out.size() - start));
}

// RGBA, 8 bits a channel, no filtering, and the zlib stream kept as one stored (uncompressed)
// deflate block: at 16 px there is nothing worth compressing, and it needs no zlib.
Bytes pngFile(const Image& image)
{
    Bytes raw;
    for (int y = 0; y < kSize; ++y) {
        put8(raw, 0);  // filter: none
        for (int x = 0; x < kSize; ++x) {
            const std::uint32_t pixel = image[y * kSize + x];
            for (int shift : {16, 8, 0, 24}) put8(raw, channel(pixel, shift));
        }
    }

    Bytes header;
    putBe32(header, kSize);
    putBe32(header, kSize);
    put8(header, 8);  // bit depth
    put8(header, 6);  // RGBA
    put8(header, 0);  // deflate
    put8(header, 0);  // adaptive filtering
    put8(header, 0);  // not interlaced

    Bytes zlib = {0x78, 0x01};
    const auto length = static_cast<std::uint32_t>(raw.size());
    put8(zlib, 1);  // the final block, stored
    putLe16(zlib, length);
    putLe16(zlib, ~length);
    zlib.insert(zlib.end(), raw.begin(), raw.end());
    putBe32(zlib, adler32(raw));

    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    putChunk(out, "IHDR", header);
    putChunk(out, "IDAT", zlib);
    putChunk(out, "IEND", {});
    return out;
}

bool writeFile(const char* path, const Bytes& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    file.close();
    if (!file) std::cerr << "MakeIcon: cannot write " << path << '\n';
    return static_cast<bool>(file);
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "Usage: MakeIcon ICO_FILE PNG_FILE\n";
        return 2;
    }
    const Image image = draw();
    const bool written = writeFile(argv[1], icoFile(image)) && writeFile(argv[2], pngFile(image));
    return written ? 0 : 1;
}
