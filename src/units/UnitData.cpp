#include "units/UnitData.h"

#include <utility>

#include "core/MapData.h"

namespace thornvale {

UnitData::UnitData(int id_, std::string name_, int townId_, int level_)
    : id(id_), name(std::move(name_)), level(level_), townId(townId_) {
    stress.Fill();
}

void UnitData::InitUpdateAction() {
    if (!MapData::AddData(shared_from_this())) return;
    std::weak_ptr<UnitData> self = std::static_pointer_cast<UnitData>(shared_from_this());
    updateAction = [self] {
        if (const auto unit = self.lock()) unit->Update();
    };
}

}  // namespace thornvale
