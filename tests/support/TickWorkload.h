#pragma once
// A reproducible crowd of timed records for exercising the tick: each record, when run, logs its id and
// reschedules itself about one cycle ahead; with churn it also removes, adds, re-times and puts to sleep
// other records, and with ties its dates fall on a coarse grid, so many are equal.
// Every record draws from its own seeded generator, so two copies of a workload make the same choices
// as long as their records run in the same order.
#include <functional>
#include <memory>
#include <vector>

#include "core/BaseData.h"
#include "platform/Clock.h"
#include "platform/Random.h"

namespace thornvale {

class TickWorkload {
  public:
    using Enter = std::function<void(const std::shared_ptr<BaseData>&)>;
    enum class Churn { None, Churn, ChurnAndTies };

    // `count` records, about `duePerFrame` of them due in each frame of length `frame` from `start`.
    TickWorkload(int count, int duePerFrame, DateTime start, TimeSpan frame, Churn churn, std::uint64_t seed,
                 Enter enter)
        : cycle_(TimeSpan(frame.ticks * count / duePerFrame)),
          churn_(churn != Churn::None),
          ties_(churn == Churn::ChurnAndTies),
          seed_(seed),
          enter_(std::move(enter)) {
        Random spread(seed);
        for (int i = 0; i < count; ++i)
            Create(Stamp(start, static_cast<std::int64_t>(spread.NextDouble() * cycle_.ticks)));
    }

    std::vector<int> log;  // ids of the records in the order their actions ran
    std::vector<std::shared_ptr<BaseData>> records;

  private:
    void Create(DateTime due) {
        const int id = static_cast<int>(records.size());
        auto record = std::make_shared<BaseData>();
        record->nextUpdateDate = due;
        records.push_back(record);
        randoms_.emplace_back(seed_ * 1000003 + static_cast<std::uint64_t>(id));
        std::weak_ptr<BaseData> self = record;
        record->updateAction = [this, id, self] { Run(id, self.lock()); };
        enter_(record);
    }

    // Without ties, distinct due dates, so that runs never depend on how ties are broken: the low 16 bits of
    // every offset carry a serial number. With frames a multiple of 2^16 ticks long, no two dates made within
    // 65536 draws of each other can be equal.
    DateTime Stamp(DateTime now, std::int64_t offset) {
        if (ties_) return DateTime::FromTicks((now.Ticks() + offset) & ~std::int64_t{0xFFFFF});
        return now + TimeSpan((offset & ~std::int64_t{0xFFFF}) + (serial_++ & 0xFFFF));
    }
    DateTime Ahead(Random& rng, DateTime now, double scale) {
        const double span = static_cast<double>(cycle_.ticks) * scale;
        return Stamp(now, static_cast<std::int64_t>(span / 2 + rng.NextDouble() * span));
    }

    void Run(int id, const std::shared_ptr<BaseData>& self) {
        log.push_back(id);
        Random& rng = randoms_[static_cast<std::size_t>(id)];
        const DateTime now = Clock::Current().Now();
        self->startTime = now;
        self->nextUpdateDate = Ahead(rng, now, 1.0);
        if (!churn_) return;
        const int roll = rng.Next(0, 100);
        const auto other = records[static_cast<std::size_t>(rng.Next(0, static_cast<int>(records.size())))];
        if (roll < 4) {
            other->removed = true;
        } else if (roll < 8) {
            Create(Ahead(rng, now, 0.1));
        } else if (roll < 14) {
            other->nextUpdateDate = Ahead(rng, now, 0.05);  // may land among this frame's due records
        } else if (roll < 16) {
            other->nextUpdateDate = Stamp(now, -rng.Next(1, 1 << 24));  // already overdue
        } else if (roll < 19) {
            other->nextUpdateDate = DateTime::MaxValue();  // sleeps until it is re-timed
        }
    }

    TimeSpan cycle_;
    bool churn_;
    bool ties_;
    std::uint64_t seed_;
    Enter enter_;
    std::vector<Random> randoms_;
    std::int64_t serial_ = 0;
};

}  // namespace thornvale
