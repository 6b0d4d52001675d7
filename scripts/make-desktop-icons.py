#!/usr/bin/env python3
"""Draws the desktop icon for one hicolor size, from the same shapes as the web app's icon.

Usage: make-desktop-icons.py OUTFILE SIZE   (SIZE is a number of pixels, or "scalable" for the SVG)
One size a call, so that the build draws the large ones side by side.
"""
import importlib.util
import sys
from pathlib import Path

# The web app's drawing is the one source of the icon; its file name is no module name, so it is
# loaded by path.
_spec = importlib.util.spec_from_file_location("make_icons", Path(__file__).with_name("make-icons.py"))
icons = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(icons)


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: make-desktop-icons.py OUTFILE SIZE|scalable")
    out, size = Path(sys.argv[1]), sys.argv[2]
    out.parent.mkdir(parents=True, exist_ok=True)
    if size == "scalable":
        out.write_text(icons.svg())
    elif size.isdigit() and 0 < int(size) <= 1024:
        out.write_bytes(icons.png(int(size)))
    else:
        sys.exit(f"make-desktop-icons.py: '{size}' is neither a size in pixels (1 to 1024) nor 'scalable'")


if __name__ == "__main__":
    main()
