#!/usr/bin/env python3
"""Writes the browser build's service worker: web/service-worker.js with the build's hash and the
files it keeps for offline play filled in.

The hash covers the names and contents of every file kept, so any change to the site (the page, the
game, its data, the icons) makes a new worker, which is how browsers learn of a new build.
Usage: make-service-worker.py TEMPLATE SITE FILE...  (writes SITE/service-worker.js)
"""
import hashlib
import json
import sys
from pathlib import Path


def build_hash(site, files):
    digest = hashlib.sha256()
    for name in sorted(files):
        data = (site / name).read_bytes()
        # Name and length first: no two different sites hash alike by moving bytes between files.
        digest.update(f"{name}\0{len(data)}\0".encode())
        digest.update(data)
    return digest.hexdigest()[:16]


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__.strip().splitlines()[-1])
    template, site, files = Path(sys.argv[1]), Path(sys.argv[2]), sys.argv[3:]
    missing = [name for name in files if not (site / name).is_file()]
    if missing:
        sys.exit(f"make-service-worker.py: not in {site}: {', '.join(missing)}")
    text = template.read_text(encoding="utf-8")
    for mark in ("@BUILD@", "@FILES@"):
        if mark not in text:
            sys.exit(f"make-service-worker.py: {template} has no {mark}")
    text = text.replace("@BUILD@", build_hash(site, files)).replace("@FILES@", json.dumps(sorted(files)))
    out = site / "service-worker.js"
    # Written whole or not at all: a half-written worker would fail to install everywhere.
    partial = out.with_suffix(".js.partial")
    partial.write_text(text, encoding="utf-8")
    partial.replace(out)


if __name__ == "__main__":
    main()
