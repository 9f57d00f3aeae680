#!/usr/bin/env python3
"""The icon files checked byte by byte, where no tool looks.

    icon_files.py windows-icon ICO_FILE   the Windows icon: one 16 x 16 32-bit image, its mask
                                          agreeing with its alpha, stored bottom up
    icon_files.py icon-pngs ICON_DIR      16x16.png, 48x48.png and 256x256.png: RGBA, 8 bits,
                                          of their size

Exits 0 when the files are right, 1 with the first fault found.
"""

import struct
import sys
from pathlib import Path

SIDE = 16
PIXELS = 6 + 16 + 40  # ICONDIR, one ICONDIRENTRY, BITMAPINFOHEADER
MASK = PIXELS + SIDE * SIDE * 4
SIZE = MASK + SIDE * 4  # an AND mask of 16 rows of 32 bits


class Fault(Exception):
    pass


def expect(what, actual, wanted):
    if actual != wanted:
        raise Fault(f"{what} is {actual}, not {wanted}")


def check_windows_icon(ico: bytes):
    expect("the file size", len(ico), SIZE)
    reserved, kind, count = struct.unpack_from("<3H", ico, 0)
    expect("the reserved word", reserved, 0)
    expect("the resource type", kind, 1)
    expect("the number of images", count, 1)
    width, height, palette, reserved_byte, planes, bits, size, offset = struct.unpack_from("<4B2H2I", ico, 6)
    expect("the entry's width", width, SIDE)
    expect("the entry's height", height, SIDE)
    expect("the entry's palette size", palette, 0)
    expect("the entry's reserved byte", reserved_byte, 0)
    expect("the entry's planes", planes, 1)
    expect("the entry's bits per pixel", bits, 32)
    expect("the entry's image size", size, SIZE - 22)
    expect("the entry's image offset", offset, 22)
    header, bitmap_width, bitmap_height, bitmap_planes, bitmap_bits, compression = struct.unpack_from("<3I2HI", ico, 22)
    expect("the header size", header, 40)
    expect("the bitmap width", bitmap_width, SIDE)
    expect("the bitmap height (colour and mask rows)", bitmap_height, 2 * SIDE)
    expect("the bitmap planes", bitmap_planes, 1)
    expect("the bitmap bits per pixel", bitmap_bits, 32)
    expect("the bitmap compression", compression, 0)

    def alpha(row, x):
        return ico[PIXELS + (row * SIDE + x) * 4 + 3]

    transparent = opaque = 0
    for row in range(SIDE):
        for x in range(SIDE):
            masked = (ico[MASK + row * 4 + x // 8] >> (7 - x % 8)) & 1
            transparent += alpha(row, x) == 0
            opaque += alpha(row, x) == 255
            # Where alpha is ignored the mask alone decides, so it must agree with alpha.
            expect(f"the mask bit of stored row {row}, column {x} (alpha {alpha(row, x)})", masked,
                   1 if alpha(row, x) == 0 else 0)
    if not transparent or not opaque:
        raise Fault(f"the alpha channel is not used ({transparent} transparent, {opaque} opaque pixels)")

    # Rows are stored bottom up; a top-down or mirrored image puts the cut corner elsewhere.
    top, bottom = SIDE - 1, 0
    expect("alpha right of the folded corner, top row but one", alpha(top - 1, 12), 0)
    expect("alpha at the page's left edge, top row but one", alpha(top - 1, 3), 255)
    expect("alpha at the page's right edge, bottom row but one", alpha(bottom + 1, 12), 255)


def check_png(png: bytes, size: int, name: str):
    expect(f"{name}'s signature", png[:8], b"\x89PNG\r\n\x1a\n")
    length, chunk = struct.unpack_from(">I4s", png, 8)
    expect(f"{name}'s first chunk", (length, chunk), (13, b"IHDR"))
    width, height, depth, colour = struct.unpack_from(">2I2B", png, 16)
    expect(f"{name}'s width", width, size)
    expect(f"{name}'s height", height, size)
    expect(f"{name}'s bit depth", depth, 8)
    expect(f"{name}'s colour type (6: RGBA)", colour, 6)


def check_icon_pngs(folder: Path):
    for size in (16, 48, 256):
        png = folder / f"{size}x{size}.png"
        if not png.is_file():
            raise Fault(f"{png} is missing")
        check_png(png.read_bytes(), size, str(png))


def main(argv):
    if len(argv) != 3 or argv[1] not in ("windows-icon", "icon-pngs"):
        print(__doc__, file=sys.stderr)
        return 2
    try:
        if argv[1] == "windows-icon":
            check_windows_icon(Path(argv[2]).read_bytes())
        else:
            check_icon_pngs(Path(argv[2]))
    except (Fault, OSError, struct.error) as fault:
        print(f"FAIL: {fault}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
