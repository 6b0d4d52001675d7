"""The game in Debian's headless Chromium, played as a phone would: it draws the plaza, a real touch
on the tap button doubles the pace, a purchase outlives a reload, a damaged save is put aside while
the game goes on, and a hidden tab saves.

The page is the browser build (build/web/site, or $TK_WEB_SITE) opened with `?test`, which keeps
the drawing buffer for reading back and exposes `tollkeeper.state()` (the simulator's state dump)
and `tollkeeper.rect(name)` (where a named button is, in CSS pixels).
"""

import json
import os
import unittest
from pathlib import Path

import browser

SITE = Path(os.environ.get("TK_WEB_SITE", Path(__file__).resolve().parents[2] / "build" / "web" / "site"))
# ./test sets this: there, a missing build or browser is a failure, not a reason to skip.
REQUIRED = os.environ.get("TK_WEB_REQUIRED") == "1"
STORE_ITEM = "tollkeeper.save"
PHONE = (360, 640)  # CSS pixels, portrait, like a small phone
# Fills the page's storage to the last character it takes.
FILL_STORAGE = """
let size = 1 << 20, i = 0;
while (size >= 1) {
  try { localStorage.setItem('f' + (i++).toString(36), 'x'.repeat(size)); } catch (e) { size >>= 1; }
}
// The last characters: items of a one-character key and no value.
for (const key of 'ABCDEFGHIJKLMNOPQRSTUVWXYZ') {
  try { localStorage.setItem(key, ''); } catch (e) { break; }
}
"""
READY = "window.tollkeeper && tollkeeper.state() && tollkeeper.state().frame > 10"


def why_not():
    if not (SITE / "index.html").is_file() or not (SITE / "tollkeeper.wasm").is_file():
        return f"the browser build is not in {SITE} (cmake --preset web && cmake --build --preset web)"
    return browser.missing()


def need(reason):
    """Skips the test for `reason` (fails it, where ./test requires the browser build); none: goes on."""
    if reason:
        if REQUIRED:
            raise AssertionError(reason)
        raise unittest.SkipTest(reason)


class PageTest(unittest.TestCase):
    """A test of the game in `self.browser`, which touches its buttons by name as a finger would."""

    def touch_button(self, name):
        rect = self.browser.evaluate("tollkeeper.rect(arguments[0])", name)
        self.assertIsNotNone(rect, f"{name} is not shown")
        left, top, width, height = rect
        box = self.browser.canvas_box()
        self.browser.touch_page(box["left"] + left + width / 2, box["top"] + top + height / 2)


class SiteTest(PageTest):
    """A PageTest whose class shares one server of the browser build."""

    @classmethod
    def setUpClass(cls):
        need(why_not())
        cls.server = browser.StaticServer(SITE)

    @classmethod
    def tearDownClass(cls):
        cls.server.close()


