// Many simulated days of a randomly played town, with the town's bookkeeping checked after every frame:
// lists of unit ids, needs, amounts, and that no unit is left asleep unless it waits for something outside.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "combat/FightingAreaData.h"
#include "core/TownCommonConfig.h"
#include "platform/Json.h"
#include "support/SoakTown.h"
#include "town/BuffData.h"

namespace thornvale {
namespace {

using Status = UnitData::Status;

// Statuses whose unit sleeps by design until another unit, the player, the day clock or a fight wakes it.
bool WaitsForOutsideEvent(Status s) {
    switch (s) {
        case Status::Idle:
        case Status::InWaitingSlot:
        case Status::MoveToUnit:
        case Status::LeaveFight:
        case Status::Occupying:
        case Status::AtHome:
        case Status::WaitToFight:
        case Status::PrepareFight:
        case Status::Fighting:
        case Status::FightCooldown:
        case Status::LostFight:
            return true;
        default:
            return false;
    }
}

class Soak : public SoakTown {
  protected:
    // The pass walks the list by position while actions re-sort it, so a due record can be passed over
    // for a few frames (behind units that poll every frame); one overdue this long is not being run.
    static constexpr int kOverdueFrames = 50;

    // Every broken rule, one line each; empty when the town is sound.
    std::vector<std::string> Violations() {
        std::vector<std::string> out;
        const auto say = [&out](const std::string& what) { out.push_back(what); };
        // Names are built only for a report: this runs after every frame.
        const auto nameOf = [](const UnitData& u) {
            return "unit " + std::to_string(u.id) + " (" + u.name + ", status " +
                   std::to_string(static_cast<int>(u.status)) + ")";
        };
        const auto placeOf = [](const BuildingData& b) {
            return "building " + std::to_string(b.id) + " (" + b.name + ")";
        };
        const DateTime now = clock.Now();

        std::set<int> live;
        std::map<int, int> overdueNow;
        for (const auto& unit : town->units) {
            if (!unit) {
                say("a null unit in the town's list");
                continue;
            }
            if (unit->removed) say(nameOf(*unit) + " is removed but still listed");
            if (!live.insert(unit->id).second) say(nameOf(*unit) + " is listed twice");
            for (const auto& [need, value] : unit->stress)
                if (value < 0 || value > 100)
                    say(nameOf(*unit) + " has " + std::string(need) + " " + std::to_string(value));
            if (!(unit->resources >= ResourceData::zero)) say(nameOf(*unit) + " carries a negative amount");
            // A killing blow may take health below 0 (the whole damage counts), but never a living unit's.
            if (unit->combat && (unit->combat->health > unit->combat->healthMax ||
                                 (unit->combat->health <= 0) != unit->combat->died))
                say(nameOf(*unit) + " has health " + std::to_string(unit->combat->health) + " of " +
                    std::to_string(unit->combat->healthMax) + (unit->combat->died ? ", dead" : ", alive"));
            if (unit->removed) continue;
            if (!MapData::Records().Contains(*unit)) say(nameOf(*unit) + " is not in the record list");
            const DateTime due = unit->nextUpdateDate;
            if (due == DateTime::MaxValue()) {
                if (!WaitsForOutsideEvent(unit->status)) say(nameOf(*unit) + " sleeps for ever");
                if (unit->status == Status::InWaitingSlot && unit->slot == 0)
                    say(nameOf(*unit) + " sleeps at the head of the line at " +
                        std::to_string(unit->workingBd));
            } else if (due < now) {
                // Counted from the frame that first found it overdue: a merged unit enters due at the
                // start of time and runs at the next frame.
                const int since = overdueSince_.try_emplace(unit->id, frame_).first->second;
                if (frame_ - since > kOverdueFrames)
                    say(nameOf(*unit) + " has been overdue for " + std::to_string(frame_ - since) +
                        " frames");
                overdueNow[unit->id] = since;
            }
            if (const auto own = town->GetBuildingBySlot(unit->fromBd)) {
                const auto& owners = own->ownerUnits;
                if (unit->fromSlot < 0 || static_cast<std::size_t>(unit->fromSlot) >= owners.size() ||
                    owners[static_cast<std::size_t>(unit->fromSlot)] != unit->id)
                    say(nameOf(*unit) + " is not in its building's ownerUnits at its fromSlot");
            }
        }
        const auto isLive = [&](int id) { return live.contains(id); };
        // The id look-up answers what a scan of the list in order would, for every id handed out.
        for (int id = 0; id <= town->generateUnitId; ++id) {
            std::shared_ptr<UnitData> scanned;
            for (const auto& unit : town->units)
                if (unit && unit->id == id) {
                    scanned = unit;
                    break;
                }
            if (town->GetUnitById(id) != scanned) say("the id look-up misses unit " + std::to_string(id));
        }

        std::set<int> seen;
        const auto checkList = [&](const BuildingData& b, const char* list, const std::vector<int>& ids) {
            seen.clear();
            for (const int id : ids) {
                if (!isLive(id))
                    say(placeOf(b) + " " + list + " names " + std::to_string(id) + ", no live unit");
                if (!seen.insert(id).second)
                    say(placeOf(b) + " " + list + " holds " + std::to_string(id) + " twice");
            }
        };
        for (const auto& building : town->buildings) {
            checkList(*building, "waitingUnits", building->waitingUnits);
            checkList(*building, "workingUnits", building->workingUnits);
            if (building->occupyUnits)
                for (const int id : *building->occupyUnits)
                    if (id != 0 && !isLive(id))
                        say(placeOf(*building) + " occupyUnits names " + std::to_string(id) +
                            ", no live unit");
            // Departed owners keep their entry (a unit's place here is its fromSlot), but no id is
            // listed twice or was never handed out.
            seen.clear();
            for (const int id : building->ownerUnits)
                if (id <= 0 || id >= town->generateUnitId || !seen.insert(id).second)
                    say(placeOf(*building) + " ownerUnits holds a bad id " + std::to_string(id));
            if (!(building->resources >= ResourceData::zero))
                say(placeOf(*building) + " holds a negative stock");
            // The last place an arrival queues behind is kept; it must be what reading the queue gives.
            if (building->lastWaitingPlace) {
                int last = -1;
                for (const int id : building->waitingUnits)
                    if (const UnitData* unit = town->FindUnit(id)) last = std::max(last, unit->PlaceInLine());
                if (*building->lastWaitingPlace != last)
                    say(placeOf(*building) + " keeps " + std::to_string(*building->lastWaitingPlace) +
                        " as its line's last place, but the queue's is " + std::to_string(last));
            }
            // A line whose units all sleep needs a head that does not.
            bool anyoneInLine = false, head = false;
            for (const int id : building->waitingUnits) {
                const auto unit = town->GetUnitById(id);
                if (!unit) continue;
                if (unit->status == Status::InWaitingSlot) anyoneInLine = true;
                if (unit->status == Status::ComeinBuilding || unit->status == Status::MoveToBuilding ||
                    (unit->slot == 0 && unit->nextUpdateDate != DateTime::MaxValue()))
                    head = true;
            }
            if (anyoneInLine && !head) {
                std::string line;
                for (const int id : building->waitingUnits)
                    if (const auto unit = town->GetUnitById(id)) {
                        // Appended piece by piece: g++ 12 at -O2 warns falsely (-Wrestrict) on
                        // " " + string + ... here.
                        line.append(" ")
                            .append(nameOf(*unit))
                            .append(" at ")
                            .append(std::to_string(unit->slot));
                        line.append(unit->nextUpdateDate == DateTime::MaxValue() ? " asleep;" : ";");
                    }
                const ResourceData& r = building->resources;
                say(placeOf(*building) + " has a line with no head:" + line + " working " +
                    std::to_string(building->workingUnits.size()) + ", stock " + std::to_string(r.food) +
                    "/" + std::to_string(r.gold) + "/" + std::to_string(r.elixir) + "/" +
                    std::to_string(r.cargo) + (building->removed ? ", removed" : ""));
            }
        }
        for (const auto& area : town->fightingAreas) {
            if (area->units.empty()) say("fighting area " + std::to_string(area->id) + " is empty but open");
            for (const auto& [seat, id] : area->units) {
                if (isLive(id)) continue;
                say("fighting area " + std::to_string(area->id) + " seat " + seat + " names " +
                    std::to_string(id) + ", no live unit");
            }
        }
        for (const auto& unit : town->units) {
            if (!unit || unit->removed) continue;
            if (unit->IsInMerging() && !isLive(unit->targetUnit))
                say(nameOf(*unit) + " merges with " + std::to_string(unit->targetUnit) + ", no live unit");
            if (unit->fightingAreaId == 0) continue;
            const auto area = town->GetFightingAreaById(unit->fightingAreaId);
            if (!area || area->GetUnitSlot(unit->id) < 0)
                say(nameOf(*unit) + " is in fighting area " + std::to_string(unit->fightingAreaId) +
                    " without a seat there");
        }

        if (!std::isfinite(map->money.value)) say("the map's money is not finite");
        overdueSince_ = overdueNow;
        return out;
    }

