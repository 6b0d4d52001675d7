#include "engine/ui/TextBesideIcon.h"

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace tk {

namespace {

std::size_t Characters(const std::string& utf8) {
    std::size_t count = 0;
    for (const char c : utf8) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

}  // namespace

void TextBesideIcon::LateUpdate() {
    if (!label) return;
    // Money texts carry no tags; counting the raw text spares a copy every frame. A text of no more
    // bytes than that has no more characters either, and needs no counting.
    const std::string& text = label->text;
    const bool beside = text.size() <= longestBeside || Characters(text) <= longestBeside;
    if (placed_ && beside == iconShown_) return;
    placed_ = true;
    iconShown_ = beside;
    if (icon) icon->SetActive(beside);
    if (auto* rect = label->gameObject().GetComponent<RectTransform>()) {
        rect->size = beside ? besideSize : wholeSize;
        rect->SetAnchoredPosition(beside ? besideOffset : wholeOffset);
    }
}

}  // namespace tk
