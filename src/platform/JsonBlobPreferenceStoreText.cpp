/*
 * Turns the JSON text of a whole store into typed values and back. Reading passes a row of gates
 * (size, nesting, parse, an object at the top), and the first that fails returns a problem and no
 * values. Past them each member goes to either the values or the unreadable list, so one odd entry
 * does not cost the others. Writing builds the text straight from the sorted map, without a JSON
 * tree in between.
 */
#include "platform/JsonBlobPreferenceStoreText.h"

#include <limits>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/BoundedInput.h"
#include "platform/JsonNesting.h"
#include "platform/RecordJson.h"

namespace tk {

namespace {

StoreBlobRead Refused(std::string problem) {
    StoreBlobRead read;
    read.problem = std::move(problem);
    return read;
}

}  // namespace

StoreBlobRead ReadStoreBlob(std::string_view text) {
    if (text.size() > kMaxSaveFileBytes) {
        return Refused(
            fmt::format("is larger than {} ({} bytes)", ByteSizeText(kMaxSaveFileBytes), text.size()));
    }
    // Has to stay ahead of the parse, and bounds the dump() below too, which recurses into lists
    // and objects.
    if (JsonNestingDepth(text) > kMaxJsonNesting) {
        return Refused(fmt::format("is nested deeper than {} levels", kMaxJsonNesting));
    }
    nlohmann::json parsed;
    try {
        parsed = nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::parse_error& e) {
        return Refused(fmt::format("is not valid JSON (at byte {})", e.byte));
    } catch (const nlohmann::json::out_of_range&) {
        // A float such as 1e999 does not fit a double and ends the whole parse, so the blob is
        // refused rather than that one entry.
        return Refused("holds a number too large to read");
    } catch (const nlohmann::json::exception&) {
        return Refused("is not valid JSON");
    }
    if (!parsed.is_object()) {
        return Refused(fmt::format("is not a JSON object but {}{}",
                                   parsed.is_array()  ? "an "
                                   : parsed.is_null() ? ""
                                                      : "a ",
                                   parsed.type_name()));
    }

    StoreBlobRead read;
    read.ok = true;
    for (auto& [key, value] : parsed.items()) {
        if (value.is_string()) {
            // The text is moved out of the parsed tree, which is dropped on return. Keys are
            // already unique there, so emplace never meets a taken one.
            read.values.emplace(key, std::move(value.get_ref<std::string&>()));
        } else if (value.is_number_unsigned() &&
                   value.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
            // The parser holds 5 as unsigned and -5 as signed, hence two branches.
            // 9223372036854775808 is one past the limit and falls through to the unreadable list.
            read.values.emplace(key, static_cast<int64_t>(value.get<uint64_t>()));
        } else if (value.is_number_integer() && !value.is_number_unsigned()) {
            // is_number_integer() is true for unsigned values as well; without the second test one
            // too large for the branch above would come out negative.
            read.values.emplace(key, value.get<int64_t>());
        } else {
            // 1.5, true, null, a list, an integer past 64 bits (which arrives as a float): none is a
            // value the game writes, but someone's, so it is kept as written rather than dropped.
            read.unreadable.emplace_back(
                key, value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
        }
    }
    return read;
}

std::string StoreBlobText(const StoreValues& values) {
    std::string out;
    std::size_t size = 2;
    for (const auto& [key, value] : values) {
        const auto* text = std::get_if<std::string>(&value);
        // 20 is the longest 64-bit integer, sign included; 6 covers four quotes, the colon and the
        // comma. The 2 above is for the braces.
        size += key.size() + (text ? text->size() : 20) + 6;
    }
    out.reserve(size);  // a few escapes may still grow it, once
    out += '{';
    bool first = true;
    for (const auto& [key, value] : values) {
        if (!first) out += ',';
        first = false;
        record_json::AppendQuoted(out, key);
        out += ':';
        if (const auto* number = std::get_if<int64_t>(&value)) {
            out += std::to_string(*number);
        } else {
            record_json::AppendQuoted(out, std::get<std::string>(value));
        }
    }
    out += '}';
    return out;
}

}  // namespace tk
