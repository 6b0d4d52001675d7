"""What the page tells the settings panel, in Debian's headless Chromium: the system's wish for less
motion (prefers-reduced-motion, emulated) is the game's default until the player chooses, and the
vibration row is there only on a touch screen whose browser can vibrate, where a tap of the tap
button then buzzes once the player turned it on.

The page's `navigator.vibrate` is wrapped before the game loads, so that the test counts the buzzes.
"""

import unittest

import browser
from test_game import PHONE, READY, SiteTest

SETTINGS = "tollkeeper.state().playerSettings"
COUNT_BUZZES = """
window.tkBuzzes = [];
if (navigator.vibrate) navigator.vibrate = (ms) => { window.tkBuzzes.push(ms); return true; };
"""


class SettingsInThePage(SiteTest):
    def open_game(self, phone, reduced_motion=False):
        b = browser.Browser(viewport=PHONE if phone else (720, 1280), scale=2 if phone else 1, mobile=phone)
        self.addCleanup(b.close)
        if reduced_motion:
            b.cdp(
                "Emulation.setEmulatedMedia",
                {"features": [{"name": "prefers-reduced-motion", "value": "reduce"}]},
            )
        b.cdp("Page.addScriptToEvaluateOnNewDocument", {"source": COUNT_BUZZES})
        b.open(self.server.url("index.html?test"))
        b.wait_for(READY, timeout=60)
        return b

    def press(self, b, name):
        b.wait_for(f"tollkeeper.state().interface[{name!r}].reachable")
        left, top, width, height = b.evaluate("tollkeeper.rect(arguments[0])", name)
        box = b.canvas_box()
        b.touch_page(box["left"] + left + width / 2, box["top"] + top + height / 2)

    def test_the_systems_wish_for_less_motion_is_the_default(self):
        for reduced in (False, True):
            with self.subTest(reduced_motion=reduced):
                b = self.open_game(phone=False, reduced_motion=reduced)
                settings = b.evaluate(SETTINGS)
                self.assertEqual(settings["reduceMotion"], reduced)
                self.assertEqual(settings["notation"], "suffixes")
                self.assertFalse(settings["vibrationAvailable"], "a desktop has nothing to shake")
                self.assertFalse(b.evaluate("tollkeeper.state().interface.vibrationToggle.shown"))
                self.assertEqual(b.console_errors(), [])

    def test_a_phone_buzzes_on_taps_once_the_player_turns_it_on(self):
        b = self.open_game(phone=True)
        self.assertTrue(b.evaluate(SETTINGS)["vibrationAvailable"])
        self.press(b, "clickerButton")
        b.wait_for("tollkeeper.state().multipliers.clickMultiplier === 2")
        self.assertEqual(b.evaluate("window.tkBuzzes"), [], "off until the player turns it on")
        self.press(b, "settingsButton")
        self.press(b, "vibrationToggle")
        b.wait_for(f"{SETTINGS}.vibration")
        self.press(b, "settingsCloseButton")
        b.wait_for(f"!{SETTINGS}.panelShown")
        self.press(b, "clickerButton")
        b.wait_for("window.tkBuzzes.length === 1")
        self.assertEqual(b.evaluate("window.tkBuzzes"), [15])
        self.assertEqual(b.console_errors(), [])


if __name__ == "__main__":
    unittest.main()
