#pragma once
// The services the program installs for the game to reach the machine, held in one place so that one
// call puts every one back as before anything was installed: tests reset them after each test, so
// nothing one test installs reaches the next. Each service keeps its own typed door (`Clock::Current`,
// `Preferences::Current`, `Resources::LoadText`, `DebugLog::Write`, `AnalyticsManager::Sink`,
// `Ads::Get`), which reads here.
#include <memory>

#include "platform/DebugLog.h"

namespace thornvale {

class AdService;
class Clock;
class EventLogSink;
class PreferenceStore;
class ResourceProvider;

struct Services {
    const Clock* clock = nullptr;                       // not owned; null: the system clock
    std::shared_ptr<PreferenceStore> preferences;       // null: nothing is stored
    std::shared_ptr<const ResourceProvider> resources;  // null: nothing is found
    DebugLog::Sink logSink;                             // empty: standard error
    LogLevel stderrLevel = LogLevel::Warning;           // what reaches standard error
    std::shared_ptr<EventLogSink> eventLog;             // null: events go to the debug log only
    std::shared_ptr<AdService> ads;                     // null: no adverts

    static Services& Installed();
    // Back to nothing installed.
    static void Reset();
};

}  // namespace thornvale
