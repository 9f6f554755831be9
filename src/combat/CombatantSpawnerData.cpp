#include "combat/CombatantSpawnerData.h"

#include "core/MapData.h"

namespace thornvale {

void CombatantSpawnerData::InitUpdateAction() {
    if (!MapData::AddData(shared_from_this())) return;
    std::weak_ptr<CombatantSpawnerData> self =
        std::static_pointer_cast<CombatantSpawnerData>(shared_from_this());
    updateAction = [self] {
        if (const auto spawner = self.lock()) spawner->Update();
    };
}

}  // namespace thornvale
