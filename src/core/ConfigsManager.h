#pragma once
// Every balance table of the game, read from the JSON text resources under "Configs/".
//
// The tables are process-wide: the start-up load fills them once, and entering a map swaps the four
// per-map tables (buildings, units, town, quests). Everything else treats them as read-only.
// `buildingSlots` and `fightingAreaPos` are not files: the map view fills them from the map scene.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Vector3.h"
#include "platform/JsonError.h"

namespace thornvale {

// The tables' classes: a user of a table includes its header (`units/BuildingConfig.h`, ...).
class BuildingConfig;
class BuildingSlotConfig;
class CombatConfig;
class EventConfig;
class GameCommonConfig;
class QuestConfig;
class TownCommonConfig;
class TutorialConfig;
class UnitConfig;
class UnitSkillConfig;
class WorldMapConfig;
enum class UnitSkillType : int;

// A configuration file that is not valid JSON or whose values do not fit the fields. The message
// names the file and the path of the offending field.
class ConfigError : public JsonError {
  public:
    using JsonError::JsonError;
};

// What the start-up load achieved. The game should not start unless `complete`.
struct ConfigsLoadResult {
    bool complete = false;
    bool repeated = false;  // a later call that read nothing; the rest repeats the first load's result
    std::vector<std::string> missingFiles;  // their tables were left empty
    std::string malformedFile;              // the file the load stopped at; empty when none
};

class ConfigsManager {
  public:
    // The map whose per-map tables the start-up load reads.
    static constexpr const char* startupMap = "pellet";

    static WorldMapConfig worldMap;  // empty until loaded: every search then finds nothing
    static std::map<std::string, std::vector<std::shared_ptr<EventConfig>>> events;  // by factory name
    static std::map<std::string, std::shared_ptr<BuildingConfig>> buildings;
    static std::map<std::string, std::shared_ptr<UnitConfig>> units;
    static std::shared_ptr<GameCommonConfig> commonConfig;
    static std::shared_ptr<CombatConfig> combat;
    static std::shared_ptr<TutorialConfig> tutorial;
    static std::shared_ptr<TownCommonConfig> town;
    static std::map<std::string, std::shared_ptr<QuestConfig>> quests;
    static std::map<std::string, std::shared_ptr<UnitSkillConfig>> unitSkills;  // by skill name
    static std::vector<std::string> tips;
    static std::vector<std::shared_ptr<BuildingSlotConfig>> buildingSlots;  // in scene order
    static std::vector<Vector3> fightingAreaPos;                            // in scene order

    // Reads "Configs/" + fileName (defined for the tables' classes beside the load). A missing file is logged
    // as an error and answers nothing; a malformed one throws ConfigError.
    template <class T>
    static std::optional<T> LoadConfig(const std::string& fileName);

    // The start-up load: "worldMap", then "<factory>Events" for each location with a map, then
    // "buildings_pellet", "units_pellet", "common", "combat", "tutorial", "town_pellet", "quests",
    // "unitSkills" and "tips". A missing file leaves its table empty and the load goes on; a malformed
    // file stops the load there, leaving it and the tables after it unloaded. Once commonConfig is
    // loaded, a further call reads nothing.
    static ConfigsLoadResult LoadAll();

    // Replaces buildings, units, town and quests, in this order, with those of `map`. Answers what was
    // missing or malformed; a malformed file leaves it and the tables after it empty, so the tables never
    // mix two maps.
    static ConfigsLoadResult LoadMapConfig(const std::string& map);
    // "Configs/quests_pellet is missing", or "" when `result` is complete.
    static std::string Describe(const ConfigsLoadResult& result);

    static const std::map<std::string, std::shared_ptr<BuildingConfig>>& Buildings() { return buildings; }

    // Null when the table has no such name.
    static std::shared_ptr<BuildingConfig> GetBuildingConfig(const std::string& name);
    static std::shared_ptr<UnitConfig> GetUnitConfig(const std::string& name);
    static std::shared_ptr<QuestConfig> GetQuestConfig(const std::string& name);

    // An unknown key or index is the caller's error: these throw std::out_of_range.
    static std::shared_ptr<UnitSkillConfig> GetUnitSkillConfig(UnitSkillType skill);
    static const std::vector<std::shared_ptr<EventConfig>>& GetListEvent(const std::string& factory);
    // Event `index` of the map `factory` (the current map's name).
    static std::shared_ptr<EventConfig> GetEventConfig(const std::string& factory, int index);

    // Empties every table, as before the first load.
    static void Reset();

    // The application's lifecycle hooks. Pause and quit write the profile and then the current map, both in
    // one transaction of the preference store, so a crash never leaves a new profile beside an old map.
    static void OnApplicationPause();
    // The same one-transaction write while the game goes on: the map is stored as if paused (so a
    // restart after a crash counts the time in between as time away) but keeps running.
    static void Autosave();
    static void OnApplicationResume();
    static void OnApplicationQuit() { OnApplicationPause(); }

  private:
    static ConfigsLoadResult lastLoad_;
};

}  // namespace thornvale
