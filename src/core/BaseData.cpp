/*
 * Keeps a timed record's start and due dates and derives progress from them. Each assignment to
 * nextUpdateDate, loading from JSON included, passes through DueDate's operator, which tells the
 * record list holding the record, if there is one, so its order stays current.
 */
#include "core/BaseData.h"

#include "core/RecordList.h"

namespace thornvale {

DueDate& DueDate::operator=(DateTime value) {
    value_ = value;
    if (owner_->list_) owner_->list_->OnDueDateChanged(*owner_);
    return *this;
}

void DueDate::ReadJson(const JsonNode& j, const JsonPath& path) {
    DateTime value;
    ReadJsonValue(j, value, path);
    *this = value;
}

void DueDate::WriteJson(Json& j) const {
    WriteJsonValue(j, value_);
}

void DueDate::WriteJsonText(std::string& out) const {
    thornvale::WriteJsonText(out, value_);
}

BaseData::BaseData(const BaseData& other)
    : std::enable_shared_from_this<BaseData>(),
      nextUpdateDate(*this, other.nextUpdateDate.Get()),
      startTime(other.startTime),
      ignoreOffline(other.ignoreOffline),
      removed(other.removed) {}

// Assignment leaves updateAction and list membership alone; the new due date still reaches this
// record's own list.
BaseData& BaseData::operator=(const BaseData& other) {
    nextUpdateDate = other.nextUpdateDate.Get();
    startTime = other.startTime;
    ignoreOffline = other.ignoreOffline;
    removed = other.removed;
    return *this;
}

float BaseData::GetCurrentProgress(DateTime crTime) const {
    const double total = (nextUpdateDate.Get() - startTime).TotalMilliseconds();
    if (total == 0) return 1.0f;
    return static_cast<float>((crTime - startTime).TotalMilliseconds() / total);
}

float BaseData::GetTotalTime() const {
    return static_cast<float>((nextUpdateDate.Get() - startTime).TotalMilliseconds());
}

double BaseData::GetRemainingTimeInSec(DateTime crTime) const {
    return (nextUpdateDate.Get() - startTime).TotalSeconds() - (crTime - startTime).TotalSeconds();
}

// Total 1000 ms, 250 elapsed, new total 2000: the 0.75 still to do shifts the due date by +750 to
// 1750, and the start becomes -250, so progress stays 500 / 2000 = 0.25.
void BaseData::OnSpeedChanged(DateTime crTime, float newTotalDuration) {
    const auto total = static_cast<float>((nextUpdateDate.Get() - startTime).TotalMilliseconds());
    const float progress = GetCurrentProgress(crTime);
    const float shift = -(1.0f - progress) * (total - newTotalDuration);
    nextUpdateDate = nextUpdateDate.AddMilliseconds(shift);
    startTime = nextUpdateDate.AddMilliseconds(-static_cast<double>(newTotalDuration));
}

// With 100 per cent, cut is 50. Of 1000 ms with 800 left, the due date comes 400 earlier, to 600;
// the start moves to 100, so progress at 200 stays 0.2.
void BaseData::ApplyBuffSpeed(DateTime crTime, float percent) {
    const float cut = (1.0f - 100.0f / (percent + 100.0f)) * 100.0f;
    const double total = (nextUpdateDate.Get() - startTime).TotalMilliseconds();
    const double remaining = (nextUpdateDate.Get() - crTime).TotalMilliseconds();
    nextUpdateDate = nextUpdateDate.AddMilliseconds(-remaining * cut / 100.0);
    startTime = nextUpdateDate.AddMilliseconds(-total * (100.0 - cut) / 100.0);
}

}  // namespace thornvale
