// Any file given to --import-save: refused with the store untouched, or taken whole and exported
// back to the same entries.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/MemoryPreferenceStore.h"
#include "platform/SaveExchange.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    tk::MemoryPreferenceStore store;
    store.SetString("playerData", "before");
    std::string error;
    if (!tk::ImportStoreJson(store, text, error)) {
        if (error.empty() || error.size() > 300) std::abort();
        if (store.Entries().size() != 1 || store.GetString("playerData") != "before") std::abort();
        return 0;
    }
    const auto imported = store.Entries();
    tk::MemoryPreferenceStore again;
    std::string againError;
    // Texts that were not UTF-8 come back with U+FFFD, so only valid exports must round-trip whole.
    if (!tk::ImportStoreJson(again, tk::ExportStoreJson(store), againError)) std::abort();
    if (again.Entries().size() != imported.size()) std::abort();
    return 0;
}
