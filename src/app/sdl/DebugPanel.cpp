/*
 * Shows a Dear ImGui window over the game in which the world's debug options can be read and
 * changed. Each panel owns an ImGui context and a font texture, and makes that context current
 * only while one of its methods needs it. SDL events come in through ProcessEvent; Draw then runs
 * a whole ImGui frame, has DrawOptions fill the window and appends the resulting shapes to the
 * caller's draw list. takesPointer and takesKeys tell the caller whether ImGui claims the input.
 * While hidden, the panel ignores events, draws nothing and claims no input.
 */
#include "app/sdl/DebugPanel.h"

#include <SDL.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/sdl/ImGuiDrawData.h"
#include "app/sdl/TtfTextRasterizer.h"
#include "engine/World.h"
#include "platform/DebugOptionSet.h"
#include "render/RenderBackend.h"

namespace tk {

namespace {

// Switches the current ImGui context for a scope: a test may hold more than one panel.
class ContextScope {
  public:
    // ImGui works on one global current context. Remembering the previous one lets scopes nest,
    // and the destructor puts it back on early returns too.
    explicit ContextScope(ImGuiContext* context) : previous_(ImGui::GetCurrentContext()) {
        ImGui::SetCurrentContext(context);
    }
    ~ContextScope() { ImGui::SetCurrentContext(previous_); }
    ContextScope(const ContextScope&) = delete;
    ContextScope& operator=(const ContextScope&) = delete;

