#!/usr/bin/env python3
"""Draws the pictures of the note-tape styles: for every style a left end, a
middle strip (tiled) and a right end, 19 pixels high, as PNG data compiled
into the program.

Run from the repository root; it rewrites runtime/rack/TapePictures.cpp.
The drawing is plain arithmetic, so running it again gives the same file.
"""
import struct
import zlib

OUT = "runtime/rack/TapePictures.cpp"
HEIGHT = 19

# name, top colour, bottom colour, embossed (cut ends) or torn (ragged ends)
STYLES = [
    ("Pressel Black", 0x333333, 0x050505, True),
    ("Pressel Blue", 0x0000ff, 0x020299, True),
    ("Pressel Green", 0x65ef72, 0x009045, True),
    ("Pressel Red", 0xf9453d, 0xa51811, True),
    ("Pressel Yellow", 0xffff00, 0xd8c11a, True),
    ("Tape Black", 0x333333, 0x050505, False),
    ("Tape Gray", 0xb1b1b1, 0xb1b1b1, False),
    ("Tape Cream", 0xebdcbd, 0xebdcbd, False),
    ("Tape White", 0xf0f0f0, 0xf0f0f0, False),
]

# How far the torn edge of a tape end reaches in, per row (0 = full width).
TORN = [0, 2, 1, 3, 1, 0, 2, 4, 1, 2, 0, 3, 2, 1, 4, 2, 0, 1, 3]


def png(width, height, pixels):
    """pixels: rows of (r, g, b, a) tuples."""
    raw = b"".join(b"\x00" + bytes(c for p in row for c in p) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xffffffff)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def shade(top, bottom, y):
    t = y / (HEIGHT - 1)
    parts = []
    for shift in (16, 8, 0):
        a, b = (top >> shift) & 255, (bottom >> shift) & 255
        parts.append(int(round(a + (b - a) * t)))
    return parts


def piece(top, bottom, embossed, width, side):
    rows = []
    for y in range(HEIGHT):
        r, g, b = shade(top, bottom, y)
        row = []
        for x in range(width):
            inside = True
            if side != "middle":
                # distance from the tape's outer end inwards
                d = x if side == "left" else width - 1 - x
                if embossed:
                    # a diagonal cut: the top reaches further out than the bottom
                    inside = d >= (y * (width - 2)) // (HEIGHT - 1) if side == "left" else d >= ((HEIGHT - 1 - y) * (width - 2)) // (HEIGHT - 1)
                else:
                    inside = d >= TORN[(y + (0 if side == "left" else 7)) % HEIGHT]
            if not inside:
                row.append((0, 0, 0, 0))
                continue
            light = 0
            if embossed and y == 1:
                light = 40       # a bright edge along the top of the embossed strip
            elif embossed and y == HEIGHT - 1:
                light = -30
            elif not embossed and (x + 3 * y) % 11 == 0:
                light = -8       # the faint grain of adhesive tape
            alpha = 255 if embossed else 235
            row.append((max(0, min(255, r + light)), max(0, min(255, g + light)), max(0, min(255, b + light)), alpha))
        rows.append(row)
    return png(width, HEIGHT, rows)


def c_array(name, data):
    lines = []
    for i in range(0, len(data), 20):
        lines.append("    " + ", ".join("0x%02x" % v for v in data[i:i + 20]) + ",")
    return "    const unsigned char %s[] = {\n%s\n    };\n" % (name, "\n".join(lines))


def main():
    out = ["// Made by tools/tapes/make_tape_pictures.py; edit the tool, not this file.",
           '#include "runtime/rack/TapePictures.h"',
           "#include <cstring>",
           "",
           "namespace",
           "{"]
    table = []
    for index, (name, top, bottom, embossed) in enumerate(STYLES):
        sizes = (7, 3, 5) if embossed else (9, 3, 9)
        for side, width in zip(("left", "middle", "right"), sizes):
            var = "tapePicture%d_%s" % (index, side)
            out.append(c_array(var, piece(top, bottom, embossed, width, side)))
            table.append('        { "%s", %d, %s, (int) sizeof (%s) },' % (name, ("left", "middle", "right").index(side), var, var))
    out += ["    struct TTapePictureEntry",
            "    {",
            "        const char* style;",
            "        int piece;",
            "        const unsigned char* data;",
            "        int size;",
            "    };",
            "",
            "    const TTapePictureEntry tapePictureTable[] = {"]
    out += table
    out += ["    };",
            "}",
            "",
            "bool TapePictures::Find (const char* styleName, int piece, const void*& data, int& size)",
            "{",
            "    for (auto& entry : tapePictureTable)",
            "        if (entry.piece == piece && std::strcmp (entry.style, styleName) == 0)",
            "        {",
            "            data = entry.data;",
            "            size = entry.size;",
            "            return true;",
            "        }",
            "    data = nullptr;",
            "    size = 0;",
            "    return false;",
            "}",
            ""]
    with open(OUT, "w") as f:
        f.write("\n".join(out))


if __name__ == "__main__":
    main()
