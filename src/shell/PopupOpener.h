#pragma once
// How a view raises a popup it cannot build itself (the popups live in the UI layer above the views):
// by the popup's class name and its arguments, as the popup registry takes them.
#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Vector3.h"

namespace thornvale {

using NamedPopupOpener = std::function<void(const std::string& className, std::vector<std::any> args)>;
// The text of a localisation key; the views cannot reach the text tables themselves.
using TextLookup = std::function<std::string(const std::string& key)>;
// What a notice follows on the map: the target's world position while it exists, nothing once gone.
using NoticeTarget = std::function<std::optional<Vector3>()>;

class BuildingData;
class UnitData;

// What a tap on the map asks for: a popup by class name with the one thing it shows (a slot index, a
// building or a unit), and the point the camera moves to, if any.
struct PopupRequest {
    std::string name;
    int slot = -1;
    std::shared_ptr<BuildingData> building;
    std::shared_ptr<UnitData> unit;
    std::optional<Vector3> focus;

    // The popup's arguments as the registry takes them: the slot index (int), the building or the unit.
    std::vector<std::any> Args() const {
        if (slot >= 0) return {slot};
        if (building) return {building};
        if (unit) return {unit};
        return {};
    }
};

}  // namespace thornvale