    // Plays `days` simulated days; answers the first frame with a violation (and what it was), or "".
    std::string Play(std::uint64_t seed, double days) {
        GlobalRandom::Seed(seed);
        town->OnUnitRemoved.Add([this](const std::shared_ptr<UnitData>&, UnitData::LeaveTownReason reason) {
            deaths_ += reason == UnitData::LeaveTownReason::LostFight;
        });
        Random rng(seed);
        const double dayMinutes = ConfigsManager::town->dayInGameMin + ConfigsManager::town->nightInGameMin;
        const int total = static_cast<int>(days * dayMinutes * 60 / kFrameSeconds);
        const int framesPerSecond = static_cast<int>(1 / kFrameSeconds);
        for (int frame = 1; frame <= total; ++frame) {
            if (frame % framesPerSecond == 0 && rng.Next(0, 100) < 25) PlayOnce(rng);
            Frame();
            frame_ = frame;
            const auto broken = Violations();
            if (broken.empty()) continue;
            std::ostringstream report;
            report << "seed " << seed << ", frame " << frame << ", day " << town->day << ":";
            for (const auto& line : broken) report << "\n  " << line;
            return report.str();
        }
        return "";
    }

    std::string Summary() const {
        std::ostringstream s;
        s << stats.operations << " moves: " << stats.unlocks << " unlocks, " << stats.upgrades
          << " upgrades, " << stats.research << " research, " << stats.hires << " hires, " << stats.fires
          << " fires, " << stats.merges << " merges, " << stats.assignments << " assignments, "
          << stats.raiders << " raiders, " << stats.fights << " fights, " << stats.treasures << " treasures, "
          << stats.timeAways << " times away, " << stats.newMaps << " new maps; " << town->units.size()
          << " units now";
        return s.str();
    }

