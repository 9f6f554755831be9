#include "shell/SimDriver.h"

#include <cmath>
#include <cstdio>
#include <ostream>

#include "core/ConfigsManager.h"
#include "core/GameData.h"
#include "platform/Clock.h"
#include "shell/GreedyPolicy.h"
#include "shell/SimReport.h"
#include "town/TownData.h"

namespace thornvale {
namespace {

constexpr double kGreedyIntervalSeconds = 5;  // an attentive player looks at the town this often

std::vector<std::string> UnitKinds() {
    std::vector<std::string> kinds;
    for (const auto& [name, config] : ConfigsManager::units) kinds.push_back(name);
    return kinds;
}

}  // namespace

void SimDriver::Note(double gameSeconds, const std::string& what) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%8.1fs ", gameSeconds);
    journal_.push_back(stamp + what);
}

ShellPopups SimDriver::Popups() {
    ShellPopups popups;
    popups.offlineReward = [this](double hours) {
        const auto town = TownData::Current();
        if (!town) return;
        const ResourceData reward = town->GetOfflineResources(hours);
        town->AddResource(reward);
        Note(playedSeconds_, "offline reward for " + std::to_string(hours) + " h taken: food " +
                                 std::to_string(reward.food) + ", gold " + std::to_string(reward.gold) + ", elixir " +
                                 std::to_string(reward.elixir));
    };
    popups.levelUpReward = [this](int level) {
        if (MapData::current) MapData::current->ReceiveLevelUpReward(false);
        Note(playedSeconds_, "level " + std::to_string(level) + " reward taken");
    };
    popups.dailyReward = [this] { Note(playedSeconds_, "daily reward offered (no daily rewards yet)"); };
    popups.elixirOffer = [this](ElixirOfferData& offer) {
        if (options_.greedy) offer.Accept();
        Note(playedSeconds_, std::string("elixir offer ") + (options_.greedy ? "accepted" : "declined"));
    };
    return popups;
}

void SimDriver::Run(ManualClock& clock) {
    GameShell shell(scenes_, Popups());
    shell.InitFactory();
    const TimeSpan frame = TimeSpan::FromSeconds(1.0 / std::max(options_.fps, 1));
    while (shell.IsLoading()) {
        shell.Frame();
        shell.AfterFrame();
    }

    SimReport report(UnitKinds());
    if (options_.csv) *options_.csv << report.Header() << "\n" << report.Row(0) << "\n";
    const auto totalFrames = static_cast<std::int64_t>(std::llround(options_.seconds * std::max(options_.fps, 1)));
    const std::int64_t awayFrame = options_.awayHours ? totalFrames / 2 : -1;
    std::size_t nextOperation = 0;
    double nextGreedy = 0;
    double nextRow = 60;
    for (std::int64_t f = 1; f <= totalFrames; ++f) {
        clock.Advance(frame);
        playedSeconds_ = static_cast<double>(f) / std::max(options_.fps, 1);
        if (f == awayFrame) {
            shell.Pause();
            clock.Advance(TimeSpan::FromHours(*options_.awayHours));
            shell.Resume();
            Note(playedSeconds_, "away for " + std::to_string(*options_.awayHours) + " h");
        }
        while (nextOperation < options_.script.size() && options_.script[nextOperation].at <= playedSeconds_) {
            const auto& op = options_.script[nextOperation++];
            const auto refused = SimScript::Apply(op);
            Note(playedSeconds_, "line " + std::to_string(op.line) + " " + op.op + (refused ? ": " + *refused : ""));
        }
        if (options_.greedy && playedSeconds_ >= nextGreedy) {
            nextGreedy += kGreedyIntervalSeconds;
            if (const auto move = GreedyPolicy::Act(); !move.empty()) Note(playedSeconds_, move);
        }
        shell.Frame();
        shell.CheckLevelUpReward();
        shell.LevelUpPopupClosed();
        shell.AfterFrame();
        if (playedSeconds_ + 1e-9 >= nextRow) {
            if (options_.csv) *options_.csv << report.Row(nextRow / 60) << "\n";
            nextRow += 60;
        }
        if (options_.progress && f % 1000 == 0) options_.progress(static_cast<double>(f) / totalFrames);
    }
    if (options_.progress) options_.progress(1.0);
    shell.Quit();
}

}  // namespace thornvale
