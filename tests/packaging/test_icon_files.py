"""The icon checker against the shipped icon and copies of it damaged in one way each."""

import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import icon_files  # noqa: E402

ICON = Path(__file__).resolve().parents[2] / "resources" / "MAINICON.ico"


def damaged(at, value):
    ico = bytearray(ICON.read_bytes())
    ico[at] = value
    return bytes(ico)


def mirrored_rows(ico):
    rows = [ico[icon_files.PIXELS + row * 64:icon_files.PIXELS + (row + 1) * 64] for row in range(16)]
    masks = [ico[icon_files.MASK + row * 4:icon_files.MASK + (row + 1) * 4] for row in range(16)]
    return ico[:icon_files.PIXELS] + b"".join(reversed(rows)) + b"".join(reversed(masks))


def all_opaque(ico):
    """Every pixel opaque and the mask agreeing, so that only the rule on alpha is broken."""
    pixels = bytearray(ico[icon_files.PIXELS:icon_files.MASK])
    pixels[3::4] = bytes([255]) * (len(pixels) // 4)
    return ico[:icon_files.PIXELS] + bytes(pixels) + bytes(icon_files.SIZE - icon_files.MASK)


class WindowsIcon(unittest.TestCase):
    def test_the_shipped_icon_passes(self):
        icon_files.check_windows_icon(ICON.read_bytes())

    def test_each_damage_is_named(self):
        shipped = ICON.read_bytes()
        cases = {
            "the resource type": damaged(2, 2),
            "the entry's bits per pixel": damaged(12, 24),
            "the bitmap height": damaged(22 + 8, 16),
            "the mask bit of stored row 0, column 0": damaged(icon_files.MASK, shipped[icon_files.MASK] ^ 0x80),
            "the file size": shipped[:-1],
            "alpha right of the folded corner": mirrored_rows(shipped),
            "the alpha channel is not used": all_opaque(shipped),
        }
        for fault, ico in cases.items():
            with self.subTest(fault), self.assertRaises(icon_files.Fault) as raised:
                icon_files.check_windows_icon(ico)
            self.assertIn(fault, str(raised.exception))


class IconPngs(unittest.TestCase):
    def test_a_png_of_the_wrong_size_is_named(self):
        png = (Path(__file__).resolve().parents[2] / "packaging" / "icons" / "48x48.png").read_bytes()
        icon_files.check_png(png, 48, "48")
        with self.assertRaises(icon_files.Fault) as raised:
            icon_files.check_png(png, 16, "48")
        self.assertIn("48's width is 48, not 16", str(raised.exception))


if __name__ == "__main__":
    unittest.main()
