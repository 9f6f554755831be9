/*
 * Reads a script of timed player moves and carries out one move at a time on the current town.
 * Parse checks each line against a table of operations and the fields they require, then sorts the
 * moves by time; the driver later passes them to Apply as they fall due. Apply asks the game's own
 * check before each action and returns its refusal instead of acting. An operation has to be known
 * in both places: one added to the table alone would parse and, with a profile loaded, be reported
 * as done without doing anything.
 */
#include "shell/SimScript.h"

#include <algorithm>
#include <sstream>

#include "core/ConfigsManager.h"
#include "core/GameData.h"
#include "core/MapData.h"
#include "platform/Json.h"
#include "town/TownData.h"

namespace thornvale {
namespace {

// Only fields whose absence is an error are listed. Others, such as level for HireUnit or item and
// unit for SkipUpgrade, may be left out and keep the defaults of ScriptOperation.
struct OperationShape {
    const char* name;
    std::vector<const char*> required;
};

const std::vector<OperationShape>& Shapes() {
    // Built on the first call and shared afterwards. Returning a reference matters to Parse, whose
    // search takes begin and end from two separate calls that must refer to the same vector.
    static const std::vector<OperationShape> shapes = {
        {"UnlockBuilding", {"slot"}},
        {"FinishUnlockBuilding", {"slot"}},
        {"UpgradeBuildingItem", {"slot", "item"}},
        {"Research", {"item"}},
        {"HireUnit", {"slot", "unit"}},
        {"FireUnit", {"unit_id"}},
        {"MergeUnits", {"unit_id", "other_id"}},
        {"SkipUpgrade", {"slot"}},
        {"UpLevel", {}},
        {"ElixirOffer", {"accept"}},
        {"ClaimQuest", {"name"}},
        {"ReceiveDailyReward", {}},
        {"StartLuckySpin", {}},
        {"CatchFlyingReward", {}},
        {"ChooseEventOption", {"issue", "option"}},
        {"ActiveMedal", {"name"}},
    };
    return shapes;
}

}  // namespace

std::vector<ScriptOperation> SimScript::Parse(const std::string& text) {
    std::vector<ScriptOperation> operations;
    std::istringstream lines(text);
    std::string raw;
    // Skipped lines are counted too, so the numbers in errors and in the journal match the script
    // as written.
    for (int lineNumber = 1; std::getline(lines, raw); ++lineNumber) {
        // The blank test comes first, so front() is never called on an empty string. The carriage
        // return lets blank lines with Windows endings pass. A # marks a comment only in the first
        // column; an indented one goes to the JSON parser.
        if (raw.find_first_not_of(" \t\r") == std::string::npos || raw.front() == '#') continue;
        const std::string where = "line " + std::to_string(lineNumber);
        try {
            const JsonDocument document = ParseJsonText(raw, where);
            const JsonNode& j = document.Root();
            if (!j.is_object()) throw ScriptError(where + ": expected an object");
            ScriptOperation op;
            op.line = lineNumber;
            if (!j.contains("at")) throw ScriptError(where + ": at: missing");
            if (!j.contains("do")) throw ScriptError(where + ": do: missing");
            ReadJsonValue(j["at"], op.at, where + ": at");
            // Zero is allowed and makes the move due on the first frame.
            if (op.at < 0) throw ScriptError(where + ": at: must not be negative");
            ReadJsonValue(j["do"], op.op, where + ": do");
            // The match is exact, including case, so a misspelt operation stops the whole script
            // here instead of being passed over during play.
            const auto shape = std::find_if(Shapes().begin(), Shapes().end(),
                                            [&](const OperationShape& s) { return op.op == s.name; });
            if (shape == Shapes().end()) throw ScriptError(where + ": do: unknown operation '" + op.op + "'");
            for (const char* field : shape->required)
                if (!j.contains(field)) throw ScriptError(where + ": " + field + ": missing");
            const auto read = [&](const char* field, auto& out) {
                if (j.contains(field)) ReadJsonValue(j[field], out, where + ": " + field);
            };
            // Every known field is read whatever the operation is. One that the operation has no
            // use for is stored, and Apply ignores it.
            read("slot", op.slot);
            read("item", op.item);
            read("unit", op.unit);
            read("level", op.level);
            read("unit_id", op.unitId);
            read("other_id", op.otherId);
            read("accept", op.accept);
            read("name", op.name);
            read("issue", op.issue);
            read("option", op.option);
            operations.push_back(op);
        } catch (const JsonError& e) {
            // JSON failures are turned into ScriptError, so a caller has one kind of error to
            // handle for a bad script.
            throw ScriptError(e.what());
        }
    }
    // The driver stops at the first move not yet due, so the list must be in time order. The
    // stable sort keeps script order for equal times: lines at 10, 5 and 10 run as the second, the
    // first, then the third.
    std::stable_sort(operations.begin(), operations.end(),
                     [](const ScriptOperation& a, const ScriptOperation& b) { return a.at < b.at; });
    return operations;
}

// An empty result means the move was made, or that an elixir offer was declined as asked.
// Exceptions from the game are not caught here; the driver logs them as failed moves.
Check SimScript::Apply(const ScriptOperation& operation) {
    using Code = Refusal::Code;
    const auto town = TownData::Current();
    if (!town) return Refuse(Code::NoMap, "no map is loaded");
    const auto& op = operation.op;
    const auto building = town->GetBuildingBySlot(operation.slot);
    // A slot number outside the map is a different mistake from an empty slot.
    const bool slotExists = operation.slot >= 0 &&
                            static_cast<std::size_t>(operation.slot) < ConfigsManager::buildingSlots.size() &&
                            ConfigsManager::buildingSlots[static_cast<std::size_t>(operation.slot)];
    // These operations act on a building that is already there. UnlockBuilding is not among them,
    // since it is given the slot number itself and leaves the decision to its own check.
    const bool needsBuilding = op == "FinishUnlockBuilding" || op == "UpgradeBuildingItem" ||
                               op == "HireUnit" || op == "SkipUpgrade";
    // The slot is tested before the building so the reason is exact: slot -1 is no such slot,
    // while a valid but empty one has no building. Past both tests the building is not null, which
    // the loop over its upgrades relies on.
    if (needsBuilding && !slotExists)
        return Refuse(Code::NoSuchSlot, "there is no slot " + std::to_string(operation.slot));
    if (needsBuilding && !building)
        return Refuse(Code::NoBuilding, "slot " + std::to_string(operation.slot) + " has no building");

    if (op == "UnlockBuilding") {
        if (auto refused = town->CanUnlockBuilding(operation.slot)) return refused;
        town->UnlockBuilding(operation.slot, false);
    } else if (op == "FinishUnlockBuilding") {
        if (auto refused = town->CanFinishUnlockBuilding(building)) return refused;
        town->FinishUnlockBuilding(building);
    } else if (op == "UpgradeBuildingItem") {
        if (auto refused = town->CanUpgradeBuildingItem(building, operation.item)) return refused;
        town->UpgradeBuildingItem(building, operation.item);
    } else if (op == "Research") {
        if (auto refused = town->CanResearch(operation.item)) return refused;
        town->Research(operation.item);
    } else if (op == "HireUnit") {
        if (auto refused = town->CanHireUnit(operation.unit, operation.level, building)) return refused;
        town->HireUnit(operation.unit, operation.level, building);
    } else if (op == "FireUnit") {
        const auto unit = town->GetUnitById(operation.unitId);
        if (auto refused = town->CanFireUnit(unit)) return refused;
        town->FireUnit(unit);
    } else if (op == "MergeUnits") {
        const auto a = town->GetUnitById(operation.unitId);
        const auto b = town->GetUnitById(operation.otherId);
        if (auto refused = town->CanMergeUnits(a, b)) return refused;
        town->MergeUnits(a, b);
    } else if (op == "SkipUpgrade") {
        // The running construction, or the upgrade of `item`, or the hire of `unit` at `level`.
        std::shared_ptr<BuildingUpgradeData> upgrade;
        for (const auto& record : building->upgrades) {
            if (!record || record->removed) continue;
            using Type = BuildingUpgradeData::UpgradeType;
            // A unit name takes precedence over an item, and with neither the construction is
            // meant. With unit and item both given, only a hire of that unit at that level
            // matches. The first match wins.
            const bool wanted = !operation.unit.empty()
                                    ? record->type == Type::HireUnit && record->name == operation.unit &&
                                          record->level == operation.level
                                : !operation.item.empty()
                                    ? record->type == Type::UpgradeItem && record->name == operation.item
                                    : record->type == Type::Build;
            if (wanted) {
                upgrade = record;
                break;
            }
        }
        // If no record matched, the upgrade is still null and the check receives it that way.
        if (auto refused = town->CanSkipUpgrade(building, upgrade)) return refused;
        town->SkipUpgrade(building, upgrade);
    } else if (op == "UpLevel") {
        const auto& profile = GameData::Instance;
        if (!profile || !profile->level) return Refuse(Code::NoMap, "no profile is loaded");
        if (auto refused = profile->level->CanUpLevel()) return refused;
        profile->level->UpLevel();
    } else if (op == "ElixirOffer") {
        const auto offer = MapData::current ? MapData::current->offerElixir : nullptr;
        if (!offer) return Refuse(Code::NoOffer, "no elixir offer has been made");
        if (!operation.accept) return std::nullopt;  // declining changes nothing
        if (auto refused = offer->CanAccept()) return refused;
        offer->Accept();
    } else if (!GameData::Instance) {
        // This test sits in the middle of the chain on purpose: the branches after it use the
        // profile without testing it again. A new operation that needs the profile belongs below
        // it.
        return Refuse(Code::NoMap, "no profile is loaded");
    } else if (op == "ClaimQuest") {
        if (auto refused = town->CanClaimQuest(operation.name)) return refused;
        town->ClaimQuest(operation.name);
    } else if (op == "ReceiveDailyReward") {
        if (auto refused = GameData::Instance->CanReceiveDailyReward()) return refused;
        GameData::Instance->ReceiveDailyReward();
    } else if (op == "StartLuckySpin") {
        if (auto refused = GameData::Instance->CanStartLuckySpin()) return refused;
        GameData::Instance->StartLuckySpin();
    } else if (op == "CatchFlyingReward") {
        // The tap, then the popup's confirm button.
        const auto& flight = GameData::Instance->flyingReward;
        // The tap comes before the check, so it can take effect even when the reward is then
        // refused. A flight that is not flying is left alone.
        if (flight && flight->IsFlying()) flight->SetActive();
        if (auto refused = GameData::Instance->CanReceiveFlyingReward()) return refused;
        GameData::Instance->ReceiveFlyingReward(false);
    } else if (op == "ChooseEventOption") {
        const auto& events = GameData::Instance->eventData;
        if (!events) return Refuse(Code::NotOffered, "no event is offered");
        if (auto refused = events->CanChooseOption(operation.issue, operation.option)) return refused;
        events->ChooseOption(operation.issue, operation.option);
    } else if (op == "ActiveMedal") {
        MedalData* medal = GameData::Instance->GetMedal(operation.name);
        // A medal that is not held gets its own refusal here, because the check below is a call on
        // the medal itself.
        if (!medal) return Refuse(Code::NoMedal, "no " + operation.name + " medal is held");
        if (auto refused = medal->CanActive()) return refused;
        medal->Active();
    }
    return std::nullopt;
}

}  // namespace thornvale
