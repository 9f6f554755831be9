/*
 * Time comes from one clock pointer shared through Services; while it is null, a static system
 * clock answers instead.
 */
#include "platform/Clock.h"

#include <chrono>
#include <ctime>

#include "platform/Services.h"

namespace thornvale {

const Clock& Clock::Current() {
    static const SystemClock system;
    const Clock* installed = Services::Installed().clock;
    return installed ? *installed : system;
}

void Clock::Install(const Clock* clock) {
    Services::Installed().clock = clock;
}

DateTime SystemClock::Now() const {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t secs = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&secs, &local);
    const auto sub = duration_cast<nanoseconds>(now.time_since_epoch()) % seconds(1);
    // Nanoseconds divided by 100 give ticks, so 250 ms becomes 2,500,000.
    const auto subTicks = (sub.count() < 0 ? sub.count() + 1'000'000'000 : sub.count()) / 100;
    // std::tm counts years from 1900 and months from 0; a leap second's 60 is read as 59.
    return DateTime::FromParts(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                               local.tm_min, local.tm_sec == 60 ? 59 : local.tm_sec) +
           TimeSpan(subTicks);
}

DateTime ScaledClock::Now() const {
    // At speed 60, ten base seconds after start_ read as start_ plus ten minutes.
    return start_ + TimeSpan::FromSeconds((base_.Now() - start_).TotalSeconds() * speed_);
}

// The raw pointer is kept, null included, so nested scopes must end in reverse order.
ScopedClock::ScopedClock(const Clock& clock) : previous_(Services::Installed().clock) {
    Clock::Install(&clock);
}
ScopedClock::~ScopedClock() {
    Clock::Install(previous_);
}

}  // namespace thornvale
