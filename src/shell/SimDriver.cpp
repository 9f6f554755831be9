/*
 * Plays a headless run: the shell loads a map, then a manual clock moves one frame at a time, with
 * script lines and greedy moves applied before the shell's frame and their effects read after it.
 * Popups the shell raises come back through callbacks built here, which answer by policy and write
 * to the same journal, counters and logs as the frame loop. The played time stamps those entries,
 * so it is set before anything in a frame can write one. The run ends at its last frame or when
 * the map is lost, and then quits through the shell; a slot listing returns early instead.
 */
#include "shell/SimDriver.h"

#include <cmath>
#include <cstdio>
#include <ostream>
#include <stdexcept>

#include "core/ConfigsManager.h"
#include "core/GameData.h"
#include "core/WorldMapConfig.h"
#include "meta/EventConfig.h"
#include "platform/Clock.h"
#include "platform/DebugLog.h"
#include "shell/GreedyPolicy.h"
#include "shell/SimReport.h"
#include "shell/SlotList.h"
#include "town/TownData.h"

namespace thornvale {
namespace {

constexpr double kGreedyIntervalSeconds = 5;  // an attentive player looks at the town this often

// The order of this list becomes the order of the kind_ columns. The report keeps the list, so
// header and rows agree.
std::vector<std::string> UnitKinds() {
    std::vector<std::string> kinds;
    for (const auto& [name, config] : ConfigsManager::units) kinds.push_back(name);
    return kinds;
}

// Makes `factory`'s location the one played. A player who does not own it yet is given it, with every
// location before it, as if each had been reached: the run plays that map as its newest, so the level
// grows there as it would for a real player.
void PlayMap(const std::string& factory) {
    const auto& world = ConfigsManager::worldMap;
    const int index = world.GetFactoryIndex(factory);
    // Both tests come before the profile is touched, so a wrong name changes nothing. The empty
    // name has its own test because a location can have an empty factory, which KnownMaps skips
    // too.
    if (factory.empty() || index < 0)
        throw std::invalid_argument("no location of the world map plays '" + factory + "'");
    if (!GameData::Instance) GameData::Load();
    GameData& profile = *GameData::Instance;
    // The bound is inclusive: for index 2, locations 0, 1 and 2 are visited. Null entries and
    // locations already owned are skipped, so a profile that is further on keeps what it has.
    for (int i = 0; i <= index; ++i) {
        const auto& location = world.locations[static_cast<std::size_t>(i)];
        if (location && !profile.GetLocationByName(location->name))
            profile.UnlockLocation(location->name, false);
    }
    profile.location = world.locations[static_cast<std::size_t>(index)]->name;
}

}  // namespace

// Null entries and locations without a factory are left out, so a position in this list need not
// be an index into the world map.
std::vector<std::string> KnownMaps() {
    std::vector<std::string> maps;
    for (const auto& location : ConfigsManager::worldMap.locations)
        if (location && !location->factory.empty()) maps.push_back(location->factory);
    return maps;
}

std::optional<std::string> SimDriver::Problem(const SimOptions& options) {
    // Timers are set up to 10000 days ahead (the time-away shift looks that far); keep them in range.
    const DateTime last = DateTime::MaxValue().AddDays(-10001);
    // Time away counts in full, as the clock really jumps over it: 3600 s of play with 2 h away
    // needs 10800 s of calendar.
    const double seconds = options.seconds + options.awayHours.value_or(0) * 3600;
    const double room = (last - options.start).TotalSeconds();
    // The negated comparison also refuses a NaN duration, for which every comparison is false. The
    // start has its own test because a late start makes the room negative, and a negative duration
    // could still fit in it.
    if (options.start > last || !(seconds <= room))
        return "a run from " + options.start.ToString() + " for " + std::to_string(seconds) +
               " s (play and time away) would pass " + last.ToString() +
               ", the last date the game can schedule from";
    return std::nullopt;
}

// The time is padded to eight characters so the journal lines up: 90 seconds gives four spaces and
// then "90.0s ".
void SimDriver::Note(double gameSeconds, const std::string& what) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%8.1fs ", gameSeconds);
    journal_.push_back(stamp + what);
}

