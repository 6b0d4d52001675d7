// Any script file: read whole or refused at one line with a short reason; times never go backwards.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const tk::ScriptParseResult parsed = tk::ParseScript(text, "fuzz.txt");
    if (!parsed.script) {
        if (parsed.error.rfind("fuzz.txt:", 0) != 0 || parsed.error.size() > 300) std::abort();
        return 0;
    }
    double last = 0;
    for (const tk::ScriptAction& action : parsed.script->actions) {
        if (!(action.time >= last)) std::abort();
        last = action.time;
    }
    return 0;
}
