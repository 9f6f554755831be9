/*
 * Runs the clocks behind the lucky spin and the flying reward, with limits and durations from the
 * common configuration and the time from GameData::Now(). For the spin, SetOnline starts the
 * count, UpdateTurn turns foreground time into turns, SetOffline banks the unfinished part in
 * regenTurn, and UseTurn spends a turn on a segment drawn beforehand. A flight starts in Spawn and
 * ends when its duration runs out or SetActive catches it; its buff is derived from the stored
 * rdIndex.
 */
#include "meta/TimedBonusData.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "core/ConfigsManager.h"
#include "core/GameCommonConfig.h"
#include "core/GameData.h"
#include "core/LevelList.h"
#include "core/Numeric.h"
#include "meta/TimedBonusConfig.h"
#include "platform/Random.h"

namespace thornvale {
namespace {

const GameCommonConfig& CommonConfig() {
    if (!ConfigsManager::commonConfig) throw std::logic_error("the common configuration is not loaded");
    return *ConfigsManager::commonConfig;
}

}  // namespace

LuckySpinData::LuckySpinData(DateTime now) : turn(CommonConfig().luckySpin.turnStart), lastOnlineDate(now) {
    GenerateRdIndex();
}

void LuckySpinData::GenerateRdIndex() {
    rdIndex = CommonConfig().luckySpin.GetRandomIndex();
}

int LuckySpinData::UseTurn() {
    if (turn <= 0) return 0;
    const LuckySpinConfig& config = CommonConfig().luckySpin;
    if (turn >= config.turnMax) {
        // Regeneration was paused while the turns were full; it starts counting from this spin.
        lastOnlineDate = GameData::Now();
        // Turns above the limit are dropped before the spin: with 7 held and a limit of 5, 4
        // remain.
        turn = config.turnMax;
    }
    turn -= 1;
    // A segment drawn for a wheel that has since shrunk pays nothing rather than reading past the end.
    const int* points = EntryAt(config.points, rdIndex);
    const int payout = points ? *points : 0;
    // Draws only after the payout has been read, because until then rdIndex still names the
    // segment of this spin.
    GenerateRdIndex();
    GameData::modified = true;
    return payout;
}

double LuckySpinData::UpdateTurn() {
    if (!online) return 0;
    const LuckySpinConfig& config = CommonConfig().luckySpin;
    if (turn >= config.turnMax) {
        CheckEnable();
        turn = config.turnMax;
        return 0;
    }
    // A clock set back gives no progress, and a wheel without a cooldown regenerates nothing, instead
    // of storing negative or infinite progress.
    const float seconds =
        std::max(0.0f, static_cast<float>((GameData::Now() - lastOnlineDate).TotalSeconds()));
    const float gained = config.cooldownSec > 0 ? seconds / static_cast<float>(config.cooldownSec) : 0.0f;
    double progress = regenTurn + static_cast<double>(gained);
    if (progress >= 1) {
        const std::int64_t whole = TruncateToInt32(std::floor(static_cast<float>(progress)));
        std::int64_t granted = 0;
        // Added in 64 bits, so a large whole cannot overflow int. With 3 turns, a limit of 5 and
        // whole at 4, only 2 are granted.
        if (turn + whole < config.turnMax) {
            granted = whole;
            turn += static_cast<int>(whole);
        } else {
            granted = static_cast<std::int64_t>(config.turnMax) - turn;
            turn = config.turnMax;
        }
        progress -= static_cast<double>(granted);
        regenTurn = progress;
        lastOnlineDate += TimeSpan::FromSeconds(static_cast<double>(granted) * config.cooldownSec);
        GameData::modified = true;
    }
    CheckEnable();
    return progress;
}

void LuckySpinData::CheckEnable() {
    if (!enabled && turn > 0) {
        enabled = true;
        GameData::modified = true;
    }
}

void LuckySpinData::SetOnline() {
    // Already online (entering another map): the play time since lastOnlineDate still counts.
    if (!online) {
        online = true;
        lastOnlineDate = GameData::Now();
    }
    UpdateTurn();
    GameData::modified = true;
}

void LuckySpinData::SetOffline() {
    // Already offline (a quit right after a pause): keep the progress banked by the first call.
    if (online) {
        // Must run while online is still true, since UpdateTurn answers 0 otherwise. With full
        // turns it also answers 0, which clears the stored progress.
        regenTurn = UpdateTurn();
        lastOnlineDate = GameData::Now();
        online = false;
    }
    GameData::modified = true;
}

BalloonData::BalloonData(DateTime now) {
    nextSpawnDate = now.AddSeconds(CommonConfig().balloon.cooldown);
}

FlyingRewardData::FlyingRewardData(DateTime now) {
    nextSpawnDate = now.AddSeconds(CommonConfig().flyingReward.cooldown);
}

void FlyingRewardData::Spawn() {
    const FlyingRewardConfig& config = CommonConfig().flyingReward;
    const DateTime now = GameData::Now();
    rdIndex = GlobalRandom::Range(0, 1000);
    spawnDate = now;
    nextSpawnDate = now.AddSeconds(static_cast<double>(config.duration) + config.cooldown);
    const float u1 = GlobalRandom::Range(0.0f, 1.0f);
    const float u2 = GlobalRandom::Range(0.0f, 1.0f);
    // Keeps the start between the two margins: offsets of 0.2 and 0.1 with u1 at 0.5 give 0.2 +
    // 0.5 * 0.7 = 0.55. The end lies up to endPointOffset to either side of it and is not held to
    // the margins.
    const float start = config.spawnOffsetTop + u1 * (1 - (config.spawnOffsetTop + config.spawnOffsetBottom));
    startY = start;
    endY = start - config.endPointOffset + 2 * u2 * config.endPointOffset;
    caught_ = false;
    GameData::modified = true;
}

bool FlyingRewardData::IsFlying() const {
    if (spawnDate == DateTime::MinValue()) return false;
    const float seconds = static_cast<float>((GameData::Now() - spawnDate).TotalSeconds());
    return seconds >= 0 && seconds <= static_cast<float>(CommonConfig().flyingReward.duration);
}

bool FlyingRewardData::SetActive() {
    if (!IsFlying()) return false;
    // Clearing the date makes a second tap fail, while rdIndex stays so that GetBuffType can still
    // answer.
    spawnDate = DateTime::MinValue();
    caught_ = true;
    GameData::modified = true;
    return true;
}

BuffType FlyingRewardData::GetBuffType() const {
    // Before the first flight rdIndex is -1, which would become a huge seed when made unsigned, so
    // it is raised to 0.
    Random random(static_cast<std::uint64_t>(std::max(rdIndex, 0)));
    return static_cast<BuffType>(random.Next(1, 4));
}

}  // namespace thornvale
