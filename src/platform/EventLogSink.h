#pragma once
// Where logged gameplay events are delivered, one JSON text per event.
#include <string>
#include <vector>

namespace thornvale {

class EventLogSink {
  public:
    virtual ~EventLogSink() = default;
    // Delivers one event. `jsonLine` is a single-line JSON text. Delivery is best effort: an event
    // that cannot be delivered is dropped (with an error in the debug log), never stopping the game.
    virtual void Append(const std::string& jsonLine) = 0;
};

// Keeps the events in memory: for tests.
class MemoryEventLogSink final : public EventLogSink {
  public:
    void Append(const std::string& jsonLine) override { lines_.push_back(jsonLine); }
    const std::vector<std::string>& Lines() const { return lines_; }

  private:
    std::vector<std::string> lines_;
};

}  // namespace thornvale