    int deaths_ = 0;  // units that left the first town played after losing a fight

  private:
    std::map<int, int> overdueSince_;  // unit id -> the frame that first found it overdue
    int frame_ = 0;
};

class SoakSeeds : public Soak, public ::testing::WithParamInterface<std::uint64_t> {};

TEST_P(SoakSeeds, EveryFrameKeepsTheTownSound) {
    const std::string failure = Play(GetParam(), 5);
    EXPECT_EQ(failure, "") << Summary();
    // The run must really have played, or the checks prove nothing.
    EXPECT_GT(stats.hires, 0) << Summary();
    EXPECT_GT(stats.unlocks, 0) << Summary();
    EXPECT_GT(stats.timeAways, 0) << Summary();
    EXPECT_GE(town->day, 4) << Summary();
    EXPECT_GT(deaths_, 0) << "no unit died in a fight: combat was not exercised. " << Summary();
}

// Two seeds in CI; THORNVALE_SOAK_SEEDS=10 plays seeds 1 to 10 for a longer look.
std::uint64_t SoakSeedCount() {
    const char* text = std::getenv("THORNVALE_SOAK_SEEDS");
    const long n = text ? std::strtol(text, nullptr, 10) : 0;
    return n > 0 ? static_cast<std::uint64_t>(n) : 2;
}

INSTANTIATE_TEST_SUITE_P(Seeds, SoakSeeds, ::testing::Range<std::uint64_t>(1, SoakSeedCount() + 1));

TEST_F(Soak, ASeedNamesOneRun) {
    const auto playOnce = [&] {
        TearDown();
        clock.Set(kStart);
        SetUp();
        stats = {};
        EXPECT_EQ(Play(7, 1), "");
        return map->ToDocument() + Summary();
    };
    const std::string first = playOnce();
    EXPECT_EQ(first, playOnce());
}

// Documents are written straight into text and read by our own parser; the library's tree is the
// reference for both, on a played town that holds every kind of record.
TEST_F(Soak, APlayedTownIsWrittenAndReadAsTheLibraryTreeHasIt) {
    EXPECT_EQ(Play(3, 2), "");
    const auto has = [&](auto&& test) {
        return std::any_of(town->buildings.begin(), town->buildings.end(), test);
    };
    ASSERT_TRUE(has([](const auto& b) { return !b->upgrades.empty(); }));
    ASSERT_TRUE(has([](const auto& b) { return b->customerSpawner != nullptr; }));
    ASSERT_TRUE(has([](const auto& b) { return b->combatantSpawner != nullptr; }));
    ASSERT_TRUE(std::any_of(town->units.begin(), town->units.end(), [](const auto& u) { return u->combat; }));
    ASSERT_FALSE(town->quests.empty());
    // What the random player leaves out, or what was over by the end: a bought bonus and a fight.
    auto buff = std::make_shared<BuffData>(BuffData::BuffType::X2Gold);
    buff->startTime = clock.Now();
    buff->nextUpdateDate = clock.Now().AddMinutes(10);
    town->buffs.push_back(buff);
    auto area = std::make_shared<FightingAreaData>();
    area->id = 99;
    area->position = {4, 0, 1};
    area->units["0"] = town->units.front()->id;
    town->fightingAreas.push_back(area);

    Json mapTree, profileTree;
    WriteJsonValue(mapTree, *map);
    WriteJsonValue(profileTree, *GameData::Instance);
    const std::string mapText = map->ToDocument(), profileText = GameData::Instance->ToDocument();
    EXPECT_EQ(mapText, mapTree.dump());
    EXPECT_EQ(profileText, profileTree.dump());

    // Read back by our parser and written again through the tree: nothing lost, nothing changed.
    Json again;
    WriteJsonValue(again, *MapData::ParseDocument(mapText));
    EXPECT_EQ(again, mapTree);
    WriteJsonValue(again, *GameData::ParseDocument(profileText));
    EXPECT_EQ(again, profileTree);
}

}  // namespace
}  // namespace thornvale
