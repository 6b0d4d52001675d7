#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "render/DrawList.h"

struct SDL_Window;
union SDL_Event;
struct ImGuiContext;

namespace tk {

class RenderBackend;
class World;

// What the panel laid out in its last frame, in window points: for tests and for anyone placing
// things around it.
struct DebugPanelLayout {
    struct Line {
        bool header = false;  // a category; otherwise an option of the category above it
        std::string text;     // the category, or the option's name
        float x = 0, y = 0, width = 0, height = 0;
    };
    bool drawn = false;
    bool collapsed = false;
    float x = 0, y = 0, width = 0, height = 0;  // the panel's window
    float displayWidth = 0, displayHeight = 0;
    std::vector<Line> lines;
};

// The debug options panel (F1): the options of the world's DebugOptionSet service, grouped by
// category under collapsing headers. Numbers are applied when Enter is pressed, switches and
// operations at once. Dear ImGui draws it; its triangles go out through our own draw list.
//
// It stays small, so the plaza can be watched while an option is tried: it opens in the top left
// corner, never takes more than two thirds of the width nor a third of the height (it scrolls
// beyond), and folds up to its title bar.
class DebugPanel {
  public:
    // `dataDir`: where the panel remembers its window layout (imgui.ini); empty for nowhere.
    DebugPanel(SDL_Window* window, RenderBackend& backend, const std::filesystem::path& dataDir);
    ~DebugPanel();
    DebugPanel(const DebugPanel&) = delete;
    DebugPanel& operator=(const DebugPanel&) = delete;

    bool visible() const { return visible_; }
    void Toggle() { visible_ = !visible_; }
    void Close() { visible_ = false; }

    // Passes an event on while the panel is shown.
    void ProcessEvent(const SDL_Event& event);
    // While shown, the game must not also get the pointer or the keys the panel is using.
    bool takesPointer() const;
    bool takesKeys() const;

    // Builds this frame's panel (when shown) and appends it to `out`.
    void Draw(World& world, DrawList& out, float pixelsPerPoint);

    const DebugPanelLayout& layout() const { return layout_; }

  private:
    void DrawOptions(World& world);

    ImGuiContext* context_ = nullptr;
    RenderBackend& backend_;
    TextureId fontTexture_ = kNoTexture;
    std::string iniFile_;
    bool visible_ = false;
    bool platformReady_ = false;
    DebugPanelLayout layout_;
};

}  // namespace tk
