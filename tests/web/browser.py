"""Drives Debian's headless Chromium for the browser tests, through selenium and chromium-driver.

A test serves a directory of built files, opens a page, waits in real time for a condition the
page exposes, reads the canvas's pixels, and acts as a player would: touches and clicks at canvas
pixels, reloads, a tab hidden and shown again, a damaged localStorage.

    with StaticServer(build_dir) as server, Browser(viewport=(360, 640)) as browser:
        browser.open(server.url("index.html"))
        browser.wait_for("window.tkDemo && tkDemo.frames > 2")
        r, g, b, a = browser.pixel(10, 10)
        browser.touch(100, 200)          # canvas pixels, scaled to where the canvas is on the page
        browser.hide(); browser.show()   # fires visibilitychange both ways
        browser.reload()                 # same profile: localStorage survives

Every Browser has a fresh profile of its own, so nothing stored leaks from one Browser to the next.
`missing()` tells why the browser cannot run here (no Chromium, no driver, no selenium), for a test
to skip with that message.
"""

import base64
import functools
import os
import shutil
import subprocess
import sys
import tempfile
import time

# Offered from here too, though kept in files of their own.
from pixels import Image, decode_png  # noqa: F401
from server import StaticServer  # noqa: F401

CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"

# WebGL 2 in a browser without a GPU: SwiftShader, which new Chromium offers only when asked to.
CHROMIUM_FLAGS = [
    "--headless=new",
    "--enable-unsafe-swiftshader",
    "--use-angle=swiftshader",
    "--disable-dev-shm-usage",
    "--no-first-run",
    "--no-default-browser-check",
    "--mute-audio",
    "--hide-scrollbars",
]


def _import_selenium():
    """Selenium from wherever this Python finds it, else from Debian's python3-selenium (a Python
    of one's own, like pyenv's, does not look in /usr/lib/python3/dist-packages)."""
    try:
        import selenium.webdriver  # noqa: F401

        return True
    except ImportError:
        pass
    debian = "/usr/lib/python3/dist-packages"
    if os.path.isdir(os.path.join(debian, "selenium")) and debian not in sys.path:
        sys.path.append(debian)
        try:
            import selenium.webdriver  # noqa: F401

            return True
        except ImportError:
            pass
    return False


def _major_version(program):
    try:
        out = subprocess.run([program, "--version"], capture_output=True, text=True, timeout=30).stdout
    except (OSError, subprocess.SubprocessError):
        return None
    for word in out.split():
        if word[:1].isdigit() and "." in word:
            return word.split(".")[0]
    return None


@functools.lru_cache(maxsize=None)
def missing():
    """Why the browser tests cannot run on this machine, or None when they can."""
    if not os.access(CHROMIUM, os.X_OK):
        return "Chromium is not installed (apt-get install chromium)"
    if not os.access(CHROMEDRIVER, os.X_OK):
        return "chromedriver is not installed (apt-get install chromium-driver)"
    if not _import_selenium():
        return "selenium is not installed (apt-get install python3-selenium)"
    browser, driver = _major_version(CHROMIUM), _major_version(CHROMEDRIVER)
    if browser and driver and browser != driver:
        return f"chromedriver {driver} does not drive Chromium {browser}: install matching versions"
    return None


def emcc_missing():
    """Why web builds cannot be made here, or None."""
    if shutil.which("emcc") is None:
        return "emcc is not installed (apt-get install emscripten)"
    return None


# Copies a region of a canvas through a 2D canvas and hands it over as base64. For a WebGL canvas
# this sees the drawing buffer, which holds the picture only with preserveDrawingBuffer (or when
# read in the frame that drew it); screenshot() sees what is on screen either way.
_READ_CANVAS = """
const [selector, x, y, w, h] = arguments;
const canvas = document.querySelector(selector);
if (!canvas) return null;
const copy = document.createElement('canvas');
copy.width = w; copy.height = h;
const context = copy.getContext('2d');
context.drawImage(canvas, x, y, w, h, 0, 0, w, h);
const bytes = context.getImageData(0, 0, w, h).data;
let text = '';
for (let i = 0; i < bytes.length; i += 8192)
    text += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
return btoa(text);
"""

# Where a canvas is on the page, and how many of its pixels make one CSS pixel.
_CANVAS_BOX = """
const canvas = document.querySelector(arguments[0]);
if (!canvas) return null;
const r = canvas.getBoundingClientRect();
return {left: r.left, top: r.top, width: r.width, height: r.height,
        pixelsWide: canvas.width, pixelsHigh: canvas.height};
"""


class BrowserError(AssertionError):
    pass


