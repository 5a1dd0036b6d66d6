#!/usr/bin/env python3
"""Writes the bitmap fuzz target's starting inputs to fuzz/corpus/bitmap: one
small valid bitmap file per depth and row order."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "corpus", "bitmap")


def bmp(bits, width, height, palette=(), bitfields=False):
    rows = abs(height)
    stride = (width * bits + 31) // 32 * 4
    tables = 14 + 40 + (12 if bitfields else 0) + 4 * len(palette)
    pixels = bytearray()
    for y in range(rows):
        line = bytearray(stride)
        for x in range(width):
            v = (x + 2 * y) % max(2, min(len(palette), 8)) if palette else 0x102030 * (x + y + 1)
            if bits == 1:
                line[x // 8] |= (v & 1) << (7 - x % 8)
            elif bits == 4:
                line[x // 2] |= (v & 15) << (0 if x % 2 else 4)
            elif bits == 8:
                line[x] = v & 0xFF
            elif bits == 24:
                line[3 * x:3 * x + 3] = struct.pack("<I", v & 0xFFFFFF)[:3]
            else:
                line[4 * x:4 * x + 4] = struct.pack("<I", v & 0xFFFFFFFF)
        pixels += line
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 3 if bitfields else 0,
                         len(pixels), 0, 0, len(palette), 0)
    masks = struct.pack("<III", 0x00FF0000, 0x0000FF00, 0x000000FF) if bitfields else b""
    table = b"".join(struct.pack("<I", c) for c in palette)
    size = tables + len(pixels)
    return b"BM" + struct.pack("<IHHI", size, 0, 0, tables) + header + masks + table + bytes(pixels)


def main():
    os.makedirs(OUT, exist_ok=True)
    grey8 = [0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF, 0xFF00FF, 0x808080]
    files = {
        "1bit.bmp": bmp(1, 9, 3, [0x000000, 0xFFFFFF]),
        "4bit_topdown.bmp": bmp(4, 5, -3, grey8),
        "8bit.bmp": bmp(8, 5, 3, grey8),
        "24bit.bmp": bmp(24, 3, 2),
        "32bit_topdown.bmp": bmp(32, 2, -2),
        "32bit_masks.bmp": bmp(32, 3, 2, bitfields=True),
    }
    for name, data in files.items():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
