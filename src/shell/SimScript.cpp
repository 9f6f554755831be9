#include "shell/SimScript.h"

#include <algorithm>
#include <sstream>

#include "platform/Json.h"
#include "town/TownData.h"

namespace thornvale {
namespace {

struct OperationShape {
    const char* name;
    std::vector<const char*> required;
};

const std::vector<OperationShape>& Shapes() {
    static const std::vector<OperationShape> shapes = {
        {"UnlockBuilding", {"slot"}},
        {"FinishUnlockBuilding", {"slot"}},
        {"UpgradeBuildingItem", {"slot", "item"}},
        {"Research", {"item"}},
        {"HireUnit", {"slot", "unit"}},
        {"FireUnit", {"unit_id"}},
        {"MergeUnits", {"unit_id", "other_id"}},
    };
    return shapes;
}

}  // namespace

std::vector<ScriptOperation> SimScript::Parse(const std::string& text) {
    std::vector<ScriptOperation> operations;
    std::istringstream lines(text);
    std::string raw;
    for (int lineNumber = 1; std::getline(lines, raw); ++lineNumber) {
        if (raw.find_first_not_of(" \t\r") == std::string::npos || raw.front() == '#') continue;
        const std::string where = "line " + std::to_string(lineNumber);
        try {
            const Json j = ParseJsonText(raw, where);
            if (!j.is_object()) throw ScriptError(where + ": expected an object");
            ScriptOperation op;
            op.line = lineNumber;
            if (!j.contains("at")) throw ScriptError(where + ": at: missing");
            if (!j.contains("do")) throw ScriptError(where + ": do: missing");
            ReadJsonValue(j["at"], op.at, where + ": at");
            if (op.at < 0) throw ScriptError(where + ": at: must not be negative");
            ReadJsonValue(j["do"], op.op, where + ": do");
            const auto shape = std::find_if(Shapes().begin(), Shapes().end(),
                                            [&](const OperationShape& s) { return op.op == s.name; });
            if (shape == Shapes().end()) throw ScriptError(where + ": do: unknown operation '" + op.op + "'");
            for (const char* field : shape->required)
                if (!j.contains(field)) throw ScriptError(where + ": " + field + ": missing");
            const auto read = [&](const char* field, auto& out) {
                if (j.contains(field)) ReadJsonValue(j[field], out, where + ": " + field);
            };
            read("slot", op.slot);
            read("item", op.item);
            read("unit", op.unit);
            read("level", op.level);
            read("unit_id", op.unitId);
            read("other_id", op.otherId);
            operations.push_back(op);
        } catch (const JsonError& e) {
            throw ScriptError(e.what());
        }
    }
    std::stable_sort(operations.begin(), operations.end(),
                     [](const ScriptOperation& a, const ScriptOperation& b) { return a.at < b.at; });
    return operations;
}

std::optional<std::string> SimScript::Apply(const ScriptOperation& operation) {
    const auto town = TownData::Current();
    if (!town) return "no map is loaded";
    const auto building = [&]() -> std::shared_ptr<BuildingData> { return town->GetBuildingBySlot(operation.slot); };
    if (operation.op == "UnlockBuilding") {
        if (building()) return "slot " + std::to_string(operation.slot) + " already has a building";
        town->UnlockBuilding(operation.slot, false);
    } else if (operation.op == "FinishUnlockBuilding") {
        if (!building()) return "slot " + std::to_string(operation.slot) + " has no building";
        town->FinishUnlockBuilding(building());
    } else if (operation.op == "UpgradeBuildingItem" || operation.op == "Research") {
        const auto target = operation.op == "Research" ? town->GetBuildingHome() : building();
        if (!target) return "no such building";
        town->UpgradeBuildingItem(target, operation.item);
    } else if (operation.op == "HireUnit") {
        if (!building()) return "slot " + std::to_string(operation.slot) + " has no building";
        town->HireUnit(operation.unit, operation.level, building());
    } else if (operation.op == "FireUnit") {
        const auto unit = town->GetUnitById(operation.unitId);
        if (!unit) return "no unit " + std::to_string(operation.unitId);
        unit->GoOutMap(UnitData::LeaveTownReason::Fired, 0);
    } else if (operation.op == "MergeUnits") {
        const auto a = town->GetUnitById(operation.unitId);
        const auto b = town->GetUnitById(operation.otherId);
        if (!a || !b) return "no such units";
        town->SetUpMerge(a, b);
    }
    return std::nullopt;
}

}  // namespace thornvale
