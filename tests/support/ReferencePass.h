#pragma once
// The tick's pass exactly as the game's rules state it: sort the whole list by due date before every
// step that follows an action. Kept as the yardstick for RecordList, in a test and in the benchmark.
#include <algorithm>
#include <memory>
#include <vector>

#include "core/BaseData.h"

namespace thornvale {

class ReferencePass {
  public:
    std::vector<std::shared_ptr<BaseData>> list;

    void Add(const std::shared_ptr<BaseData>& record) {
        if (std::find(list.begin(), list.end(), record) == list.end()) list.push_back(record);
    }

    void RunDue(DateTime timeNow) {
        bool modified = true;
        std::size_t index = 0;
        while (!list.empty() && index < list.size()) {
            if (modified) {
                std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
                    return a->nextUpdateDate.Get() < b->nextUpdateDate.Get();
                });
                modified = false;
            }
            const auto record = list[index];
            if (record->removed) {
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
                continue;
            }
            if (timeNow < record->nextUpdateDate.Get()) break;
            if (record->updateAction) {
                record->updateAction();
                modified = true;
            }
            if (index == 999) break;
            ++index;
        }
    }
};

}  // namespace thornvale
