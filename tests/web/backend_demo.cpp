// Draws a small hand-made draw list through WebGlBackend every frame, for the browser test to read
// back: coloured triangles, a translucent one, textured and tinted quads, a clipped command and a
// command with a texture that is gone; for ten frames a much larger list (which draws nothing more),
// so the buffers must grow once and then serve the small list again. It survives a lost context, and
// reports the touches, clicks and visibility changes
// it receives, so the test harness can show that its input reaches a page as a player's would.
#include <GLES3/gl3.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "render/DrawList.h"
#include "web/WebGlBackend.h"

namespace {

using tk::DrawList;
using tk::Rgba8;

constexpr Rgba8 kClear{20, 40, 60, 255};

struct Demo {
    tk::WebGlBackend* backend = nullptr;
    DrawList list;
    tk::TextureId quadrants = tk::kNoTexture;
    tk::TextureId gone = tk::kNoTexture;
    int frames = 0;
    unsigned glError = 0;
    int touches = 0, clicks = 0, visibilityChanges = 0;
    double lastX = -1, lastY = -1;  // canvas pixels
    bool hidden = false;
    int refused = 0;  // textures that could not be made, of the three that cannot
    bool remadeWhileLost = false;
};

Demo demo;

// A 4 x 4 texture of four 2 x 2 quadrants, so that linear filtering at a quadrant's centre mixes
// only texels of one colour; the channels differ so that a swapped order shows.
constexpr uint32_t kTopLeft = 0xFF112233u, kTopRight = 0xFFFFAA00u, kBottomLeft = 0xFF00FF80u,
                   kBottomRight = 0xFF8040C0u;

tk::TextureId MakeQuadrants() {
    uint32_t pixels[16];
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            pixels[y * 4 + x] = y < 2 ? (x < 2 ? kTopLeft : kTopRight) : (x < 2 ? kBottomLeft : kBottomRight);
    return demo.backend->CreateTexture(4, 4, pixels);
}

void MakeTextures() {
    demo.quadrants = MakeQuadrants();
    const uint32_t black = 0xFF000000u;
    demo.gone = demo.backend->CreateTexture(1, 1, &black);
    demo.backend->DestroyTexture(demo.gone);
    // What cannot be a texture is refused, not drawn as garbage.
    static const uint32_t row[2] = {0, 0};
    if (demo.backend->CreateTexture(0, 4, row) == tk::kNoTexture) ++demo.refused;
    if (demo.backend->CreateTexture(2, 1, nullptr) == tk::kNoTexture) ++demo.refused;
    std::vector<uint32_t> wide(100000, 0xFFFFFFFFu);
    if (demo.backend->CreateTexture(100000, 1, wide.data()) == tk::kNoTexture) ++demo.refused;
}

void Rectangle(DrawList& list, glm::vec2 a, glm::vec2 b, Rgba8 color) {
    const glm::vec2 corners[4] = {a, {b.x, a.y}, b, {a.x, b.y}};
    list.AddConvex(corners, 4, color);
}

// Triangles of no area: a busy frame's worth of buffer that changes no pixel.
constexpr int kLargeFrom = 10;
void AddEmptyTriangles(DrawList& list, std::size_t count) {
    const DrawList::Room room = list.Append(3 * count, 3 * count);
    for (std::size_t i = 0; i < 3 * count; ++i) {
        room.vertices[i] = {{0.0f, 0.0f}, {0, 0, 0, 0}, {0.0f, 0.0f}};
        room.indices[i] = room.firstVertex + static_cast<uint32_t>(i);
    }
}

void BuildList(DrawList& list) {
    list.Clear();
    list.AddTriangle({8, 8}, {120, 8}, {8, 56}, {230, 30, 40, 255});
    list.AddTriangle({136, 8}, {248, 8}, {248, 56}, {30, 200, 60, 255});
    list.AddTriangle({8, 72}, {120, 72}, {64, 120}, {0, 0, 255, 128});
    // Only the top left quarter of this rectangle is inside its clip.
    list.SetClip({136, 72, 56, 24});
    Rectangle(list, {136, 72}, {248, 120}, {250, 220, 20, 255});
    list.SetClip({});
    list.AddImage(demo.quadrants, {8, 136}, {120, 248}, {255, 255, 255, 255});
    // The top right quadrant alone, tinted.
    list.AddImage(demo.quadrants, {136, 136}, {248, 184}, {128, 255, 255, 255}, {0.5f, 0.0f}, {1.0f, 0.5f});
    // A texture that was destroyed draws as plain colour, as the window's backend does.
    list.SetTexture(demo.gone);
    Rectangle(list, {136, 200}, {248, 248}, {200, 0, 200, 255});
    list.SetTexture(tk::kNoTexture);
    if (demo.frames >= kLargeFrom && demo.frames < kLargeFrom + 10) AddEmptyTriangles(list, 30000);
}

// The canvas's size in pixels over its size on the page: a position in CSS pixels times this.
void CanvasScale(double& sx, double& sy) {
    double cssW = 0, cssH = 0;
    int w = 0, h = 0;
    emscripten_get_element_css_size("#canvas", &cssW, &cssH);
    emscripten_get_canvas_element_size("#canvas", &w, &h);
    sx = cssW > 0 ? w / cssW : 1.0;
    sy = cssH > 0 ? h / cssH : 1.0;
}

EM_BOOL OnTouch(int, const EmscriptenTouchEvent* event, void*) {
    if (event->numTouches <= 0) return EM_TRUE;
    double sx = 1, sy = 1;
    CanvasScale(sx, sy);
    for (int i = 0; i < event->numTouches; ++i) {
        if (!event->touches[i].isChanged) continue;
        ++demo.touches;
        demo.lastX = event->touches[i].targetX * sx;
        demo.lastY = event->touches[i].targetY * sy;
    }
    return EM_TRUE;  // no mouse events made up from the touch
}

EM_BOOL OnMouse(int, const EmscriptenMouseEvent* event, void*) {
    double sx = 1, sy = 1;
    CanvasScale(sx, sy);
    ++demo.clicks;
    demo.lastX = event->targetX * sx;
    demo.lastY = event->targetY * sy;
    return EM_TRUE;
}

// The page's view of the demo, read by the browser test.
EM_JS(void, PublishToPage,
      (int frames, unsigned glError, int vertexAllocations, int indexAllocations, int textures, int touches,
       int clicks, double lastX, double lastY, int visibilityChanges, int hidden, int ok, int refused,
       int contextLost, int restores, double vertexBytes, double indexBytes),
      {
          window.tkDemo = {
              frames : frames,
              glError : glError,
              vertexAllocations : vertexAllocations,
              indexAllocations : indexAllocations,
              textures : textures,
              touches : touches,
              clicks : clicks,
              lastX : lastX,
              lastY : lastY,
              visibilityChanges : visibilityChanges,
              hidden : !!hidden,
              ok : !!ok,
              refusedTextures : refused,
              contextLost : !!contextLost,
              restores : restores,
              vertexBytes : vertexBytes,
              indexBytes : indexBytes
          };
      });

void Publish() {
    const auto& stats = demo.backend->bufferStats();
    PublishToPage(demo.frames, demo.glError, stats.vertexAllocations, stats.indexAllocations,
                  static_cast<int>(demo.backend->textureCount()), demo.touches, demo.clicks, demo.lastX,
                  demo.lastY, demo.visibilityChanges, demo.hidden ? 1 : 0, demo.backend->ok() ? 1 : 0,
                  demo.refused, demo.backend->contextLost() ? 1 : 0, demo.backend->contextRestores(),
                  static_cast<double>(stats.vertexBytes), static_cast<double>(stats.indexBytes));
}

// A hidden page gets no frames: what it must do on hiding (the game saves) happens here.
EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    ++demo.visibilityChanges;
    demo.hidden = event->hidden;
    Publish();
    return EM_TRUE;
}

