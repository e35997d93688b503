"""A carrier for the command-line scripts: a 24-bit BMP of random pixels."""

import os
import struct


def carrier(width, height):
    row = (width * 3 + 3) // 4 * 4
    pixels = os.urandom(row * height)
    header = b"BM" + struct.pack("<IHHI", 54 + len(pixels), 0, 0, 54)
    header += struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 0, 0, 0, 0)
    return header + pixels
