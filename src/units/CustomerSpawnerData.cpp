#include "units/CustomerSpawnerData.h"

#include <memory>

#include "core/MapData.h"

namespace thornvale {

void CustomerSpawnerData::InitUpdateAction() {
    if (!MapData::AddData(shared_from_this())) return;
    std::weak_ptr<CustomerSpawnerData> self =
        std::static_pointer_cast<CustomerSpawnerData>(shared_from_this());
    updateAction = [self] {
        if (const auto spawner = self.lock()) spawner->Update();
    };
}

}  // namespace thornvale
