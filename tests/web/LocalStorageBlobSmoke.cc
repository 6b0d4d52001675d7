// A smoke test of the browser store under node, where a stand-in localStorage (LocalStorageStub.js)
// plays the browser's, full storage included. Not part of the native tests: the .cc keeps it out of
// their build; run_local_storage_smoke.sh builds it with emcc and runs it.
#include <emscripten.h>

#include <cstdio>
#include <string>

#include "platform/JsonBlobPreferenceStore.h"
#include "web/LocalStorageBlob.h"

namespace {

int failures = 0;

void Check(bool ok, const char* what) {
    std::printf("%s: %s\n", ok ? "ok" : "FAILED", what);
    if (!ok) ++failures;
}

}  // namespace

int main() {
    using namespace tk;
    LocalStorageBlob item("tollkeeper"), aside("tollkeeper.unreadable"), absent("never written");
    Check(!absent.Read().text && absent.Read().error.empty(), "an absent item reads as nothing");
    {
        JsonBlobPreferenceStore store(item, aside);
        Check(store.Entries().size() == 2 && store.GetInt("fromPage") == 42, "reads what the page stored");
        Check(!store.ReadProblem().empty() && store.GetString("odd.unreadable") == "1.5",
              "an unreadable entry is kept aside");
        StoreTransaction save(store);
        store.SetString("playerData", "{\"level\":3,\"name\":\"\xC3\xA9t\xC3\xA9 \\\\ \\\"\"}");
        store.SetInt("mapSeen1", 1);
    }
    Check(item.Read().text.value_or("").find("\"mapSeen1\":1") != std::string::npos,
          "a save lands in localStorage");
    {
        JsonBlobPreferenceStore store(item, aside);
        Check(store.GetString("playerData") == "{\"level\":3,\"name\":\"\xC3\xA9t\xC3\xA9 \\\\ \\\"\"}",
              "texts come back byte for byte");
        Check(store.ReadProblem().empty(), "a store written by the game reads cleanly");
        const std::string before = item.Read().text.value_or("");
        store.SetString("big", std::string(4096, 'x'));  // past the stand-in's quota
        Check(store.WriteProblem().find("full") != std::string::npos, "a full storage is reported");
        std::printf("      %s\n", store.WriteProblem().c_str());
        Check(item.Read().text.value_or("") == before, "a refused save leaves the previous one");
        store.DeleteKey("big");
        Check(store.WriteProblem().empty(), "the next save that lands clears the problem");
    }
    Check(item.Remove().empty() && !item.Read().text, "an item can be removed");

    // As a private window or the site's settings may: the storage itself throws when asked for.
    EM_ASM({
        Object.defineProperty(globalThis, "localStorage", {
            get : function() {
                var error = new Error("access is denied for this document");
                error.name = "SecurityError";
                throw error;
            }
});
});
{
    const BlobRead denied = item.Read();
    Check(!denied.text && denied.error.find("SecurityError") != std::string::npos,
          "a denied storage is told, not thrown");
    std::printf("      %s\n", denied.error.c_str());
    JsonBlobPreferenceStore store(item, aside);
    store.SetInt("mapSeen0", 1);
    Check(store.GetInt("mapSeen0") == 1 && !store.WriteProblem().empty(),
          "the game plays on in memory over a denied storage");
}
std::printf("%s\n", failures == 0 ? "all passed" : "some checks FAILED");
return failures == 0 ? 0 : 1;
}
