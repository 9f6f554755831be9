#pragma once
// The town's progress on one quest: events counted so far and stages claimed.
#include <string>

#include "platform/Json.h"

namespace thornvale {

class QuestData {
  public:
    std::string name;  // the quest's key, which is also the event it counts
    int progress = 0;  // never reset: stage requirements are cumulative
    int level = 0;     // stages claimed so far, the index of the current stage
    int received = 0;

    template <class Io>
    void Fields(Io& io) {
        io("name", name);
        io("progress", progress);
        io("level", level);
        io("received", received);
    }
};

}  // namespace thornvale
