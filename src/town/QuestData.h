#pragma once
// The town's progress on one quest: events counted so far and stages claimed.
#include <memory>
#include <string>

#include "platform/Json.h"
#include "town/QuestConfig.h"

namespace thornvale {

class QuestData {
  public:
    std::string name;  // the quest's key, which is also the event it counts
    int progress = 0;  // never reset: stage requirements are cumulative
    int level = 0;     // stages claimed so far, the index of the current stage
    int received = 0;  // not used

    QuestData() = default;
    explicit QuestData(std::string name_) : name(std::move(name_)) {}

    // The quest's configuration on the current map; nothing for a record left by an older quest file.
    std::shared_ptr<QuestConfig> Config() const;
    // Every stage claimed. A record whose quest has left the configuration counts as done.
    bool IsDone() const;
    // Not done, and the current stage's requirement is reached: it can be claimed.
    bool IsFinished() const;
    int GetSortingOrder() const;

    template <class Io>
    void Fields(Io& io) {
        io("name", name);
        io("progress", progress);
        io("level", level);
        io("received", received);
    }
};

}  // namespace thornvale
