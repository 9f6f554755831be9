/*
 * Takes random events from offer to payment. CheckActive puts an issue into crIssues, ChooseOption
 * closes it or leaves it waiting for its result, and ApplyResult pays the current town. Finished
 * issues leave through SetFinishEvent, which keeps the latest in lastIssue. An issue is stored
 * only as an index and looked up in the current map's list at each step, so after a change of map
 * the same index refers to that map's event.
 */
#include "meta/EventData.h"

#include <algorithm>

#include "core/ConfigsManager.h"
#include "core/GameData.h"
#include "core/MapData.h"
#include "meta/AnalyticsManager.h"
#include "meta/EventConfig.h"
#include "town/TownData.h"

namespace thornvale {
namespace {

// Points into ConfigsManager::events without owning anything. Null means that there is no current
// map or no list under its name.
const std::vector<std::shared_ptr<EventConfig>>* CurrentEventList() {
    if (!MapData::current) return nullptr;
    const auto it = ConfigsManager::events.find(MapData::current->name);
    return it == ConfigsManager::events.end() ? nullptr : &it->second;
}

// An index outside the list gives null and not an error, because a stored issue may come from a
// map with a longer list: with 4 events, index 4 gives null.
std::shared_ptr<EventConfig> CurrentEventConfig(int index) {
    const auto* list = CurrentEventList();
    if (!list || index < 0 || static_cast<std::size_t>(index) >= list->size()) return nullptr;
    return (*list)[static_cast<std::size_t>(index)];
}

// Both building kinds need a building in the slot that is no longer in building. UpgradeBuilding
// also compares the level of the named item: a required level of 3 accepts 3 and refuses 2.
bool ConditionHolds(const EventConfig::Condition& c, const TownData& town) {
    using Type = QuestConfig::QuestType;
    switch (c.type) {
        case Type::UnlockBuilding:
        case Type::UpgradeBuilding: {
            const auto building = town.GetBuildingBySlot(c.building);
            if (!building || building->IsInBuilding()) return false;
            return c.type == Type::UnlockBuilding || building->GetUpradeItemLevel(c.name) >= c.level;
        }
        case Type::HireUnit:
            // The level alone does not suffice: the town must also return at least one unit of
            // that name.
            return town.GetUnitMaxLevel(c.name) >= c.level && !town.GetUnitsByName(c.name, 0).empty();
    }
    return true;  // any other kind always holds
}

}  // namespace

bool EventData::HasEventConfig(int index) {
    return CurrentEventConfig(index) != nullptr;
}

void EventData::CheckActive() {
    const auto* list = CurrentEventList();
    const auto town = TownData::Current();
    if (!list || !town) return;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const int index = static_cast<int>(i);
        // Finished issues leave crIssues, so only activedIssues can prevent a repeat. If 0 and 2
        // were offered before and the condition of 1 does not hold, 3 is tried next.
        if (std::find(activedIssues.begin(), activedIssues.end(), index) != activedIssues.end()) continue;
        if (!(*list)[i] || !ConditionHolds((*list)[i]->condition, *town)) continue;
        crIssues.emplace_back(index, Status::Actived, -1);
        lastTimeActive = GameData::Now();
        activedIssues.push_back(index);
        return;
    }
}

// Only an issue still in status Actived passes, so a second choice for the same issue is refused.
// With two options, -1, 0 and 1 are accepted and 2 is not.
Check EventData::CanChooseOption(int index, int option) const {
    using Code = Refusal::Code;
    const auto it =
        std::find_if(crIssues.begin(), crIssues.end(), [index](const auto& i) { return i.issue == index; });
    const auto config = CurrentEventConfig(index);
    if (it == crIssues.end() || it->status != Status::Actived || !config)
        return Refuse(Code::NotOffered, "event " + std::to_string(index) + " is not offered");
    // The sign is tested before the cast, since -1 as an unsigned size would exceed any list and
    // be refused.
    if (option < -1 || (option >= 0 && static_cast<std::size_t>(option) >= config->options.size()))
        return Refuse(Code::NoSuchOption,
                      "event " + std::to_string(index) + " has no option " + std::to_string(option));
    return std::nullopt;
}

void EventData::ChooseOption(int index, int option) {
    if (CanChooseOption(index, option)) return;
    const auto it =
        std::find_if(crIssues.begin(), crIssues.end(), [index](const auto& i) { return i.issue == index; });
    AnalyticsManager::LogEvent("event_choice", {{"issue", static_cast<std::int64_t>(index)},
                                                {"option", static_cast<std::int64_t>(option)}});
    if (option == -1) {
        // This erases the entry, so `it` is invalid afterwards and the method has to return here.
        SetFinishEvent(index);
        return;
    }
    it->status = Status::WaitResult;
    it->option = option;
    GameData::modified = true;
}

bool EventData::CheckResult(int index) {
    const auto it =
        std::find_if(crIssues.begin(), crIssues.end(), [index](const auto& i) { return i.issue == index; });
    if (it == crIssues.end() || it->status != Status::WaitResult) return false;
    const auto config = CurrentEventConfig(index);
    if (!config) return false;
    if (it->option >= 0 && static_cast<std::size_t>(it->option) < config->results.size()) return true;
    SetFinishEvent(index);
    return false;
}

int EventData::CheckResults() {
    for (std::size_t i = 0; i < crIssues.size(); ++i)
        if (const int index = crIssues[i].issue; CheckResult(index)) return index;
    return -1;
}

// Repeats the tests of CheckResult, so it does not depend on that call having come first. False
// means that nothing was paid.
bool EventData::ApplyResult(int index) {
    const auto it =
        std::find_if(crIssues.begin(), crIssues.end(), [index](const auto& i) { return i.issue == index; });
    if (it == crIssues.end() || it->status != Status::WaitResult) return false;
    const auto config = CurrentEventConfig(index);
    if (!config) return false;
    if (it->option < 0 || static_cast<std::size_t>(it->option) >= config->results.size()) {
        SetFinishEvent(index);
        return false;
    }
    // Read before the issue is finished, because finishing erases the entry that holds the chosen
    // option.
    const ResourceData rewards = config->results[static_cast<std::size_t>(it->option)].rewards;
    // Finished before paying, so nothing the payment sets off can pay it again.
    SetFinishEvent(index);
    if (const auto town = TownData::Current()) town->AddResource(rewards);
    MapData::modified = true;
    GameData::modified = true;
    return true;
}

// Works from any status and does nothing for an index not in play. The copy into lastIssue must
// come before the erase, which destroys the entry.
void EventData::SetFinishEvent(int index) {
    const auto it =
        std::find_if(crIssues.begin(), crIssues.end(), [index](const auto& i) { return i.issue == index; });
    if (it == crIssues.end()) return;
    lastIssue = *it;
    crIssues.erase(it);
    GameData::modified = true;
}

// An offered issue past the end of this map's list does not hide later ones: with 3 events and
// issues 5 and 1 on offer, the answer is 1.
int EventData::GetActivedIssue() const {
    for (const auto& issue : crIssues)
        if (issue.status == Status::Actived && HasEventConfig(issue.issue)) return issue.issue;
    return -1;
}

}  // namespace thornvale
