// The town's quest book: counting events by quest key, claiming stages, the quest list, and the path
// look-up into the town's saved form.
#include <algorithm>
#include <charconv>
#include <set>
#include <string_view>

#include "core/ConfigsManager.h"
#include "core/GameData.h"
#include "core/MapData.h"
#include "meta/AnalyticsManager.h"
#include "platform/DebugLog.h"
#include "town/TownData.h"

namespace thornvale {

// Null entries are skipped and the first match wins. The result shares the stored entry, so a
// change made through it changes the town's own quest; null means nothing has been counted for
// that name yet.
std::shared_ptr<QuestData> TownData::GetQuestByName(const std::string& name) const {
    for (const auto& quest : quests)
        if (quest && quest->name == name) return quest;
    return nullptr;
}

// Appends without looking for the name, so callers go through GetOrAddQuest: a second entry of the
// same name would stay hidden behind the first one in GetQuestByName.
std::shared_ptr<QuestData> TownData::AddQuest(const std::string& name) {
    auto quest = std::make_shared<QuestData>(name);
    quests.push_back(quest);
    return quest;
}

std::shared_ptr<QuestData> TownData::GetOrAddQuest(const std::string& name) {
    if (auto quest = GetQuestByName(name)) return quest;
    return AddQuest(name);
}

void TownData::UpdateQuestProgress(const std::string& name) {
    // The reference outlives the temporary pointer because the quest list holds the same object.
    auto& progress = GetOrAddQuest(name)->progress;
    // The counter stops at INT32_MAX, as one more step would overflow a signed integer.
    if (progress < INT32_MAX) ++progress;
    MapData::modified = true;
}

namespace {

// A key without a configured quest gives false, so such events add no entry to the quest list.
bool IsQuestOfType(const std::string& key, QuestConfig::QuestType type) {
    const auto config = ConfigsManager::GetQuestConfig(key);
    return config && config->type == type;
}

}  // namespace

void TownData::CheckUnlockBuildingQuest(const std::string& name) {
    if (IsQuestOfType(name, QuestConfig::QuestType::UnlockBuilding)) UpdateQuestProgress(name);
}

void TownData::CheckUpgradeBuildingQuest(const std::string& item) {
    if (IsQuestOfType(item, QuestConfig::QuestType::UpgradeBuilding)) UpdateQuestProgress(item);
}

void TownData::CheckHireUnitQuest(const UnitData& unit) {
    // Each unit level is its own quest key: a unit named "Guard" at level 2 counts towards
    // "Guard_2" and not towards "Guard_1".
    const std::string key = unit.name + "_" + std::to_string(unit.level);
    if (IsQuestOfType(key, QuestConfig::QuestType::HireUnit)) UpdateQuestProgress(key);
}

int TownData::CountFinishedQuests() const {
    return static_cast<int>(std::count_if(quests.begin(), quests.end(),
                                          [](const auto& quest) { return quest && quest->IsFinished(); }));
}

// An empty result means the claim may go ahead; a filled one is the refusal and its reason.
Check TownData::CanClaimQuest(const std::string& name) const {
    using Code = Refusal::Code;
    const auto config = ConfigsManager::GetQuestConfig(name);
    if (!config) return Refuse(Code::NoSuchQuest, "there is no quest '" + name + "' on this map");
    const auto quest = GetQuestByName(name);
    const int progress = quest ? quest->progress : 0;
    if (quest && quest->IsDone()) return Refuse(Code::AllClaimed, "every stage of '" + name + "' is claimed");
    // A quest with no entry is judged as stage 0 with progress 0, so the refusal quotes the first
    // stage's requirement.
    const int level = quest ? quest->level : 0;
    if (!quest || !quest->IsFinished())
        return Refuse(Code::NotReady, "'" + name + "' needs " +
                                          std::to_string(config->GetRequirement(level)) + ", has " +
                                          std::to_string(progress));
    return std::nullopt;
}

void TownData::ClaimQuest(const std::string& name) {
    // A filled check is a refusal. Passing it also proves that the quest entry exists, which the
    // dereference below relies on.
    if (CanClaimQuest(name)) return;
    const auto quest = GetQuestByName(name);
    // Rewards, medals and the logged level all belong to the stage being claimed, so it is read
    // before the level rises: a first claim pays and logs stage 0 and leaves level 1.
    const int stage = quest->level;
    AddResource(quest->Config()->GetRewards(stage));
    if (GameData::Instance)
        for (const MedalData& medal : quest->Config()->GetMedals(stage)) {
            // Medals belong to the game data and not to the map, hence the separate modified flag.
            GameData::Instance->AddMedal(medal);
            GameData::modified = true;
        }
    quest->level += 1;
    MapData::modified = true;
    AnalyticsManager::LogEvent("claim_quest", {{"quest", name}, {"level", static_cast<std::int64_t>(stage)}});
}

std::vector<std::shared_ptr<QuestData>> TownData::GetQuestList() const {
    std::vector<std::shared_ptr<QuestData>> list;
    for (const auto& [key, config] : ConfigsManager::quests) {
        auto quest = GetQuestByName(key);
        // A quest not yet counted is shown through a temporary entry that is not added to the
        // town, so asking for the list leaves the saved quests unchanged.
        if (!quest) quest = std::make_shared<QuestData>(key);
        if (!quest->IsDone()) list.push_back(quest);
    }
    // Finished quests move ahead by 1000: a finished one with order 30 ranks at -970, before an
    // unfinished one with order 5. Equal ranks keep the configuration's order.
    const auto order = [](const QuestData& quest) {
        return quest.GetSortingOrder() - (quest.IsFinished() ? 1000 : 0);
    };
    std::stable_sort(list.begin(), list.end(),
                     [&](const auto& a, const auto& b) { return order(*a) < order(*b); });
    return list;
}

namespace {

// Writes only the town field a path starts with, so asking for a count does not write every unit.
struct TownFieldWriter {
    // A view into the caller's path, which must outlive the writer.
    std::string_view name;
    Json& out;
    bool found = false;
    template <class T>
    void operator()(const char* field, const T& in) {
        if (found || name != field) return;
        WriteJsonValue(out[field], in);
        found = true;
    }
};

}  // namespace

std::optional<Json> TownData::GetValueByField(const std::string& fieldPath) const {
    Json town = Json::object();
    TownFieldWriter writer{std::string_view(fieldPath).substr(0, fieldPath.find('/')), town};
    // Fields() is one list for both directions; the writer only reads through it.
    const_cast<TownData&>(*this).Fields(writer);
    const Json* at = &town;
    std::size_t start = 0;
    bool found = true;
    // The last segment ends at the path's size and sets start one past it, which ends the loop.
    // For "a/2" the segments are "a" and "2"; a trailing slash yields one more, empty segment.
    while (found && start <= fieldPath.size()) {
        const std::size_t end = std::min(fieldPath.find('/', start), fieldPath.size());
        const std::string segment = fieldPath.substr(start, end - start);
        start = end + 1;
        if (at->is_array()) {
            // "Count" on an array answers its size at once; the rest of the path is not read.
            if (segment == "Count") return Json(at->size());
            std::size_t index = 0;
            const auto [stop, error] =
                std::from_chars(segment.data(), segment.data() + segment.size(), index);
            // The whole segment must be a number within the array, so "2x", "-1" and an empty
            // segment are misses.
            found = !segment.empty() && error == std::errc{} && stop == segment.data() + segment.size() &&
                    index < at->size();
            if (found) at = &(*at)[index];
        } else if (at->is_object() && at->contains(segment)) {
            at = &(*at)[segment];
        } else {
            found = false;
        }
    }
    // Returned as a copy, because the pointer leads into the local document.
    if (found) return *at;
    // The tutorial asks the same path every frame: one line per bad path is enough.
    static std::set<std::string> logged;
    if (logged.insert(fieldPath).second) DebugLog::LogWarning("no value at town path '" + fieldPath + "'");
    return std::nullopt;
}

}  // namespace thornvale
