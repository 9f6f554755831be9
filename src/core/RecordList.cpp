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
    const Tree::iterator node = order_.insert({KeyOf(*record), record}).first;
    if (freePlaces_.empty()) {
        record->listPlace_ = static_cast<std::uint32_t>(places_.size());
        places_.push_back(node);
    } else {
        record->listPlace_ = freePlaces_.back();
        freePlaces_.pop_back();
        places_[record->listPlace_] = node;
    }
    return true;
}

void RecordList::Clear() {
    for (auto& [key, record] : order_) {
        record->list_ = nullptr;
        record->listMovePending_ = false;
    }
    order_.clear();
    pending_.clear();
    places_.clear();
    freePlaces_.clear();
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
        Tree::iterator& place = places_[record->listPlace_];
        record->listKey_ = now;
        const Key key = KeyOf(*record);
        // Most moves of a busy list change the order, but a record that stays between the same
        // neighbours only needs its date rewritten.
        Tree::iterator before = place;
        Tree::iterator after = place;
        ++after;
        if ((place == order_.begin() || (--before)->first < key) &&
            (after == order_.end() || key < after->first)) {
            place->first.ticks = key.ticks;
            continue;
        }
        std::shared_ptr<BaseData> holder = std::move(place->second);
        order_.erase(place);
        place = order_.insert({key, std::move(holder)}).first;
    }
    pending_.clear();
}

void RecordList::Erase(Tree::iterator it) {
    BaseData& record = *it->second;
    if (record.listMovePending_) std::erase(pending_, &record);
    record.list_ = nullptr;
    record.listMovePending_ = false;
    freePlaces_.push_back(record.listPlace_);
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
