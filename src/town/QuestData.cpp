/*
 * Answers where a quest record stands by looking its configuration up again on each call, so a
 * record whose quest is gone reads as done.
 */
#include "town/QuestData.h"

#include "core/ConfigsManager.h"

namespace thornvale {

std::shared_ptr<QuestConfig> QuestData::Config() const {
    return ConfigsManager::GetQuestConfig(name);
}

bool QuestData::IsDone() const {
    const auto config = Config();
    return !config || level >= static_cast<int>(config->requirements.size());
}

bool QuestData::IsFinished() const {
    if (IsDone()) return false;
    // Config() is not null here: IsDone has already returned true for a missing one.
    return progress >= Config()->GetRequirement(level);
}

int QuestData::GetSortingOrder() const {
    const auto config = Config();
    return config ? config->GetSortingOrder(level) : 0;
}

}  // namespace thornvale