void Frame() {
    // A texture made while the context is away must still show when it returns.
    if (demo.backend->contextLost() && !demo.remadeWhileLost) {
        demo.backend->DestroyTexture(demo.quadrants);
        demo.quadrants = MakeQuadrants();
        demo.remadeWhileLost = true;
    }
    BuildList(demo.list);
    demo.backend->Render(demo.list, kClear);
    ++demo.frames;
    // The one error a lost context reports is news, not a fault.
    constexpr unsigned kContextLost = 0x9242;  // CONTEXT_LOST_WEBGL
    if (const unsigned error = glGetError();
        error != GL_NO_ERROR && error != kContextLost && demo.glError == 0)
        demo.glError = error;
    Publish();
}

}  // namespace

int main() {
    tk::WebGlBackend::ContextOptions options;
    options.preserveDrawingBuffer = EM_ASM_INT({ return location.search.indexOf('preserve=0') < 0; }) != 0;
    if (tk::WebGlBackend::CreateContext("#canvas", options) == 0) {
        PublishToPage(0, 0, 0, 0, 0, 0, 0, -1, -1, 0, 0, 0, 0, 0, 0, 0, 0);
        return 0;
    }
    demo.backend = new tk::WebGlBackend();
    demo.backend->SurviveContextLoss("#canvas");
    MakeTextures();
    emscripten_set_touchstart_callback("#canvas", nullptr, EM_TRUE, OnTouch);
    emscripten_set_mousedown_callback("#canvas", nullptr, EM_TRUE, OnMouse);
    emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, OnVisibility);
    emscripten_set_main_loop(Frame, 0, 0);
    return 0;
}
