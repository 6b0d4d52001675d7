// Any bytes as a font: refused with a reason, or drawn without reading outside them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/Log.h"
#include "render/StbTextRasterizer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tk::LogCapture quiet;
    tk::StbTextRasterizer text;
    if (!text.LoadFont(tk::StbTextRasterizer::Face::Regular, std::vector<uint8_t>(data, data + size))) {
        if (quiet.Lines().empty()) std::abort();  // a refusal always says why
        return 0;
    }
    tk::TextBitmap bitmap;
    for (const bool bold : {false, true}) {
        if (text.Rasterize("AV To $1.5K \xC3\x97"
                           "2 \xE2\x80\xA6 \xEF\xBF\xBD gjq",
                           24, bold, bitmap) &&
            bitmap.argb.size() !=
                static_cast<std::size_t>(bitmap.width) * static_cast<std::size_t>(bitmap.height))
            std::abort();
    }
    return 0;
}
