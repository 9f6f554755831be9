#pragma once
// The tick's pass exactly as the game's rules state it: sort the whole list by due date before every
// step that follows an action. Kept as the yardstick for RecordList, in a test and in the benchmark.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/BaseData.h"

namespace thornvale {

class ReferencePass {
  public:
    // Equal dates keep the order the records entered in.
    struct Item {
        std::shared_ptr<BaseData> record;
        std::uint64_t arrival;
    };
    std::vector<Item> list;

    void Add(const std::shared_ptr<BaseData>& record) {
        if (std::find_if(list.begin(), list.end(), [&](const Item& i) { return i.record == record; }) ==
            list.end())
            list.push_back({record, nextArrival_++});
    }

    // The records in the order the pass reads them.
    std::vector<std::shared_ptr<BaseData>> Sorted() {
        Sort();
        std::vector<std::shared_ptr<BaseData>> out;
        for (const Item& item : list) out.push_back(item.record);
        return out;
    }

    void RunDue(DateTime timeNow) {
        bool modified = true;
        std::size_t index = 0;
        while (!list.empty() && index < list.size()) {
            if (modified) {
                Sort();
                modified = false;
            }
            const auto record = list[index].record;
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

  private:
    void Sort() {
        std::sort(list.begin(), list.end(), [](const Item& a, const Item& b) {
            const DateTime da = a.record->nextUpdateDate.Get(), db = b.record->nextUpdateDate.Get();
            return da != db ? da < db : a.arrival < b.arrival;
        });
    }

    std::uint64_t nextArrival_ = 0;
};

}  // namespace thornvale
