/*
 * A buff whose end date equals the game clock has expired.
 */
#include "town/BuffData.h"

#include "core/GameData.h"

namespace thornvale {

bool BuffData::IsActived() const {
    return GameData::Now() < nextUpdateDate.Get();
}

}  // namespace thornvale
