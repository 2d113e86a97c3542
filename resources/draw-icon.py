#!/usr/bin/env python3
"""Draws the application icon: a waveform over a disk, 32x32 in 16 colours, as a PNG.

Usage: draw-icon.py > pombrix.png
"""
import math
import struct
import sys
import zlib

SIZE = 32
PALETTE = {  # key: colour; ' ' is the transparent background
    ' ': 'None', '.': '#000000', 'a': '#1a2a5a', 'b': '#24407f', 'c': '#3060b0',
    'd': '#5a8ad8', 'e': '#9ec0f0', 'f': '#ffffff', 'g': '#ffd040', 'h': '#f0a020',
    'i': '#c06010', 'j': '#404040', 'k': '#808080', 'l': '#c0c0c0', 'm': '#e0e0e0',
    'n': '#102040',
}


def pixel(x, y):
    cx = cy = (SIZE - 1) / 2
    r = math.hypot(x - cx, y - cy)
    if r > 15.5:
        return ' '
    if r > 14.5:
        return 'n'
    # The waveform: a decaying sine across the disk, drawn as a line without gaps.
    def wave(t):
        return cy - 8 * math.sin((t - 2) / 27 * 4 * math.pi) * math.exp(-(t - 2) / 30)
    top, bottom = sorted((wave(x - 0.5), wave(x + 0.5)))
    if 2 <= x <= 29 and top - 0.9 <= y <= bottom + 0.9:
        return 'g' if top - 0.4 <= y <= bottom + 0.4 else 'h'
    if r < 2.5:  # the disk's hole
        return 'm'
    shade = (x + y) / (2 * SIZE)  # light from the top left
    return 'edcba'[min(4, int(shade * 5))] if r < 12 else 'b'


def png(rows):
    """A 16-colour palette PNG: index 0 is the transparent background."""
    keys = list(PALETTE)
    palette = b''.join(bytes.fromhex(PALETTE[k][1:]) if PALETTE[k] != 'None' else b'\0\0\0'
                       for k in keys)
    transparency = bytes(0 if PALETTE[k] == 'None' else 255 for k in keys)
    # Four bits a pixel, each row led by filter type 0.
    raw = b''.join(b'\0' + bytes(keys.index(row[x]) << 4 | keys.index(row[x + 1])
                                 for x in range(0, SIZE, 2)) for row in rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body))

    return (b'\x89PNG\r\n\x1a\n'
            + chunk(b'IHDR', struct.pack('>IIBBBBB', SIZE, SIZE, 4, 3, 0, 0, 0))
            + chunk(b'PLTE', palette) + chunk(b'tRNS', transparency)
            + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


rows = [''.join(pixel(x, y) for x in range(SIZE)) for y in range(SIZE)]
sys.stdout.buffer.write(png(rows))
