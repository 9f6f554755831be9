#pragma once
// The event log through which gameplay reports what the player does. Every event goes to the debug log
// as "event: <name>" and, when a sink is installed, as one JSON line for designers to study.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/EventLogSink.h"
#include "platform/SocialService.h"

namespace thornvale {

using EventValue = std::variant<std::string, std::int64_t, double>;
// Parameters in the order they were added.
using EventParameters = std::vector<std::pair<std::string, EventValue>>;

class AnalyticsManager {
  public:
    // Adds `map` and `day` after the caller's parameters and logs the event. Without a current map with a
    // town there is nothing to describe the event by, so nothing is logged.
    static void LogEvent(const std::string& eventName, EventParameters parameters = {});

    // Where events are delivered besides the debug log; nullptr delivers nowhere.
    static void InstallSink(std::shared_ptr<EventLogSink> sink);
    static std::shared_ptr<EventLogSink> Sink();

    // At start-up and whenever the app comes back to the foreground: the social service is told of the
    // activation, initialised first the first time.
    static void ReportAppActivation(SocialService& social);
};

}  // namespace thornvale
