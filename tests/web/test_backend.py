"""The WebGL 2 backend draws a draw list as the window's backend does: read back in Chromium."""

import unittest

import browser
import webdemo

# Opaque colours come back exactly; a blend may round either way.
BLEND_TOLERANCE = 1


class BackendPixels(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        out = webdemo.build_demo()
        cls.server = browser.StaticServer(out)
        cls.browser = browser.Browser(viewport=(600, 600))
        cls.browser.open(cls.server.url("index.html"))
        cls.state = cls.browser.wait_for(webdemo.READY)
        cls.image = cls.browser.canvas_pixels()

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        cls.server.close()

    def assertColour(self, point, expected, tolerance=0, image=None):
        actual = (image or self.image).pixel(*point)
        close = all(abs(a - e) <= tolerance for a, e in zip(actual, expected))
        self.assertTrue(close, f"pixel {point}: {actual}, expected {expected}")

    def test_the_backend_started_and_reported_no_gl_error(self):
        self.assertTrue(self.state["ok"])
        self.assertEqual(self.state["glError"], 0)
        self.assertEqual(self.browser.console_errors(), [])

    def test_what_cannot_be_a_texture_is_refused_with_a_reason(self):
        # No pixels, no size, or wider than any GPU allows: kNoTexture, and a line that says why.
        self.assertEqual(self.state["refusedTextures"], 3)
        warnings = [m["message"] for m in self.browser.console() if m["level"] == "WARNING"]
        self.assertTrue(any("webgl: cannot create a texture of 100000 x 1" in w for w in warnings), warnings)

    def test_each_command_draws_its_colour(self):
        clear = (20, 40, 60, 255)
        cases = [
            ("clear colour in a corner", (2, 2), clear),
            ("clear colour between shapes", (128, 64), clear),
            ("red triangle at its centre", (45, 24), (230, 30, 40, 255)),
            ("green triangle at its centre", (210, 24), (30, 200, 60, 255)),
            ("outside the green triangle's hypotenuse", (140, 50), clear),
            ("texel top left (0xFF112233 is r 11 g 22 b 33)", (36, 164), (0x11, 0x22, 0x33, 255)),
            ("texel top right", (92, 164), (0xFF, 0xAA, 0x00, 255)),
            ("texel bottom left (rows run top to bottom)", (36, 220), (0x00, 0xFF, 0x80, 255)),
            ("texel bottom right", (92, 220), (0x80, 0x40, 0xC0, 255)),
            ("a sub-rectangle of the texture, tinted", (192, 160), (128, 0xAA, 0x00, 255)),
            ("a destroyed texture draws as plain colour", (192, 224), (200, 0, 200, 255)),
        ]
        for name, point, expected in cases:
            with self.subTest(name):
                self.assertColour(point, expected)

    def test_translucent_colour_blends_with_straight_alpha(self):
        # (0, 0, 255, 128) over the clear colour: src * a + dst * (1 - a), a = 128 / 255.
        a = 128 / 255
        expected = tuple(round(s * a + d * (1 - a)) for s, d in zip((0, 0, 255), (20, 40, 60))) + (255,)
        self.assertColour((64, 88), expected, BLEND_TOLERANCE)

    def test_a_clip_rectangle_counts_rows_from_the_top(self):
        # A clip left unflipped would cut rows 160..183 instead, where this rectangle has nothing.
        yellow, clear = (250, 220, 20, 255), (20, 40, 60, 255)
        cases = [
            ("inside the clip", (150, 80), yellow),
            ("inside the clip, its last row", (150, 95), yellow),
            ("right of the clip", (230, 80), clear),
            ("below the clip", (150, 112), clear),
        ]
        for name, point, expected in cases:
            with self.subTest(name):
                self.assertColour(point, expected)

    def test_the_clip_ends_with_its_command(self):
        # The commands after the clipped one draw outside its rectangle.
        self.assertColour((240, 240), (200, 0, 200, 255))
        self.assertColour((12, 244), (0x00, 0xFF, 0x80, 255))

    def test_the_buffers_grow_once_and_never_shrink(self):
        # Frames 10 to 19 add 30,000 empty triangles; before and after, the list is small.
        state = self.browser.wait_for("window.tkDemo && tkDemo.frames >= 30 && tkDemo")
        self.assertEqual((state["vertexAllocations"], state["indexAllocations"]), (2, 2))
        self.assertGreaterEqual(state["vertexBytes"], 90000 * 20, "20 bytes a vertex")
        self.assertGreaterEqual(state["indexBytes"], 90000 * 4, "32-bit indices")
        self.assertEqual(state["textures"], 1, "the destroyed texture is gone, the other kept")
        self.assertEqual(state["glError"], 0)
        self.assertEqual(self.browser.pixel(45, 24), self.image.pixel(45, 24), "the small list drawn again")

    def test_what_is_shown_matches_the_drawing_buffer(self):
        # The game keeps no drawing buffer; a screenshot reads what the player sees. The canvas is
        # shown at twice its size, so canvas pixel (x, y) covers screenshot pixels 2x..2x+1.
        shot = self.browser.screenshot("#canvas")
        self.assertEqual((shot.width, shot.height), (2 * webdemo.CANVAS, 2 * webdemo.CANVAS))
        for point in [(2, 2), (45, 24), (64, 88), (150, 80), (230, 80), (92, 164), (192, 224)]:
            with self.subTest(point=point):
                expected = self.image.pixel(*point)
                self.assertColour((2 * point[0] + 1, 2 * point[1] + 1), expected, BLEND_TOLERANCE, shot)


class BackendWithoutPreservedBuffer(unittest.TestCase):
    """As the game runs: the drawing buffer is not kept after it is shown."""

    def test_the_shown_picture_is_drawn(self):
        with browser.StaticServer(webdemo.build_demo()) as server, browser.Browser(viewport=(600, 600)) as b:
            b.open(server.url("index.html?preserve=0"))
            b.wait_for(webdemo.READY)
            shot = b.screenshot("#canvas")
            self.assertEqual(shot.pixel(2 * 45 + 1, 2 * 24 + 1), (230, 30, 40, 255))
            self.assertEqual(shot.pixel(2 * 150 + 1, 2 * 112 + 1), (20, 40, 60, 255))
            self.assertEqual(b.console_errors(), [])


class BackendThroughContextLoss(unittest.TestCase):
    """A phone may take the GPU away; the picture must come back whole with the context."""

    def test_the_picture_comes_back_with_the_context(self):
        with browser.StaticServer(webdemo.build_demo()) as server, browser.Browser(viewport=(600, 600)) as b:
            b.open(server.url("index.html"))
            b.wait_for(webdemo.READY)
            before = b.canvas_pixels()
            b.lose_context()
            # The demo makes its textured quad's texture again while the context is away.
            frames = b.wait_for("tkDemo.contextLost && tkDemo.frames")
            b.wait_for(f"tkDemo.frames > {frames} + 2")
            b.restore_context()
            state = b.wait_for("tkDemo.restores === 1 && !tkDemo.contextLost && tkDemo")
            frames = state["frames"]
            b.wait_for(f"tkDemo.frames > {frames} + 2")
            after = b.canvas_pixels()
            for point in [(2, 2), (45, 24), (64, 88), (150, 80), (150, 112), (36, 164), (92, 220), (192, 160)]:
                with self.subTest(point=point):
                    self.assertEqual(after.pixel(*point), before.pixel(*point))
            self.assertEqual(b.evaluate("tkDemo.glError"), 0)
            self.assertEqual(b.evaluate("tkDemo.textures"), 1)
            self.assertEqual(b.console_errors(), [])


if __name__ == "__main__":
    unittest.main()
