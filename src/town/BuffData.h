#pragma once
// A timed double granted to the town: its startTime is the first grant, its nextUpdateDate the moment it
// runs out. Buffs are saved with the town and never enter the record list, so their dates are only read.
#include "core/BaseData.h"
#include "platform/Json.h"
#include "town/BuffConfig.h"

namespace thornvale {

class BuffData : public BaseData {
  public:
    using BuffType = thornvale::BuffType;

    BuffType type = BuffType::None;

    BuffData() = default;
    explicit BuffData(BuffType type_) : type(type_) {}

    // Running until its nextUpdateDate, by the game clock.
    bool IsActived() const;

    template <class Io>
    void Fields(Io& io) {
        BaseData::Fields(io);
        io("type", type);
    }
};

}  // namespace thornvale
