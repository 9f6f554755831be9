/*
 * Writes gameplay events to the debug log and, when a sink is installed, to that sink as JSON. The
 * sink lives in the shared Services record and is looked up again for each event, so replacing it
 * takes effect from the next one. App activations take a separate path, straight to the social
 * service.
 */
#include "meta/AnalyticsManager.h"

#include "core/GameData.h"
#include "core/MapData.h"
#include "platform/DebugLog.h"
#include "platform/Json.h"
#include "platform/Services.h"
#include "town/TownData.h"

namespace thornvale {

void AnalyticsManager::InstallSink(std::shared_ptr<EventLogSink> sink) {
    Services::Installed().eventLog = std::move(sink);
}

std::shared_ptr<EventLogSink> AnalyticsManager::Sink() {
    return Services::Installed().eventLog;
}

void AnalyticsManager::ReportAppActivation(SocialService& social) {
    static SocialService* initialised = nullptr;
    // The address is compared, so a repeated activation of the same service skips initialisation,
    // while a different service object gets its own.
    if (initialised != &social) {
        social.Initialise();
        initialised = &social;
    }
    social.ReportActivation();
}

void AnalyticsManager::LogEvent(const std::string& eventName, EventParameters parameters) {
    const auto& map = MapData::current;
    const auto town = TownData::Current();
    if (!map || !town) return;
    const DateTime now = GameData::Now();
    parameters.emplace_back("map", map->name);
    // Whole days and the day clock's progress become one number: day 3 with a progress of 0.25 is
    // logged as 3.25.
    parameters.emplace_back(
        "day", static_cast<double>(town->day) + static_cast<double>(map->dayClock->GetCurrentProgress(now)));
    DebugLog::Log("event: " + eventName);

    const auto& sink = Services::Installed().eventLog;
    if (!sink) return;
    Json line = Json::object();
    line["name"] = eventName;
    Json& params = line["parameters"] = Json::object();
    for (const auto& [key, value] : parameters)
        std::visit([&params, &key](const auto& v) { WriteJsonValue(params[key], v); }, value);
    line["time"] = now.ToString();
    sink->Append(line.dump());
}

}  // namespace thornvale
