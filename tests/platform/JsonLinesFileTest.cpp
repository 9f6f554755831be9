/*
 * Checks the event log against real files in a temporary folder: one line per event, rotation by
 * size into a single older file, and what happens when the text or the folder cannot be used. Each
 * test appends through the log, then reads the files back whole and compares them with text built
 * by the same helper that made the input.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "TempFolder.h"
#include "platform/DebugLog.h"
#include "platform/desktop/JsonLinesFile.h"

namespace thornvale {
namespace {

using testing::HasSubstr;

// Ten-byte events: with the line break, eleven bytes each.
std::string EventLine(int n) {
    // Adding 1000 keeps the number at four digits for n from 0 to 8999. The rotation test's
    // arithmetic relies on that fixed length.
    return "{\"n\":" + std::to_string(1000 + n) + "}";
}

std::string Lines(std::initializer_list<int> events) {
    std::string text;
    for (int n : events) text += EventLine(n) + "\n";
    return text;
}

TEST(JsonLinesFile, AppendsOneLinePerEventAndKeepsAnEarlierRunsLog) {
    TempFolder folder;
    JsonLinesFile(folder.Path()).Append(EventLine(1));
    JsonLinesFile log(folder.Path());
    log.Append(EventLine(2));
    EXPECT_EQ(log.CurrentFile(), folder / "events.jsonl");
    EXPECT_EQ(ReadWholeFile(log.CurrentFile()), Lines({1, 2}));
    EXPECT_FALSE(std::filesystem::exists(log.RotatedFile()));
}

TEST(JsonLinesFile, RotatesBeforePassingTheLimitAndKeepsOneOlderFile) {
    TempFolder folder;
    // Two lines fill 22 of the 30 bytes and a third would make 33, so the third append rotates
    // first.
    JsonLinesFile log(folder.Path(), 30);
    for (int n = 1; n <= 3; ++n) log.Append(EventLine(n));
    EXPECT_EQ(ReadWholeFile(folder / "events.1.jsonl"), Lines({1, 2}));
    EXPECT_EQ(ReadWholeFile(folder / "events.jsonl"), Lines({3}));

    for (int n = 4; n <= 6; ++n) log.Append(EventLine(n));
    EXPECT_EQ(ReadWholeFile(folder / "events.1.jsonl"), Lines({3, 4}));
    EXPECT_EQ(ReadWholeFile(folder / "events.jsonl"), Lines({5, 6}));

    // A line longer than the limit gets a file of its own rather than being lost.
    const std::string big = "{\"text\":\"" + std::string(40, 'x') + "\"}";
    // At 52 bytes with its line break, this rotates {5, 6} out and goes into an empty file; the
    // next append then rotates it in turn.
    log.Append(big);
    log.Append(EventLine(8));
    EXPECT_EQ(ReadWholeFile(folder / "events.1.jsonl"), big + "\n");
    EXPECT_EQ(ReadWholeFile(folder / "events.jsonl"), Lines({8}));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 2);
}

TEST(JsonLinesFile, RefusesLineBreaksAndDropsWhatItCannotWrite) {
    TempFolder folder;
    JsonLinesFile log(folder.Path());
    EXPECT_THROW(log.Append("{}\n{}"), std::invalid_argument);
    EXPECT_FALSE(std::filesystem::exists(log.CurrentFile()));

    std::vector<std::string> errors;
    const auto previous = DebugLog::SetSink([&](LogLevel level, std::string_view message) {
        if (level == LogLevel::Error) errors.emplace_back(message);
    });
    JsonLinesFile lost(folder / "missing");
    EXPECT_NO_THROW(lost.Append(EventLine(1)));
    // Restored before the ASSERT below, which may return early: the sink refers to the local
    // errors vector and must not outlive it.
    DebugLog::SetSink(previous);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr("events.jsonl"));
}

}  // namespace
}  // namespace thornvale
