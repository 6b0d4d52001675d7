#include "web/LocalStorageBlob.h"

#include <emscripten.h>

#include <string_view>

// clang-format would lay the JavaScript out as C++ ("===" becomes "== ="): it is left as written.
// clang-format off

// The JavaScript side, installed once. EM_JS drops backslashes from its code, so none is used.
// Each call leaves its text (what was read, or why it failed) in `pending` for the C++ side to
// copy out at once; nothing else runs in between on the page's one thread.
EM_JS(void, tk_local_storage_install, (), {
    if (Module.tkLocalStorage) return;
    var api = {pending : ""};
    api.describe = function(e) {
        var name = (e && e.name) ? String(e.name) : "Error";
        var message = (e && e.message) ? String(e.message) : String(e);
        return name + ": " + message;
    };
    api.failure = function(e) {
        var name = (e && e.name) ? String(e.name) : "Error";
        var quota = name === "QuotaExceededError" || name === "NS_ERROR_DOM_QUOTA_REACHED" || (e && e.code === 22);
        if (quota) return "the browser's storage for this page is full (" + name + ")";
        return "localStorage refused it (" + api.describe(e) + ")";
    };
    api.storage = function() {
        var storage = null;
        try {
            storage = globalThis.localStorage;
        } catch (e) {
            api.pending = "localStorage is not available (" + api.describe(e) + ")";
            return null;
        }
        if (!storage) api.pending = "localStorage is not available in this browser";
        return storage;
    };
    api.read = function(name) {
        var storage = api.storage();
        if (!storage) return -2;
        try {
            var text = storage.getItem(name);
            if (text === null) return -1;
            api.pending = text;
            return lengthBytesUTF8(text);
        } catch (e) {
            api.pending = api.failure(e);
            return -2;
        }
    };
    api.write = function(name, text) {
        var storage = api.storage();
        if (!storage) return 0;
        try {
            storage.setItem(name, text);
            return 1;
        } catch (e) {
            api.pending = api.failure(e);
            return 0;
        }
    };
    api.remove = function(name) {
        var storage = api.storage();
        if (!storage) return 0;
        try {
            storage.removeItem(name);
            return 1;
        } catch (e) {
            api.pending = api.failure(e);
            return 0;
        }
    };
    Module.tkLocalStorage = api;
});

// -1: no such item; -2: failed (the reason pending); else the text's length in UTF-8 bytes (pending).
EM_JS(int, tk_local_storage_read, (const char* name), { return Module.tkLocalStorage.read(UTF8ToString(name)); });

// 1 when stored; 0 when refused (the reason pending).
EM_JS(int, tk_local_storage_write, (const char* name, const char* text), {
    return Module.tkLocalStorage.write(UTF8ToString(name), UTF8ToString(text));
});

EM_JS(int, tk_local_storage_remove, (const char* name), { return Module.tkLocalStorage.remove(UTF8ToString(name)); });

EM_JS(int, tk_local_storage_pending_bytes, (), { return lengthBytesUTF8(Module.tkLocalStorage.pending); });

// Copies the pending text into `buffer` (room for `size` bytes, its terminating NUL included) and forgets it.
EM_JS(void, tk_local_storage_take_pending, (char* buffer, int size), {
    stringToUTF8(Module.tkLocalStorage.pending, buffer, size);
    Module.tkLocalStorage.pending = "";
});

// clang-format on

namespace tk {

namespace {

std::string TakePending(int bytes) {
    std::string text(static_cast<std::size_t>(bytes) + 1, '\0');
    tk_local_storage_take_pending(text.data(), bytes + 1);
    text.resize(static_cast<std::size_t>(bytes));
    return text;
}

// A browser's message may run over lines; ours are one line each.
std::string TakePendingFailure() {
    std::string text = TakePending(tk_local_storage_pending_bytes());
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

}  // namespace

LocalStorageBlob::LocalStorageBlob(std::string name) : name_(std::move(name)) {
    tk_local_storage_install();
}

std::string LocalStorageBlob::Describe() const {
    return "localStorage item \"" + name_ + "\"";
}

BlobRead LocalStorageBlob::Read() const {
    const int bytes = tk_local_storage_read(name_.c_str());
    if (bytes == -1) return {};
    if (bytes < 0) return {std::nullopt, TakePendingFailure()};
    return {TakePending(bytes), {}};
}

std::string LocalStorageBlob::Write(std::string_view text) {
    // The text crosses into JavaScript as a C string: a NUL inside would cut it short unseen.
    if (text.find('\0') != std::string_view::npos)
        return "the text holds a NUL byte, which localStorage cannot keep";
    const std::string copy(text);
    if (tk_local_storage_write(name_.c_str(), copy.c_str()) == 1) return {};
    return TakePendingFailure();
}

LocalStorageBlob* LocalStorageBlob::Sibling(std::string_view suffix) {
    auto& sibling = siblings_[std::string(suffix)];
    if (!sibling) sibling = std::make_unique<LocalStorageBlob>(name_ + std::string(suffix));
    return sibling.get();
}

std::string LocalStorageBlob::Remove() {
    if (tk_local_storage_remove(name_.c_str()) == 1) return {};
    return TakePendingFailure();
}

}  // namespace tk
