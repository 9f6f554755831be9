/*
 * Fills numbered placeholders in a text with argument values. FormatText scans from left to right,
 * gives the inside of a brace pair to ParsePlaceholder and lets the argument's Format make the
 * text; ParsePattern reads the number pattern and the NumberFormat functions produce the digits.
 * The parsers answer with an empty optional for input they do not understand, and the callers then
 * show the plain value or copy the placeholder unchanged.
 */
#include "ui/widgets/TextFormat.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "ui/widgets/NumberFormat.h"

namespace thornvale {
namespace {

struct NumberPattern {
    int minDecimals = 0;
    int maxDecimals = 0;
    bool grouped = false;
    bool integerDigits = false;  // Dn: zero-padded whole number
    int minDigits = 0;
};

// Accepts digits only, without a sign. 999 passes; 1000 fails because n is already 100 when the
// fourth digit arrives, which also keeps n from overflowing.
std::optional<int> SmallCount(std::string_view text) {
    if (text.empty()) return std::nullopt;
    int n = 0;
    for (char c : text) {
        if (c < '0' || c > '9' || n > 99) return std::nullopt;
        n = n * 10 + (c - '0');
    }
    return n;
}

// Dn, Fn, Nn and the custom "#,0.0#" family; anything else is not understood.
std::optional<NumberPattern> ParsePattern(std::string_view p) {
    NumberPattern out;
    if (p.size() >= 1 &&
        (p[0] == 'D' || p[0] == 'd' || p[0] == 'F' || p[0] == 'f' || p[0] == 'N' || p[0] == 'n')) {
        // Clearing this bit turns an ASCII lower-case letter into its capital, so "d2" and "D2"
        // mean the same.
        const char kind = static_cast<char>(p[0] & ~0x20);
        // A bare D asks for no padding, a bare F or N for two decimals.
        const std::optional<int> count =
            p.size() == 1 ? std::optional<int>(kind == 'D' ? 0 : 2) : SmallCount(p.substr(1));
        if (!count) return std::nullopt;
        if (kind == 'D') {
            out.integerDigits = true;
            out.minDigits = *count;
        } else {
            out.minDecimals = out.maxDecimals = *count;
            out.grouped = kind == 'N';
        }
        return out;
    }
    if (p.starts_with("#,")) {
        out.grouped = true;
        p.remove_prefix(2);
    }
    if (!p.starts_with('0')) return std::nullopt;
    p.remove_prefix(1);
    if (p.empty()) return out;
    if (p[0] != '.') return std::nullopt;
    p.remove_prefix(1);
    while (!p.empty() && p[0] == '0') {
        ++out.minDecimals;
        p.remove_prefix(1);
    }
    // Zeros are required decimals and each # after them an optional one: "0.0#" gives a minimum of
    // 1 and a maximum of 2, and "0." leaves both at 0.
    out.maxDecimals = out.minDecimals;
    while (!p.empty() && p[0] == '#') {
        ++out.maxDecimals;
        p.remove_prefix(1);
    }
    // Leftover characters reject the pattern, as in "0.#0", where a zero follows a #.
    if (!p.empty()) return std::nullopt;
    return out;
}

struct Placeholder {
    std::size_t index = 0;
    int width = 0;
    std::string_view pattern;
};

std::optional<std::size_t> ParseIndex(std::string_view text) {
    std::size_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: "1x" stops early, "-1" has no digit at its start for an
    // unsigned value, and a number too large sets an error.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

std::optional<Placeholder> ParsePlaceholder(std::string_view body) {
    Placeholder out;
    // The colon is looked for before the comma, so the comma in "{0:#,0}" stays in the pattern and
    // is not taken for a width.
    const std::size_t colon = body.find(':');
    if (colon != std::string_view::npos) {
        out.pattern = body.substr(colon + 1);
        body = body.substr(0, colon);
    }
    const std::size_t comma = body.find(',');
    std::string_view indexText = body.substr(0, comma);
    while (!indexText.empty() && indexText.back() == ' ') indexText.remove_suffix(1);
    const std::optional<std::size_t> index = ParseIndex(indexText);
    if (!index) return std::nullopt;
    out.index = *index;
    if (comma != std::string_view::npos) {
        std::string_view widthText = body.substr(comma + 1);
        while (!widthText.empty() && widthText.front() == ' ') widthText.remove_prefix(1);
        const auto [end, ec] =
            std::from_chars(widthText.data(), widthText.data() + widthText.size(), out.width);
        // The bound of 1000 on either side limits how much padding a text can ask for. A minus is
        // read, a plus is not.
        if (ec != std::errc() || end != widthText.data() + widthText.size() || out.width > 1000 ||
            out.width < -1000)
            return std::nullopt;
    }
    return out;
}

}  // namespace

std::string PlainNumber(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    char text[32];
    // to_chars writes no terminating zero, so the string is built up to result.ptr. The shortest
    // form of a double is at most 24 characters and fits the buffer.
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

std::string FormatArg::Format(std::string_view pattern) const {
    // Text ignores its pattern.
    if (const auto* text = std::get_if<std::string>(&value_)) return *text;
    const std::optional<NumberPattern> parsed = pattern.empty() ? std::nullopt : ParsePattern(pattern);
    if (const auto* whole = std::get_if<std::int64_t>(&value_)) {
        if (!parsed) return std::to_string(*whole);
        if (parsed->integerDigits) return FormatZeroPadded(*whole, parsed->minDigits);
        // "#,0" and "N0" stay in integers here and keep every digit; the other patterns below go
        // through a double and so keep fifteen significant digits.
        if (parsed->grouped && parsed->maxDecimals == 0) return FormatGrouped(*whole);
        return FormatNumber(static_cast<double>(*whole), parsed->minDecimals, parsed->maxDecimals,
                            parsed->grouped);
    }
    const double real = std::get<double>(value_);
    // A D pattern is for integers, so 2.5 with "D2" shows as "2.5".
    if (!parsed || parsed->integerDigits) return PlainNumber(real);
    return FormatNumber(real, parsed->minDecimals, parsed->maxDecimals, parsed->grouped);
}

std::string FormatText(std::string_view pattern, std::span<const FormatArg> args) {
    std::string out;
    out.reserve(pattern.size() + 16);
    std::size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        // A doubled brace is tested before a placeholder, so "{{0}}" comes out as "{0}". A single
        // closing brace is copied like any other character.
        if ((c == '{' || c == '}') && i + 1 < pattern.size() && pattern[i + 1] == c) {
            out += c;
            i += 2;
            continue;
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        const std::size_t close = pattern.find('}', i + 1);
        // Without a closing brace the rest of the text is copied and the scan ends.
        if (close == std::string_view::npos) {
            out.append(pattern.substr(i));
            break;
        }
        const std::string_view whole = pattern.substr(i, close - i + 1);
        const std::optional<Placeholder> placeholder = ParsePlaceholder(pattern.substr(i + 1, close - i - 1));
        if (!placeholder || placeholder->index >= args.size()) {
            out.append(whole);
        } else {
            std::string text = args[placeholder->index].Format(placeholder->pattern);
            const std::size_t width = static_cast<std::size_t>(std::abs(placeholder->width));
            // Width counts char units and never shortens: "42" gets three spaces in front with 5,
            // and three behind with -5.
            if (text.size() < width) {
                const std::string pad(width - text.size(), ' ');
                text = placeholder->width > 0 ? pad + text : text + pad;
            }
            out += text;
        }
        i = close + 1;
    }
    return out;
}

}  // namespace thornvale
