#pragma once
// The list of timed records that the map's tick runs, kept in due-date order.
//
// The pass behaves as if the whole list were sorted by due date before every step, as the game's rules
// describe it, but pays only for what changed: records report due-date changes (see DueDate), and the
// list re-places just those. Only the front of the order, where the pass reads, is kept sorted. Later
// records wait unsorted in buckets of a short slice of game time each, chained through an array by
// record, and are sorted only when their slice reaches the front; records beyond the buckets' reach wait
// in one more such chain; sleeping records (due at DateTime::MaxValue()) are one bit each. So re-placing
// a record is a few stores into small arrays, and no search reads a record.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/BaseData.h"

namespace thornvale {

class RecordList {
  public:
    static constexpr int kMaxPositionsPerPass = 1000;

    RecordList();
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
    std::size_t WalkLength() const { return walkLength_; }
    void EndWalk();

  private:
    friend class DueDate;

    // Due date in ticks, then the record's place, which follows the order records entered in.
    struct Entry {
        std::int64_t ticks;
        std::uint32_t place;
        bool operator<(const Entry& other) const {
            return ticks != other.ticks ? ticks < other.ticks : place < other.place;
        }
    };
    using Run = std::vector<Entry>;
    // A slice is 2^18 ticks (26 ms of game time, about a frame and a half); the buckets reach 7 to 13 s
    // ahead.
    static constexpr int kSliceShift = 18;
    static constexpr std::int64_t kSlices = 512;
    static constexpr std::uint32_t kNoPlace = 0xFFFFFFFF;
    static std::int64_t SliceOf(std::int64_t ticks) { return ticks >> kSliceShift; }

    // A record waiting in a bucket or the far run: its date and its neighbours in that chain, which is in
    // no order. Kept by place, so a chain costs no memory of its own.
    struct Link {
        std::int64_t ticks;
        std::uint32_t prev;
        std::uint32_t next;
    };

    enum class Part { Front, Bucket, Far, Sleeping };
    Part PartOf(std::int64_t ticks) const;
    std::uint32_t& HeadOf(std::int64_t ticks) {
        return heads_[static_cast<std::size_t>(SliceOf(ticks) % kSlices)];
    }
    void Chain(std::uint32_t& head, Entry entry);
    void Unchain(std::uint32_t& head, std::uint32_t place);
    // The entries of the chain from `head` through `links`, in `out`: as they come, or in order.
    void GatherChain(const std::vector<Link>& links, std::uint32_t head, Run& out) const;
    void SortChain(const std::vector<Link>& links, std::uint32_t head);
    void Put(Entry entry);
    void Take(Entry entry);

    std::size_t FrontCount() const { return passed_.size() + ahead_.size(); }
    std::size_t FrontPosition(Entry entry) const;
    void FrontInsert(Entry entry);
    void FrontErase(Entry entry);
    void MoveFrontSplit(std::size_t position);
    // Brings the next slice's records to the front, or moves the buckets to the far run's first slice.
    void AdvanceSlice();
    void RefillFromFar();
    std::uint32_t PlaceAt(std::size_t position);

    void SetSleeping(std::uint32_t place, bool sleeping);
    bool IsSleeping(std::uint32_t place) const { return (sleeping_[place / 64] >> (place % 64)) & 1; }
    template <class Visit>
    void VisitInOrder(Visit visit);

    void OnDueDateChanged(BaseData& record);
    void PlacePendingRecords();
    void Drop(BaseData& record);
    void CompactPlaces();

    std::size_t count_ = 0;
    // The owning pointers by place, in the order records entered; a dropped record leaves a hole until
    // the places are compacted.
    std::vector<std::shared_ptr<BaseData>> holders_;
    std::size_t holes_ = 0;
    std::vector<Link> links_;  // by place; read only while the record waits in a bucket or the far run

    // The front holds every record due before the first bucket's slice, sorted: `passed_` ascending, then
    // `ahead_` descending, split where the pass last read, so reading on and taking the record read are
    // both at the split.
    Run passed_;
    Run ahead_;
    std::int64_t firstSlice_ = 0;  // the front ends where this slice begins
    // The chains of slices firstSlice_ up to bucketsEnd_ (at most kSlices of them), by slice modulo kSlices.
    std::vector<std::uint32_t> heads_;
    std::int64_t bucketsEnd_ = kSlices;
    std::size_t bucketed_ = 0;
    std::uint32_t farHead_ = kNoPlace;  // dated records beyond the buckets
    std::size_t farCount_ = 0;
    std::int64_t farFirstSlice_ = 0;       // no later than the far run's first slice
    std::vector<std::uint64_t> sleeping_;  // a bit by place
    std::size_t sleepingCount_ = 0;

    std::vector<BaseData*> pending_;  // records whose due date changed since they were placed
    Run sortScratch_;

    // A walk keeps the order as it stood when it began, a copy of the chains and bits, and sorts each
    // bucket's share only when it gets there, so beginning costs about one copy of the links. Places are
    // not renumbered while it runs, and records dropped meanwhile stay held at their places until it ends.
    void FillWalkQueue();
    bool walking_ = false;
    std::size_t walkLength_ = 0;
    std::size_t walkVisited_ = 0;
    std::vector<std::uint32_t> walkQueue_;  // the next places of the walk, in order
    std::size_t walkQueueNext_ = 0;
    int walkStage_ = 0;  // 0 the buckets, 1 the far run, 2 the sleeping records, 3 nothing more
    Run walkFar_;        // the far run, handed out a share at a time, so no step sorts it all
    std::size_t walkFarNext_ = 0;
    std::vector<Link> walkLinks_;
    std::vector<std::uint32_t> walkHeads_;
    std::uint32_t walkFarHead_ = kNoPlace;
    std::int64_t walkSlice_ = 0;
    std::int64_t walkBucketsEnd_ = 0;
    std::vector<std::uint64_t> walkSleeping_;
    std::vector<std::uint32_t> walkDropped_;  // places of records dropped while the walk runs
};

}  // namespace thornvale
