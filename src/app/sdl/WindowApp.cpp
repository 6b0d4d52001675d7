#include "app/sdl/WindowApp.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/sdl/DebugPanel.h"
#include "app/sdl/Input.h"
#include "app/sdl/Screenshot.h"
#include "app/sdl/SdlBackend.h"
#include "app/sdl/TtfTextRasterizer.h"
#include "content/Game.h"
#include "core/GameManager.h"
#include "platform/Log.h"
#include "render/FrameComposer.h"
#include "render/PauseState.h"
#include "render/ScreenFit.h"

namespace tk {

namespace {

constexpr float kLongestFrame = 0.1f;
constexpr double kFallbackRefresh = 60.0;

// SDL objects of one window run, released in the right order whatever way the run ends.
struct SdlSession {
    bool videoStarted = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;

    ~SdlSession() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
};

// A phone freezes the app right after these arrive, so they are acted on inside the event watch,
// not when the loop next polls. SDL calls the watch on the thread that raised the event, which on
// the desktop and on iOS is the main thread, the game's only thread.
struct LifecycleWatch {
    PauseState* pause;
    Game* game;
    bool terminating = false;
};

int SDLCALL WatchLifecycle(void* data, SDL_Event* event) {
    auto* watch = static_cast<LifecycleWatch*>(data);
    switch (event->type) {
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            watch->pause->SetBackground(true);
            break;
        case SDL_APP_WILLENTERFOREGROUND:
        case SDL_APP_DIDENTERFOREGROUND:
            watch->pause->SetBackground(false);
            break;
        case SDL_APP_TERMINATING:
            watch->terminating = true;
            watch->game->Quit();
            break;
        default:
            break;
    }
    return 0;
}

// SDL falls back to drivers that draw nowhere when there is no display; asked for by name (tests,
// SDL_VIDEODRIVER=dummy) they are fine, chosen on its own they would leave the player a game that
// runs unseen.
bool InvisibleDriverChosenBySdl() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return true;
    const std::string name(driver);
    if (name != "offscreen" && name != "dummy") return false;
    const char* hint = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    return !(hint && *hint);
}

// SDL's own messages are diagnostics like ours: into the game's log, not onto the terminal.
void SDLCALL LogFromSdl(void*, int, SDL_LogPriority, const char* message) {
    Log::Write(std::string("SDL: ") + (message ? message : ""));
}

// Video drivers probed at start-up print straight to standard error (Wayland's "XDG_RUNTIME_DIR
// is invalid" on a machine without it); while it lives, that goes to the log file instead.
class StandardErrorIntoLog {
  public:
    StandardErrorIntoLog() {
        const int target = Log::QuietDescriptor();
        if (target < 0) return;
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        if (saved_ >= 0 && dup2(target, STDERR_FILENO) < 0) {
            close(saved_);
            saved_ = -1;
        }
    }
    ~StandardErrorIntoLog() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    StandardErrorIntoLog(const StandardErrorIntoLog&) = delete;
    StandardErrorIntoLog& operator=(const StandardErrorIntoLog&) = delete;

