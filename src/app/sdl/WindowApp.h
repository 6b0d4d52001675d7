#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace tk {

class Game;

struct WindowOptions {
    std::string screenshotFile;  // written when the run ends; empty: none
    double seconds = 0;          // how long to run (real time); 0: until the window is closed
    bool vsync = true;
    std::filesystem::path dataDir;  // where the debug panel keeps its layout; empty: nowhere
    // Window size in points, portrait like a phone; 0: as large as the screen allows.
    int width = 0;
    int height = 0;
    // Tests: every frame lasts this long (and the loop does not wait for the display); 0: real time.
    float fixedFrameSeconds = 0;
    // Tests: called after each frame is drawn, with the number of frames run so far; false ends the run.
    std::function<bool(Game& game, int64_t frames)> afterFrame;
};

// Exit status when no real window can be opened (no display, only SDL's invisible drivers).
inline constexpr int kNoDisplayExitStatus = 2;
inline constexpr const char* kNoDisplayMessage =
    "no display: run it on a desktop, or use --headless; under a server, xvfb-run ./play";

// The window size for the portrait reference screen: as large as `usable` (the desktop minus its
// panels, in points) allows, keeping the reference's shape, never above the reference itself.
struct WindowSize {
    int width, height;
};
WindowSize FitPortraitWindow(int usableWidth, int usableHeight);

// Plays the game in a window until it is closed (or `seconds` have passed, or the game asks to
// quit): one frame per display refresh, fed to the game as its frame time (at most 0.1 s, so a
// stall does not make cars jump). Minimising, hiding or going to the background pauses the game,
// coming back resumes it; losing the focus only saves (the game plays on beside other windows);
// closing the window, SIGINT/SIGTERM and app termination quit it (which saves). Returns 0;
// kNoDisplayExitStatus after saying kNoDisplayMessage when there is no display to open a window
// on; 1 when a window could not be opened for another reason (said on standard error).
int RunWindow(Game& game, const WindowOptions& options);

}  // namespace tk
