#pragma once

#include <memory>
#include <string>

#include "engine/ui/KeyPress.h"
#include "platform/Clock.h"
#include "render/PauseState.h"
#include "render/Pointer.h"

namespace tk {

class BlobStorage;
class FrameComposer;
class Game;
class JsonBlobPreferenceStore;
class PageHaptics;
class TextRasterizer;
class WebAudio;
class WebGlBackend;

// The game in a browser tab: the same game and drawing as the window, fed by the page's animation
// frames, touches, keys and visibility instead of SDL's events.
class WebApp {
  public:
    // Opens the store, the fonts and WebGL 2, and starts the game; `ok()` says whether it could.
    WebApp();
    ~WebApp();
    WebApp(const WebApp&) = delete;
    WebApp& operator=(const WebApp&) = delete;

    bool ok() const { return game_ != nullptr; }

    // One animation frame, `now` in milliseconds of the page's monotonic clock.
    void Frame(double nowMs);

    // A finger or the mouse, at CSS pixels from the canvas's top-left corner.
    void PointerDown(double cssX, double cssY);
    void PointerUp();
    // A key stroke (its repeats dropped but Tab's); the key coming up is PointerUp.
    void KeyDown(const KeyPress& press);

    // The tab was hidden or shown again: the pause notification, which saves.
    void SetHidden(bool hidden);
    // The page goes away (closed, reloaded, navigated from): the quit, which saves.
    void PageHide();

    Game& game() { return *game_; }
    // Nothing when the page could not start the game.
    const WebAudio* audio() const { return audio_.get(); }
    double gameSeconds() const { return gameSeconds_; }
    int64_t frames() const { return frames_; }
    // The reference rectangle of a named interface object in CSS pixels of the canvas:
    // {left, top, width, height}; false when there is no such shown object.
    bool CssRectOf(const std::string& name, double rect[4]);

    struct CanvasSize {
        int pixelsW = 0, pixelsH = 0;
        double cssW = 0, cssH = 0;
    };

  private:
    static CanvasSize ReadCanvasSize();
    void ReportStoreProblems();

    SystemClock clock_;
    std::unique_ptr<BlobStorage> saveItem_, asideItem_;  // the localStorage items the store lives in
    std::unique_ptr<JsonBlobPreferenceStore> store_;
    std::unique_ptr<PageHaptics> haptics_;
    std::unique_ptr<WebGlBackend> backend_;
    std::unique_ptr<TextRasterizer> text_;
    std::unique_ptr<FrameComposer> composer_;
    std::unique_ptr<WebAudio> audio_;  // outlives the game, which plays into it
    std::unique_ptr<Game> game_;
    PauseState pause_;
    Pointer pointer_;
    double lastMs_ = -1;
    double gameSeconds_ = 0;
    int64_t frames_ = 0;
    bool quit_ = false;
    bool stoppedForAnotherTab_ = false;
    std::string shownWriteProblem_;
};

}  // namespace tk
