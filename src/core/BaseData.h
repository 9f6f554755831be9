#pragma once
// The timed record: everything in a map that changes with time is one of these. A record is due at
// `nextUpdateDate`; the map's tick then runs its `updateAction`. Parking a record at DateTime::MaxValue()
// makes it sleep until something wakes it.
#include <cstdint>
#include <functional>
#include <memory>

#include "core/DateTime.h"
#include "platform/Json.h"

namespace thornvale {

class BaseData;
class RecordList;

// The due date of a record. It reads and assigns like a DateTime, and tells the record list it sits
// in when it changes, so the list keeps its order without re-sorting everything after every action.
class DueDate {
  public:
    explicit DueDate(BaseData& owner, DateTime value = {}) : value_(value), owner_(&owner) {}
    DueDate(const DueDate&) = delete;
    DueDate& operator=(const DueDate& other) { return *this = other.value_; }
    DueDate& operator=(DateTime value);

    operator DateTime() const { return value_; }
    DateTime Get() const { return value_; }

    DateTime AddMilliseconds(double ms) const { return value_.AddMilliseconds(ms); }
    DateTime AddSeconds(double s) const { return value_.AddSeconds(s); }
    DateTime AddMinutes(double m) const { return value_.AddMinutes(m); }
    DateTime AddHours(double h) const { return value_.AddHours(h); }
    TimeSpan operator-(DateTime other) const { return value_ - other; }
    std::string ToString() const { return value_.ToString(); }

    friend bool operator==(const DueDate& a, DateTime b) { return a.value_ == b; }
    friend auto operator<=>(const DueDate& a, DateTime b) { return a.value_ <=> b; }

    void ReadJson(const JsonNode& j, const JsonPath& path);
    void WriteJson(Json& j) const;
    void WriteJsonText(std::string& out) const;

  private:
    DateTime value_;
    BaseData* owner_;
};

// Records are always owned by shared_ptr, so an owner can enter itself into the record list.
class BaseData : public std::enable_shared_from_this<BaseData> {
  public:
    BaseData() = default;
    // A copy has the same dates and flags but is in no record list and has no action.
    BaseData(const BaseData& other);
    BaseData& operator=(const BaseData& other);
    virtual ~BaseData() = default;

    DueDate nextUpdateDate{*this};
    DateTime startTime;
    std::function<void()> updateAction;  // set at run time by the owner, never saved
    bool ignoreOffline = false;
    bool removed = false;

    // Elapsed fraction of the current activity at `crTime`; 1 when the activity has no length. Not clamped.
    float GetCurrentProgress(DateTime crTime) const;
    float GetTotalTime() const;
    double GetRemainingTimeInSec(DateTime crTime) const;

    // Re-times the current activity to a new total (milliseconds), keeping its progress at `crTime`.
    virtual void OnSpeedChanged(DateTime crTime, float newTotalDuration);
    // Runs the rest of the current activity `percent` per cent faster, keeping its progress at `crTime`.
    virtual void ApplyBuffSpeed(DateTime crTime, float percent);
    virtual void OnNewDay() {}
    virtual void OnNewNight() {}

    template <class Io>
    void Fields(Io& io) {
        io("nextUpdateDate", nextUpdateDate);
        io("startTime", startTime);
        io("ignoreOffline", ignoreOffline);
        io("removed", removed);
    }

  private:
    friend class RecordList;
    friend class DueDate;

    // Bookkeeping of the record list this record sits in.
    RecordList* list_ = nullptr;
    DateTime listKey_;
    std::uint32_t listPlace_ = 0;  // the list's number for this record, in the order records entered
    bool listMovePending_ = false;
};

}  // namespace thornvale
