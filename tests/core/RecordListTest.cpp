#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <unordered_map>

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

// The ids of `records` in the order given, by the workload's numbering.
std::vector<int> IdsOf(const std::vector<std::shared_ptr<BaseData>>& order, const TickWorkload& workload) {
    std::unordered_map<const BaseData*, int> ids;
    for (std::size_t i = 0; i < workload.records.size(); ++i)
        ids[workload.records[i].get()] = static_cast<int>(i);
    std::vector<int> out;
    for (const auto& record : order) out.push_back(ids.at(record.get()));
    return out;
}

TEST(RecordList, RunsTheSameActionsInTheSameOrderAsTheFullSortPass) {
    using Churn = TickWorkload::Churn;
    struct Case {
        const char* name;
        int count;
        int duePerFrame;
        int frameShift;  // frames of 2^shift ticks; a multiple of 2^16 keeps the workload free of ties
        Churn churn;
        int frames;
        std::size_t minActions;
    };
    const Case cases[] = {
        // About 13 ms frames and a 0.26 s cycle: the front and the first buckets.
        {"short cycle", 600, 30, 17, Churn::Churn, 300, 7000},
        // 0.1 s frames and a 42 s cycle: most records wait beyond the buckets' reach.
        {"long cycle", 400, 1, 20, Churn::Churn, 600, 500},
        // Dates on a grid of 2^20 ticks: equal dates run in the order the records entered.
        {"ties", 300, 10, 18, Churn::ChurnAndTies, 600, 5000},
    };
    for (const Case& c : cases) {
        for (const std::uint64_t seed : {1u, 2u, 3u}) {
            SCOPED_TRACE(std::string(c.name) + " seed " + std::to_string(seed));
            ManualClock clock(kListStart);
            ScopedClock scoped(clock);
            RecordList list;
            ReferencePass reference;
            const TimeSpan frame(std::int64_t{1} << c.frameShift);
            TickWorkload fast(c.count, c.duePerFrame, kListStart, frame, c.churn, seed,
                              [&](const auto& r) { list.Add(r); });
            TickWorkload slow(c.count, c.duePerFrame, kListStart, frame, c.churn, seed,
                              [&](const auto& r) { reference.Add(r); });
            // A walk begun every 50 frames goes on a few records a frame while the pass changes the list,
            // and must visit the order that stood when it began.
            std::vector<int> walkExpected;
            std::vector<std::shared_ptr<BaseData>> walked;
            for (int f = 0; f < c.frames; ++f) {
                clock.Advance(frame);
                list.RunDue(clock.Now(), [] {});
                reference.RunDue(clock.Now());
                ASSERT_EQ(fast.log, slow.log) << "frame " << f;
                ASSERT_EQ(list.Count(), reference.list.size());
                if (list.Walking() &&
                    !list.ContinueWalk(37, [&](BaseData& r) { walked.push_back(r.shared_from_this()); })) {
                    list.EndWalk();
                    ASSERT_EQ(IdsOf(walked, fast), walkExpected) << "frame " << f;
                }
                if (f % 50 == 0) {
                    walkExpected = IdsOf(list.Snapshot(), fast);
                    ASSERT_EQ(walkExpected, IdsOf(reference.Sorted(), slow));
                    walked.clear();
                    list.BeginWalk();
                }
            }
            EXPECT_GT(fast.log.size(), c.minActions);
        }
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

TEST(RecordList, EqualDatesKeepTheirArrivalOrderAcrossDropsSleepAndFarDates) {
    const DateTime later = kListStart.AddHours(1);  // beyond the buckets' reach
    RecordList list;
    std::vector<int> ran;
    std::vector<std::shared_ptr<BaseData>> records;
    const auto add = [&](DateTime when, bool removed) {
        const int id = static_cast<int>(records.size());
        records.push_back(Due(when, [&ran, id] { ran.push_back(id); }));  // stays due
        records.back()->removed = removed;
        list.Add(records.back());
    };
    for (int i = 0; i < 240; ++i) add(kListStart, i % 4 != 0);
    for (int i = 240; i < 270; ++i) add(DateTime::MaxValue(), i == 245);
    for (int i = 270; i < 300; ++i) add(later, false);
    list.RunDue(kListStart, [] {});
    ASSERT_EQ(list.Count(), 120u);  // the removed records due now were dropped, the sleeping one waits
    // More places are free than used: the next record renumbers them, which must keep the order.
    add(kListStart, false);
    add(DateTime::MaxValue(), false);
    add(later, false);

    std::vector<int> expected;
    for (int i = 0; i < 240; i += 4) expected.push_back(i);
    expected.push_back(300);
    for (int i = 270; i < 300; ++i) expected.push_back(i);
    expected.push_back(302);
    const std::vector<int> dated = expected;
    for (int i = 240; i < 270; ++i) expected.push_back(i);
    expected.push_back(301);
    std::vector<int> order;
    for (const auto& record : list.Snapshot())
        order.push_back(
            static_cast<int>(std::find(records.begin(), records.end(), record) - records.begin()));
    EXPECT_EQ(order, expected);

    ran.clear();
    records[240]->removed = true;
    list.RunDue(later, [] {});
    EXPECT_EQ(ran, dated);  // every dated record once; the first sleeper is dropped, the next stops the pass
    EXPECT_EQ(list.Count(), 122u);
    EXPECT_FALSE(list.Contains(*records[240]));
    EXPECT_TRUE(list.Contains(*records[245]));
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
