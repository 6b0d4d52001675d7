/*
 * Carries vibration and the reduced-motion query from C++ into the page's JavaScript; whether the
 * page can vibrate is asked once, at construction, and kept.
 */
#include "web/PageHaptics.h"

#include <emscripten.h>

// clang-format off
EM_JS(int, tk_page_can_vibrate, (), {
    return typeof navigator.vibrate === "function" && navigator.maxTouchPoints > 0 ? 1 : 0;
});
// An exception from the browser ends here, so a failed vibration goes unreported to the C++ side.
EM_JS(void, tk_page_vibrate, (int milliseconds), {
    try { navigator.vibrate(milliseconds); } catch (e) {}
});
EM_JS(int, tk_page_prefers_reduced_motion, (), {
    return typeof matchMedia === "function" && matchMedia("(prefers-reduced-motion: reduce)").matches ? 1 : 0;
});
// clang-format on

namespace tk {

PageHaptics::PageHaptics() : available_(tk_page_can_vibrate() != 0) {}

void PageHaptics::Vibrate(int milliseconds) {
    if (available_) tk_page_vibrate(milliseconds);
}

bool PagePrefersReducedMotion() {
    return tk_page_prefers_reduced_motion() != 0;
}

}  // namespace tk
