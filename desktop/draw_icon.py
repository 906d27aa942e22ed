#!/usr/bin/env python3
"""Draws MORV's icon, a slope with its trial slip circle, as morv.svg and as the 48 x 48
morv.png, from one description of the picture. Run by hand after a change; both files are kept
in the repository so that a build needs no drawing tool."""

import math
import struct
import zlib
from pathlib import Path

SIZE = 48
CORNER = 7
GROUND = [(0, 16), (18, 16), (32, 34), (48, 34), (48, 48), (0, 48)]
CENTRE = (30.0, 10.0)
TOE = (32.0, 34.0)
RADIUS = math.dist(CENTRE, TOE)
# Where the circle comes out on the crest behind the slope.
ENTRY = (CENTRE[0] - math.sqrt(RADIUS**2 - (16 - CENTRE[1]) ** 2), 16.0)
ARC_WIDTH = 2.4
RADIUS_LINE_WIDTH = 0.9
CENTRE_DOT = 1.9

SKY, SOIL, WEDGE = (0xD7, 0xE9, 0xF7), (0x8D, 0x6E, 0x4A), (0xD6, 0x96, 0x55)
CIRCLE, RADIUS_LINE, DOT = (0xC0, 0x28, 0x1C), (0x55, 0x55, 0x55), (0x33, 0x33, 0x33)


def svg() -> str:
    ground = " ".join(f"{x},{y}" for x, y in GROUND)
    r = f"{RADIUS:.3f}"
    entry = f"{ENTRY[0]:.3f},{ENTRY[1]:.0f}"
    cx, cy = CENTRE
    hexes = {name: "#%02x%02x%02x" % colour for name, colour in
             dict(sky=SKY, soil=SOIL, wedge=WEDGE, circle=CIRCLE, line=RADIUS_LINE,
                  dot=DOT).items()}
    return f"""<svg xmlns="http://www.w3.org/2000/svg" width="{SIZE}" height="{SIZE}" viewBox="0 0 {SIZE} {SIZE}">
  <title>MORV</title>
  <defs>
    <clipPath id="tile"><rect width="{SIZE}" height="{SIZE}" rx="{CORNER}"/></clipPath>
    <clipPath id="circle"><circle cx="{cx:g}" cy="{cy:g}" r="{r}"/></clipPath>
  </defs>
  <g clip-path="url(#tile)">
    <rect width="{SIZE}" height="{SIZE}" fill="{hexes['sky']}"/>
    <polygon points="{ground}" fill="{hexes['soil']}"/>
    <polygon points="{ground}" fill="{hexes['wedge']}" clip-path="url(#circle)"/>
    <path d="M{entry} L{cx:g},{cy:g} L{TOE[0]:g},{TOE[1]:g}" fill="none" stroke="{hexes['line']}"
          stroke-width="{RADIUS_LINE_WIDTH}" stroke-dasharray="2 1.5"/>
    <path d="M{entry} A{r} {r} 0 0 0 {TOE[0]:g},{TOE[1]:g}" fill="none"
          stroke="{hexes['circle']}" stroke-width="{ARC_WIDTH}" stroke-linecap="round"/>
    <circle cx="{cx:g}" cy="{cy:g}" r="{CENTRE_DOT}" fill="{hexes['dot']}"/>
  </g>
</svg>
"""


def inside_polygon(x, y, points):
    inside = False
    for (x1, y1), (x2, y2) in zip(points, points[1:] + points[:1]):
        if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
            inside = not inside
    return inside


def inside_tile(x, y):
    cx = min(max(x, CORNER), SIZE - CORNER)
    cy = min(max(y, CORNER), SIZE - CORNER)
    return math.hypot(x - cx, y - cy) <= CORNER


def near_segment(x, y, a, b, width):
    (ax, ay), (bx, by) = a, b
    t = max(0.0, min(1.0, ((x - ax) * (bx - ax) + (y - ay) * (by - ay)) /
                     ((bx - ax) ** 2 + (by - ay) ** 2)))
    return math.hypot(x - ax - t * (bx - ax), y - ay - t * (by - ay)) <= width / 2


def on_arc(x, y):
    # The arc runs below the centre, from the entry on the crest to the toe.
    if y < ENTRY[1] - ARC_WIDTH / 2 or x > TOE[0] + ARC_WIDTH / 2:
        return False
    return abs(math.dist((x, y), CENTRE) - RADIUS) <= ARC_WIDTH / 2


def colour_at(x, y):
    if not inside_tile(x, y):
        return None
    colour = SKY
    if inside_polygon(x, y, GROUND):
        colour = WEDGE if math.dist((x, y), CENTRE) <= RADIUS else SOIL
    if near_segment(x, y, ENTRY, CENTRE, RADIUS_LINE_WIDTH) or \
            near_segment(x, y, CENTRE, TOE, RADIUS_LINE_WIDTH):
        colour = RADIUS_LINE
    if on_arc(x, y):
        colour = CIRCLE
    if math.dist((x, y), CENTRE) <= CENTRE_DOT:
        colour = DOT
    return colour


def pixel(column, row, samples=8):
    total, red, green, blue = 0, 0, 0, 0
    for i in range(samples):
        for j in range(samples):
            colour = colour_at(column + (i + 0.5) / samples, row + (j + 0.5) / samples)
            if colour:
                total += 1
                red, green, blue = red + colour[0], green + colour[1], blue + colour[2]
    if total == 0:
        return (0, 0, 0, 0)
    return (red // total, green // total, blue // total, 255 * total // samples**2)


def png() -> bytes:
    rows = b"".join(b"\0" + bytes(c for column in range(SIZE) for c in pixel(column, row))
                    for row in range(SIZE))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + \
            struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + \
        chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")


if __name__ == "__main__":
    here = Path(__file__).parent
    (here / "morv.svg").write_text(svg())
    (here / "morv.png").write_bytes(png())