class Browser:
    """One headless Chromium with a fresh profile, driven through chromedriver.

    `viewport` fixes the page's size in CSS pixels (width, height) through device emulation, with
    `scale` device pixels to a CSS pixel; `mobile` emulates a phone (touch, no scroll bars, the
    meta viewport honoured). Without a viewport the window is `window` pixels large."""

    def __init__(self, viewport=None, scale=1, mobile=False, window=(1024, 1400), extra_flags=()):
        reason = missing()
        if reason:
            raise BrowserError(reason)
        from selenium import webdriver
        from selenium.webdriver.chrome.service import Service

        options = webdriver.ChromeOptions()
        options.binary_location = CHROMIUM
        for flag in CHROMIUM_FLAGS:
            options.add_argument(flag)
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            options.add_argument("--no-sandbox")  # Chromium's sandbox refuses to run as root
        options.add_argument(f"--window-size={window[0]},{window[1]}")
        for flag in extra_flags:
            options.add_argument(flag)
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        self._profile = tempfile.mkdtemp(prefix="tk-chromium-")
        options.add_argument(f"--user-data-dir={self._profile}")
        self._log = []
        self._viewport = None
        try:
            self.driver = webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)
        except Exception:
            shutil.rmtree(self._profile, ignore_errors=True)
            raise
        self.driver.set_page_load_timeout(60)
        self.driver.set_script_timeout(60)
        if viewport:
            self._viewport = {
                "width": int(viewport[0]),
                "height": int(viewport[1]),
                "deviceScaleFactor": scale,
                "mobile": bool(mobile),
            }
            self._emulate()

    def _emulate(self):
        if not self._viewport:
            return
        self.cdp("Emulation.setDeviceMetricsOverride", self._viewport)
        if self._viewport["mobile"]:
            self.cdp("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})

    # --- the page ---------------------------------------------------------------------------------

    def open(self, url):
        self.driver.get(url)

    def reload(self):
        """Loads the page again, as a player pressing reload would; the profile (localStorage) stays."""
        self.driver.refresh()

    def evaluate(self, expression, *args):
        """The value of a JavaScript expression (`arguments[i]` are `args`)."""
        return self.driver.execute_script(f"return ({expression});", *args)

    def run(self, script, *args):
        """Runs JavaScript statements; their `return` value, if any."""
        return self.driver.execute_script(script, *args)

    def cdp(self, command, params=None):
        """A Chrome DevTools Protocol command on the current tab."""
        return self.driver.execute_cdp_cmd(command, params or {})

    def wait_for(self, expression, timeout=30.0, interval=0.05):
        """Waits in real time until the JavaScript `expression` is truthy and returns its value.
        An expression that throws (the page is not there yet) counts as false. On timeout it raises
        with the last value or error and the page's console errors."""
        deadline = time.monotonic() + timeout
        last = None
        while True:
            try:
                value = self.evaluate(expression)
                if value:
                    return value
                last = value
            except Exception as error:  # the page is loading, or the expression names what is not yet
                last = f"{type(error).__name__}: {str(error).splitlines()[0] if str(error) else ''}"
            if time.monotonic() >= deadline:
                errors = "\n  ".join(self.console_errors()) or "none"
                raise BrowserError(
                    f"waited {timeout} s for {expression!r}; last: {last!r}\n console errors:\n  {errors}"
                )
            time.sleep(interval)

    def pause(self, seconds):
        """Lets the page run for `seconds` of real time (frames are driven by the browser)."""
        time.sleep(seconds)

    # --- pixels ------------------------------------------------------------------------------------

    def canvas_pixels(self, x=0, y=0, width=None, height=None, selector="#canvas"):
        """A region of the canvas, in its own pixels (y down). A WebGL canvas must keep its drawing
        buffer (preserveDrawingBuffer) for this; otherwise use screenshot()."""
        box = self.canvas_box(selector)
        width = box["pixelsWide"] - x if width is None else width
        height = box["pixelsHigh"] - y if height is None else height
        data = self.run(_READ_CANVAS, selector, x, y, width, height)
        if data is None:
            raise BrowserError(f"no canvas {selector!r} on the page")
        return Image(width, height, base64.b64decode(data))

    def pixel(self, x, y, selector="#canvas"):
        return self.canvas_pixels(x, y, 1, 1, selector).pixel(0, 0)

    def screenshot(self, selector=None):
        """What the page shows, composited, in device pixels: the whole viewport, or the element
        matching `selector`. Works whatever the canvas's context attributes."""
        params = {"format": "png"}
        if selector:
            box = self.run(
                "const e = document.querySelector(arguments[0]); if (!e) return null;"
                "const r = e.getBoundingClientRect(); return [r.left, r.top, r.width, r.height];",
                selector,
            )
            if box is None:
                raise BrowserError(f"no element {selector!r} on the page")
            params["clip"] = {"x": box[0], "y": box[1], "width": box[2], "height": box[3], "scale": 1}
        shot = self.cdp("Page.captureScreenshot", params)
        return decode_png(base64.b64decode(shot["data"]))

    # --- input -------------------------------------------------------------------------------------

    def canvas_box(self, selector="#canvas"):
        box = self.run(_CANVAS_BOX, selector)
        if box is None:
            raise BrowserError(f"no canvas {selector!r} on the page")
        return box

    def canvas_to_page(self, x, y, selector="#canvas"):
        """The page position (CSS pixels) of the canvas pixel (x, y), wherever the page has put and
        scaled the canvas."""
        box = self.canvas_box(selector)
        return (
            box["left"] + (x + 0.5) * box["width"] / box["pixelsWide"],
            box["top"] + (y + 0.5) * box["height"] / box["pixelsHigh"],
        )

    def touch(self, x, y, selector="#canvas"):
        """A finger down and up at canvas pixel (x, y): real touch events, as a phone sends them."""
        px, py = self.canvas_to_page(x, y, selector)
        self.touch_page(px, py)

    def touch_page(self, px, py):
        point = {"x": px, "y": py, "id": 0, "radiusX": 1, "radiusY": 1, "force": 1}
        self.cdp("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [point]})
        self.cdp("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})

    def click(self, x, y, selector="#canvas", button="left"):
        """A mouse press and release at canvas pixel (x, y)."""
        px, py = self.canvas_to_page(x, y, selector)
        self.click_page(px, py, button)

    def click_page(self, px, py, button="left"):
        self.cdp("Input.dispatchMouseEvent", {"type": "mouseMoved", "x": px, "y": py})
        for kind in ("mousePressed", "mouseReleased"):
            self.cdp(
                "Input.dispatchMouseEvent", {"type": kind, "x": px, "y": py, "button": button, "clickCount": 1}
            )

    def key(self, key, code=None):
        """A key pressed and released (`key` as in KeyboardEvent.key, e.g. "F1", " ")."""
        params = {"key": key, "code": code or key}
        if len(key) == 1:
            params["text"] = key
        self.cdp("Input.dispatchKeyEvent", {"type": "keyDown", **params})
        self.cdp("Input.dispatchKeyEvent", {"type": "keyUp", **params})

    # --- the tab -----------------------------------------------------------------------------------

    def _window_state(self, state):
        window = self.cdp("Browser.getWindowForTarget")["windowId"]
        self.cdp("Browser.setWindowBounds", {"windowId": window, "bounds": {"windowState": state}})

    def hide(self, timeout=10.0):
        """Hides the tab as a phone does when the player switches away: the window is minimised,
        the page turns `hidden` and gets visibilitychange (and no animation frames until shown)."""
        self._window_state("minimized")
        self.wait_for("document.visibilityState === 'hidden'", timeout)

    def show(self, timeout=10.0):
        """Shows the tab again: visibilitychange, `visible`, animation frames resume."""
        self._window_state("normal")
        self.wait_for("document.visibilityState === 'visible'", timeout)
        self._emulate()  # a window brought back may forget the emulated size

    def visibility(self):
        return self.evaluate("document.visibilityState")

    def lose_context(self, selector="#canvas"):
        """Takes the canvas's WebGL context away, as a phone short of GPU memory does."""
        self.run(
            "const c = document.querySelector(arguments[0]);"
            "window.__tkLoseContext = c.getContext('webgl2').getExtension('WEBGL_lose_context');"
            "__tkLoseContext.loseContext();",
            selector,
        )

    def restore_context(self):
        """Gives back the context lose_context() took (the page must have asked to keep it)."""
        self.run("window.__tkLoseContext.restoreContext();")

    # --- storage -----------------------------------------------------------------------------------

    def local_storage(self):
        """Every localStorage item of the page's origin, as a dict."""
        return self.run(
            "const o = {}; for (let i = 0; i < localStorage.length; ++i) {"
            " const k = localStorage.key(i); o[k] = localStorage.getItem(k); } return o;"
        )

    def get_item(self, key):
        return self.evaluate("localStorage.getItem(arguments[0])", key)

    def set_item(self, key, value):
        self.run("localStorage.setItem(arguments[0], arguments[1]);", key, value)

    def remove_item(self, key):
        self.run("localStorage.removeItem(arguments[0]);", key)

    # --- the console -------------------------------------------------------------------------------

    def console(self):
        """Every console message so far: dicts with 'level' (SEVERE for errors, WARNING, INFO) and
        'message'. Emscripten prints standard output as INFO and standard error as WARNING."""
        self._log.extend(self.driver.get_log("browser"))
        return list(self._log)

    def console_errors(self):
        try:
            return [m["message"] for m in self.console() if m.get("level") == "SEVERE"]
        except Exception:  # the browser is gone: nothing more to tell
            return []

    def close(self):
        try:
            self.driver.quit()
        finally:
            shutil.rmtree(self._profile, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
