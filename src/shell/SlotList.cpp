/*
 * Prints the numbers a script refers to as plain text. WriteSlotList walks the configured slots
 * and asks the town what stands in each, then lists the player's present units. The helpers above
 * it build the text pieces: Side for ownership, Cost for an unlock price and Offers for what a
 * finished building provides. The town and the configuration are read and not changed.
 */
#include "shell/SlotList.h"

#include <ostream>
#include <string>

#include "core/ConfigsManager.h"
#include "town/TownData.h"
#include "units/BuildingConfig.h"
#include "units/BuildingData.h"
#include "units/UnitData.h"

namespace thornvale {
namespace {

std::string Side(int townId) {
    return townId == 0 ? "yours" : "town " + std::to_string(townId);
}

// What a script may do at a building of the player's: its items with their levels, the units it hires.
std::string Offers(const BuildingData& building) {
    // A building without a configuration adds nothing to its line.
    const auto config = building.GetConfig();
    if (!config) return "";
    std::string text;
    if (!config->items.empty()) {
        text += "; items:";
        for (const auto& [item, itemConfig] : config->items)
            text += " " + item + " " + std::to_string(building.GetUpradeItemLevel(item));
    }
    if (!config->units.empty()) {
        text += "; hires:";
        for (const auto& unit : config->units) text += " " + unit;
    }
    return text;
}

std::string Cost(const ResourceData& cost) {
    std::string text;
    // Zero amounts are left out and the separator goes in only once text exists, so food 50 and
    // elixir 2 give "food 50, elixir 2", and four zeros give "free".
    const auto part = [&](const char* name, std::int64_t amount) {
        if (amount != 0)
            text += (text.empty() ? "" : ", ") + std::string(name) + " " + std::to_string(amount);
    };
    part("food", cost.food);
    part("gold", cost.gold);
    part("elixir", cost.elixir);
    part("cargo", cost.cargo);
    return text.empty() ? "free" : text;
}

}  // namespace

void WriteSlotList(const TownData& town, std::ostream& out) {
    out << "slots (slot N: building, side, state):\n";
    const auto& slots = ConfigsManager::buildingSlots;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        // An empty entry is skipped but still uses up its index, so the printed numbers stay valid
        // for GetBuildingBySlot.
        if (!slots[i]) continue;
        const int slot = static_cast<int>(i);
        out << "  slot " << slot << ": " << slots[i]->name << ", " << Side(slots[i]->townId);
        const auto building = town.GetBuildingBySlot(slot);
        // Only the player's unbuilt slots show a price; a slot with no unlock cost falls back to
        // zero and prints "free".
        if (!building && slots[i]->townId == 0)
            out << ", not built (" << Cost(town.GetUnlockCost(slot).value_or(ResourceData::zero)) << ")";
        else if (!building)
            out << ", not built";
        else if (building->IsInBuilding())
            out << ", under construction";
        else
            out << ", built" << (building->townId == 0 ? Offers(*building) : "");
        out << "\n";
    }
    out << "your units (unit N: kind level, building slot):\n";
    int listed = 0;
    for (const auto& unit : town.units) {
        // Units of other towns and units that have already left are not listed.
        if (!unit || unit->townId != 0 || unit->IsLeavedTown()) continue;
        out << "  unit " << unit->id << ": " << unit->name << " level " << unit->level << ", "
            << (unit->IsWarrior() ? "warrior" : "worker") << ", slot " << unit->fromBd << "\n";
        ++listed;
    }
    if (listed == 0) out << "  none yet\n";
}

}  // namespace thornvale
