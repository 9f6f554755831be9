#pragma once
// Composite formatting for the format strings in game data: "Loading {0}%", "{0,0:D2}:{1,0:D2}".
//
// A placeholder is {index[,width][:pattern]}; "{{" and "}}" stand for braces. A negative width pads on
// the right. Patterns: Dn (integers, zero-padded), Fn and Nn (fixed decimals, N grouped), and the
// custom patterns "#,0", "0", "0.", "0.#", "0.##" (any number of #). Formatting never throws: a
// placeholder that is malformed, names a missing argument or has a pattern that does not fit its
// value is copied as it stands (or, for a pattern, the value is shown plainly), so a faulty text in
// the data shows up on screen instead of stopping the game.
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace thornvale {

class FormatArg {
  public:
    FormatArg(std::string text) : value_(std::move(text)) {}         // NOLINT: arguments convert freely
    FormatArg(std::string_view text) : value_(std::string(text)) {}  // NOLINT
    FormatArg(const char* text) : value_(std::string(text ? text : "")) {}  // NOLINT
    template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>)
        FormatArg(T number)
        : value_(static_cast<std::int64_t>(number)) {}                      // NOLINT
    FormatArg(double number) : value_(number) {}                            // NOLINT
    FormatArg(float number) : value_(static_cast<double>(number)) {}        // NOLINT
    FormatArg(bool flag) : value_(std::string(flag ? "True" : "False")) {}  // NOLINT

    // The value with a pattern (may be empty: the plain form).
    std::string Format(std::string_view pattern) const;

  private:
    std::variant<std::string, std::int64_t, double> value_;
};

std::string FormatText(std::string_view pattern, std::span<const FormatArg> args);
inline std::string FormatText(std::string_view pattern, std::initializer_list<FormatArg> args) {
    return FormatText(pattern, std::span<const FormatArg>(args.begin(), args.size()));
}

// The shortest text that reads back as the same double: "0.1", "2.5", "1e+20".
std::string PlainNumber(double value);

}  // namespace thornvale
