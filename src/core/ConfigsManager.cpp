/*
 * Reads the JSON files under Configs/ into the static tables that the getters search. LoadAll runs
 * at start-up and keeps a second set of pointers to the start-up map's tables; LoadMapConfig then
 * swaps in the tables of the map being entered, taking that set the first time instead of reading
 * again. A missing file is noted and loading goes on, while a malformed one throws ConfigError and
 * ends the pass. Reset returns everything to the unloaded state.
 */
#include "core/ConfigsManager.h"

#include <string_view>
#include <utility>

#include "combat/CombatConfig.h"
#include "core/GameCommonConfig.h"
#include "core/TownCommonConfig.h"
#include "core/WorldMapConfig.h"
#include "meta/EventConfig.h"
#include "platform/DebugLog.h"
#include "platform/Json.h"
#include "platform/Resources.h"
#include "town/QuestConfig.h"
#include "tutorial/TutorialConfig.h"
#include "units/BuildingConfig.h"
#include "units/UnitConfig.h"

namespace thornvale {

WorldMapConfig ConfigsManager::worldMap;
std::map<std::string, std::vector<std::shared_ptr<EventConfig>>> ConfigsManager::events;
std::map<std::string, std::shared_ptr<BuildingConfig>> ConfigsManager::buildings;
std::map<std::string, std::shared_ptr<UnitConfig>> ConfigsManager::units;
std::shared_ptr<GameCommonConfig> ConfigsManager::commonConfig;
std::shared_ptr<CombatConfig> ConfigsManager::combat;
std::shared_ptr<TutorialConfig> ConfigsManager::tutorial;
std::shared_ptr<TownCommonConfig> ConfigsManager::town;
std::map<std::string, std::shared_ptr<QuestConfig>> ConfigsManager::quests;
std::map<std::string, std::shared_ptr<UnitSkillConfig>> ConfigsManager::unitSkills;
std::vector<std::string> ConfigsManager::tips;
std::vector<std::shared_ptr<BuildingSlotConfig>> ConfigsManager::buildingSlots;
std::vector<Vector3> ConfigsManager::fightingAreaPos;
// Answered again by a repeated LoadAll, so a start-up that failed although the common table was
// read stays reported as failed.
ConfigsLoadResult ConfigsManager::lastLoad_;

namespace detail {

// Re-raises a field error in the file at `path` as a ConfigError that names the file.
[[noreturn]] void ThrowConfigFieldError(const std::string& path, const JsonError& error) {
    std::string_view problem = error.what();
    // A problem with the document as a whole comes with an empty field path.
    if (problem.starts_with(": ")) throw ConfigError(path + ": top level" + std::string(problem));
    throw ConfigError(path + ": " + std::string(problem));
}

}  // namespace detail

// A missing file answers nullopt, while bad JSON or a field that does not fit throws ConfigError,
// so callers can tell the two apart.
template <class T>
std::optional<T> ConfigsManager::LoadConfig(const std::string& fileName) {
    const std::string path = "Configs/" + fileName;
    const std::optional<std::string> text = Resources::LoadText(path);
    if (!text) {
        DebugLog::LogError(path + ": configuration file is missing");
        return std::nullopt;
    }
    JsonDocument document;
    try {
        document = ParseJsonText(*text, path);  // the message already names the file
    } catch (const JsonError& e) {
        throw ConfigError(e.what());
    }
    T out{};
    try {
        ReadJsonValue(document.Root(), out, "");
    } catch (const JsonError& e) {
        detail::ThrowConfigFieldError(path, e);
    }
    return out;
}

namespace {

// Reads files into tables one after another, noting the files that were missing. A malformed file
// throws ConfigError, and `current` then names it.
class TableLoader {
  public:
    std::vector<std::string> missing;
    std::string current;

    // Chosen over the plain overload for shared_ptr tables because it is more specialised. A
    // missing file leaves the pointer null, which is how LoadAll recognises that commonConfig was
    // not read.
    template <class T>
    void operator()(const std::string& file, std::shared_ptr<T>& table) {
        table.reset();
        auto loaded = Read<T>(file);
        if (loaded) table = std::make_shared<T>(std::move(*loaded));
    }

    template <class T>
    void operator()(const std::string& file, T& table) {
        // Emptied before reading, so neither a missing nor a malformed file leaves old entries
        // behind.
        table = T{};
        auto loaded = Read<T>(file);
        if (loaded) table = std::move(*loaded);
    }