// The callbacks capture this driver, so the shell that holds them must not outlive it; Run keeps
// the shell as a local. Each one looks up the town or profile when it is called, because
// travelling changes the current map.
ShellPopups SimDriver::Popups() {
    ShellPopups popups;
    popups.offlineReward = [this](double hours) {
        const auto town = TownData::Current();
        if (!town) return;
        // Computed once, before the town changes, so the town, the balance log and the journal all
        // get the same amount.
        const ResourceData reward = town->GetOfflineResources(hours);
        town->AddResource(reward);
        balance_.OfflineReward(reward);
        Note(playedSeconds_, "offline reward for " + std::to_string(hours) + " h taken: food " +
                                 std::to_string(reward.food) + ", gold " + std::to_string(reward.gold) +
                                 ", elixir " + std::to_string(reward.elixir));
    };
    popups.levelUpReward = [this](int level) {
        if (MapData::current) MapData::current->ReceiveLevelUpReward(false);
        Note(playedSeconds_, "level " + std::to_string(level) + " reward taken");
    };
    popups.dailyReward = [this] {
        const auto& profile = GameData::Instance;
        // The check returns a refusal, so a true value means the reward cannot be taken now.
        if (!TakesBonuses() || !profile || profile->CanReceiveDailyReward()) {
            Note(playedSeconds_, "daily reward offered, left");
            return;
        }
        // Read before the claim, which can change it. The first reward is taken at day 0 and noted
        // as daily reward 1.
        const int day = profile->dailyReward->day;
        profile->ReceiveDailyReward();
        ++counters_.dailyClaimed;
        Note(playedSeconds_, "daily reward " + std::to_string(day + 1) + " taken");
    };
    popups.eventActive = [this](int issue) {
        const auto& profile = GameData::Instance;
        const auto event =
            MapData::current ? ConfigsManager::GetEventConfig(MapData::current->name, issue) : nullptr;
        if (!profile || !event) return;
        // Without a policy the event stays offered for a script line to answer.
        if (!options_.greedy) {
            // The insert succeeds just the first time, so an issue raised again is neither counted
            // nor noted twice. The set is keyed by issue number and is not cleared during the run.
            if (announcedEvents_.insert(issue).second) {
                ++counters_.eventsOffered;
                Note(playedSeconds_, "event " + std::to_string(issue) + " \"" + event->text + "\" offered");
            }
            return;
        }
        ++counters_.eventsOffered;
        // Option -1 closes the event without a choice. It still goes through the check and
        // ChooseOption, but it does not count as chosen.
        const int option = TakesBonuses() ? GreedyPolicy::ChooseEventOption(*event) : -1;
        if (const auto refused = profile->eventData->CanChooseOption(issue, option)) {
            Note(playedSeconds_, "event " + std::to_string(issue) + " left: " + refused->reason);
            return;
        }
        profile->eventData->ChooseOption(issue, option);
        if (option >= 0) ++counters_.eventsChosen;
        Note(playedSeconds_,
             "event " + std::to_string(issue) + " \"" + event->text + "\": " +
                 (option >= 0 ? "chose \"" + event->options[static_cast<std::size_t>(option)].text + "\""
                              : std::string("closed")));
    };
    popups.eventResult = [this](int issue) {
        const auto& profile = GameData::Instance;
        if (!profile) return;
        const auto town = TownData::Current();
        // A copy taken before the result is applied, so the difference can be reported. With 50
        // food before and 80 after, the change is 80 + (-50) = 30; a cost shows as a negative
        // number.
        const ResourceData before = town ? town->resources : ResourceData{};
        if (!profile->eventData->ApplyResult(issue)) return;
        ResourceData change = town ? town->resources : ResourceData{};
        change.Add(-before);
        Note(playedSeconds_, "event " + std::to_string(issue) + " result: food " +
                                 std::to_string(change.food) + ", gold " + std::to_string(change.gold) +
                                 ", elixir " + std::to_string(change.elixir) + ", cargo " +
                                 std::to_string(change.cargo));
    };
    popups.elixirOffer = [this](ElixirOfferData& offer) {
        const auto town = TownData::Current();
        // The town is tested before the policy looks at it. The bonuses switch plays no part here,
        // and declining leaves the offer untouched.
        const bool take = options_.greedy && town && GreedyPolicy::WantsElixir(*town) && !offer.CanAccept();
        if (take) offer.Accept();
        Note(playedSeconds_, std::string("elixir offer ") + (take ? "accepted" : "declined"));
    };
    popups.winningCombat = [this](const ResourceData& loot) {
        const auto town = TownData::Current();
        if (!town) return;
        town->AddResource(loot);
        fights_.AddLoot(loot);
        Note(playedSeconds_, "victory: loot food " + std::to_string(loot.food) + ", gold " +
                                 std::to_string(loot.gold) + " taken");
    };
    return popups;
}

