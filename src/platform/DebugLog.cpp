/*
 * Sends each message to the sink held in Services, or to stderr when that sink is empty.
 */
#include "platform/DebugLog.h"

#include <cstdio>
#include <utility>

#include "platform/Services.h"

namespace thornvale {
namespace {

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
    // An installed sink receives every level; stderrLevel filters only the fallback below.
    if (const Sink& sink = Services::Installed().logSink) {
        sink(level, message);
        return;
    }
    if (level < Services::Installed().stderrLevel) return;
    // A string_view need not end in a null character, so the precision bounds the read.
    std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(message.size()), message.data());
}

DebugLog::Sink DebugLog::SetSink(Sink sink) {
    // The old sink is handed back so the caller can reinstall it.
    return std::exchange(Services::Installed().logSink, std::move(sink));
}

void DebugLog::SetStderrLevel(LogLevel level) {
    Services::Installed().stderrLevel = level;
}

}  // namespace thornvale
