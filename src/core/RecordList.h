#pragma once
// The list of timed records that the map's tick runs, kept in due-date order.
//
// The pass behaves as if the whole list were sorted by due date before every step, as the game's rules
// describe it, but pays only for what changed: records report due-date changes (see DueDate), and the
// list re-places just those in an order-statistic tree, so reading "the record at position i of the
// sorted list" stays O(log n).
#include <cstdint>
#include <ext/pb_ds/assoc_container.hpp>
#include <ext/pb_ds/tree_policy.hpp>
#include <functional>
#include <memory>
#include <utility>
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
    std::size_t Count() const { return order_.size(); }
    bool Empty() const { return order_.empty(); }
    void Clear();

    // The records in due-date order (ties in no defined order), as a snapshot that actions may not disturb.
    std::vector<std::shared_ptr<BaseData>> Snapshot();

    // Runs the due records in date order: at most 1000 positions, records found removed are dropped without
    // using up a position, and a record due exactly at `timeNow` runs. `beforeAction` runs before each
    // action.
    void RunDue(DateTime timeNow, const std::function<void()>& beforeAction);

  private:
    friend class DueDate;

    // Due date in ticks, then arrival order. The date may be rewritten in place while the record stays
    // between the same neighbours, which keeps the tree ordered without moving the node.
    struct Key {
        mutable std::int64_t ticks;
        std::uint64_t seq;
        bool operator<(const Key& other) const {
            return ticks != other.ticks ? ticks < other.ticks : seq < other.seq;
        }
    };
    using Tree = __gnu_pbds::tree<Key, std::shared_ptr<BaseData>, std::less<Key>, __gnu_pbds::rb_tree_tag,
                                  __gnu_pbds::tree_order_statistics_node_update>;

    void OnDueDateChanged(BaseData& record);
    void PlacePendingRecords();
    void Erase(Tree::iterator it);
    static Key KeyOf(const BaseData& record) { return {record.listKey_.Ticks(), record.listSeq_}; }

    Tree order_;
    // Each record's node in `order_`, found through its listPlace_ without searching the tree; freed
    // entries are reused.
    std::vector<Tree::iterator> places_;
    std::vector<std::uint32_t> freePlaces_;
    std::vector<BaseData*> pending_;  // records whose due date changed since they were placed
    std::uint64_t nextSeq_ = 0;
};

}  // namespace thornvale
