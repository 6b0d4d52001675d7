// The browser build's entry: wires the page's events into the WebApp and hands its state to the
// page's debug controls and, in test mode, to the browser tests.

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "content/Game.h"
#include "dump/StateDump.h"
#include "engine/World.h"
#include "engine/ui/KeyPress.h"
#include "platform/DebugOptionSet.h"
#include "web/WebApp.h"
#include "web/WebAudio.h"

namespace {

tk::WebApp* app = nullptr;
// The finger that presses; others are ignored until it lifts, as one pointer in the window.
int activeTouch = -1;

void Frame(void*) {
    app->Frame(emscripten_get_now());
}

EM_BOOL OnTouchStart(int, const EmscriptenTouchEvent* event, void*) {
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& touch = event->touches[i];
        if (!touch.isChanged || activeTouch != -1) continue;
        activeTouch = touch.identifier;
        app->PointerDown(touch.targetX, touch.targetY);
    }
    // Taken: no synthesised mouse press after it, no scrolling, no double-tap zoom.
    return EM_TRUE;
}

EM_BOOL OnTouchEnd(int, const EmscriptenTouchEvent* event, void*) {
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& touch = event->touches[i];
        if (!touch.isChanged || touch.identifier != activeTouch) continue;
        activeTouch = -1;
        app->PointerUp();
    }
    return EM_TRUE;
}

EM_BOOL OnMouseDown(int, const EmscriptenMouseEvent* event, void*) {
    if (event->button != 0) return EM_FALSE;
    app->PointerDown(event->targetX, event->targetY);
    return EM_TRUE;
}

// Anywhere on the page: a press that slides off the canvas still ends. Left to the page too.
EM_BOOL OnMouseUp(int, const EmscriptenMouseEvent* event, void*) {
    if (event->button == 0) app->PointerUp();
    return EM_FALSE;
}

// The keys the game answers, by the key's place on the keyboard (as the window reads them).
std::optional<tk::KeyPress> GameKey(const EmscriptenKeyboardEvent& event) {
    const std::string code = event.code;
    const bool shift = event.shiftKey != 0;
    if (code == "Tab") return tk::KeyPress{tk::Key::Tab, shift};
    if (code == "Enter" || code == "NumpadEnter") return tk::KeyPress{tk::Key::Enter, shift};
    if (code == "Space") return tk::KeyPress{tk::Key::Space, shift};
    if (code == "Escape") return tk::KeyPress{tk::Key::Escape, shift};
    for (const char* prefix : {"Digit", "Numpad"}) {
        const std::string p(prefix);
        if (code.size() == p.size() + 1 && code.starts_with(p))
            if (const auto digit = tk::DigitKey(code.back() - '0')) return tk::KeyPress{*digit, shift};
    }
    return std::nullopt;
}

EM_BOOL OnKeyDown(int, const EmscriptenKeyboardEvent* event, void*) {
    const std::optional<tk::KeyPress> press = GameKey(*event);
    if (!press) return EM_FALSE;
    // Held down, a key would repeat: one press per stroke, like a finger. Tab alone may run on.
    if (!event->repeat || press->key == tk::Key::Tab) app->KeyDown(*press);
    // Taken: Tab moves the game's focus, not the page's; space does not scroll.
    return EM_TRUE;
}

EM_BOOL OnKeyUp(int, const EmscriptenKeyboardEvent* event, void*) {
    const std::optional<tk::KeyPress> press = GameKey(*event);
    if (!press) return EM_FALSE;
    if (press->key != tk::Key::Tab) app->PointerUp();
    return EM_TRUE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    app->SetHidden(event->hidden != 0);
    return EM_FALSE;
}

// Texts handed to the page stay valid until the next call.
const char* Hand(std::string text) {
    static std::string held;
    held = std::move(text);
    return held.c_str();
}

tk::DebugOption* FindOption(const char* name) {
    if (!app || !app->ok()) return nullptr;
    auto* set = app->game().world().GetService<tk::DebugOptionSet>();
    if (!set) return nullptr;
    for (tk::DebugOption& option : set->Options())
        if (option.name == name) return &option;
    return nullptr;
}

}  // namespace

