#include "platform/Json.h"

#include <algorithm>

namespace thornvale {

void ThrowJsonError(const std::string& path, std::string_view problem) {
    throw JsonError(path + ": " + std::string(problem));
}

std::string JsonChildPath(const std::string& path, std::string_view name) {
    return path.empty() ? std::string(name) : path + "." + std::string(name);
}

std::string JsonIndexPath(const std::string& path, std::size_t index) {
    return path + "[" + std::to_string(index) + "]";
}

std::int64_t ReadJsonInteger(const Json& j, const std::string& path, std::int64_t min, std::int64_t max) {
    const auto outOfRange = [&] {
        ThrowJsonError(path, "number out of range " + std::to_string(min) + " to " + std::to_string(max));
    };
    if (j.is_number_unsigned()) {
        const auto v = j.get<std::uint64_t>();
        if (max < 0 || v > static_cast<std::uint64_t>(max)) outOfRange();
        return static_cast<std::int64_t>(v);
    }
    if (j.is_number_integer()) {
        const auto v = j.get<std::int64_t>();
        if (v < min || v > max) outOfRange();
        return v;
    }
    if (j.is_number_float()) {
        const double v = j.get<double>();
        if (!std::isfinite(v) || v != std::trunc(v)) ThrowJsonError(path, "expected a whole number");
        if (v < static_cast<double>(min) || v >= static_cast<double>(max) + 1.0) outOfRange();
        return static_cast<std::int64_t>(v);
    }
    ThrowJsonError(path, "expected a whole number");
}

std::uint64_t ReadJsonUnsigned(const Json& j, const std::string& path, std::uint64_t max) {
    if (j.is_number_unsigned()) {
        const auto v = j.get<std::uint64_t>();
        if (v > max) ThrowJsonError(path, "number out of range");
        return v;
    }
    const std::int64_t v = ReadJsonInteger(j, path, 0, std::numeric_limits<std::int64_t>::max());
    if (static_cast<std::uint64_t>(v) > max) ThrowJsonError(path, "number out of range");
    return static_cast<std::uint64_t>(v);
}

double ReadJsonReal(const Json& j, const std::string& path, double limit) {
    if (!j.is_number()) ThrowJsonError(path, "expected a number");
    const double v = j.get<double>();
    if (!std::isfinite(v) || std::fabs(v) > limit) ThrowJsonError(path, "number out of range");
    return v;
}

double FiniteForJson(double value) {
    if (std::isnan(value)) return 0;
    if (std::isinf(value))
        return value > 0 ? std::numeric_limits<double>::max() : -std::numeric_limits<double>::max();
    return value;
}

namespace {

// The line (from 1) of byte `offset` of `text`.
std::size_t LineAt(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    return 1 + static_cast<std::size_t>(
                   std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

// Nesting deeper than the limit is refused before parsing: writing such a document back and every walk
// over it would recurse that deep.
void CheckJsonDepth(std::string_view text, const std::string& what) {
    std::size_t depth = 0;
    bool inString = false, escaped = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kJsonMaxDepth)
                throw JsonError(what + ": line " + std::to_string(LineAt(text, i)) + ": nested deeper than " +
                                std::to_string(kJsonMaxDepth) + " levels");
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
}

}  // namespace

Json ParseJsonText(std::string_view text, const std::string& what) {
    CheckJsonDepth(text, what);
    try {
        return Json::parse(text);
    } catch (const Json::parse_error& e) {
        throw JsonError(what + ": not valid JSON (" + e.what() + ")");  // the library names line and column
    } catch (const Json::exception& e) {
        // Such as a number past the range of a double: the library names the number, so find its line.
        std::string where;
        const std::string message = e.what();
        const auto open = message.find('\'');
        const auto close = open == std::string::npos ? open : message.find('\'', open + 1);
        if (close != std::string::npos) {
            const auto at = text.find(std::string_view(message).substr(open + 1, close - open - 1));
            if (at != std::string_view::npos) where = "line " + std::to_string(LineAt(text, at)) + ": ";
        }
        throw JsonError(what + ": " + where + "not valid JSON (" + message + ")");
    }
}

void RequireJsonRange(std::int64_t value, const std::string& path, std::int64_t min, std::int64_t max) {
    if (value < min || value > max)
        ThrowJsonError(path, std::to_string(value) + " is out of range " + std::to_string(min) + " to " +
                                 std::to_string(max));
}

}  // namespace thornvale
