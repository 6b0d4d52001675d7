"""The browser build as an app that works without the network: its service worker keeps the whole
site, a reload with the server gone still plays, a new build's worker takes over in the background
and the page says "updated — reload", and the manifest makes it installable.

Each test serves a copy of the site (build/web/site, or $TK_WEB_SITE) of its own, so that stopping
the server or changing a file touches no other test.
"""

import json
import re
import shutil
import tempfile
import unittest
from pathlib import Path

import browser
from test_game import PHONE, READY, SITE, PageTest, need, why_not

WORKER = "service-worker.js"
CONTROLLED = "navigator.serviceWorker && navigator.serviceWorker.controller !== null"
UPDATED = "updated — reload"
UPDATED_SHOWN = "getComputedStyle(document.getElementById('updated')).display !== 'none'"


class OfflineSite(PageTest):
    def setUp(self):
        reason = why_not()
        if not reason and not (SITE / WORKER).is_file():
            reason = f"the browser build in {SITE} has no {WORKER}: build it again"
        need(reason)
        folder = Path(tempfile.mkdtemp(prefix="tk-site-"))
        self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
        self.site = folder / "site"
        shutil.copytree(SITE, self.site)
        self.server = browser.StaticServer(self.site)
        self.addCleanup(self.server.close)  # closing twice is harmless
        self.browser = browser.Browser(viewport=PHONE, scale=2, mobile=True)
        self.addCleanup(self.browser.close)

    def wait_for_caches(self, expected):
        """Waits until the site's caches are `expected`: a worker tidies up after it took over."""
        self.browser.wait_for(
            f"(caches.keys().then((keys) => {{ window.tkCaches = JSON.stringify(keys); }}),"
            f" window.tkCaches === {json.dumps(json.dumps(expected))})"
        )

    def open_kept(self):
        """Opens the game and waits until the worker serves the page, which is once it has the site."""
        self.browser.open(self.server.url("index.html?test"))
        self.browser.wait_for(READY, timeout=60)
        self.browser.wait_for(CONTROLLED, timeout=60)

    def test_with_the_server_gone_a_reload_still_plays(self):
        self.open_kept()
        build = re.search(r'const BUILD = "([0-9a-f]+)"', (self.site / WORKER).read_text()).group(1)
        self.wait_for_caches(["tollkeeper-" + build])
        self.server.close()
        self.browser.reload()
        self.browser.wait_for(READY, timeout=60)
        frame = self.browser.evaluate("tollkeeper.state().frame")
        self.browser.wait_for(f"tollkeeper.state().frame > {frame} + 20")
        self.assertGreater(len(self.browser.canvas_pixels().distinct_colours()), 50)
        self.assertEqual(self.browser.evaluate("tollkeeper.state().multipliers.clickMultiplier"), 1.0)
        # Back after time away, the game first offers what was earned meanwhile.
        if self.browser.evaluate("tollkeeper.state().interface.offlineCollectButton.shown"):
            self.touch_button("offlineCollectButton")
        self.browser.wait_for("tollkeeper.state().interface.clickerButton.reachable")
        self.touch_button("clickerButton")
        self.browser.wait_for("tollkeeper.state().multipliers.clickMultiplier === 2")
        # The address the player installed is the site's folder: it is served too.
        self.browser.open(self.server.url("?test"))
        self.browser.wait_for(READY, timeout=60)
        self.assertEqual(self.browser.console_errors(), [])
        self.assertFalse(self.browser.evaluate(UPDATED_SHOWN), "an update was announced with no new build")

    def test_a_new_build_is_announced_and_a_tap_on_the_line_loads_it(self):
        self.open_kept()
        # A new build: another page, and so a worker with another hash.
        page = self.site / "index.html"
        page.write_text(page.read_text().replace("<title>", "<!-- the new build --><title>"))
        worker = self.site / WORKER
        text, count = re.subn(r'const BUILD = "[0-9a-f]+"', 'const BUILD = "0123456789abcdef"', worker.read_text())
        self.assertEqual(count, 1)
        worker.write_text(text)
        # Shown again after a while away, the page looks for a new build.
        self.browser.hide()
        self.browser.show()
        self.browser.wait_for(UPDATED_SHOWN, timeout=60)
        self.assertEqual(self.browser.evaluate("document.getElementById('updated').textContent"), UPDATED)
        # The old build is still what plays until the reload.
        frame = self.browser.evaluate("tollkeeper.state().frame")
        self.browser.wait_for(f"tollkeeper.state().frame > {frame} + 5")
        self.wait_for_caches(["tollkeeper-0123456789abcdef"])
        self.browser.run("document.getElementById('updated').click();")
        self.browser.wait_for("document.documentElement.outerHTML.includes('the new build')", timeout=60)
        self.browser.wait_for(READY, timeout=60)
        self.assertFalse(self.browser.evaluate(UPDATED_SHOWN))
        self.assertEqual(self.browser.console_errors(), [])

    def test_chromium_finds_it_installable(self):
        self.open_kept()
        errors = self.browser.cdp("Page.getInstallabilityErrors")["installabilityErrors"]
        self.assertEqual(errors, [])
        self.assertEqual(self.browser.cdp("Page.getAppManifest")["errors"], [])


class Installable(unittest.TestCase):
    """What a browser asks of a site before it offers to install it."""

    def test_the_manifest_names_an_app_with_its_icons(self):
        if not (SITE / "manifest.webmanifest").is_file():
            need(f"the browser build is not in {SITE}")
        manifest = json.loads((SITE / "manifest.webmanifest").read_text())
        for key in ("name", "short_name", "start_url", "theme_color", "background_color"):
            self.assertTrue(manifest.get(key), key)
        self.assertIn(manifest["display"], ("fullscreen", "standalone", "minimal-ui"))
        sizes = {}
        for icon in manifest["icons"]:
            self.assertTrue((SITE / icon["src"]).is_file(), icon["src"])
            sizes[icon["sizes"]] = icon
        for size in ("192x192", "512x512"):
            self.assertEqual(sizes[size]["type"], "image/png")
            png = browser.decode_png((SITE / sizes[size]["src"]).read_bytes())
            self.assertEqual(f"{png.width}x{png.height}", size)
        worker = (SITE / WORKER).read_text()
        kept = json.loads(re.search(r"const FILES = (\[.*\]);", worker).group(1))
        self.assertIn("manifest.webmanifest", kept)
        for icon in manifest["icons"]:
            self.assertIn(icon["src"], kept)


if __name__ == "__main__":
    unittest.main()
