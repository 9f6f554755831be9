#include "platform/DebugLog.h"

#include <cstdio>
#include <utility>

namespace thornvale {
namespace {

LogLevel g_stderrLevel = LogLevel::Warning;

DebugLog::Sink& CurrentSink() {
    static DebugLog::Sink sink;
    return sink;
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "";
        case LogLevel::Warning:
            return "warning: ";
        case LogLevel::Error:
            return "error: ";
    }
    return "";
}

}  // namespace

void DebugLog::Write(LogLevel level, std::string_view message) {
    if (const Sink& sink = CurrentSink()) {
        sink(level, message);
        return;
    }
    if (level < g_stderrLevel) return;
    std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(message.size()), message.data());
}

DebugLog::Sink DebugLog::SetSink(Sink sink) {
    return std::exchange(CurrentSink(), std::move(sink));
}

void DebugLog::SetStderrLevel(LogLevel level) {
    g_stderrLevel = level;
}

}  // namespace thornvale
