#pragma once
// The platform's debug log. Messages go to one sink, stderr by default; tests capture it.
#include <functional>
#include <string>
#include <string_view>

namespace thornvale {

enum class LogLevel { Info, Warning, Error };

class DebugLog {
  public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Log(std::string_view message) { Write(LogLevel::Info, message); }
    static void LogWarning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void LogError(std::string_view message) { Write(LogLevel::Error, message); }
    static void Write(LogLevel level, std::string_view message);

    // Replaces the sink; an empty sink restores stderr. Answers the previous sink.
    static Sink SetSink(Sink sink);
    // Only messages at or above this level reach the default stderr sink.
    static void SetStderrLevel(LogLevel level);
};

}  // namespace thornvale