void SimDriver::FlyRewards() {
    const auto& profile = GameData::Instance;
    if (!profile || !profile->flyingReward) return;
    FlyingRewardData& flight = *profile->flyingReward;
    // The comparison is strict, so a flight due exactly now starts on a later frame.
    if (flight.nextSpawnDate < GameData::Now()) flight.Spawn();
}

void SimDriver::Run(ManualClock& clock) {
    if (!options_.map.empty()) PlayMap(options_.map);
    GameShell shell(scenes_, Popups());
    shell.SetAutosaveInterval(TimeSpan::FromSeconds(options_.autosaveSeconds));
    shell.InitFactory();
    // A rate below 1 counts as 1 here and wherever frames are turned into seconds; the clamps must
    // agree or the clock and the played time would drift apart.
    const TimeSpan frame = TimeSpan::FromSeconds(1.0 / std::max(options_.fps, 1));
    // The clock stands still during this first load, so play starts at the chosen date. A load
    // after travelling runs inside the main loop and does take game time.
    while (shell.IsLoading()) {
        shell.Frame();
        shell.AfterFrame();
    }
    if (options_.slotList) {
        // Nothing is played, so nothing is saved: the store stays as it was.
        if (const auto town = TownData::Current()) WriteSlotList(*town, *options_.slotList);
        return;
    }

    // Unit ids for scripts to name: every unit the player gains is journalled.
    Subscription unitAdded;
    // The subscription and the balance log are tied to one town, so this runs again after each
    // arrival. The subscription lives in Run's scope and so lasts between calls.
    const auto follow = [this, &unitAdded] {
        const auto town = TownData::Current();
        if (!town) return;
        unitAdded = town->OnUnitAdded.Subscribe([this](const std::shared_ptr<UnitData>& unit, bool merged) {
            if (unit->townId != 0) return;
            Note(playedSeconds_, "unit " + std::to_string(unit->id) + " " + unit->name + " level " +
                                     std::to_string(unit->level) + (merged ? " merged" : " added") +
                                     " at slot " + std::to_string(unit->fromBd));
        });
        balance_.Attach(*town);
    };
    follow();
    bool travelling = false;  // a move chose another location and its map is loading
    SimReport report(UnitKinds());
    // Both logs are set before the header is written, since they decide which columns it has.
    report.SetFightLog(&fights_);
    report.SetBalanceLog(&balance_);
    if (options_.csv) *options_.csv << report.Header() << "\n" << report.Row(0, counters_) << "\n";
    const auto totalFrames =
        static_cast<std::int64_t>(std::llround(options_.seconds * std::max(options_.fps, 1)));
    // Frames count from 1, so -1 never matches. An hour at 30 fps has 108000 frames and the
    // absence falls on frame 54000.
    const std::int64_t awayFrame = options_.awayHours ? totalFrames / 2 : -1;
    std::size_t nextOperation = 0;
    double nextGreedy = 0;
    double nextRow = 60;
    for (std::int64_t f = 1; f <= totalFrames; ++f) {
        clock.Advance(frame);
        // Derived from the frame number rather than summed, so rounding does not build up: frame
        // 45 at 30 fps is 1.5 s. Time away is not included, so script times count play only.
        playedSeconds_ = static_cast<double>(f) / std::max(options_.fps, 1);
        if (f == awayFrame) {
            // The clock jumps between Pause and Resume so that the shell meets the gap as an
            // absence and not as one huge frame.
            shell.Pause();
            clock.Advance(TimeSpan::FromHours(*options_.awayHours));
            shell.Resume();
            Note(playedSeconds_, "away for " + std::to_string(*options_.awayHours) + " h");
        }
        // A player's move that fails is logged like a failed timed action, and play goes on.
        try {
            while (nextOperation < options_.script.size() &&
                   options_.script[nextOperation].at <= playedSeconds_) {
                // The index moves on before the line is applied, so a line that throws is not
                // tried again. Other lines due now then wait for the next frame.
                const auto& op = options_.script[nextOperation++];
                const auto refused = SimScript::Apply(op);
                Note(playedSeconds_, "line " + std::to_string(op.line) + " " + op.op +
                                         (refused ? " refused: " + refused->reason : " done"));
                if (refused) refusals_.push_back({playedSeconds_, op.line, op.op, *refused});
            }
            if (options_.greedy && playedSeconds_ >= nextGreedy && !travelling) {
                // Adding to the due time keeps moves on a five-second grid, starting at the first
                // frame. The due time stands still while travelling, so missed turns are made up
                // one per frame after arrival.
                nextGreedy += kGreedyIntervalSeconds;
                if (const auto move = GreedyPolicy::Act(); !move.empty()) {
                    balance_.Move(playedSeconds_);
                    Note(playedSeconds_, move);
                }
                // The location list's go button: the shell saves this map and loads the chosen one.
                if (MapData::current && GameData::Instance &&
                    GameData::Instance->GetCurrentFactoryName() != MapData::current->name) {
                    shell.InitFactory();
                    travelling = true;
                }
                if (TakesBonuses() && !travelling)
                    for (const auto& taken : GreedyPolicy::CollectBonuses(counters_))
                        Note(playedSeconds_, taken);
            }
        } catch (const std::exception& e) {
            DebugLog::LogError(std::string("a player's move failed this frame: ") + e.what());
            Note(playedSeconds_, std::string("move failed: ") + e.what());
        }
        // From here on the frame is outside the try block, so an exception thrown by the shell
        // ends the run.
        FlyRewards();
        shell.Frame();
        shell.CheckLevelUpReward();
        // No window stays open in a headless run, so the popup is reported closed every frame,
        // straight after the check.
        shell.LevelUpPopupClosed();
        shell.AfterFrame();
        if (travelling && !shell.IsLoading()) {
            travelling = false;
            follow();
            if (MapData::current) {
                balance_.Travel(playedSeconds_, MapData::current->name);
                Note(playedSeconds_, "arrived on map " + MapData::current->name);
            }
        }
        // Done before the lost-map test, so the fights of the final frame are still logged.
        if (const auto town = TownData::Current()) fights_.Observe(*town, playedSeconds_);
        if (MapData::current && MapData::current->finished) {
            const auto town = TownData::Current();
            Note(playedSeconds_,
                 "the map is lost on day " + std::to_string(town ? town->day : 0) + "; the run stops");
            mapLost_ = true;
            break;
        }
        if (options_.everySecond && f % std::max(options_.fps, 1) == 0) options_.everySecond(playedSeconds_);
        // The small tolerance keeps a row on its frame when the division lands just under the
        // mark. The minute is closed before the row reads its income. An unfinished last minute
        // gets no row: 90 s gives rows 0 and 1.
        if (playedSeconds_ + 1e-9 >= nextRow) {
            balance_.EndMinute();
            if (options_.csv) *options_.csv << report.Row(nextRow / 60, counters_) << "\n";
            nextRow += 60;
        }
        if (options_.progress && f % 1000 == 0) options_.progress(static_cast<double>(f) / totalFrames);
    }
    if (options_.progress) options_.progress(1.0);
    // Copied out before Quit, as the shell is destroyed when Run returns.
    autosaveStats_ = shell.AutosaveStats();
    shell.Quit();
}

}  // namespace thornvale
