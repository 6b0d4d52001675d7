// Any stored text read as a record: never a crash, and whatever is read writes back as a text that
// reads back to the same record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/PlayerData.h"
#include "core/SceneData.h"
#include "platform/RecordJson.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    tk::SceneData scene;
    tk::ReadRecordJson(text, scene);
    const std::string written = tk::ToRecordJson(scene);
    tk::SceneData again;
    const tk::RecordReadResult result = tk::ReadRecordJson(written, again);
    if (!result.ok || !result.problems.empty() || tk::ToRecordJson(again) != written) std::abort();

    tk::PlayerData player;
    tk::ReadRecordJson(text, player);
    tk::PlayerData playerAgain;
    if (!tk::ReadRecordJson(tk::ToRecordJson(player), playerAgain).ok) std::abort();
    return 0;
}
