#pragma once
// Why a player operation cannot be carried out now. Every player operation has a query `Can…()` that
// answers nothing when the operation may go ahead, or a refusal; the act does nothing unless its query
// passes. Buttons enable themselves by the query, the script journals the reason, the policy skips.
#include <optional>
#include <ostream>
#include <string>

namespace thornvale {

class Refusal {
  public:
    enum class Code {
        NoMap,              // no map is loaded
        NoSuchSlot,         // the slot number names no building slot of the player's town
        SlotTaken,          // the slot already has a building
        NoBuilding,         // the slot has no building
        NotYours,           // the building or unit belongs to another town
        UnderConstruction,  // the building is still being built
        NotUnderConstruction,
        NoSuchItem,          // the building has no such item
        MaxLevel,            // the item or unit is at its last level
        RequirementNotMet,   // a required building or research is missing
        AlreadyUpgrading,    // the same item or hire is already running
        NotEnoughResources,  // the town's stock does not cover the cost
        NotEnoughCoins,
        NotEnoughExperience,
        CapReached,    // the warrior cap, or the level cap
        NotHiredHere,  // the building does not hire that unit kind
        LevelLocked,   // that unit level is not unlocked yet
        NoSuchUnit,
        NotAWarrior,        // only warriors may be fired or merged
        Leaving,            // the unit is already leaving the town
        Busy,               // the unit is fighting or merging
        SameUnit,           // a unit cannot merge with itself
        NotAPair,           // units of different kinds or levels do not merge
        NothingToSkip,      // no timed upgrade of that kind is running
        NoOffer,            // no elixir offer is open
        SameSide,           // a fight needs units of two sides
        TargetUnavailable,  // the unit to attack is leaving, merging or already beaten
        NoFightingPlace,    // every fighting area is taken, or the target's is full
        NoSuchQuest,        // the map's quest table has no quest of that name
        NotReady,           // the quest stage is not reached yet, or the next gift waits for midnight
        AllClaimed,         // every stage of the quest, or every gift of the list, was claimed
        NoTurn,             // no lucky spin turn is held
        NothingCaught,      // no tap caught a flying reward that is still unpaid
        NotOffered,         // the random event is not offered now (or not on this map)
        NoSuchOption,       // the event has no such option
        NoMedal,            // no medal of that name in stock
        NoSuchLocation,     // the world map has no location of that name, or it plays no map
        NotOwned,           // the player does not own that location yet
        AlreadyThere,       // that location is the one being played
    };

    Code code;
    std::string reason;  // for the player: "not enough gold"

    bool operator==(const Refusal&) const = default;
};

// The answer of a `Can…()` query: empty when the operation may go ahead.
using Check = std::optional<Refusal>;

// For test messages: the reason says more than the code.
inline void PrintTo(const Refusal& refusal, std::ostream* out) {
    *out << refusal.reason;
}
inline void PrintTo(Refusal::Code code, std::ostream* out) {
    *out << "code " << static_cast<int>(code);
}

inline Check Refuse(Refusal::Code code, std::string reason) {
    return Refusal{code, std::move(reason)};
}

}  // namespace thornvale
