#pragma once
// The device clock the game reads, injectable so that tests and the headless driver control time.
#include "core/DateTime.h"

namespace thornvale {

class Clock {
  public:
    virtual ~Clock() = default;
    // Local wall-clock time, no offset, no scaling.
    virtual DateTime Now() const = 0;

    // The clock the game reads. Until one is installed this is the system clock.
    static const Clock& Current();
    // Installs `clock` (not owned; it must outlive its use); nullptr restores the system clock.
    static void Install(const Clock* clock);
};

class SystemClock final : public Clock {
  public:
    DateTime Now() const override;
};

// Time that moves only when told to.
class ManualClock final : public Clock {
  public:
    explicit ManualClock(DateTime start = DateTime::FromParts(2026, 1, 1, 8)) : now_(start) {}
    DateTime Now() const override { return now_; }
    void Set(DateTime t) { now_ = t; }
    void Advance(TimeSpan span) { now_ += span; }

  private:
    DateTime now_;
};

// Another clock sped up from the moment this one is made: `speed` seconds pass per second of `base`.
// `thornvale play --clock-speed` runs on it, so a tester sees a long wait pass quickly.
class ScaledClock final : public Clock {
  public:
    ScaledClock(const Clock& base, double speed) : base_(base), start_(base.Now()), speed_(speed) {}
    DateTime Now() const override;

  private:
    const Clock& base_;
    DateTime start_;
    double speed_;
};

// Installs a clock for a scope and restores the previous one afterwards.
class ScopedClock {
  public:
    explicit ScopedClock(const Clock& clock);
    ~ScopedClock();
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

  private:
    const Clock* previous_;
};

}  // namespace thornvale