extern "C" {

// The page's lifecycle: `pagehide` is the quit (which saves).
EMSCRIPTEN_KEEPALIVE void tk_page_hide() {
    if (app) app->PageHide();
}

// The whole state as the simulator's --dump-state writes it.
EMSCRIPTEN_KEEPALIVE const char* tk_state_json() {
    if (!app || !app->ok()) return "null";
    return Hand(tk::StateDumpText(
        tk::BuildStateDump(tk::StateDumpSourceOf(app->game(), app->gameSeconds(), app->frames()))));
}

// What the page's sound has heard: {"started": bool, "heard": {sound name: count}}.
EMSCRIPTEN_KEEPALIVE const char* tk_audio_json() {
    nlohmann::json heard = nlohmann::json::object();
    const tk::WebAudio* audio = app ? app->audio() : nullptr;
    for (std::size_t i = 0; i < tk::kSoundCount; ++i)
        heard[std::string(tk::kSoundNames[i])] = audio ? audio->Heard()[i] : 0;
    return Hand(nlohmann::json{{"started", audio && audio->started()}, {"heard", heard}}.dump());
}

// [left, top, width, height] of a named interface object in CSS pixels of the canvas, or null.
EMSCRIPTEN_KEEPALIVE const char* tk_css_rect(const char* name) {
    double rect[4];
    if (!app || !app->CssRectOf(name, rect)) return "null";
    return Hand(nlohmann::json(std::vector<double>(rect, rect + 4)).dump());
}

// The debug options for the page's controls: [{category, name, kind, value}], kind one of
// "integer", "switch", "operation".
EMSCRIPTEN_KEEPALIVE const char* tk_debug_options() {
    nlohmann::json list = nlohmann::json::array();
    if (app && app->ok())
        if (auto* set = app->game().world().GetService<tk::DebugOptionSet>())
            for (const tk::DebugOption& option : set->Options()) {
                nlohmann::json entry{{"category", option.category}, {"name", option.name}};
                switch (option.kind) {
                    case tk::DebugOption::Kind::Integer:
                        entry["kind"] = "integer";
                        entry["value"] = option.getInt ? option.getInt() : 0;
                        break;
                    case tk::DebugOption::Kind::Switch:
                        entry["kind"] = "switch";
                        entry["value"] = option.getBool ? option.getBool() : false;
                        break;
                    case tk::DebugOption::Kind::Operation:
                        entry["kind"] = "operation";
                        break;
                }
                list.push_back(std::move(entry));
            }
    return Hand(list.dump());
}

// Sets a number or a switch (0/1), or runs an operation (value ignored), as the window's panel does.
EMSCRIPTEN_KEEPALIVE void tk_debug_set(const char* name, int value) {
    tk::DebugOption* option = FindOption(name);
    if (!option) return;
    switch (option->kind) {
        case tk::DebugOption::Kind::Integer:
            if (option->setInt) option->setInt(value);
            break;
        case tk::DebugOption::Kind::Switch:
            if (option->setBool) option->setBool(value != 0);
            break;
        case tk::DebugOption::Kind::Operation:
            if (option->invoke) option->invoke();
            break;
    }
}

}  // extern "C"

int main() {
    app = new tk::WebApp();  // lives as long as the page
    if (!app->ok()) return 1;
    emscripten_set_touchstart_callback("#canvas", nullptr, false, OnTouchStart);
    emscripten_set_touchend_callback("#canvas", nullptr, false, OnTouchEnd);
    emscripten_set_touchcancel_callback("#canvas", nullptr, false, OnTouchEnd);
    emscripten_set_mousedown_callback("#canvas", nullptr, false, OnMouseDown);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, false, OnMouseUp);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, false, OnKeyDown);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, false, OnKeyUp);
    emscripten_set_visibilitychange_callback(nullptr, false, OnVisibility);
    // The page calls tk_page_hide on `pagehide`; the loop runs on animation frames and main returns.
    emscripten_set_main_loop_arg(Frame, nullptr, 0, false);
    return 0;
}
