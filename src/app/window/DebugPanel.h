#pragma once

#include <filesystem>
#include <string>

#include "app/window/DrawList.h"

struct SDL_Window;
union SDL_Event;
struct ImGuiContext;

namespace tk {

class RenderBackend;
class World;

// The debug options panel (F1): the options of the world's DebugOptionSet service, grouped by
// category under collapsing headers. Numbers are applied when Enter is pressed, switches and
// operations at once. Dear ImGui draws it; its triangles go out through our own draw list.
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

private:
    void DrawOptions(World& world);

    ImGuiContext* context_ = nullptr;
    RenderBackend& backend_;
    TextureId fontTexture_ = kNoTexture;
    std::string iniFile_;
    bool visible_ = false;
    bool platformReady_ = false;
};

}  // namespace tk
