#include <gtest/gtest.h>

#include "core/RecordList.h"
#include "support/ReferencePass.h"
#include "support/TickWorkload.h"

namespace thornvale {
namespace {

const DateTime kListStart = DateTime::FromParts(2026, 5, 1, 9);

std::shared_ptr<BaseData> Due(DateTime when, std::function<void()> action = {}) {
    auto record = std::make_shared<BaseData>();
    record->nextUpdateDate = when;
    record->updateAction = std::move(action);
    return record;
}

TEST(RecordList, RunsTheSameActionsInTheSameOrderAsTheFullSortPass) {
    for (const std::uint64_t seed : {1u, 2u, 3u}) {
        ManualClock clock(kListStart);
        ScopedClock scoped(clock);
        RecordList list;
        ReferencePass reference;
        const TimeSpan frame(
            1 << 17);  // about 13 ms; a multiple of 2^16 ticks keeps the workload free of ties
        TickWorkload fast(600, 30, kListStart, frame, true, seed, [&](const auto& r) { list.Add(r); });
        TickWorkload slow(600, 30, kListStart, frame, true, seed, [&](const auto& r) { reference.Add(r); });
        for (int f = 0; f < 300; ++f) {
            clock.Advance(frame);
            list.RunDue(clock.Now(), [] {});
            reference.RunDue(clock.Now());
            ASSERT_EQ(fast.log, slow.log) << "seed " << seed << " frame " << f;
            ASSERT_EQ(list.Count(), reference.list.size());
        }
        EXPECT_GT(fast.log.size(), 7000u);
    }
}

TEST(RecordList, PassLimitsAndRemovedRecords) {
    RecordList list;
    int runs = 0;
    for (int i = 0; i < 1500; ++i)
        list.Add(Due(kListStart, [&] { ++runs; }));  // stay due: they never reschedule
    list.RunDue(kListStart, [] {});
    EXPECT_EQ(runs, 1000);

    RecordList small;
    std::vector<int> order;
    auto removed = Due(kListStart - TimeSpan(1));
    removed->removed = true;
    small.Add(removed);
    for (int i = 0; i < 3; ++i) small.Add(Due(kListStart + TimeSpan(i), [&order, i] { order.push_back(i); }));
    small.Add(Due(kListStart + TimeSpan(10), [&order] { order.push_back(99); }));
    small.RunDue(kListStart + TimeSpan(2), [] {});
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));  // due exactly now runs; later waits
    EXPECT_EQ(small.Count(), 4u);                   // the removed record was dropped
    EXPECT_FALSE(small.Contains(*removed));
}

TEST(RecordList, AddIsIdempotentAndClearReleasesRecords) {
    RecordList list;
    auto record = Due(kListStart);
    EXPECT_TRUE(list.Add(record));
    EXPECT_FALSE(list.Add(record));
    EXPECT_EQ(list.Count(), 1u);
    list.Clear();
    EXPECT_FALSE(list.Contains(*record));
    record->nextUpdateDate = kListStart.AddHours(1);  // a record outside any list can still change
    EXPECT_TRUE(list.Add(record));
}

TEST(RecordList, RecordThatReschedulesPastOthersRunsAfterThemAndOneMovedBelowWaits) {
    RecordList list;
    std::vector<char> order;
    std::shared_ptr<BaseData> a, b, c;
    a = Due(kListStart, [&] {
        order.push_back('a');
        a->nextUpdateDate = kListStart + TimeSpan(5);
    });
    b = Due(kListStart + TimeSpan(1), [&] {
        order.push_back('b');
        b->nextUpdateDate = kListStart.AddHours(1);
    });
    c = Due(kListStart + TimeSpan(2), [&] {
        order.push_back('c');
        c->nextUpdateDate = kListStart.AddHours(2);
    });
    list.Add(a);
    list.Add(b);
    list.Add(c);
    // a moves behind b and c; then b, at position 0 after a's move, has slipped below the pass position.
    list.RunDue(kListStart + TimeSpan(10), [] {});
    EXPECT_EQ(order, (std::vector<char>{'a', 'c'}));
    list.RunDue(kListStart + TimeSpan(10), [] {});
    EXPECT_EQ(order, (std::vector<char>{'a', 'c', 'b'}));
}

}  // namespace
}  // namespace thornvale
