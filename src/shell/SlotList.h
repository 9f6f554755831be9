#pragma once
// The numbers a script names: every building slot of the running map with what stands there, and the
// player's units by id. `thornvale sim --list-slots` prints it.
#include <iosfwd>

namespace thornvale {

class TownData;

void WriteSlotList(const TownData& town, std::ostream& out);

}  // namespace thornvale
