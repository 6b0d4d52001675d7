"""The browser harness acts on a page as a player would: checked on the backend's demo page,
which counts the touches, clicks and visibility changes it receives."""

import unittest

import browser
import webdemo


class Harness(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = browser.StaticServer(webdemo.build_demo())
        cls.browser = browser.Browser(viewport=(600, 600))

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        cls.server.close()

    def setUp(self):
        self.browser.open(self.server.url("index.html"))
        self.browser.wait_for(webdemo.READY)

    def test_a_touch_lands_on_the_canvas_pixel_asked_for(self):
        # The canvas is shown at twice its size: the harness scales the point onto the page.
        self.browser.touch(100, 60)
        state = self.browser.wait_for("tkDemo.touches >= 1 && tkDemo")
        self.assertEqual((state["touches"], state["clicks"]), (1, 0), "one touch, no mouse made up from it")
        self.assertEqual((int(state["lastX"]), int(state["lastY"])), (100, 60))

    def test_a_click_lands_on_the_canvas_pixel_asked_for(self):
        self.browser.click(200, 30)
        state = self.browser.wait_for("tkDemo.clicks >= 1 && tkDemo")
        self.assertEqual((state["touches"], state["clicks"]), (0, 1))
        self.assertEqual((int(state["lastX"]), int(state["lastY"])), (200, 30))

    def test_hiding_the_tab_fires_visibilitychange_and_stops_the_frames(self):
        self.browser.hide()
        state = self.browser.wait_for("tkDemo.hidden && tkDemo")
        self.assertEqual(state["visibilityChanges"], 1)
        frames = state["frames"]
        self.browser.pause(0.3)
        self.assertEqual(self.browser.evaluate("tkDemo.frames"), frames, "a hidden page draws no frames")
        self.browser.show()
        state = self.browser.wait_for(f"tkDemo.frames > {frames} + 2 && tkDemo")
        self.assertEqual((state["visibilityChanges"], state["hidden"]), (2, False))
        # Shown again, the page keeps its emulated size, so canvas points still map.
        self.assertEqual(self.browser.evaluate("[innerWidth, innerHeight]"), [600, 600])

    def test_local_storage_survives_a_reload_but_not_a_new_browser(self):
        self.browser.set_item("tk-probe", '{"damaged')
        self.browser.reload()
        self.browser.wait_for(webdemo.READY)
        self.assertEqual(self.browser.get_item("tk-probe"), '{"damaged')
        self.assertIn("tk-probe", self.browser.local_storage())
        self.browser.remove_item("tk-probe")
        self.assertIsNone(self.browser.get_item("tk-probe"))
        with browser.Browser() as fresh:
            self.browser.set_item("tk-probe", "kept")
            fresh.open(self.server.url("index.html"))
            fresh.wait_for(webdemo.READY)
            self.assertIsNone(fresh.get_item("tk-probe"), "each browser has a profile of its own")

    def test_console_errors_are_collected(self):
        self.browser.run("console.error('tk-probe: something broke');")
        self.assertTrue(any("tk-probe: something broke" in m for m in self.browser.console_errors()))

    def test_a_condition_that_never_holds_times_out_with_what_it_saw(self):
        with self.assertRaisesRegex(browser.BrowserError, "tkDemo.frames < 0"):
            self.browser.wait_for("tkDemo.frames < 0", timeout=0.3)


class Png(unittest.TestCase):
    """The screenshot decoder, on PNGs made here with every row filter."""

    @staticmethod
    def make_png(width, height, rows, colour_type, filters):
        import struct
        import zlib

        def chunk(kind, body):
            return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

        channels = 4 if colour_type == 6 else 3
        raw, previous = bytearray(), bytearray(width * channels)
        for y, row in enumerate(rows):
            line = bytes(row)
            kind = filters[y % len(filters)]
            encoded = bytearray(line)
            for i in range(len(line)):
                left = line[i - channels] if i >= channels else 0
                up, upleft = previous[i], (previous[i - channels] if i >= channels else 0)
                if kind == 4:
                    p = left + up - upleft
                    pa, pb, pc = abs(p - left), abs(p - up), abs(p - upleft)
                    predictor = left if pa <= pb and pa <= pc else up if pb <= pc else upleft
                else:
                    predictor = [0, left, up, (left + up) // 2][kind]
                encoded[i] = (line[i] - predictor) & 0xFF
            raw += bytes([kind]) + encoded
            previous = bytearray(line)
        header = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)
        return (
            b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(bytes(raw)))
            + chunk(b"IEND", b"")
        )

    def test_every_filter_decodes(self):
        width, height = 5, 5
        for colour_type, channels in [(2, 3), (6, 4)]:
            rows = [[(x * 37 + y * 91 + c * 53) % 256 for x in range(width) for c in range(channels)]
                    for y in range(height)]
            png = self.make_png(width, height, rows, colour_type, [0, 1, 2, 3, 4])
            image = browser.decode_png(png)
            for y in range(height):
                for x in range(width):
                    expected = tuple(rows[y][x * channels : x * channels + channels])
                    if channels == 3:
                        expected += (255,)
                    self.assertEqual(image.pixel(x, y), expected, f"colour type {colour_type} at ({x}, {y})")

    def test_what_it_cannot_read_is_refused(self):
        with self.assertRaises(ValueError):
            browser.decode_png(b"GIF89a")
        with self.assertRaises(IndexError):
            browser.Image(2, 2, bytes(16)).pixel(2, 0)


if __name__ == "__main__":
    unittest.main()
