#include "web/WebAudio.h"

#include <emscripten.h>

#include <algorithm>

#include "platform/Log.h"

namespace tk {

namespace {

WebAudio* page = nullptr;  // the one the page's audio node pulls from

}  // namespace

}  // namespace tk

extern "C" {

// Called by the audio node between the page's tasks, on the main thread.
EMSCRIPTEN_KEEPALIVE const int16_t* tk_web_audio_fill(int count) {
    return tk::page ? tk::page->Fill(count) : nullptr;
}

EMSCRIPTEN_KEEPALIVE void tk_web_audio_started() {
    if (tk::page) tk::page->Started();
}

EMSCRIPTEN_KEEPALIVE void tk_web_audio_unavailable(const char* why) {
    if (tk::page) tk::page->Unavailable(why ? why : "");
}

}  // extern "C"

// The context asks for the mixer's own rate, so the page resamples nothing; a browser that cannot
// play at that rate is one without sound. A 1024-sample node, as the window's device: about 21 ms,
// heard with the finger, long enough not to stutter. The script processor runs on the page's own
// thread, where the mixer lives; an audio worklet would need a thread and shared memory of its own.
// clang-format off
EM_JS(void, tk_web_audio_install, (int rate), {
    if (Module.tkAudio) return;
    const audio = { ctx: null, failed: false, quiet: false };
    const fail = (why) => {
        audio.failed = true;
        if (audio.ctx) audio.ctx.close().catch(() => {});
        audio.ctx = null;
        Module.ccall("tk_web_audio_unavailable", null, ["string"], [why]);
    };
    audio.start = () => {
        if (audio.failed) return;
        if (audio.ctx) {
            if (!audio.quiet && audio.ctx.state !== "running") audio.ctx.resume().catch(() => {});
            return;
        }
        const Context = window.AudioContext || window.webkitAudioContext;
        if (!Context) return fail("this browser has no Web Audio");
        try {
            audio.ctx = new Context({ sampleRate: rate });
        } catch (error) {
            return fail("this browser's Web Audio does not play at " + rate + " Hz (" + error.message + ")");
        }
        if (audio.ctx.sampleRate !== rate)
            return fail("this browser's Web Audio plays at " + audio.ctx.sampleRate + " Hz, not " + rate);
        if (!audio.ctx.createScriptProcessor) return fail("this browser's Web Audio has no script processor");
        const node = audio.ctx.createScriptProcessor(1024, 0, 1);
        node.onaudioprocess = (event) => {
            const out = event.outputBuffer.getChannelData(0);
            const at = _tk_web_audio_fill(out.length);
            if (!at) { out.fill(0); return; }
            const samples = HEAP16.subarray(at >> 1, (at >> 1) + out.length);
            for (let i = 0; i < out.length; ++i) out[i] = samples[i] / 32768;
        };
        node.connect(audio.ctx.destination);
        audio.node = node;
        _tk_web_audio_started();
        if (audio.quiet) audio.ctx.suspend().catch(() => {});
    };
    audio.setQuiet = (quiet) => {
        audio.quiet = quiet;
        if (!audio.ctx) return;
        (quiet ? audio.ctx.suspend() : audio.ctx.resume()).catch(() => {});
    };
    // What the tests read: "none" before the first touch, "unavailable", or the context's state.
    audio.state = () => audio.failed ? "unavailable" : audio.ctx ? audio.ctx.state : "none";
    // Browsers let sound start with the events of a gesture: a finger lifted, a click, a key. A finger
    // put down makes the context already, so that the tap it presses is heard once the finger lifts.
    for (const type of ["pointerdown", "pointerup", "touchend", "mousedown", "keydown"])
        window.addEventListener(type, audio.start, true);
    Module.tkAudio = audio;
});

EM_JS(void, tk_web_audio_set_quiet, (int quiet), {
    if (Module.tkAudio) Module.tkAudio.setQuiet(quiet !== 0);
});
// clang-format on

namespace tk {

WebAudio::WebAudio(uint64_t seed) : mixer_(seed) {
    page = this;
    tk_web_audio_install(kAudioSampleRate);
}

WebAudio::~WebAudio() {
    if (page == this) page = nullptr;
}

void WebAudio::Play(Sound sound) {
    if (started_ && !unavailable_) mixer_.Play(sound);
}

void WebAudio::SetPaused(bool paused) {
    paused_ = paused;
    mixer_.SetPaused(paused);
    UpdateContext();
}

void WebAudio::SetEnabled(bool enabled) {
    enabled_ = enabled;
    mixer_.SetEnabled(enabled);
    UpdateContext();
}

void WebAudio::UpdateContext() {
    tk_web_audio_set_quiet(paused_ || !enabled_ ? 1 : 0);
}

void WebAudio::Unavailable(const std::string& why) {
    if (unavailable_) return;
    unavailable_ = true;
    started_ = false;
    Log::Write("no sound: " + why);
}

const int16_t* WebAudio::Fill(int count) {
    buffer_.resize(static_cast<std::size_t>(std::max(count, 0)));
    mixer_.Mix(buffer_.data(), buffer_.size());
    return buffer_.data();
}

}  // namespace tk
