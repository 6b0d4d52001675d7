/*
 * Copies ImGui's finished draw lists into the frame's draw list, each list's vertices first and
 * then the indices of its visible commands. A command's clip and texture are set before its
 * indices are added, so they apply to those triangles.
 */
#include "app/sdl/ImGuiDrawData.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "render/DrawList.h"

namespace tk {

void AppendImGuiDrawData(const ImDrawData& data, float pixelsPerPoint, DrawList& out) {
    const ImVec2 origin = data.DisplayPos;
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList* list = data.CmdLists[n];
        // ImGui numbers vertices within each list, so its indices are shifted by what the output
        // already holds: with 400 vertices there and no command offset, index 7 becomes 407.
        const uint32_t base = static_cast<uint32_t>(out.vertices().size());
        for (const ImDrawVert& v : list->VtxBuffer) {
            // Red sits in the lowest byte: 0x80FF0000 gives red 0, green 0, blue 255, alpha 128.
            const Rgba8 color{static_cast<uint8_t>(v.col & 0xFF), static_cast<uint8_t>((v.col >> 8) & 0xFF),
                              static_cast<uint8_t>((v.col >> 16) & 0xFF),
                              static_cast<uint8_t>((v.col >> 24) & 0xFF)};
            out.AddVertex({(v.pos.x - origin.x) * pixelsPerPoint, (v.pos.y - origin.y) * pixelsPerPoint},
                          color, {v.uv.x, v.uv.y});
        }
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            if (cmd.UserCallback) continue;  // we register none
            // Rounds outward so that no partly covered pixel is cut off: at 1.5 pixels per point,
            // 3 to 9 points becomes pixels 4 to 14.
            const float x0 = std::floor((cmd.ClipRect.x - origin.x) * pixelsPerPoint);
            const float y0 = std::floor((cmd.ClipRect.y - origin.y) * pixelsPerPoint);
            const float x1 = std::ceil((cmd.ClipRect.z - origin.x) * pixelsPerPoint);
            const float y1 = std::ceil((cmd.ClipRect.w - origin.y) * pixelsPerPoint);
            if (x1 <= x0 || y1 <= y0) continue;
            out.SetClip({static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0),
                         static_cast<int>(y1 - y0)});
            out.SetTexture(static_cast<TextureId>(reinterpret_cast<intptr_t>(cmd.TextureId)));
            for (unsigned i = 0; i < cmd.ElemCount; ++i) {
                const std::size_t at = cmd.IdxOffset + i;
                if (at >= static_cast<std::size_t>(list->IdxBuffer.Size)) break;
                out.AddIndex(base + cmd.VtxOffset + list->IdxBuffer[static_cast<int>(at)]);
            }
        }
    }
    // Whatever is appended next would otherwise inherit the panel's last clip and texture.
    out.SetClip({});
    out.SetTexture(kNoTexture);
}

}  // namespace tk