  private:
    ImGuiContext* previous_;
};

constexpr float kFontSize = 14.0f;
constexpr float kMargin = 8.0f;
constexpr float kMaxWidthShare = 2.0f / 3.0f;
constexpr float kMaxHeightShare = 1.0f / 3.0f;
constexpr float kNumberFieldWidth = 96.0f;
// Room for the five options at the font size above; the constraints below cut it down on a small window.
constexpr float kDefaultWidth = 270.0f;
constexpr float kDefaultHeight = 250.0f;

void StylePanel() {
    // This fills the whole colour table, so it has to come before the single colours set below.
    ImGui::StyleColorsDark();
    ImGuiStyle& style = ImGui::GetStyle();
    style.WindowRounding = 6.0f;
    style.FrameRounding = 4.0f;
    style.GrabRounding = 4.0f;
    style.WindowBorderSize = 0.0f;
    // Tight, so that five options fit in a third of a phone-shaped window.
    style.WindowPadding = ImVec2(6, 5);
    style.FramePadding = ImVec2(5, 2);
    style.ItemSpacing = ImVec2(5, 3);
    style.ItemInnerSpacing = ImVec2(4, 3);
    // See-through enough to watch the plaza behind it.
    style.Colors[ImGuiCol_WindowBg] = ImVec4(0.118f, 0.145f, 0.2f, 0.85f);
    style.Colors[ImGuiCol_TitleBg] = ImVec4(0.18f, 0.227f, 0.314f, 1.0f);
    style.Colors[ImGuiCol_TitleBgActive] = ImVec4(0.18f, 0.227f, 0.314f, 1.0f);
    style.Colors[ImGuiCol_Header] = ImVec4(1.0f, 0.71f, 0.15f, 0.45f);
    style.Colors[ImGuiCol_HeaderHovered] = ImVec4(1.0f, 0.71f, 0.15f, 0.65f);
    style.Colors[ImGuiCol_Button] = ImVec4(1.0f, 0.71f, 0.15f, 0.55f);
    style.Colors[ImGuiCol_ButtonHovered] = ImVec4(1.0f, 0.71f, 0.15f, 0.8f);
    style.Colors[ImGuiCol_CheckMark] = ImVec4(1.0f, 0.82f, 0.25f, 1.0f);
}

}  // namespace

DebugPanel::DebugPanel(SDL_Window* window, RenderBackend& backend, const std::filesystem::path& dataDir)
    : backend_(backend) {
    IMGUI_CHECKVERSION();
    // Kept by hand and put back at the end, so that building a panel leaves the caller's context
    // current.
    ImGuiContext* previous = ImGui::GetCurrentContext();
    context_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    // By default ImGui saves its layout in the working directory; null turns that off when there
    // is no data directory.
    io.IniFilename = nullptr;
    if (!dataDir.empty()) {
        // ImGui keeps only the pointer, so the path lives in a member. The destructor's body
        // destroys the context before the members go, which leaves the path valid for a last save.
        iniFile_ = (dataDir / "imgui.ini").string();
        io.IniFilename = iniFile_.c_str();
    }
    io.BackendRendererName = "tollkeeper_drawlist";
    // Lets ImGui emit draw commands with a vertex offset, so whoever reads the draw data has to
    // add that offset.
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
    StylePanel();

    const std::string font = TtfTextRasterizer::DefaultFontPath();
    std::error_code ec;
    // Without the font file nothing is added, and ImGui builds the atlas from its built-in font.
    if (std::filesystem::exists(font, ec)) io.Fonts->AddFontFromFileTTF(font.c_str(), kFontSize);
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    if (pixels && width > 0 && height > 0) {
        std::vector<uint32_t> argb(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        for (std::size_t i = 0; i < argb.size(); ++i) {
            const unsigned char* p = pixels + i * 4;
            // ImGui delivers bytes in the order R, G, B, A, while the texture takes alpha in the
            // top byte: 255, 128, 0 with alpha 255 becomes 0xFFFF8000.
            argb[i] =
                (uint32_t{p[3]} << 24) | (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | uint32_t{p[2]};
        }
        fontTexture_ = backend_.CreateTexture(width, height, argb.data());
    }
    // ImGui only carries this id along into its draw commands; the cast through intptr_t brings
    // the integer to pointer size first.
    io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(fontTexture_)));
    // Stays false without a window, and then ProcessEvent and Draw do nothing and the destructor
    // skips the SDL shutdown.
    platformReady_ = window && ImGui_ImplSDL2_InitForSDLRenderer(window);
    ImGui::SetCurrentContext(previous);
}

DebugPanel::~DebugPanel() {
    {
        // The SDL shutdown acts on the current context, so it needs the scope and must come before
        // the context is destroyed.
        ContextScope scope(context_);
        if (platformReady_) ImGui_ImplSDL2_Shutdown();
    }
    ImGui::DestroyContext(context_);
    // The texture belongs to the backend, which therefore has to outlive the panel.
    if (fontTexture_ != kNoTexture) backend_.DestroyTexture(fontTexture_);
}

void DebugPanel::ProcessEvent(const SDL_Event& event) {
    if (!visible_ || !platformReady_) return;
    ContextScope scope(context_);
    ImGui_ImplSDL2_ProcessEvent(&event);
}

bool DebugPanel::takesPointer() const {
    // ImGui updates its capture flags when a frame begins, so a hidden panel could hold an old
    // claim; this check keeps it from blocking the game.
    if (!visible_) return false;
    ContextScope scope(context_);
    return ImGui::GetIO().WantCaptureMouse;
}

bool DebugPanel::takesKeys() const {
    if (!visible_) return false;
    ContextScope scope(context_);
    return ImGui::GetIO().WantCaptureKeyboard || ImGui::GetIO().WantTextInput;
}

void DebugPanel::Draw(World& world, DrawList& out, float pixelsPerPoint) {
    if (!visible_ || !platformReady_) return;
    ContextScope scope(context_);
    // The order matters: this call fills in the display size tested below and sets a framebuffer
    // scale of its own, which the caller's value then replaces.
    ImGui_ImplSDL2_NewFrame();
    ImGuiIO& io = ImGui::GetIO();
    io.DisplayFramebufferScale = ImVec2(pixelsPerPoint, pixelsPerPoint);
    // A minimised window has no size. Leaving before NewFrame means no ImGui frame is left open.
    if (io.DisplaySize.x <= 0 || io.DisplaySize.y <= 0) return;
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(kMargin, kMargin), ImGuiCond_FirstUseEver);
    // Every frame: a window made smaller, or a layout remembered from a larger one, still obeys.
    const ImVec2 most(std::max(1.0f, io.DisplaySize.x * kMaxWidthShare),
                      std::max(1.0f, io.DisplaySize.y * kMaxHeightShare));
    // The minimum width may not exceed the maximum: on a display 150 points wide the limit is 100,
    // so the minimum drops from 160 to 100.
    ImGui::SetNextWindowSizeConstraints(ImVec2(std::min(160.0f, most.x), 0), most);
    layout_ = {};
    layout_.displayWidth = io.DisplaySize.x;
    layout_.displayHeight = io.DisplaySize.y;
    bool open = true;
    ImGui::SetNextWindowSize(ImVec2(kDefaultWidth, kDefaultHeight), ImGuiCond_FirstUseEver);
    const bool expanded = ImGui::Begin("Debug options", &open);
    if (expanded) DrawOptions(world);
    // These queries refer to the window between Begin and End, so the layout is read before End,
    // which is due even when Begin returns false.
    layout_.drawn = true;
    layout_.collapsed = ImGui::IsWindowCollapsed();
    layout_.x = ImGui::GetWindowPos().x;
    layout_.y = ImGui::GetWindowPos().y;
    layout_.width = ImGui::GetWindowSize().x;
    layout_.height = ImGui::GetWindowSize().y;
    ImGui::End();
    // The close button clears `open`, but the frame is still completed; the panel is gone from the
    // next call on.
    if (!open) visible_ = false;
    ImGui::Render();
    if (const ImDrawData* data = ImGui::GetDrawData()) AppendImGuiDrawData(*data, pixelsPerPoint, out);
}

