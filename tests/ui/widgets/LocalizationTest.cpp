/*
 * Checks how a text key becomes text: from the chosen language, then from English, then as the key
 * itself. It also covers filling in patterns and refusing tables that cannot be read. Localization
 * and the log sink are shared by the whole program, so the fixture resets both around each test
 * and collects the messages for counting.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/DebugLog.h"
#include "platform/Resources.h"
#include "ui/widgets/Localization.h"

namespace thornvale {
namespace {

class LocalizationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Localization::Reset();
        // The sink captures this fixture, so TearDown must put the previous one back before the
        // object goes away.
        previous_ = DebugLog::SetSink([this](LogLevel, std::string_view m) { log.emplace_back(m); });
    }
    void TearDown() override {
        DebugLog::SetSink(previous_);
        Localization::Reset();
    }
    std::vector<std::string> log;

  private:
    DebugLog::Sink previous_;
};

TEST_F(LocalizationTest, ChosenLanguageThenEnglishThenTheKeyLoggedOnce) {
    ASSERT_TRUE(Localization::LoadLanguage("English", R"({"ok": "OK", "bye": "Goodbye"})"));
    ASSERT_TRUE(Localization::LoadLanguage("French", R"({"ok": "D'accord"})"));
    int changes = 0;
    const auto token = Localization::OnLanguageChanged().Add([&] { ++changes; });
    Localization::SetLanguage("French");
    // Choosing the language already in use raises no event, so the count stays at 1.
    Localization::SetLanguage("French");
    EXPECT_EQ(changes, 1);
    // The handler refers to a local variable and must not outlive this test.
    Localization::OnLanguageChanged().Remove(token);

    EXPECT_EQ(Localization::Get("ok"), "D'accord");
    EXPECT_EQ(Localization::Get("bye"), "Goodbye");
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(Localization::Get("popup_nothing"), "popup_nothing");
    EXPECT_EQ(Localization::Get("popup_nothing"), "popup_nothing");
    EXPECT_FALSE(Localization::Has("popup_nothing"));
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("popup_nothing"), std::string::npos);
    EXPECT_EQ(Localization::MissingKeys().count("popup_nothing"), 1u);
}

TEST_F(LocalizationTest, FormatFillsTheLocalisedPattern) {
    Localization::LoadLanguage("English", R"({"loading": "Loading {0}%"})");
    EXPECT_EQ(Localization::Format("loading", {42}), "Loading 42%");
    EXPECT_EQ(Localization::Format("absent_{0}", {42}), "absent_42");  // the key stands in for its text
}

TEST_F(LocalizationTest, UnreadableTablesKeepTheOldOneAndSayWhy) {
    ASSERT_TRUE(Localization::LoadLanguage("English", R"({"ok": "OK"})"));
    // Three ways to fail: not an object, a value that is not a string, and broken syntax. Each is
    // logged once and leaves the earlier table in place.
    EXPECT_FALSE(Localization::LoadLanguage("English", "[1, 2]"));
    EXPECT_FALSE(Localization::LoadLanguage("English", R"({"ok": 5})"));
    EXPECT_FALSE(Localization::LoadLanguage("English", "{not json"));
    EXPECT_EQ(Localization::Get("ok"), "OK");
    EXPECT_EQ(log.size(), 3u);

    auto resources = std::make_shared<MemoryResources>();
    resources->Set("Localization/German", R"({"ok": "Gut"})");
    const auto before = Resources::Installed();
    Resources::Install(resources);
    EXPECT_TRUE(Localization::LoadFromResources("German"));
    EXPECT_FALSE(Localization::LoadFromResources("Klingon"));
    Resources::Install(before);
    // German still works after the old resources are back, because its table was kept when it was
    // loaded.
    Localization::SetLanguage("German");
    EXPECT_EQ(Localization::Get("ok"), "Gut");
}

}  // namespace
}  // namespace thornvale