  private:
    template <class T>
    std::optional<T> Read(const std::string& file) {
        // Set before the read, since a throw skips everything after it and the caller needs the
        // name.
        current = file;
        auto loaded = ConfigsManager::LoadConfig<T>(file);
        if (!loaded) missing.push_back(file);
        return loaded;
    }
};

// The start-up map's own tables as LoadAll read them, handed over by the first LoadMapConfig of that map
// instead of reading the same files again.
struct StartupMapTables {
    std::string map;
    std::map<std::string, std::shared_ptr<BuildingConfig>> buildings;
    std::map<std::string, std::shared_ptr<UnitConfig>> units;
    std::shared_ptr<TownCommonConfig> town;
    std::map<std::string, std::shared_ptr<QuestConfig>> quests;
};
// The maps hold shared pointers, so this copy shares its config objects with the public tables. An
// empty map name means there is nothing to hand over.
StartupMapTables startupTables;

}  // namespace

ConfigsLoadResult ConfigsManager::LoadAll() {
    // The tables are already in place: a repeated start-up must not disturb them.
    if (commonConfig) {
        // When the common file was missing or malformed, or loading stopped before it, this branch
        // is not taken and the next call reads everything again.
        ConfigsLoadResult repeat = lastLoad_;
        repeat.repeated = true;
        return repeat;
    }

    ConfigsLoadResult result;
    TableLoader load;
    std::map<std::string, std::shared_ptr<QuestConfig>> mapQuests;
    try {
        load("worldMap", worldMap);
        events.clear();
        for (const auto& location : worldMap.locations) {
            if (!location || location->factory.empty()) continue;
            // Indexing creates the factory's entry before the read, so GetListEvent finds an empty
            // list rather than throwing when the file is missing.
            load(location->factory + "Events", events[location->factory]);
        }
        const std::string map = startupMap;
        load("buildings_" + map, buildings);
        load("units_" + map, units);
        load("common", commonConfig);
        load("combat", combat);
        load("tutorial", tutorial);
        load("town_" + map, town);
        // These quests stay only until LoadMapConfig replaces the table with the map's own.
        load("quests", quests);
        // Read again when the map is entered; checked here like the map's other files, so a start-up
        // without it stops instead of playing a map with no quests.
        load("quests_" + map, mapQuests);
        load("unitSkills", unitSkills);
        load("tips", tips);
    } catch (const ConfigError& e) {
        DebugLog::LogError(e.what());
        // The files after this one are not read, and their tables keep what they held before.
        result.malformedFile = load.current;
    }
    result.missingFiles = std::move(load.missing);
    result.complete = result.missingFiles.empty() && result.malformedFile.empty();
    // Kept only after a complete load; otherwise entering the map reads its files itself and
    // reports their faults again.
    if (result.complete) startupTables = {startupMap, buildings, units, town, std::move(mapQuests)};
    lastLoad_ = result;
    return result;
}

ConfigsLoadResult ConfigsManager::LoadMapConfig(const std::string& map) {
    if (!startupTables.map.empty() && startupTables.map == map) {
        // The exchange empties the store, so entering the same map a second time reads the files.
        // Loading another map first leaves the store in place.
        StartupMapTables tables = std::exchange(startupTables, {});
        buildings = std::move(tables.buildings);
        units = std::move(tables.units);
        town = std::move(tables.town);
        quests = std::move(tables.quests);
        ConfigsLoadResult handedOver;
        handedOver.complete = true;
        return handedOver;
    }

    // Emptied first, so a file that fails leaves the tables after it empty instead of the old map's.
    buildings.clear();
    units.clear();
    town.reset();
    quests.clear();

    ConfigsLoadResult result;
    TableLoader load;
    try {
        load("buildings_" + map, buildings);
        load("units_" + map, units);
        load("town_" + map, town);
        load("quests_" + map, quests);
    } catch (const ConfigError& e) {
        DebugLog::LogError(e.what());
        result.malformedFile = load.current;
    }
    result.missingFiles = std::move(load.missing);
    result.complete = result.missingFiles.empty() && result.malformedFile.empty();
    return result;
}

// Missing files come first, then the malformed one, as in "Configs/common is missing,
// Configs/combat is malformed". An empty text means neither was noted.
std::string ConfigsManager::Describe(const ConfigsLoadResult& result) {
    std::string text;
    for (const auto& file : result.missingFiles)
        text += (text.empty() ? "" : ", ") + ("Configs/" + file) + " is missing";
    if (!result.malformedFile.empty())
        text += (text.empty() ? "" : ", ") + ("Configs/" + result.malformedFile) + " is malformed";
    return text;
}

namespace {

template <class T>
std::shared_ptr<T> FindOrNull(const std::map<std::string, std::shared_ptr<T>>& table,
                              const std::string& name) {
    const auto it = table.find(name);
    return it == table.end() ? nullptr : it->second;
}

}  // namespace

// An unknown name gives null here and in the unit and quest getters, unlike the skill and event
// getters, which throw std::out_of_range.
std::shared_ptr<BuildingConfig> ConfigsManager::GetBuildingConfig(const std::string& name) {
    return FindOrNull(buildings, name);
}

std::shared_ptr<UnitConfig> ConfigsManager::GetUnitConfig(const std::string& name) {
    return FindOrNull(units, name);
}

std::shared_ptr<QuestConfig> ConfigsManager::GetQuestConfig(const std::string& name) {
    return FindOrNull(quests, name);
}

std::shared_ptr<UnitSkillConfig> ConfigsManager::GetUnitSkillConfig(UnitSkillType skill) {
    return unitSkills.at(std::string(UnitSkillTypeName(skill)));
}

const std::vector<std::shared_ptr<EventConfig>>& ConfigsManager::GetListEvent(const std::string& factory) {
    return events.at(factory);
}

std::shared_ptr<EventConfig> ConfigsManager::GetEventConfig(const std::string& factory, int index) {
    const auto& list = GetListEvent(factory);
    // The sign is tested before the cast, which would turn a negative index into a huge unsigned
    // one.
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) {
        throw std::out_of_range("no event " + std::to_string(index) + " on map " + factory);
    }
    return list[static_cast<std::size_t>(index)];
}

void ConfigsManager::Reset() {
    worldMap = {};
    events.clear();
    buildings.clear();
    units.clear();
    // LoadAll takes a null commonConfig as not loaded yet, so clearing it lets the next start-up
    // read again.
    commonConfig.reset();
    combat.reset();
    tutorial.reset();
    town.reset();
    quests.clear();
    unitSkills.clear();
    tips.clear();
    buildingSlots.clear();
    fightingAreaPos.clear();
    lastLoad_ = {};
    // Without this, LoadMapConfig could still hand over tables from before the reset.
    startupTables = {};
}

}  // namespace thornvale
