/*
 * Turns a preference store into JSON text and back. Export copies each entry into a JSON object
 * and prints it. Import works in stages: the raw text is checked for depth, parsed, and its values
 * sorted by kind into a list of entries, and the store is replaced only after the last value has
 * passed. A refusal at any stage leaves through one helper that fills in the reason.
 */
#include "platform/SaveExchange.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/BoundedInput.h"
#include "platform/JsonNesting.h"

namespace tk {

std::string ExportStoreJson(const PreferenceStore& store) {
    nlohmann::json object = nlohmann::json::object();  // std::map underneath: keys come out sorted
    for (const auto& entry : store.Entries()) {
        if (const auto* number = std::get_if<int64_t>(&entry.value)) {
            object[entry.key] = *number;
        } else {
            object[entry.key] = std::get<std::string>(entry.value);
        }
    }
    // The replace handler matters: by default `dump` throws on a string that is not valid UTF-8,
    // and one bad text would stop the whole export.
    return object.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

namespace {

bool Refuse(std::string& error, std::string message) {
    error = std::move(message);
    return false;
}

}  // namespace

bool ImportStoreJson(PreferenceStore& store, std::string_view json, std::string& error) {
    if (JsonNestingDepth(json) > kMaxJsonNesting) {
        return Refuse(error, fmt::format("save file is nested deeper than {} levels", kMaxJsonNesting));
    }
    nlohmann::json parsed;
    try {
        parsed = nlohmann::json::parse(json.begin(), json.end());
    } catch (const nlohmann::json::parse_error& e) {
        return Refuse(error, fmt::format("save file is not valid JSON (at byte {})", e.byte));
    } catch (const nlohmann::json::out_of_range&) {
        return Refuse(error, "save file holds a number too large to read");
    } catch (const nlohmann::json::exception&) {
        return Refuse(error, "save file is not valid JSON");
    }
    if (!parsed.is_object()) return Refuse(error, "save file is not a JSON object");

    constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    std::vector<PreferenceEntry> entries;
    entries.reserve(parsed.size());
    for (const auto& [key, value] : parsed.items()) {
        if (value.is_string()) {
            entries.push_back({key, value.get<std::string>()});
        } else if (value.is_number_integer() && value.is_number_unsigned()) {
            // A literal without a minus sign is parsed as unsigned and must be tested before the
            // signed branch: 18446744073709551615 read as `int64_t` would turn into -1 and pass.
            // Here 2147483647 is accepted and 2147483648 refused.
            const auto number = value.get<uint64_t>();
            if (number > static_cast<uint64_t>(kMax)) {
                return Refuse(error, fmt::format("value of \"{}\" is an integer out of range ({})",
                                                 Quotable(key), number));
            }
            entries.push_back({key, static_cast<int64_t>(number)});
        } else if (value.is_number_integer()) {
            // Negative numbers land here; -2147483648 is the lowest one accepted.
            const auto number = value.get<int64_t>();
            if (number < kMin || number > kMax) {
                return Refuse(error, fmt::format("value of \"{}\" is an integer out of range ({})",
                                                 Quotable(key), number));
            }
            entries.push_back({key, number});
        } else if (value.is_number_float() && std::isfinite(value.get<double>()) &&
                   std::trunc(value.get<double>()) == value.get<double>() &&
                   std::fabs(value.get<double>()) > static_cast<double>(kMax)) {
            // Digits too many for 64 bits reach us as a double: still an integer, just far too big.
            return Refuse(error, fmt::format("value of \"{}\" is an integer out of range ({})", Quotable(key),
                                             Quotable(value.dump())));
        } else {
            // Besides true, null, arrays and nested objects this catches 1.5, and also 3.0, which
            // is whole but parsed as a float and not beyond the range.
            return Refuse(error,
                          fmt::format("value of \"{}\" is neither a text nor an integer", Quotable(key)));
        }
    }
    // An empty object gets here with no entries and empties the store.
    store.ReplaceAll(entries);
    return true;
}

}  // namespace tk
