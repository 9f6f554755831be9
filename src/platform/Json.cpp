#include "platform/Json.h"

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
    if (std::isinf(value)) return value > 0 ? std::numeric_limits<double>::max() : -std::numeric_limits<double>::max();
    return value;
}

Json ParseJsonText(std::string_view text, const std::string& what) {
    try {
        return Json::parse(text);
    } catch (const Json::parse_error& e) {
        throw JsonError(what + ": not valid JSON (" + e.what() + ")");
    }
}

}  // namespace thornvale
