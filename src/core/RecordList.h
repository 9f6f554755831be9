#pragma once
// The list of timed records that the map's tick runs, kept in due-date order.
//
// The pass behaves as if the whole list were sorted by due date before every step, as the game's rules
// describe it, but pays only for what changed: records report due-date changes (see DueDate), and the
// list re-places just those. The order is a run of short sorted blocks of plain entries, so placing a
// record is two binary searches over contiguous memory and a short shift, and the records near the
// front, which are all the pass reads, are found by counting a few block sizes.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/BaseData.h"

namespace thornvale {

class RecordList {
  public:
    static constexpr int kMaxPositionsPerPass = 1000;

    RecordList() = default;
    RecordList(const RecordList&) = delete;
    RecordList& operator=(const RecordList&) = delete;
    ~RecordList();

    // Appends `record` unless that very object is already in the list; answers whether it was appended.
    bool Add(const std::shared_ptr<BaseData>& record);
    bool Contains(const BaseData& record) const { return record.list_ == this; }
    std::size_t Count() const { return count_; }
    bool Empty() const { return count_ == 0; }
    // Empties the list and ends a walk.
    void Clear();

    // The records in due-date order (equal dates in the order they entered), as a snapshot that actions
    // may not disturb.
    std::vector<std::shared_ptr<BaseData>> Snapshot();

    // Runs the due records in date order: at most 1000 positions, records found removed are dropped without
    // using up a position, and a record due exactly at `timeNow` runs. `beforeAction` runs before each
    // action.
    void RunDue(DateTime timeNow, const std::function<void()>& beforeAction);

    // A walk over the records in the order they stand in when it begins, taken a few at a time while the
    // tick goes on. Records the tick drops meanwhile are kept alive (and still visited) until the walk
    // ends; records added meanwhile are not visited. Beginning a walk ends the one before.
    void BeginWalk();
    bool Walking() const { return walking_; }
    // Visits up to `count` more records of the walk; answers whether any are left.
    bool ContinueWalk(std::size_t count, const std::function<void(BaseData&)>& visit);
    std::size_t WalkLength() const { return walk_.size(); }
    void EndWalk();

  private:
    friend class DueDate;

    // Due date in ticks, then arrival order.
    struct Entry {
        std::int64_t ticks;
        std::uint64_t seq;
        BaseData* record;
        bool operator<(const Entry& other) const {
            return ticks != other.ticks ? ticks < other.ticks : seq < other.seq;
        }
    };
    using Block = std::vector<Entry>;
    // A block is split when it reaches the larger size and merged into a neighbour below the smaller.
    static constexpr std::size_t kBlockSplit = 64;
    static constexpr std::size_t kBlockMerge = 16;

    struct Place {
        std::size_t block;
        std::size_t index;
    };

    void OnDueDateChanged(BaseData& record);
    void PlacePendingRecords();
    static Entry EntryOf(const BaseData& record) {
        return {record.listKey_.Ticks(), record.listSeq_, const_cast<BaseData*>(&record)};
    }
    Place Find(const Entry& entry) const;
    Entry& At(std::size_t position);
    void Insert(const Entry& entry);
    void RemoveAt(Place place);
    void Drop(BaseData& record);

    std::vector<Block> blocks_;
    std::vector<Entry> lastOf_;  // each block's last entry, searched without touching the blocks
    std::size_t count_ = 0;
    // The owning pointers, at each record's listPlace_; freed places are reused.
    std::vector<std::shared_ptr<BaseData>> holders_;
    std::vector<std::uint32_t> freePlaces_;
    std::vector<BaseData*> pending_;  // records whose due date changed since they were placed
    std::uint64_t nextSeq_ = 0;

    bool walking_ = false;
    std::vector<BaseData*> walk_;
    std::size_t walkNext_ = 0;
    std::vector<std::shared_ptr<BaseData>> walkKeepAlive_;  // records dropped while a walk runs
};

}  // namespace thornvale
