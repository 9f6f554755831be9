#include "core/RecordList.h"

#include <algorithm>

namespace thornvale {

RecordList::~RecordList() {
    Clear();
}

bool RecordList::Add(const std::shared_ptr<BaseData>& record) {
    if (record->list_ == this) return false;
    record->list_ = this;
    record->listSeq_ = nextSeq_++;
    record->listKey_ = record->nextUpdateDate.Get();
    record->listMovePending_ = false;
    order_.insert({KeyOf(*record), record});
    return true;
}

void RecordList::Clear() {
    for (auto& [key, record] : order_) {
        record->list_ = nullptr;
        record->listMovePending_ = false;
    }
    order_.clear();
    pending_.clear();
}

std::vector<std::shared_ptr<BaseData>> RecordList::Snapshot() {
    PlacePendingRecords();
    std::vector<std::shared_ptr<BaseData>> out;
    out.reserve(order_.size());
    for (const auto& entry : order_) out.push_back(entry.second);
    return out;
}

void RecordList::OnDueDateChanged(BaseData& record) {
    if (record.listMovePending_) return;
    record.listMovePending_ = true;
    pending_.push_back(&record);
}

void RecordList::PlacePendingRecords() {
    // Placing a record never changes a date, so this loop cannot grow the list it walks.
    for (BaseData* record : pending_) {
        record->listMovePending_ = false;
        const DateTime now = record->nextUpdateDate.Get();
        if (now == record->listKey_) continue;
        auto node = order_.find(KeyOf(*record));
        std::shared_ptr<BaseData> holder = std::move(node->second);
        order_.erase(node);
        record->listKey_ = now;
        order_.insert({KeyOf(*record), std::move(holder)});
    }
    pending_.clear();
}

void RecordList::Erase(Tree::iterator it) {
    BaseData& record = *it->second;
    if (record.listMovePending_) std::erase(pending_, &record);
    record.list_ = nullptr;
    record.listMovePending_ = false;
    order_.erase(it);
}

void RecordList::RunDue(DateTime timeNow, const std::function<void()>& beforeAction) {
    std::size_t index = 0;
    while (true) {
        PlacePendingRecords();
        if (index >= order_.size()) return;
        const auto it = order_.find_by_order(index);
        std::shared_ptr<BaseData> record = it->second;  // keeps it alive while its action runs
        if (record->removed) {
            Erase(it);
            continue;
        }
        if (timeNow < record->nextUpdateDate.Get()) return;
        beforeAction();
        if (record->updateAction) {
            // Moved out while it runs, because the action may replace itself; put back unless it did.
            // (Records stop by sleeping or by being removed, never by clearing their action.)
            std::function<void()> action = std::move(record->updateAction);
            record->updateAction = nullptr;
            action();
            if (!record->updateAction) record->updateAction = std::move(action);
        }
        if (index == kMaxPositionsPerPass - 1) return;
        ++index;
    }
}

}  // namespace thornvale
