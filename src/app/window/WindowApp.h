#pragma once

#include <filesystem>
#include <string>

namespace tk {

class Game;

struct WindowOptions {
    std::string screenshotFile;        // written when the run ends; empty: none
    double seconds = 0;                // how long to run (real time); 0: until the window is closed
    bool vsync = true;
    std::filesystem::path dataDir;     // where the debug panel keeps its layout; empty: nowhere
    int width = 450;                   // window size in points, portrait like a phone
    int height = 800;
};

// Plays the game in a window until it is closed (or `seconds` have passed, or the game asks to
// quit): one frame per display refresh, fed to the game as its frame time (at most 0.1 s, so a
// stall does not make cars jump). Minimising, losing focus or going to the background pauses the
// game, coming back resumes it; closing the window, SIGINT/SIGTERM and app termination quit it
// (which saves). Returns 0, or 1 when no window could be opened (a message is logged).
int RunWindow(Game& game, const WindowOptions& options);

}  // namespace tk
