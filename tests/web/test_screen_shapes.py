"""The game on today's tall phones and in a wide desktop window, in Debian's headless Chromium: the
picture fills the glass with no letterbox bars, the plaza's gates are on screen, a tap still lands on its button, and the
interface keeps out of the safe area's notch and home bar while the world goes under them.

Reads the canvas's edges and the game's state dump (`tollkeeper.state()`: the screen in device
pixels, every shown interface object's and every open gate's rectangle in those pixels, y down).
"""

import unittest

import browser
from test_game import READY, SiteTest

# CSS pixels, device pixels to the CSS pixel, and whether it is a phone (touch) or a desktop
# (mouse): two 19.5:9 phones and a landscape window.
SCREENS = [((390, 844), 3, True), ((430, 932), 3, True), ((1280, 720), 1, False)]
PHONE, PHONE_SCALE = SCREENS[0][0], SCREENS[0][1]
# The colour the game clears to, which is all a letterbox bar would show.
BARS = (14, 17, 24)
# An iPhone's notch and home bar, in CSS pixels.
NOTCH_TOP, HOME_BAR = 47, 34


def edge_strips(b, width, height, depth=2):
    """The outermost `depth` rows and columns of the canvas: (name, image)."""
    return [
        ("top", b.canvas_pixels(0, 0, width, depth)),
        ("bottom", b.canvas_pixels(0, height - depth, width, depth)),
        ("left", b.canvas_pixels(0, 0, depth, height)),
        ("right", b.canvas_pixels(width - depth, 0, depth, height)),
    ]


class TallPhones(SiteTest):
    def open_page(self, size, scale, mobile=True):
        b = browser.Browser(viewport=size, scale=scale, mobile=mobile)
        self.addCleanup(b.close)
        b.open(self.server.url("index.html?test"))
        b.wait_for(READY, timeout=60)
        return b

    def check_fills_the_glass(self, b, size, scale):
        """The canvas is the whole page in device pixels, the game's screen is the canvas, and no
        edge of it is a bar."""
        box = b.canvas_box()
        width, height = size[0] * scale, size[1] * scale
        self.assertEqual((box["pixelsWide"], box["pixelsHigh"]), (width, height))
        state = b.evaluate("tollkeeper.state()")
        self.assertEqual(state["screen"], [width, height])
        for edge, strip in edge_strips(b, width, height):
            colours = {pixel[:3] for pixel in strip.distinct_colours()}
            self.assertNotEqual(colours, {BARS}, f"the {edge} edge is a letterbox bar")
        return state, width, height

    def check_gates_on_screen(self, state, width, height):
        self.assertTrue(state["lanes"], "no open lane")
        for lane in state["lanes"]:
            x, y, w, h = lane["gateScreenRect"]
            self.assertTrue(
                0 <= x and 0 <= y and x + w <= width and y + h <= height,
                f"lane {lane['lane']}'s gate {lane['gateScreenRect']} is off a {width} x {height} screen",
            )

    def press_button(self, b, name, mobile=True):
        rect = b.evaluate("tollkeeper.rect(arguments[0])", name)
        self.assertIsNotNone(rect, f"{name} is not shown")
        left, top, width, height = rect
        box = b.canvas_box()
        at = (box["left"] + left + width / 2, box["top"] + top + height / 2)
        if mobile:
            b.touch_page(*at)
        else:
            b.click_page(*at)

    def test_the_game_fills_the_screen_and_a_press_lands(self):
        for size, scale, mobile in SCREENS:
            with self.subTest(screen=size, scale=scale):
                b = self.open_page(size, scale, mobile)
                b.wait_for("tollkeeper.state().frame > 30")
                state, width, height = self.check_fills_the_glass(b, size, scale)
                self.check_gates_on_screen(state, width, height)
                self.assertEqual(state["multipliers"]["clickMultiplier"], 1.0)
                self.press_button(b, "clickerButton", mobile)
                b.wait_for("tollkeeper.state().multipliers.clickMultiplier === 2")
                self.assertEqual(b.console_errors(), [])

    def test_the_interface_keeps_out_of_the_notch_and_the_home_bar(self):
        b = self.open_page(PHONE, PHONE_SCALE)
        # What the page's env(safe-area-inset-*) would give on a notched phone.
        b.run(f"document.getElementById('safeArea').style.padding = '{NOTCH_TOP}px 0 {HOME_BAR}px 0';")
        frame = b.evaluate("tollkeeper.state().frame")
        b.wait_for(f"tollkeeper.state().frame > {frame} + 10")
        state, width, height = self.check_fills_the_glass(b, PHONE, PHONE_SCALE)
        self.check_gates_on_screen(state, width, height)
        top, bottom = NOTCH_TOP * PHONE_SCALE, height - HOME_BAR * PHONE_SCALE
        shown = {name: entry["screenRect"] for name, entry in state["interface"].items() if "screenRect" in entry}
        self.assertIn("clickerButton", shown)
        for name, (x, y, w, h) in shown.items():
            # A pixel of rounding either way.
            self.assertGreaterEqual(y, top - 1, f"{name} {shown[name]} is under the notch")
            self.assertLessEqual(y + h, bottom + 1, f"{name} {shown[name]} is over the home bar")
        # And the buttons still take a finger where they are now drawn.
        self.press_button(b, "clickerButton")
        b.wait_for("tollkeeper.state().multipliers.clickMultiplier === 2")


if __name__ == "__main__":
    unittest.main()
