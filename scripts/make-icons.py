#!/usr/bin/env python3
"""Draws the web app's icon (a toll barrier and a coin on the night road) as SVG and PNG.

The shapes are listed once and drawn both ways, so the home-screen icon and the tab's icon agree.
Usage: make-icons.py OUTDIR  (writes icon.svg, icon-192.png, icon-512.png)
"""
import struct
import sys
import zlib
from pathlib import Path

# In a 100 x 100 box: (kind, colour, geometry).
SHAPES = [
    ("rect", "#0e1118", (0, 0, 100, 100, 22)),      # background, rounded
    ("rect", "#3a4150", (0, 62, 100, 24, 0)),       # road
    ("rect", "#f4f1e8", (8, 72, 14, 3, 0)),         # lane marks
    ("rect", "#f4f1e8", (43, 72, 14, 3, 0)),
    ("rect", "#f4f1e8", (78, 72, 14, 3, 0)),
    ("rect", "#8a93a6", (14, 34, 10, 32, 2)),       # gate post
    ("rect", "#f4f1e8", (22, 40, 66, 8, 3)),        # barrier arm
    ("rect", "#d64545", (30, 40, 9, 8, 0)),         # its red stripes
    ("rect", "#d64545", (48, 40, 9, 8, 0)),
    ("rect", "#d64545", (66, 40, 9, 8, 0)),
    ("circle", "#f7c948", (70, 22, 13)),            # the coin
    ("circle", "#e0a800", (70, 22, 8)),
]


def svg():
    parts = ['<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100">']
    for kind, colour, g in SHAPES:
        if kind == "rect":
            x, y, w, h, r = g
            parts.append(f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{r}" fill="{colour}"/>')
        else:
            cx, cy, r = g
            parts.append(f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{colour}"/>')
    parts.append("</svg>")
    return "\n".join(parts) + "\n"


def inside(kind, g, x, y):
    if kind == "circle":
        cx, cy, r = g
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    rx, ry, w, h, r = g
    if not (rx <= x <= rx + w and ry <= y <= ry + h):
        return False
    # Rounded corners: outside the corner circles is outside the shape.
    nx = min(max(x, rx + r), rx + w - r)
    ny = min(max(y, ry + r), ry + h - r)
    return (x - nx) ** 2 + (y - ny) ** 2 <= r * r


def _rgb(colour):
    return int(colour[1:3], 16), int(colour[3:5], 16), int(colour[5:7], 16)


def _reaches_row(kind, g, y):
    """Whether any point of the shape lies on the line at height y (inside() is False off it)."""
    if kind == "circle":
        _, cy, r = g
        return (y - cy) ** 2 <= r * r
    _, ry, _, h, _ = g
    return ry <= y <= ry + h


def png(size):
    samples = 3  # 3 x 3 samples a pixel smooth the edges
    # The topmost shape at a sample gives its colour: the shapes are tried from the top down, and
    # only those that reach the sample's row.
    coords = [[(p + (s + 0.5) / samples) * 100 / size for s in range(samples)] for p in range(size)]
    on_top = [(kind, _rgb(c), g) for kind, c, g in reversed(SHAPES)]
    n = samples * samples
    rows = []
    for py in range(size):
        row = bytearray([0])
        row_shapes = [[shape for shape in on_top if _reaches_row(shape[0], shape[2], y)] for y in coords[py]]
        for px in range(size):
            red = green = blue = covered = 0
            for shapes, y in zip(row_shapes, coords[py]):
                for x in coords[px]:
                    for kind, rgb, g in shapes:
                        if inside(kind, g, x, y):
                            red += rgb[0]
                            green += rgb[1]
                            blue += rgb[2]
                            covered += 1
                            break
            alpha = covered * 255 // n
            cover = max(1, covered)
            row += bytes([red // cover, green // cover, blue // cover, alpha])
        rows.append(bytes(row))

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(b"".join(rows), 9))
            + chunk(b"IEND", b""))


def main():
    out = Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    (out / "icon.svg").write_text(svg())
    for size in (192, 512):
        (out / f"icon-{size}.png").write_bytes(png(size))


if __name__ == "__main__":
    main()
