"""The page's sound in Debian's headless Chromium: nothing is asked of Web Audio before the player's
first touch, which starts it; a hidden tab or sound switched off suspends it; a browser without Web Audio plays on in
silence, with one line in the log and no error.

Chromium runs with --mute-audio: the context runs and pulls samples, and nothing reaches a speaker.
The page in test mode says what its sound is doing through `tollkeeper.audio()`: the context's
state ("none" before the first touch, "unavailable", or Web Audio's own) and the sounds heard.
"""

import unittest

import browser
from test_game import PHONE, READY, SiteTest

AUDIO = "tollkeeper.audio()"
NO_WEB_AUDIO = "delete window.AudioContext; delete window.webkitAudioContext;"


class SoundInThePage(SiteTest):
    def open_game(self, before=None):
        self.browser = browser.Browser(viewport=PHONE, scale=2, mobile=True)
        self.addCleanup(self.browser.close)
        if before:
            self.browser.cdp("Page.addScriptToEvaluateOnNewDocument", {"source": before})
        self.browser.open(self.server.url("index.html?test"))
        self.browser.wait_for(READY, timeout=60)

    def audio(self):
        return self.browser.evaluate(AUDIO)

    def test_the_first_touch_starts_the_sound_and_a_hidden_tab_suspends_it(self):
        self.open_game()
        # The game plays on, and still nothing is asked of the browser.
        self.browser.wait_for("tollkeeper.state().frame > 120", timeout=60)
        before = self.audio()
        self.assertEqual(before["state"], "none")
        self.assertFalse(before["started"])
        self.assertEqual(sum(before["heard"].values()), 0, before["heard"])
        # Back after time away, the game offers what was earned meanwhile, with a sound the browser
        # would not play yet: it is dropped, not kept to be heard late.
        self.browser.reload()
        self.browser.wait_for("tollkeeper.state().interface.offlineCollectButton.shown", timeout=60)
        self.assertEqual(self.audio()["state"], "none")
        self.touch_button("offlineCollectButton")
        self.browser.wait_for(f"{AUDIO}.state === 'running'")
        self.browser.wait_for("tollkeeper.state().interface.clickerButton.reachable")
        self.touch_button("clickerButton")
        self.browser.wait_for(f"{AUDIO}.heard.tap === 1")
        self.assertEqual(self.audio()["heard"]["offer"], 0)
        self.browser.hide()
        self.assertEqual(self.audio()["state"], "suspended")
        self.browser.show()
        self.browser.wait_for(f"{AUDIO}.state === 'running'")
        self.assertEqual(self.browser.console_errors(), [])

    def test_sound_switched_off_in_the_settings_suspends_it(self):
        self.open_game()
        self.browser.wait_for("tollkeeper.state().interface.settingsButton.reachable")
        self.touch_button("settingsButton")
        self.browser.wait_for(f"{AUDIO}.state === 'running'")
        self.browser.wait_for("tollkeeper.state().interface.soundToggle.reachable")
        for heard in ("suspended", "running"):
            self.touch_button("soundToggle")
            self.browser.wait_for(f"{AUDIO}.state === '{heard}'")
        self.assertEqual(self.browser.console_errors(), [])

    def test_without_web_audio_the_game_plays_in_silence(self):
        self.open_game(before=NO_WEB_AUDIO)
        for _ in range(2):  # a second touch neither retries nor says it again
            self.touch_button("clickerButton")
        self.browser.wait_for("tollkeeper.state().multipliers.clickMultiplier === 2")
        self.browser.wait_for(f"{AUDIO}.state === 'unavailable'")
        self.assertEqual(sum(self.audio()["heard"].values()), 0)
        said = [m["message"] for m in self.browser.console() if "no sound" in m["message"]]
        self.assertEqual(len(said), 1, said)
        self.assertIn("no Web Audio", said[0])
        self.assertEqual(self.browser.console_errors(), [])


if __name__ == "__main__":
    unittest.main()
