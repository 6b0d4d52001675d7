#pragma once

struct ImDrawData;

namespace tk {

class DrawList;

// Appends the debug panel's triangles to a frame's draw list, so the panel reaches the screen
// through the same backend as the game. Positions come in window points and are scaled to pixels;
// each ImGui command keeps its clip rectangle and texture.
void AppendImGuiDrawData(const ImDrawData& data, float pixelsPerPoint, DrawList& out);

}  // namespace tk
