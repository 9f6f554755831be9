#include "platform/desktop/JsonLinesFile.h"

#include <fstream>
#include <stdexcept>
#include <system_error>

#include "platform/DebugLog.h"

namespace thornvale {

JsonLinesFile::JsonLinesFile(std::filesystem::path folder, std::uintmax_t maxBytes)
    : folder_(std::move(folder)), maxBytes_(maxBytes) {}

void JsonLinesFile::Append(const std::string& jsonLine) {
    if (jsonLine.find_first_of("\r\n") != std::string::npos) {
        throw std::invalid_argument("an event line must not contain a line break");
    }
    // Dropping the event beats letting the file grow past its limit.
    if (!MakeRoomFor(jsonLine.size() + 1)) return;
    std::ofstream out(CurrentFile(), std::ios::binary | std::ios::app);
    out << jsonLine << '\n';
    out.flush();
    if (!out) DebugLog::LogError("event log: cannot write to " + CurrentFile().string() + "; event dropped");
}

bool JsonLinesFile::MakeRoomFor(std::uintmax_t incomingBytes) {
    std::error_code ec;
    // Asked of the file each time, so that a log left by an earlier run counts too.
    const auto size = std::filesystem::file_size(CurrentFile(), ec);
    // An empty file takes any line, even one longer than the limit, so rotation always ends.
    if (ec || size == 0 || size + incomingBytes <= maxBytes_) return true;
    std::filesystem::rename(CurrentFile(), RotatedFile(), ec);
    if (!ec) return true;
    DebugLog::LogError("event log: cannot rotate " + CurrentFile().string() + ": " + ec.message() +
                       "; event dropped");
    return false;
}

}  // namespace thornvale
