/*
 * Walks a label once, keeping the bold, colour and size in force on three separate stacks, so that
 * tags of different kinds may close in any order. A stretch of text grows until a line break or a
 * recognised tag ends it, and takes its style from the tops of the stacks. The runs are views into
 * the source, which must outlive them.
 */
#include "render/RichText.h"

#include <array>
#include <charconv>
#include <cstdint>

#include "engine/StdCompat.h"

namespace tk {

namespace {

constexpr float kMaxSize = 400.0f;
constexpr std::size_t kMaxDepth = 16;

// A stack that never allocates; nesting deeper than any real label just reuses the top slot.
template <class T>
class SmallStack {
  public:
    explicit SmallStack(T base) { items_[0] = base; }
    const T& top() const { return items_[depth_]; }
    void Push(T value) {
        if (depth_ + 1 < kMaxDepth) ++depth_;
        items_[depth_] = value;
    }
    void Pop() {
        // Slot 0 holds the base style and is never popped, so a stray closing tag changes nothing.
        if (depth_ > 0) --depth_;
    }

  private:
    std::array<T, kMaxDepth> items_{};
    std::size_t depth_ = 0;
};

bool ParseHexColor(std::string_view v, Color& out) {
    if (v.size() != 7 && v.size() != 9) return false;
    if (v[0] != '#') return false;
    uint32_t value = 0;
    auto [end, ec] = std::from_chars(v.data() + 1, v.data() + v.size(), value, 16);
    // Parsing must reach the end of the text: "#12345g" stops at the g and is refused.
    if (ec != std::errc{} || end != v.data() + v.size()) return false;
    if (v.size() == 7) {
        out = Color::FromHex(value);
    } else {
        // With eight digits the last two are alpha: #ff000080 gives the colour 0xff0000 and alpha
        // 128 / 255, about 0.5.
        out = Color::FromHex(value >> 8, static_cast<float>(value & 0xFF) / 255.0f);
    }
    return true;
}

bool ParseSize(std::string_view v, float& out) {
    float size = 0;
    const char* end = ParseFloat(v, size);
    // Written as a negation so that NaN, which compares false with everything, is refused too.
    if (end != v.data() + v.size() || !(size > 0.0f) || size > kMaxSize) return false;
    out = size;
    return true;
}

}  // namespace

void ParseRichText(std::string_view source, bool rich, const TextStyle& base, std::vector<TextRun>& out) {
    out.clear();
    SmallStack<bool> bold(base.bold);
    SmallStack<Color> color(base.color);
    SmallStack<float> size(base.size);
    bool pendingLine = false;
    std::size_t runStart = 0;

    auto flush = [&](std::size_t end) {
        // An empty stretch leaves pendingLine set: in "a\n<b>c" the tag directly after the break
        // emits nothing, and "c" still starts the new line.
        if (end > runStart) {
            out.push_back(
                {source.substr(runStart, end - runStart), size.top(), color.top(), bold.top(), pendingLine});
            pendingLine = false;
        }
        runStart = end;
    };

    for (std::size_t i = 0; i < source.size(); ++i) {
        const char c = source[i];
        if (c == '\n') {
            flush(i);
            pendingLine = true;
            runStart = i + 1;
            continue;
        }
        if (c != '<' || !rich) continue;
        const std::size_t close = source.find('>', i);
        if (close == std::string_view::npos) break;
        const std::string_view tag = source.substr(i + 1, close - i - 1);
        const bool known = tag == "b" || tag == "/b" || tag == "i" || tag == "/i" ||
                           tag.starts_with("color=") || tag == "/color" || tag.starts_with("size=") ||
                           tag == "/size";
        if (!known) continue;  // read literally, as part of the run
        // The text before the tag is cut off in the old style first.
        flush(i);
        if (tag == "b") {
            bold.Push(true);
        } else if (tag == "/b") {
            bold.Pop();
        } else if (tag.starts_with("color=")) {
            // An unreadable value pushes the current colour again, so that the matching closing
            // tag removes this copy and not the colour of an outer tag.
            Color parsed = color.top();
            ParseHexColor(tag.substr(6), parsed);
            color.Push(parsed);
        } else if (tag == "/color") {
            color.Pop();
        } else if (tag.starts_with("size=")) {
            float parsed = size.top();
            ParseSize(tag.substr(5), parsed);
            size.Push(parsed);
        } else if (tag == "/size") {
            size.Pop();
        }
        // <i> and </i>: no italic face is loaded, the text stays upright.
        runStart = close + 1;
        // The loop's own increment then steps past the '>'.
        i = close;
    }
    flush(source.size());
}

}  // namespace tk