class GameInTheBrowser(SiteTest):
    def setUp(self):
        # A browser of its own for each test: one that has never seen the game.
        self.browser = browser.Browser(viewport=PHONE, scale=2, mobile=True)
        self.addCleanup(self.browser.close)
        self.open_game()

    def open_game(self):
        self.browser.open(self.server.url("index.html?test"))
        self.browser.wait_for(READY, timeout=60)

    def leave_game(self):
        """Goes to another page of the site, as a player closing the tab would (the game saves on
        its way out); the site's storage can then be changed with no game to write over it."""
        self.browser.open(self.server.url("icon.svg"))

    def state(self):
        return self.browser.evaluate("tollkeeper.state()")

    def debug(self, option, value=0):
        self.browser.run("Module.ccall('tk_debug_set', null, ['string', 'number'], arguments);", option, value)

    def stored(self):
        text = self.browser.get_item(STORE_ITEM)
        return json.loads(text) if text else {}

    def test_the_page_draws_the_plaza(self):
        self.browser.wait_for("tollkeeper.state().frame > 30")
        image = self.browser.canvas_pixels()
        # A blank or failed canvas is one colour; the plaza has road, grass, cars, gates and widgets.
        self.assertGreater(len(image.distinct_colours()), 50)
        self.assertEqual(self.browser.console_errors(), [])

    def test_a_touch_on_the_tap_button_doubles_the_pace(self):
        self.assertEqual(self.state()["multipliers"]["clickMultiplier"], 1.0)
        self.touch_button("clickerButton")
        self.browser.wait_for("tollkeeper.state().multipliers.clickMultiplier === 2")

    def test_a_purchase_survives_a_reload(self):
        self.debug("AddMoney")
        # The upgrade panel looks at the money a few times a second.
        self.browser.wait_for("tollkeeper.state().interface.carUpgradeButton.usable")
        self.touch_button("carUpgradeButton")
        self.browser.wait_for("tollkeeper.state().scenes[0].carSpeedLevel === 1")
        self.browser.reload()
        self.browser.wait_for(READY, timeout=60)
        self.assertEqual(self.state()["scenes"][0]["carSpeedLevel"], 1)

    def test_a_damaged_save_is_put_aside_and_the_game_goes_on(self):
        self.leave_game()
        self.browser.set_item(STORE_ITEM, "{this is not a save")
        self.open_game()
        self.browser.wait_for("tollkeeper.state().frame > 60")
        self.assertEqual(self.browser.get_item(STORE_ITEM + ".unreadable"), "{this is not a save")
        self.assertTrue(self.browser.evaluate("document.getElementById('notice').style.display === 'block'"))
        # The game saves afresh beside what was put aside.
        self.browser.hide()
        self.assertIn("scene_0", self.stored())
        self.browser.show()

    def test_a_hidden_tab_saves(self):
        self.debug("AddMoney")
        money = self.state()["scenes"][0]["money"]
        self.assertGreater(money, 0)
        self.assertIsNone(self.browser.get_item(STORE_ITEM), "nothing saved before the tab is hidden")
        self.browser.hide()
        saved = json.loads(self.stored()["scene_0"])
        self.assertGreaterEqual(saved["money"], money)
        self.browser.show()
        self.browser.wait_for(f"tollkeeper.state().frame > {self.state()['frame']} + 5")

    def test_f1_opens_the_debug_options_as_page_controls(self):
        self.assertFalse(self.browser.evaluate("getComputedStyle(document.getElementById('debug')).display !== 'none'"))
        self.browser.key("F1")
        self.browser.wait_for("getComputedStyle(document.getElementById('debug')).display !== 'none'")
        names = self.browser.evaluate("JSON.parse(Module.ccall('tk_debug_options', 'string', [], [])).map(o => o.name)")
        self.assertIn("AddMoney", names)
        shown = self.browser.evaluate("document.getElementById('debugOptions').textContent")
        for name in names:
            self.assertIn(name, shown)
        self.browser.run(
            "[...document.querySelectorAll('#debug button')].find(b => b.textContent === 'AddMoney').click();"
        )
        self.browser.wait_for("tollkeeper.state().scenes[0].money > 0")

    def test_the_keyboard_plays_the_page_as_it_plays_the_window(self):
        # Tab stays in the game (the page would move its own focus): round to the map button.
        for _ in range(20):
            if self.state()["focus"] == "mapSelectionButton":
                break
            self.browser.key("Tab")
        self.assertEqual(self.state()["focus"], "mapSelectionButton")
        self.assertTrue(self.browser.evaluate("document.activeElement === document.getElementById('canvas')"))
        self.browser.key("Enter")
        self.browser.wait_for("tollkeeper.state().mapSelection.panelShown")
        # While the debug controls are shown, Escape is theirs alone; then it closes the map panel.
        debug_shown = "getComputedStyle(document.getElementById('debug')).display !== 'none'"
        self.browser.key("F1")
        self.browser.wait_for(debug_shown)
        self.browser.key("Escape")
        self.browser.wait_for(f"!({debug_shown})")
        self.assertTrue(self.state()["mapSelection"]["panelShown"])
        self.browser.key("Escape")
        self.browser.wait_for("!tollkeeper.state().mapSelection.panelShown")

    def test_a_full_storage_is_reported_and_the_last_save_stays(self):
        self.browser.hide()
        self.browser.show()
        before = self.browser.get_item(STORE_ITEM)
        self.assertTrue(before)
        self.browser.run(FILL_STORAGE)
        self.debug("AddMoney")  # the next save is longer: more digits of money
        self.browser.hide()
        self.browser.show()
        problem = self.browser.wait_for(
            "document.getElementById('problem').style.display === 'block' && "
            "document.getElementById('problem').textContent"
        )
        self.assertIn("could not be saved", problem)
        self.assertEqual(self.browser.get_item(STORE_ITEM), before)
        self.browser.wait_for(f"tollkeeper.state().frame > {self.state()['frame']} + 5")


    def test_each_damaged_save_keeps_a_copy_of_its_own(self):
        for damage in ("{the first damaged save", "{the second damaged save"):
            self.leave_game()
            self.browser.set_item(STORE_ITEM, damage)
            self.open_game()
            self.browser.wait_for("document.getElementById('notice').style.display === 'block'")
        self.assertEqual(self.browser.get_item(STORE_ITEM + ".unreadable"), "{the first damaged save")
        self.assertEqual(self.browser.get_item(STORE_ITEM + ".unreadable-2"), "{the second damaged save")
        self.assertIn(STORE_ITEM + ".unreadable-2", self.browser.evaluate("document.getElementById('notice').textContent"))

    def test_a_record_kept_aside_is_said_on_the_page(self):
        self.leave_game()
        self.browser.set_item(STORE_ITEM, json.dumps({"scene_0": "{a record cut sh"}))
        self.open_game()
        notice = self.browser.wait_for(
            "document.getElementById('notice').style.display === 'block' && "
            "document.getElementById('notice').textContent"
        )
        self.assertIn('"scene_0.unreadable"', notice)
        self.assertIn("nothing that was stored has been deleted", notice)
        self.browser.hide()
        self.assertEqual(self.stored()["scene_0.unreadable"], "{a record cut sh")
        self.browser.show()


