#!/usr/bin/env python3
"""Draws the README's browser pictures: the built page (build/web/site) in Debian's headless
Chromium at a phone's size, a new game and a busier one.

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


def main():
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else ROOT / "docs"
    out.mkdir(parents=True, exist_ok=True)
    site = ROOT / "build" / "web" / "site"
    reason = browser.missing()
    if reason or not (site / "index.html").is_file():
        sys.exit(reason or f"build the web preset first: no {site}/index.html")
    with browser.StaticServer(site) as server, browser.Browser(viewport=(360, 640), scale=2, mobile=True) as b:
        b.open(server.url("index.html?test"))
        b.run("localStorage.clear();")
        b.reload()
        b.wait_for(READY, timeout=60)
        write_png(b.screenshot(), out / "web-start.png")
        # A busier plaza: money to spend, a few purchases, the tap button held to the double pace.
        for _ in range(3):
            b.run("Module.ccall('tk_debug_set', null, ['string', 'number'], ['AddMoney', 0]);")
        for name in ["carSpawnUpgradeButton"] * 6 + ["carUpgradeButton"] * 3 + ["clickerButton"]:
            rect = b.evaluate("tollkeeper.rect(arguments[0])", name)
            if rect:
                box = b.canvas_box()
                b.touch_page(box["left"] + rect[0] + rect[2] / 2, box["top"] + rect[1] + rect[3] / 2)
                b.pause(0.3)
        b.pause(15)
        write_png(b.screenshot(), out / "web-busy.png")
    print(f"wrote {out / 'web-start.png'} and {out / 'web-busy.png'}")


if __name__ == "__main__":
    main()
