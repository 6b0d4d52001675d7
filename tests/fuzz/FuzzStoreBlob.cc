// Any text found in the browser's store item: the store opens, keeps a text it cannot read aside
// untouched, and what it then saves reads back cleanly to the same entries.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/JsonBlobPreferenceStore.h"
#include "platform/Log.h"
#include "platform/MemoryBlobStorage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    tk::LogCapture quiet;
    tk::MemoryBlobStorage item("item", text);
    tk::MemoryBlobStorage aside("aside");
    std::vector<tk::PreferenceEntry> entries;
    {
        tk::JsonBlobPreferenceStore store(item, aside);
        if (item.Text() != text || item.WriteAttempts() != 0) std::abort();  // opening wrote over it
        const bool damaged = aside.Text().has_value();
        if (damaged && (*aside.Text() != text || !store.Entries().empty())) std::abort();
        if (store.ReadProblem().find('\n') != std::string::npos) std::abort();
        store.SetInt("written", 1);
        if (!store.WriteProblem().empty()) std::abort();
        entries = store.Entries();
    }
    tk::JsonBlobPreferenceStore reopened(item, aside);
    if (!reopened.ReadProblem().empty()) std::abort();
    // Texts the parser took are UTF-8, so what was saved reads back whole.
    if (reopened.Entries() != entries) std::abort();
    return 0;
}
