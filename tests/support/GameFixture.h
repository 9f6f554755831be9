/*
 * Shared game state is cleared both before and after a test, so leftovers from an earlier one
 * cannot leak in. Derived fixtures run this set-up first and then replace configuration, because
 * the reset here would wipe anything they had put in place.
 */
#pragma once
// A test fixture with the shipped configuration loaded, a manual clock, a seeded random source, an
// in-memory preference store and the error log captured. Every static of the game is reset afterwards.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/ConfigsManager.h"
#include "core/GameData.h"
#include "core/MapData.h"
#include "platform/AdService.h"
#include "platform/Clock.h"
#include "platform/DebugLog.h"
#include "platform/PreferenceStore.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/desktop/FileResources.h"

namespace thornvale {

class GameFixture : public ::testing::Test {
  protected:
    static inline const DateTime kStart = DateTime::FromParts(2026, 3, 14, 9);

    void SetUp() override {
        ResetStatics();
        // The sink captures this fixture, so TearDown must put the previous one back before the
        // object dies.
        previousSink_ = DebugLog::SetSink([this](LogLevel level, std::string_view message) {
            if (level == LogLevel::Error) errors.emplace_back(message);
        });
        Resources::Install(std::make_shared<FileResources>(THORNVALE_ASSETS_DIR));
        // A failure here skips the test body, but TearDown still runs.
        ASSERT_TRUE(ConfigsManager::LoadAll().complete);
        store = std::make_shared<MemoryPreferenceStore>();
        Preferences::Install(store);
        GlobalRandom::Seed(1234);
    }

    void TearDown() override {
        // Resetting before the sink is restored keeps errors logged meanwhile in `errors`.
        ResetStatics();
        DebugLog::SetSink(previousSink_);
    }

    static void ResetStatics() {
        MapData::Records().Clear();
        MapData::current.reset();
        MapData::modified = false;
        GameData::Instance.reset();
        GameData::modified = false;
        ConfigsManager::Reset();
        Preferences::Reset();
        Resources::Install(nullptr);
        Ads::Install(nullptr);
    }

    // Declared before `scopedClock`, since members are destroyed in reverse order and the clock
    // must outlive it.
    ManualClock clock{kStart};
    ScopedClock scopedClock{clock};
    std::shared_ptr<MemoryPreferenceStore> store;
    std::vector<std::string> errors;

  private:
    DebugLog::Sink previousSink_;
};

}  // namespace thornvale
