#pragma once
// Delivers events to "events.jsonl" in the data folder, one JSON text per line. When the file
// would pass its size limit it becomes "events.1.jsonl" (replacing the older one) and a new file
// starts, so the log never takes more than about twice the limit.
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/EventLogSink.h"

namespace thornvale {

class JsonLinesFile final : public EventLogSink {
  public:
    static constexpr std::uintmax_t kDefaultMaxBytes = 4 * 1024 * 1024;
    static constexpr const char* kFileName = "events.jsonl";
    static constexpr const char* kRotatedFileName = "events.1.jsonl";

    explicit JsonLinesFile(std::filesystem::path folder, std::uintmax_t maxBytes = kDefaultMaxBytes);

    // Throws std::invalid_argument for text holding a line break, which would split the event.
    void Append(const std::string& jsonLine) override;

    std::filesystem::path CurrentFile() const { return folder_ / kFileName; }
    std::filesystem::path RotatedFile() const { return folder_ / kRotatedFileName; }

  private:
    // Rotates when `incomingBytes` more would pass the limit; false when the file could not rotate.
    bool MakeRoomFor(std::uintmax_t incomingBytes);

    std::filesystem::path folder_;
    std::uintmax_t maxBytes_;
};

}  // namespace thornvale