  private:
    int saved_ = -1;
};

bool StartVideo() {
    StandardErrorIntoLog quiet;
    return SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
}

// 0 when the window is open; otherwise the exit status, after saying why.
int OpenWindow(SdlSession& s, const WindowOptions& options) {
    SDL_LogSetOutputFunction(LogFromSdl, nullptr);
    // Naming a render driver turns batching off unless asked for; and scaled text wants smoothing.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    if (!StartVideo()) {
        Log::Write(std::string("window: SDL video did not start: ") + SDL_GetError());
        Log::Error(kNoDisplayMessage);
        return kNoDisplayExitStatus;
    }
    s.videoStarted = true;
    if (InvisibleDriverChosenBySdl()) {
        Log::Write(std::string("window: SDL could only start its '") + SDL_GetCurrentVideoDriver() +
                   "' driver");
        Log::Error(kNoDisplayMessage);
        return kNoDisplayExitStatus;
    }
    WindowSize size{options.width, options.height};
    if (size.width <= 0 || size.height <= 0) {
        SDL_Rect usable{0, 0, 0, 0};
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 0, 0};
        size = FitPortraitWindow(usable.w, usable.h);
    }
    s.window = SDL_CreateWindow("Tollkeeper", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                std::max(1, size.width), std::max(1, size.height),
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!s.window) {
        Log::Error(std::string("window: cannot open a window: ") + SDL_GetError());
        return 1;
    }
    const Uint32 accelerated = static_cast<Uint32>(SDL_RENDERER_ACCELERATED) |
                               (options.vsync ? static_cast<Uint32>(SDL_RENDERER_PRESENTVSYNC) : 0u);
    s.renderer = SDL_CreateRenderer(s.window, -1, accelerated);
    if (!s.renderer) {
        Log::Write(std::string("window: no accelerated renderer (") + SDL_GetError() +
                   "); drawing in software");
        s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!s.renderer) {
        Log::Error(std::string("window: cannot create a renderer: ") + SDL_GetError());
        return 1;
    }
    // We scale ourselves (the screen fit works in output pixels), so SDL must not scale too.
    SDL_RenderSetScale(s.renderer, 1.0f, 1.0f);
    return 0;
}

// The shortest frame we allow. Real vsync paces us already and this never bites; Xvfb, the dummy
// driver and some drivers claim vsync without waiting, and would otherwise spin at thousands of fps.
double ShortestFrame(SDL_Window* window, SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    double refresh = kFallbackRefresh;
    SDL_DisplayMode mode{};
    if ((info.flags & SDL_RENDERER_PRESENTVSYNC) &&
        SDL_GetCurrentDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(window)), &mode) == 0 &&
        mode.refresh_rate > 0)
        refresh = mode.refresh_rate;
    return 1.0 / refresh;
}

ScreenFit CurrentScreen(SDL_Window* window, SDL_Renderer* renderer) {
    int outW = 0, outH = 0, winW = 0, winH = 0;
    SDL_GetRendererOutputSize(renderer, &outW, &outH);
    SDL_GetWindowSize(window, &winW, &winH);
    return ScreenFit::Fit({outW, outH}, {winW, winH});
}

}  // namespace

WindowSize FitPortraitWindow(int usableWidth, int usableHeight) {
    constexpr int kReferenceWidth = 720, kReferenceHeight = 1280;
    // Room for the title bar and a little margin; a desktop we know nothing of gets the phone size.
    constexpr double kTitleAndMargin = 0.92;
    if (usableWidth <= 0 || usableHeight <= 0) return {450, 800};
    double height = std::min<double>(kReferenceHeight, usableHeight * kTitleAndMargin);
    double width = height * kReferenceWidth / kReferenceHeight;
    if (width > usableWidth * kTitleAndMargin) {
        width = usableWidth * kTitleAndMargin;
        height = width * kReferenceHeight / kReferenceWidth;
    }
    return {std::max(1, static_cast<int>(width)), std::max(1, static_cast<int>(height))};
}

