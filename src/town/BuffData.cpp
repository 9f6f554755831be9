#include "town/BuffData.h"

namespace thornvale {

bool BuffData::IsActived() const { return false; }

}  // namespace thornvale
