/*
 * Writes and reads the single values that stored records are made of. On the way out, texts and
 * doubles are appended to a string the caller owns. On the way in, ParseObject vets the whole
 * text, then the Read overloads and ReadInteger check one member each and assign the field only
 * after its kind and range have passed. A bad text therefore ends the read, while a bad member
 * costs one problem line.
 */
#include "platform/RecordJson.h"

#include <cmath>
#include <iterator>

#include <fmt/format.h>

#include "platform/JsonNesting.h"

namespace tk::record_json {

void AppendQuoted(std::string& out, std::string_view text) {
    // Key names and dates are plain printable ASCII: they go in as they are, between quotes.
    bool plain = true;
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        // Whatever JSON has to escape, and every byte outside printable ASCII, leaves the fast
        // path and goes to the library's writer.
        if (u < 0x20 || u > 0x7e || c == '"' || c == '\\') {
            plain = false;
            break;
        }
    }
    if (plain) {
        out += '"';
        out += text;
        out += '"';
        return;
    }
    // Invalid UTF-8 becomes U+FFFD rather than a text that no JSON reader would take back.
    out += nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string QuoteText(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    AppendQuoted(out, text);
    return out;
}

void AppendDouble(std::string& out, double value) {
    if (std::isnan(value)) {
        out += '0';
        return;
    }
    if (std::isinf(value)) {
        // Recurses once at most: the replacement is finite, so the second call ends at the
        // formatting below.
        AppendDouble(out,
                     value > 0 ? std::numeric_limits<double>::max() : std::numeric_limits<double>::lowest());
        return;
    }
    // "-0" would read back as the integer 0 and lose its sign.
    if (value == 0.0 && std::signbit(value)) {
        out += "-0.0";
        return;
    }
    fmt::format_to(std::back_inserter(out), "{}", value);  // shortest text that reads back to the same double
}

std::string DoubleText(double value) {
    std::string out;
    AppendDouble(out, value);
    return out;
}

namespace {

// What a member (or the whole text) held, short enough for one log line.
std::string Describe(const nlohmann::json& value) {
    if (value.is_object() || value.is_array()) return fmt::format("an {}", value.type_name());
    std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // The limit counts bytes: a text of 41 becomes its first 37 and three dots, 40 in all.
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
}

std::string Problem(std::string_view name, std::string_view expected, const nlohmann::json& value) {
    return fmt::format("member \"{}\" should be {} but is {}; kept its value", name, expected,
                       Describe(value));
}

}  // namespace

std::optional<nlohmann::json> ParseObject(std::string_view text, RecordReadResult& result) {
    const auto refuse = [&](std::string problem) -> std::optional<nlohmann::json> {
        result.ok = false;
        result.problems.push_back(std::move(problem));
        return std::nullopt;
    };
    // Measured on the raw text, before the parser builds anything from it.
    if (JsonNestingDepth(text) > kMaxJsonNesting) {
        return refuse(fmt::format("record is nested deeper than {} levels", kMaxJsonNesting));
    }
    // The last argument turns exceptions off, so bad text comes back as a discarded value.
    nlohmann::json parsed = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (parsed.is_discarded()) return refuse("record is not valid JSON");
    if (!parsed.is_object())
        return refuse(fmt::format("record is not a JSON object but {}", Describe(parsed)));
    return parsed;
}

std::optional<std::string> Read(std::string_view name, const nlohmann::json& value, double& field) {
    // Integers count as numbers too, so a stored 5 reads as 5.0.
    if (!value.is_number()) return Problem(name, "a number", value);
    field = value.get<double>();
    return std::nullopt;
}

std::optional<std::string> Read(std::string_view name, const nlohmann::json& value, bool& field) {
    if (!value.is_boolean()) return Problem(name, "true or false", value);
    field = value.get<bool>();
    return std::nullopt;
}

std::optional<std::string> Read(std::string_view name, const nlohmann::json& value, std::string& field) {
    if (!value.is_string()) return Problem(name, "a text", value);
    field = value.get<std::string>();
    return std::nullopt;
}

std::optional<std::string> ReadInteger(std::string_view name, const nlohmann::json& value, int64_t min,
                                       int64_t max, int64_t& field) {
    const auto outOfRange = [&] {
        return Problem(name, fmt::format("a whole number from {} to {}", min, max), value);
    };
    // The parser keeps a number without a minus sign as unsigned, and is_number_integer is true
    // for those as well, so this case has to come first. Read as signed, 2^63 and above would turn
    // negative.
    if (value.is_number_unsigned()) {
        const auto number = value.get<uint64_t>();
        // A negative max cast to unsigned would become a huge bound that lets everything through,
        // so it is tested before the cast.
        if (max < 0 || number > static_cast<uint64_t>(max)) return outOfRange();
        field = static_cast<int64_t>(number);
        return std::nullopt;
    }
    if (value.is_number_integer()) {
        const auto number = value.get<int64_t>();
        if (number < min || number > max) return outOfRange();
        field = number;
        return std::nullopt;
    }
    if (value.is_number_float()) {
        // 3.0 is as good as 3; 3.5 and 1e300 are not, and are checked before any conversion.
        const double number = value.get<double>();
        // The 2^63 bounds come before the casts because converting a double outside int64_t is
        // undefined. The lower bound is inclusive, as -2^63 fits; the upper is exclusive, as the
        // largest int64_t is 2^63 - 1.
        if (!std::isfinite(number) || std::trunc(number) != number || number < -0x1p63 || number >= 0x1p63 ||
            static_cast<int64_t>(number) < min || static_cast<int64_t>(number) > max) {
            return outOfRange();
        }
        field = static_cast<int64_t>(number);
        return std::nullopt;
    }
    // Texts, booleans, null and nested values end up here.
    return Problem(name, fmt::format("a whole number from {} to {}", min, max), value);
}

}  // namespace tk::record_json