int RunWindow(Game& game, const WindowOptions& options) {
    SdlSession session;
    if (const int status = OpenWindow(session, options); status != 0) return status;
    const double shortestFrame = ShortestFrame(session.window, session.renderer);
    bool screenshotFailed = false;
    {
        SdlBackend backend(session.renderer);
        TtfTextRasterizer text;
        FrameComposer composer(backend, text);
        DebugPanel panel(session.window, backend, options.dataDir);
        Input input;
        PauseState pause([&game](bool paused) { game.Pause(paused); });
        LifecycleWatch watch{&pause, &game};
        SDL_AddEventWatch(WatchLifecycle, &watch);
        AttachWindowScreenshotTarget(session.renderer, &composer);
        // Setting up the renderer may hide and show the window again (the software renderer
        // recreates it); those are no moves of the player's and must not pause the game.
        SDL_FlushEvent(SDL_WINDOWEVENT);

        const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
        Uint64 last = SDL_GetPerformanceCounter();
        double elapsed = 0;
        bool quit = false;
        bool wasPaused = false;
        int64_t frames = 0;
        while (!quit) {
            const ScreenFit box = CurrentScreen(session.window, session.renderer);
            // A minimised window has no size; the game keeps the last screen it was shown on.
            if (box.outputPixels().x > 0 && box.outputPixels().y > 0) game.SetScreen(box.shape());
            SDL_Event event;
            while (SDL_PollEvent(&event)) {
                panel.ProcessEvent(event);
                // The watch has seen these already if it was installed when they came; going
                // through it again changes nothing, and catches those queued before the run.
                WatchLifecycle(&watch, &event);
                if (event.type == SDL_QUIT) quit = true;
                if (event.type == SDL_WINDOWEVENT) {
                    switch (event.window.event) {
                        case SDL_WINDOWEVENT_CLOSE:
                            quit = true;
                            break;
                        case SDL_WINDOWEVENT_MINIMIZED:
                            pause.SetMinimized(true);
                            break;
                        case SDL_WINDOWEVENT_RESTORED:
                        case SDL_WINDOWEVENT_MAXIMIZED:
                            pause.SetMinimized(false);
                            break;
                        case SDL_WINDOWEVENT_HIDDEN:
                            pause.SetHidden(true);
                            break;
                        case SDL_WINDOWEVENT_SHOWN:
                            pause.SetHidden(false);
                            break;
                        case SDL_WINDOWEVENT_FOCUS_LOST:
                            // The game plays on beside the other window; a save costs little and
                            // covers a desktop that is shut down from there.
                            pause.SetFocused(false);
                            if (!pause.paused()) game.gameManager().AutoSave();
                            break;
                        case SDL_WINDOWEVENT_FOCUS_GAINED:
                            pause.SetFocused(true);
                            break;
                        default:
                            break;
                    }
                }
                const InputResult result = input.Handle(event, box, game.canvas(), panel.takesPointer(),
                                                        panel.takesKeys(), panel.visible());
                if (result.toggleDebugPanel) panel.Toggle();
                if (result.closeDebugPanel) panel.Close();
            }
            if (quit || watch.terminating) break;

            const Uint64 frameStart = SDL_GetPerformanceCounter();
            if (wasPaused && !pause.paused()) last = frameStart;  // time away is not a frame
            wasPaused = pause.paused();
            const double dt = options.fixedFrameSeconds > 0
                                  ? options.fixedFrameSeconds
                                  : static_cast<double>(frameStart - last) / frequency;
            last = frameStart;
            elapsed += dt;
            if (!pause.paused()) game.Step(std::clamp(static_cast<float>(dt), 0.0f, kLongestFrame));
            if (game.QuitRequested()) break;

            const ScreenFit drawBox = CurrentScreen(session.window, session.renderer);
            if (drawBox.outputPixels().x > 0 && drawBox.outputPixels().y > 0) {
                game.SetScreen(drawBox.shape());
                composer.Compose(game.world(), &game.canvas(), drawBox);
                panel.Draw(game.world(), composer.list(), drawBox.pixelsPerPoint());
                composer.Render();
                SDL_RenderPresent(session.renderer);
            }
            // The panel's reset wipes the save and asks to quit: no further input may reach the game.
            if (game.QuitRequested()) break;
            ++frames;
            if (options.afterFrame && !options.afterFrame(game, frames)) break;
            if (options.seconds > 0 && elapsed >= options.seconds) break;

            if (options.fixedFrameSeconds > 0) {
                // A test stepping frames: nothing to wait for.
            } else if (pause.paused()) {
                // Nothing moves while paused: wait for the window to come back instead of spinning.
                SDL_WaitEventTimeout(nullptr, 100);
            } else {
                const double spent =
                    static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / frequency;
                if (spent < shortestFrame) SDL_Delay(static_cast<Uint32>((shortestFrame - spent) * 1000.0));
            }
        }

        if (!options.screenshotFile.empty()) {
            std::string error;
            if (!SaveScreenshot(game, options.screenshotFile, &error)) {
                Log::Error("screenshot: " + error);
                screenshotFailed = true;
            }
        }
        // Once only, however the run ended: the game saves on it.
        game.Quit();
        DetachWindowScreenshotTarget();
        SDL_DelEventWatch(WatchLifecycle, &watch);
    }
    return screenshotFailed ? 1 : 0;
}

}  // namespace tk
