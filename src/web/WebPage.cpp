#include "web/WebPage.h"

#include <emscripten.h>

// The page defines `tollkeeperPage` before the game's script loads; without it (a page of someone
// else's) these do nothing.
// clang-format off
EM_JS(void, tk_page_show_problem, (const char* text), {
    if (globalThis.tollkeeperPage) tollkeeperPage.showProblem(UTF8ToString(text));
});
EM_JS(void, tk_page_clear_problem, (), {
    if (globalThis.tollkeeperPage) tollkeeperPage.clearProblem();
});
EM_JS(void, tk_page_show_notice, (const char* text), {
    if (globalThis.tollkeeperPage) tollkeeperPage.showNotice(UTF8ToString(text));
});
EM_JS(int, tk_page_test_mode, (), {
    return globalThis.tollkeeperPage && tollkeeperPage.testMode ? 1 : 0;
});
// Four floats at `out`: left, bottom, right, top.
EM_JS(void, tk_page_safe_area, (float* out), {
    const insets = globalThis.tollkeeperPage && tollkeeperPage.safeArea ? tollkeeperPage.safeArea() : null;
    for (let i = 0; i < 4; ++i) {
        const v = insets ? Number(insets[i]) : 0;
        HEAPF32[(out >> 2) + i] = Number.isFinite(v) && v > 0 ? v : 0;
    }
});
EM_JS(void, tk_page_reload, (), {
    location.reload();
});
// clang-format on

namespace tk {

void ShowPageProblem(const std::string& text) {
    tk_page_show_problem(text.c_str());
}

void ClearPageProblem() {
    tk_page_clear_problem();
}

void ShowPageNotice(const std::string& text) {
    tk_page_show_notice(text.c_str());
}

bool PageInTestMode() {
    return tk_page_test_mode() != 0;
}

glm::vec4 PageSafeAreaInsets() {
    float insets[4] = {0, 0, 0, 0};
    tk_page_safe_area(insets);
    return {insets[0], insets[1], insets[2], insets[3]};
}

void ReloadPage() {
    tk_page_reload();
}

}  // namespace tk
