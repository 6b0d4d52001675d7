#include "web/WebApp.h"

#include <emscripten/html5.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "content/Game.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "platform/JsonBlobPreferenceStore.h"
#include "platform/Log.h"
#include "render/FrameComposer.h"
#include "render/ScreenFit.h"
#include "render/StbTextRasterizer.h"
#include "web/LocalStorageBlob.h"
#include "web/PageHaptics.h"
#include "web/WebAudio.h"
#include "web/WebGlBackend.h"
#include "web/WebPage.h"

namespace tk {

namespace {

constexpr const char* kCanvas = "#canvas";
// As in the window: a stall (a busy tab, a debugger) must not make the cars jump.
constexpr float kLongestFrame = 0.1f;
// Where the page's preloaded files put the fonts.
constexpr const char* kRegularFont = "/fonts/DejaVuSans.ttf";
constexpr const char* kBoldFont = "/fonts/DejaVuSans-Bold.ttf";
// The one localStorage item the whole store lives in.
constexpr const char* kStoreItem = "tollkeeper.save";

// Where records that could not be read are kept: "scene_0.unreadable", "scene_0.unreadable-2".
std::set<std::string> KeptAsideKeys(const PreferenceStore& store) {
    std::set<std::string> keys;
    for (const PreferenceEntry& entry : store.Entries())
        if (entry.key.find(".unreadable") != std::string::npos) keys.insert(entry.key);
    return keys;
}

}  // namespace

WebApp::WebApp()
    : pause_([this](bool paused) {
          if (game_) game_->Pause(paused);
      }) {
    WebGlBackend::ContextOptions context;
    // The browser tests read the picture back after it was shown.
    context.preserveDrawingBuffer = PageInTestMode();
    std::unique_ptr<WebGlBackend> backend;
    if (WebGlBackend::CreateContext(kCanvas, context) != 0) backend = std::make_unique<WebGlBackend>();
    if (!backend || !backend->ok()) {
        ShowPageProblem("This browser cannot show the game: it needs WebGL 2.");
        return;
    }
    // A phone may take the GPU away from a tab in the background; the picture comes back with it.
    backend->SurviveContextLoss(kCanvas);
    auto text = std::make_unique<StbTextRasterizer>();
    if (!text->LoadFontFile(StbTextRasterizer::Face::Regular, kRegularFont) ||
        !text->LoadFontFile(StbTextRasterizer::Face::Bold, kBoldFont))
        Log::Write("web: a font did not load; its texts are drawn as well as the other allows");

    saveItem_ = std::make_unique<LocalStorageBlob>(kStoreItem);
    asideItem_ = std::make_unique<LocalStorageBlob>(std::string(kStoreItem) + ".unreadable");
    store_ = std::make_unique<JsonBlobPreferenceStore>(*saveItem_, *asideItem_);

    backend_ = std::move(backend);
    text_ = std::move(text);
    composer_ = std::make_unique<FrameComposer>(*backend_, *text_);

    GameServices services;
    services.store = store_.get();
    services.clock = &clock_;
    audio_ = std::make_unique<WebAudio>(services.seed);
    services.audio = audio_.get();
    haptics_ = std::make_unique<PageHaptics>();
    services.haptics = haptics_.get();
    services.prefersReducedMotion = PagePrefersReducedMotion();
    const std::set<std::string> keptBefore = KeptAsideKeys(*store_);
    game_ = std::make_unique<Game>(services);
    // The store and the game have logged it; the player hears of it once, in words of the page.
    std::vector<std::string> keptByTheGame;
    for (const std::string& key : KeptAsideKeys(*store_))
        if (keptBefore.count(key) == 0) keptByTheGame.push_back("\"" + key + "\"");
    std::string notice;
    if (const std::string problem = store_->ReadProblem(); !problem.empty())
        notice = "The saved game could not be read in full (" + problem + "). ";
    if (!keptByTheGame.empty())
        notice +=
            fmt::format("A part of the saved game could not be read: it is kept as {}, and starts afresh. ",
                        fmt::join(keptByTheGame, ", "));
    if (!notice.empty())
        ShowPageNotice(notice + "The game goes on; nothing that was stored has been deleted.");
    ReportStoreProblems();
}

WebApp::~WebApp() = default;

// The pixel size is that of the drawing buffer, the CSS size that of the element on the page; on a
// dense screen the first is usually the larger.
WebApp::CanvasSize WebApp::ReadCanvasSize() {
    CanvasSize size;
    emscripten_get_canvas_element_size(kCanvas, &size.pixelsW, &size.pixelsH);
    emscripten_get_element_css_size(kCanvas, &size.cssW, &size.cssH);
    return size;
}

namespace {

// The canvas covers the whole glass, notches and all (the page's viewport-fit=cover): the world
// is drawn to every edge, the interface stands inside what the safe area leaves.
ScreenFit ScreenOf(const WebApp::CanvasSize& size) {
    const glm::ivec2 points(std::max(1, static_cast<int>(size.cssW + 0.5)),
                            std::max(1, static_cast<int>(size.cssH + 0.5)));
    // No phone's notch takes a quarter of the screen: a browser that says so would squeeze the
    // interface to nothing.
    const glm::vec2 most = glm::vec2(points) * 0.25f;
    const glm::vec4 insets = glm::clamp(PageSafeAreaInsets(), glm::vec4(0.0f), glm::vec4(most, most));
    return ScreenFit::Fit({size.pixelsW, size.pixelsH}, points, insets);
}

}  // namespace

void WebApp::Frame(double nowMs) {
    if (!game_ || quit_) return;
    if (lastMs_ < 0 || pause_.paused()) lastMs_ = nowMs;
    const double dt = (nowMs - lastMs_) / 1000.0;
    lastMs_ = nowMs;
    if (!pause_.paused()) {
        const float step = std::clamp(static_cast<float>(dt), 0.0f, kLongestFrame);
        game_->Step(step);
        gameSeconds_ += step;
        ++frames_;
    }
    ReportStoreProblems();
    if (game_->QuitRequested()) {
        // The debug options' reset wipes the save and ends the run: start again from nothing.
        quit_ = true;
        ReloadPage();
        return;
    }
    const CanvasSize size = ReadCanvasSize();
    if (size.pixelsW <= 0 || size.pixelsH <= 0) return;
    const ScreenFit box = ScreenOf(size);
    backend_->SetDrawableSize(size.pixelsW, size.pixelsH);
    game_->SetScreen(box.shape());
    composer_->Compose(game_->world(), &game_->canvas(), box);
    composer_->Render();
}

void WebApp::PointerDown(double cssX, double cssY) {
    if (!game_ || quit_) return;
    const CanvasSize size = ReadCanvasSize();
    const ScreenFit box = ScreenOf(size);
    pointer_.Down(game_->canvas(), box,
                  glm::vec2(static_cast<float>(cssX), static_cast<float>(cssY)) * box.pixelsPerPoint());
}

void WebApp::PointerUp() {
    // Passed on without the checks the presses have, so a release still gets through after the
    // game has quit.
    pointer_.Up();
}

void WebApp::KeyDown(const KeyPress& press) {
    if (!game_ || quit_) return;
    pointer_.KeyDown(game_->canvas(), press);
}

void WebApp::SetHidden(bool hidden) {
    pause_.SetHidden(hidden);
    // Reported here because a hidden page may get no further frame for a long time.
    ReportStoreProblems();
}

void WebApp::PageHide() {
    if (!game_ || quit_) return;
    // Makes the shutdown run once: a second call returns above, and Frame no longer steps the
    // game.
    quit_ = true;
    game_->Quit();
    ReportStoreProblems();
}

bool WebApp::CssRectOf(const std::string& name, double rect[4]) {
    if (!game_) return false;
    GameObject* object = game_->FindInterfaceObject(name);
    if (!object || !object->activeInHierarchy()) return false;
    const auto* transform = object->GetComponent<RectTransform>();
    if (!transform) return false;
    const CanvasSize size = ReadCanvasSize();
    const ScreenFit box = ScreenOf(size);
    const glm::vec4 r = transform->ScreenRect();
    // Reference y grows upwards; the page's grows downwards.
    const glm::vec2 topLeft = box.ReferenceToPixel({r.x, r.y + r.w}) / box.pixelsPerPoint();
    const glm::vec2 bottomRight = box.ReferenceToPixel({r.x + r.z, r.y}) / box.pixelsPerPoint();
    rect[0] = topLeft.x;
    rect[1] = topLeft.y;
    rect[2] = bottomRight.x - topLeft.x;
    rect[3] = bottomRight.y - topLeft.y;
    return true;
}

void WebApp::ReportStoreProblems() {
    if (!store_ || stoppedForAnotherTab_) return;
    if (store_->ChangedElsewhere()) {
        // The page lets one tab play at a time; should two have started all the same, the one that
        // saved first is the one that goes on.
        stoppedForAnotherTab_ = true;
        quit_ = true;
        Log::Write("web: the save was changed by another tab; this one stops");
        ShowPageProblem(
            "The game is also open in another tab or window, which saved after this one started: this "
            "tab stopped, so as not to undo what was played there. Reload it to play on from that save.");
        return;
    }
    const std::string problem = store_->WriteProblem();
    if (problem == shownWriteProblem_) return;
    shownWriteProblem_ = problem;
    if (problem.empty()) {
        ClearPageProblem();
    } else {
        Log::Write("web: the save did not land: " + problem);
        ShowPageProblem("The game could not be saved in this browser (" + problem +
                        "); the last save is kept. Free some space for this site to go on saving.");
    }
}

}  // namespace tk