void DebugPanel::DrawOptions(World& world) {
    DebugOptionSet* set = world.GetService<DebugOptionSet>();
    if (!set || set->Options().empty()) {
        ImGui::TextUnformatted("No debug options");
        return;
    }
    std::vector<DebugOption>& options = set->Options();
    // Reads the rectangle of the last submitted item, so it must be called right after the widget
    // it describes.
    auto record = [this](bool header, const std::string& text) {
        const ImVec2 min = ImGui::GetItemRectMin();
        const ImVec2 max = ImGui::GetItemRectMax();
        layout_.lines.push_back({header, text, min.x, min.y, max.x - min.x, max.y - min.y});
    };
    // Categories keep the order in which they first appear. The views point into the options' own
    // strings, so a callback run below must not add or remove options.
    std::vector<std::string_view> categories;
    for (const DebugOption& o : options)
        if (std::find(categories.begin(), categories.end(), o.category) == categories.end())
            categories.push_back(o.category);
    for (std::string_view category : categories) {
        const std::string title(category.empty() ? std::string_view("General") : category);
        const bool shown = ImGui::CollapsingHeader(title.c_str(), ImGuiTreeNodeFlags_DefaultOpen);
        record(true, title);
        // Options under a folded header are neither drawn nor recorded in the layout.
        if (!shown) continue;
        for (std::size_t i = 0; i < options.size(); ++i) {
            DebugOption& o = options[i];
            if (o.category != category) continue;
            // The index keeps options with the same name apart, since ImGui derives a widget's
            // identity from its label and the pushed id.
            ImGui::PushID(static_cast<int>(i));
            switch (o.kind) {
                case DebugOption::Kind::Integer: {
                    // ImGui keeps what is being typed to itself and hands it over on Enter (or a step
                    // button).
                    int value = o.getInt ? o.getInt() : 0;
                    ImGui::SetNextItemWidth(kNumberFieldWidth);
                    // No step buttons: one stray click on "+" would write a whole new value at once.
                    if (ImGui::InputInt(o.name.c_str(), &value, 0, 0, ImGuiInputTextFlags_EnterReturnsTrue) &&
                        o.setInt)
                        o.setInt(value);
                    break;
                }
                case DebugOption::Kind::Switch: {
                    // The checkbox edits a copy read anew each frame, so without a setter a click
                    // does not last.
                    bool on = o.getBool ? o.getBool() : false;
                    if (ImGui::Checkbox(o.name.c_str(), &on) && o.setBool) o.setBool(on);
                    break;
                }
                case DebugOption::Kind::Operation:
                    if (ImGui::Button(o.name.c_str()) && o.invoke) o.invoke();
                    break;
            }
            record(false, o.name);
            ImGui::PopID();
        }
    }
}

}  // namespace tk
