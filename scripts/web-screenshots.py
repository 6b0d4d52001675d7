#!/usr/bin/env python3
"""Draws the README's browser pictures: the built page (build/web/site) in Debian's headless
Chromium at a phone's size, a new game and a busier one, and the busier one on a tall phone
(390 x 844 CSS pixels at three device pixels each, 19.5:9).

Usage: scripts/web-screenshots.py [OUTDIR]   (default docs/)
"""
import struct
import sys
import zlib
from pathlib import Path

ROOT = Path(__file__).resolve().parents[1]
sys.path.insert(0, str(ROOT / "tests" / "web"))
import browser  # noqa: E402

READY = "window.tollkeeper && tollkeeper.state() && tollkeeper.state().frame > 30"


def write_png(image, path):
    rows = b"".join(
        b"\0" + bytes(channel for x in range(image.width) for channel in image.pixel(x, y)[:3])
        for y in range(image.height)
    )

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", image.width, image.height, 8, 2, 0, 0, 0)
    path.write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9))
                     + chunk(b"IEND", b""))


def new_game(b, server):
    # A Browser's profile is new: nothing saved, no time away to welcome the player back from.
    b.open(server.url("index.html?test"))
    b.wait_for(READY, timeout=60)


def play_a_little(b):
    """A busier plaza: money to spend, a few purchases, the tap button held to the double pace."""
    for _ in range(3):
        b.run("Module.ccall('tk_debug_set', null, ['string', 'number'], ['AddMoney', 0]);")
    for name in ["carSpawnUpgradeButton"] * 6 + ["carUpgradeButton"] * 3 + ["clickerButton"]:
        rect = b.evaluate("tollkeeper.rect(arguments[0])", name)
        if rect:
            box = b.canvas_box()
            b.touch_page(box["left"] + rect[0] + rect[2] / 2, box["top"] + rect[1] + rect[3] / 2)
            b.pause(0.3)
    b.pause(15)


def main():
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else ROOT / "docs"
    out.mkdir(parents=True, exist_ok=True)
    site = ROOT / "build" / "web" / "site"
    reason = browser.missing()
    if reason or not (site / "index.html").is_file():
        sys.exit(reason or f"build the web preset first: no {site}/index.html")
    with browser.StaticServer(site) as server:
        with browser.Browser(viewport=(360, 640), scale=2, mobile=True) as b:
            new_game(b, server)
            write_png(b.screenshot(), out / "web-start.png")
            play_a_little(b)
            write_png(b.screenshot(), out / "web-busy.png")
        with browser.Browser(viewport=(390, 844), scale=3, mobile=True) as b:
            new_game(b, server)
            play_a_little(b)
            write_png(b.screenshot(), out / "web-tall.png")
    print(f"wrote {out / 'web-start.png'}, {out / 'web-busy.png'} and {out / 'web-tall.png'}")


if __name__ == "__main__":
    main()
