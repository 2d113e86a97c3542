#!/usr/bin/env python3
"""Draws the application icon, a waveform over a disk, from one geometry in two forms: the
SVG master that the installed icon sizes are rendered from, and the 32x32 16-colour PNG that
the executable embeds as its window icon.

Usage: draw-icon.py [MASTER.svg EMBEDDED.png]   (default: the two files in the source tree)
"""
import math
import struct
import sys
import zlib
from pathlib import Path

SIZE = 32  # the drawing's units: pixels of the embedded icon
CENTRE = SIZE / 2
RIM, DISK, LABEL, HOLE = 15.5, 14.5, 12, 2.5  # radii
WAVE_START, WAVE_END = 2.5, 29.5
# How far the waveform's core and its darker edge reach past the curve, up and down, from a
# pixel's centre.
CORE, EDGE = 0.4, 0.9

PALETTE = {  # key: colour; ' ' is the transparent background
    ' ': 'None', '.': '#000000', 'a': '#1a2a5a', 'b': '#24407f', 'c': '#3060b0',
    'd': '#5a8ad8', 'e': '#9ec0f0', 'f': '#ffffff', 'g': '#ffd040', 'h': '#f0a020',
    'i': '#c06010', 'j': '#404040', 'k': '#808080', 'l': '#c0c0c0', 'm': '#e0e0e0',
    'n': '#102040',
}
RIM_COLOUR, DISK_COLOUR, HOLE_COLOUR, CORE_COLOUR, EDGE_COLOUR = 'n', 'b', 'm', 'g', 'h'
LABEL_SHADES = 'edcba'  # light from the top left


def wave(u):
    """The waveform's height at u: a sine of two periods, decaying to the right."""
    t = u - WAVE_START
    return CENTRE - 8 * math.sin(t / (WAVE_END - WAVE_START) * 4 * math.pi) * math.exp(-t / 30)


def label_shade(u, v):
    """Where (u, v) lies on the label's light, from 0 (top left) to 1 (bottom right), measured
    from a pixel's corner as the embedded icon has always been shaded."""
    return (u + v - 1) / (2 * SIZE)


def pixel(x, y):
    """The colour key of the embedded icon's pixel (x, y), sampled at its centre."""
    u, v = x + 0.5, y + 0.5
    r = math.hypot(u - CENTRE, v - CENTRE)
    if r > RIM:
        return ' '
    if r > DISK:
        return RIM_COLOUR
    # The curve's extent across this column, so a steep stretch is drawn without gaps.
    if WAVE_START <= u <= WAVE_END:
        top, bottom = sorted((wave(u - 0.5), wave(u + 0.5)))
        if top - EDGE <= v <= bottom + EDGE:
            return CORE_COLOUR if top - CORE <= v <= bottom + CORE else EDGE_COLOUR
    if r < HOLE:
        return HOLE_COLOUR
    if r >= LABEL:
        return DISK_COLOUR
    return LABEL_SHADES[min(len(LABEL_SHADES) - 1, int(label_shade(u, v) * len(LABEL_SHADES)))]


def png():
    """The embedded icon as a 16-colour palette PNG: index 0 is the transparent background."""
    rows = [''.join(pixel(x, y) for x in range(SIZE)) for y in range(SIZE)]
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


def svg():
    """The master: the same shapes with a smooth light and the waveform as a stroked path."""
    def circle(radius, fill):
        return f'  <circle cx="{CENTRE:g}" cy="{CENTRE:g}" r="{radius:g}" fill="{fill}"/>\n'

    # The light's stops sit where the embedded icon's shades have their middles.
    count = len(LABEL_SHADES)
    stops = ''.join(f'      <stop offset="{(i + 0.5) / count + 1 / (2 * SIZE):.3f}" '
                    f'stop-color="{PALETTE[key]}"/>\n' for i, key in enumerate(LABEL_SHADES))
    steps = int((WAVE_END - WAVE_START) * 4)
    along = [WAVE_START + (WAVE_END - WAVE_START) * i / steps for i in range(steps + 1)]
    path = 'M' + ' L'.join(f'{u:.2f},{wave(u):.2f}' for u in along)

    # As wide as the band of pixels the embedded icon lights around the curve, on average.
    def stroke(colour, reach):
        return (f'  <path d="{path}" fill="none" stroke="{PALETTE[colour]}" '
                f'stroke-width="{2 * reach + 0.5:g}" stroke-linecap="round" '
                'stroke-linejoin="round"/>\n')

    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<!-- Pombrix: drawn by data/draw-icon.py; change the script, not this file. -->\n'
            f'<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" '
            f'viewBox="0 0 {SIZE} {SIZE}">\n'
            '  <defs>\n'
            f'    <linearGradient id="light" x1="0" y1="0" x2="{SIZE}" y2="{SIZE}" '
            'gradientUnits="userSpaceOnUse">\n'
            f'{stops}'
            '    </linearGradient>\n'
            '  </defs>\n'
            + circle(RIM, PALETTE[RIM_COLOUR]) + circle(DISK, PALETTE[DISK_COLOUR])
            + circle(LABEL, 'url(#light)') + circle(HOLE, PALETTE[HOLE_COLOUR])
            + stroke(EDGE_COLOUR, EDGE) + stroke(CORE_COLOUR, CORE)
            + '</svg>\n')


here = Path(__file__).resolve().parent
master, embedded = (sys.argv[1:3] if len(sys.argv) == 3
                    else (here / 'org.pombrix.Pombrix.svg', here.parent / 'resources/pombrix.png'))
Path(master).write_text(svg())
Path(embedded).write_bytes(png())