# What each way of keeping one tab playing is left with: the Web Locks API, a BroadcastChannel
# without it, and a mark in localStorage without either.
WITHOUT = {
    "web locks": "",
    "a broadcast channel": "delete Navigator.prototype.locks;",
    "a mark in localStorage": "delete Navigator.prototype.locks; delete window.BroadcastChannel;",
}


class TwoTabs(SiteTest):
    """Two tabs of one browser share the save: one plays, the other waits and never saves over it."""

    def open_tab(self, b, script, new=False):
        if new:
            b.driver.switch_to.new_window("tab")
        if script:
            b.cdp("Page.addScriptToEvaluateOnNewDocument", {"source": script})
        b.open(self.server.url("index.html?test"))
        return b.driver.current_window_handle

    def test_the_second_tab_waits_saves_nothing_and_plays_once_the_first_is_closed(self):
        for way, script in WITHOUT.items():
            with self.subTest(way), browser.Browser(viewport=PHONE, scale=2, mobile=True) as b:
                first = self.open_tab(b, script)
                b.wait_for(READY, timeout=60)
                second = self.open_tab(b, script, new=True)
                problem = b.wait_for(
                    "window.tollkeeperPage && tollkeeperPage.waiting && document.getElementById('problem').textContent"
                )
                self.assertIn("already open in another tab", problem)
                self.assertEqual(b.evaluate("typeof navigator.locks"), "object" if not script else "undefined")
                b.driver.switch_to.window(first)
                b.run("Module.ccall('tk_debug_set', null, ['string', 'number'], ['AddMoney', 0]);")
                b.wait_for("tollkeeper.state().scenes[0].money >= 1e21")
                b.run("Module._tk_page_hide();")  # the quit, which saves
                saved = b.get_item(STORE_ITEM)
                self.assertGreaterEqual(json.loads(json.loads(saved)["scene_0"])["money"], 1e21)
                b.driver.switch_to.window(second)
                b.pause(1.5)
                self.assertEqual(b.evaluate("typeof window.tollkeeper"), "undefined", "the waiting tab loaded the game")
                self.assertEqual(b.get_item(STORE_ITEM), saved)
                b.driver.switch_to.window(first)
                b.driver.close()  # pagehide: the first tab saves and lets go
                b.driver.switch_to.window(second)
                b.wait_for(READY, timeout=60)
                self.assertGreaterEqual(b.evaluate("tollkeeper.state().scenes[0].money"), 1e21)

    def test_a_tab_that_played_beside_another_stops_rather_than_save_over_it(self):
        # As if the claim failed: both tabs are let play.
        anyone = "if (navigator.locks) navigator.locks.request = (name, options, take) => (take || options)({});"
        with browser.Browser(viewport=PHONE, scale=2, mobile=True) as b:
            first = self.open_tab(b, anyone)
            b.wait_for(READY, timeout=60)
            self.open_tab(b, anyone, new=True)
            b.wait_for(READY, timeout=60)
            b.run("Module.ccall('tk_debug_set', null, ['string', 'number'], ['AddMoney', 0]);")
            b.wait_for("tollkeeper.state().scenes[0].money >= 1e21")
            b.run("Module._tk_page_hide();")
            saved = b.get_item(STORE_ITEM)
            self.assertGreaterEqual(json.loads(json.loads(saved)["scene_0"])["money"], 1e21)
            b.driver.switch_to.window(first)
            b.run("Module._tk_page_hide();")  # its save would undo the other tab's money
            problem = b.wait_for(
                "document.getElementById('problem').style.display === 'block' && "
                "document.getElementById('problem').textContent"
            )
            self.assertIn("also open in another tab", problem)
            self.assertEqual(b.get_item(STORE_ITEM), saved)


class PageWithoutWebGl2(unittest.TestCase):
    def test_the_page_says_why_it_cannot_play(self):
        need(why_not())
        with browser.StaticServer(SITE) as server, browser.Browser(
            viewport=PHONE, mobile=True, extra_flags=("--disable-webgl2",)
        ) as b:
            b.open(server.url("index.html?test"))
            text = b.wait_for(
                "document.getElementById('problem').style.display === 'block' && "
                "document.getElementById('problem').textContent"
            )
            self.assertIn("needs WebGL 2", text)
            self.assertIsNone(b.evaluate("window.tollkeeper || null"), "no game started")


class PageWithoutWasmSimd(unittest.TestCase):
    def test_the_page_says_why_it_cannot_play(self):
        need(why_not())
        with browser.StaticServer(SITE) as server, browser.Browser(viewport=PHONE, mobile=True) as b:
            # Chromium cannot be told to lack SIMD: the page's question gets an older browser's answer.
            b.cdp(
                "Page.addScriptToEvaluateOnNewDocument",
                {"source": "WebAssembly.validate = () => false;"},
            )
            b.open(server.url("index.html?test"))
            text = b.wait_for(
                "document.getElementById('problem').style.display === 'block' && "
                "document.getElementById('problem').textContent"
            )
            self.assertIn("needs WebAssembly SIMD", text)
            self.assertIsNone(b.evaluate("window.tollkeeper || null"), "no game started")


if __name__ == "__main__":
    unittest.main()
