#include "core/RecordList.h"

#include <algorithm>
#include <cassert>
#include <iterator>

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
    if (freePlaces_.empty()) {
        record->listPlace_ = static_cast<std::uint32_t>(holders_.size());
        holders_.push_back(record);
    } else {
        record->listPlace_ = freePlaces_.back();
        freePlaces_.pop_back();
        holders_[record->listPlace_] = record;
    }
    Insert(EntryOf(*record));
    return true;
}

void RecordList::Clear() {
    EndWalk();
    for (const auto& record : holders_) {
        if (!record) continue;
        record->list_ = nullptr;
        record->listMovePending_ = false;
    }
    blocks_.clear();
    lastOf_.clear();
    count_ = 0;
    holders_.clear();
    freePlaces_.clear();
    pending_.clear();
}

std::vector<std::shared_ptr<BaseData>> RecordList::Snapshot() {
    PlacePendingRecords();
    std::vector<std::shared_ptr<BaseData>> out;
    out.reserve(count_);
    for (const Block& block : blocks_)
        for (const Entry& entry : block) out.push_back(holders_[entry.record->listPlace_]);
    return out;
}

void RecordList::OnDueDateChanged(BaseData& record) {
    if (record.listMovePending_) return;
    record.listMovePending_ = true;
    pending_.push_back(&record);
}

RecordList::Place RecordList::Find(const Entry& entry) const {
    const auto last = std::lower_bound(lastOf_.begin(), lastOf_.end(), entry);
    assert(last != lastOf_.end());
    const std::size_t b = static_cast<std::size_t>(last - lastOf_.begin());
    const Block& block = blocks_[b];
    const auto it = std::lower_bound(block.begin(), block.end(), entry);
    assert(it != block.end() && it->record == entry.record);
    return {b, static_cast<std::size_t>(it - block.begin())};
}

RecordList::Entry& RecordList::At(std::size_t position) {
    for (Block& block : blocks_) {
        if (position < block.size()) return block[position];
        position -= block.size();
    }
    assert(false);
    return blocks_.back().back();
}

void RecordList::Insert(const Entry& entry) {
    ++count_;
    if (blocks_.empty()) {
        blocks_.push_back(Block{entry});
        blocks_.back().reserve(kBlockSplit);
        lastOf_.push_back(entry);
        return;
    }
    // The first block whose last entry comes after this one, or the last block for a new last entry.
    std::size_t b =
        static_cast<std::size_t>(std::lower_bound(lastOf_.begin(), lastOf_.end(), entry) - lastOf_.begin());
    if (b == blocks_.size()) b = blocks_.size() - 1;
    Block& block = blocks_[b];
    block.insert(std::lower_bound(block.begin(), block.end(), entry), entry);
    lastOf_[b] = block.back();
    if (block.size() < kBlockSplit) return;
    Block upper(block.begin() + static_cast<std::ptrdiff_t>(kBlockSplit / 2), block.end());
    upper.reserve(kBlockSplit);
    block.resize(kBlockSplit / 2);
    lastOf_[b] = block.back();
    lastOf_.insert(lastOf_.begin() + static_cast<std::ptrdiff_t>(b + 1), upper.back());
    blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(b + 1), std::move(upper));
}

void RecordList::RemoveAt(Place place) {
    --count_;
    Block& block = blocks_[place.block];
    block.erase(block.begin() + static_cast<std::ptrdiff_t>(place.index));
    const auto b = static_cast<std::ptrdiff_t>(place.block);
    if (block.empty()) {
        blocks_.erase(blocks_.begin() + b);
        lastOf_.erase(lastOf_.begin() + b);
        return;
    }
    lastOf_[place.block] = block.back();
    // A small block joins the next one (or the one before) while they fit one block, so the count of
    // blocks stays near the count of records over the block size.
    if (block.size() >= kBlockMerge || blocks_.size() < 2) return;
    const std::size_t into = place.block + 1 < blocks_.size() ? place.block + 1 : place.block - 1;
    if (block.size() + blocks_[into].size() >= kBlockSplit) return;
    const std::size_t first = std::min(place.block, into);
    Block& kept = blocks_[first];
    Block& gone = blocks_[first + 1];
    kept.insert(kept.end(), gone.begin(), gone.end());
    lastOf_[first] = kept.back();
    blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(first + 1));
    lastOf_.erase(lastOf_.begin() + static_cast<std::ptrdiff_t>(first + 1));
}

void RecordList::PlacePendingRecords() {
    // Placing a record never changes a date, so this loop cannot grow the list it walks.
    for (BaseData* record : pending_) {
        record->listMovePending_ = false;
        const DateTime now = record->nextUpdateDate.Get();
        if (now == record->listKey_) continue;
        const Place place = Find(EntryOf(*record));
        record->listKey_ = now;
        const Entry moved = EntryOf(*record);
        // A record that stays between the same neighbours only needs its date rewritten.
        Block& block = blocks_[place.block];
        const Entry* before = place.index > 0   ? &block[place.index - 1]
                              : place.block > 0 ? &lastOf_[place.block - 1]
                                                : nullptr;
        const Entry* after = place.index + 1 < block.size()     ? &block[place.index + 1]
                             : place.block + 1 < blocks_.size() ? &blocks_[place.block + 1].front()
                                                                : nullptr;
        if ((!before || *before < moved) && (!after || moved < *after)) {
            block[place.index] = moved;
            if (place.index + 1 == block.size()) lastOf_[place.block] = moved;
            continue;
        }
        RemoveAt(place);
        Insert(moved);
    }
    pending_.clear();
}

void RecordList::Drop(BaseData& record) {
    if (record.listMovePending_) std::erase(pending_, &record);
    RemoveAt(Find(EntryOf(record)));
    record.list_ = nullptr;
    record.listMovePending_ = false;
    std::shared_ptr<BaseData>& holder = holders_[record.listPlace_];
    if (walking_) walkKeepAlive_.push_back(std::move(holder));
    holder.reset();
    freePlaces_.push_back(record.listPlace_);
}

void RecordList::RunDue(DateTime timeNow, const std::function<void()>& beforeAction) {
    std::size_t index = 0;
    while (true) {
        PlacePendingRecords();
        if (index >= count_) return;
        // Kept alive while its action runs.
        const std::shared_ptr<BaseData> record = holders_[At(index).record->listPlace_];
        if (record->removed) {
            Drop(*record);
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

void RecordList::BeginWalk() {
    EndWalk();
    PlacePendingRecords();
    walking_ = true;
    walk_.reserve(count_);
    for (const Block& block : blocks_)
        for (const Entry& entry : block) walk_.push_back(entry.record);
}

bool RecordList::ContinueWalk(std::size_t count, const std::function<void(BaseData&)>& visit) {
    // A visit may end the walk (by clearing the list), so it is checked before each one.
    for (std::size_t i = 0; i < count && walking_ && walkNext_ < walk_.size(); ++i)
        visit(*walk_[walkNext_++]);
    return walking_ && walkNext_ < walk_.size();
}

void RecordList::EndWalk() {
    walking_ = false;
    walk_.clear();
    walkNext_ = 0;
    walkKeepAlive_.clear();
}

}  // namespace thornvale
