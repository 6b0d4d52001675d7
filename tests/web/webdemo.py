"""The WebGL backend's demo page, built once per test run into a temporary directory."""

import atexit
import functools
import os
import shutil
import subprocess
import tempfile
import unittest

import browser

HERE = os.path.dirname(os.path.abspath(__file__))


@functools.lru_cache(maxsize=None)
def build_demo():
    """The directory holding the built demo page; SkipTest where emcc or Chromium are missing."""
    reason = browser.emcc_missing() or browser.missing()
    if reason:
        raise unittest.SkipTest(reason)
    out = tempfile.mkdtemp(prefix="tk-backend-demo-")
    atexit.register(shutil.rmtree, out, True)
    result = subprocess.run(
        [os.path.join(HERE, "build-backend-demo.sh"), out], capture_output=True, text=True, timeout=600
    )
    if result.returncode != 0:
        raise AssertionError(f"the demo did not build:\n{result.stdout}\n{result.stderr}")
    return out


# The demo's canvas: 256 x 256 pixels, shown at 512 x 512 CSS pixels.
CANVAS = 256
READY = "window.tkDemo && tkDemo.frames >= 3 && tkDemo"
