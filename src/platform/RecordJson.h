#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

// The stored form of plain records. A record lists its stored fields, in declaration order, with
//
//     template <class V> void VisitFields(V&& v) { v("money", money); v("isUnlocked", isUnlocked); ... }
//
// Field types: double, bool, std::string, integers of up to 32 bits (int32_t in practice) and enums,
// which are stored as their underlying integer.

namespace tk {

struct RecordReadResult {
    bool ok = true;                     // false: the text was not usable as a whole; the record is untouched
    std::vector<std::string> problems;  // one readable line per problem, whether ok or not
};

namespace record_json {

// Text pieces of the written form. Doubles read back bit for bit; NaN, which JSON cannot write,
// becomes 0 and the infinities the largest finite doubles.
std::string QuoteText(std::string_view text);
void AppendQuoted(std::string& out, std::string_view text);
std::string DoubleText(double value);
void AppendDouble(std::string& out, double value);

// The text as a JSON object, or nothing with the reason added to `result` (and ok cleared).
std::optional<nlohmann::json> ParseObject(std::string_view text, RecordReadResult& result);

// Each reads one member into `field`, or leaves `field` as it was and returns a problem line.
std::optional<std::string> Read(std::string_view name, const nlohmann::json& value, double& field);
std::optional<std::string> Read(std::string_view name, const nlohmann::json& value, bool& field);
std::optional<std::string> Read(std::string_view name, const nlohmann::json& value, std::string& field);
std::optional<std::string> ReadInteger(std::string_view name, const nlohmann::json& value, int64_t min,
                                       int64_t max, int64_t& field);

template <class T>
constexpr bool kIsStoredInteger = std::is_integral_v<T> && !std::is_same_v<T, bool> && sizeof(T) <= 4;

template <class T>
void AppendValue(std::string& out, const T& field) {
    if constexpr (std::is_same_v<T, bool>) {
        out += field ? "true" : "false";
    } else if constexpr (std::is_same_v<T, double>) {
        AppendDouble(out, field);
    } else if constexpr (std::is_same_v<T, std::string>) {
        AppendQuoted(out, field);
    } else if constexpr (std::is_enum_v<T>) {
        AppendValue(out, static_cast<std::underlying_type_t<T>>(field));
    } else if constexpr (kIsStoredInteger<T>) {
        out += std::to_string(static_cast<int64_t>(field));
    } else {
        static_assert(sizeof(T) == 0,
                      "a stored field must be double, bool, std::string, a 32-bit integer or an enum");
    }
}

template <class T>
std::optional<std::string> ReadValue(std::string_view name, const nlohmann::json& value, T& field) {
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, double> || std::is_same_v<T, std::string>) {
        return Read(name, value, field);
    } else if constexpr (std::is_enum_v<T>) {
        using U = std::underlying_type_t<T>;
        U raw = static_cast<U>(field);
        auto problem = ReadValue(name, value, raw);
        if (!problem) field = static_cast<T>(raw);
        return problem;
    } else if constexpr (kIsStoredInteger<T>) {
        int64_t wide = field;
        auto problem =
            ReadInteger(name, value, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), wide);
        if (!problem) field = static_cast<T>(wide);
        return problem;
    } else {
        static_assert(sizeof(T) == 0,
                      "a stored field must be double, bool, std::string, a 32-bit integer or an enum");
    }
}

}  // namespace record_json

// One line, no whitespace, members in declaration order.
template <class R>
std::string ToRecordJson(R& record) {
    std::string out;
    out.reserve(512);  // a whole record, so that the text grows once
    out += '{';
    bool first = true;
    record.VisitFields([&](std::string_view name, auto& field) {
        if (!first) out += ',';
        first = false;
        record_json::AppendQuoted(out, name);
        out += ':';
        record_json::AppendValue(out, field);
    });
    out += '}';
    return out;
}

// Overwrites the fields named in `text`; absent members keep the record's values, unknown members
// are ignored, and a member of the wrong kind or out of range keeps its field and adds a problem.
// An empty text leaves the record untouched.
template <class R>
RecordReadResult ReadRecordJson(std::string_view text, R& record) {
    RecordReadResult result;
    if (text.empty()) return result;
    const std::optional<nlohmann::json> object = record_json::ParseObject(text, result);
    if (!object) return result;
    record.VisitFields([&](std::string_view name, auto& field) {
        const auto member = object->find(name);
        if (member == object->end()) return;
        if (auto problem = record_json::ReadValue(name, *member, field))
            result.problems.push_back(std::move(*problem));
    });
    return result;
}

}  // namespace tk
