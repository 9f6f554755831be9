/*
 * Computes what the map's ambient objects show at a given moment: the blend between day and night
 * looks, animals moving along paths, and the flying reward's place in the sky. The fade is a pure
 * calculation, while the spawner keeps its own run and rest timers. The reward's dates and heights
 * live in GameData; its view only keeps what the last Update worked out, which OnTap relies on.
 */
#include "shell/AmbientViews.h"

#include <algorithm>
#include <cmath>

#include "core/ConfigsManager.h"
#include "core/GameCommonConfig.h"
#include "core/GameData.h"
#include "core/MapData.h"
#include "core/TownCommonConfig.h"
#include "tutorial/TutorialConfig.h"

namespace thornvale {

// With a 60 second fade and 15 seconds left, x is 0.75: an object of the current phase returns
// 0.75 and one of the other phase 0.25. With 90 seconds left x clamps to 0.
float DayTimeFade(DayTime time, DayTime phase, double secondsLeft, double fadeSeconds) {
    // The negated comparison also sends a NaN fade length down this path.
    if (!(fadeSeconds > 0)) return time == phase ? 0.0f : 1.0f;
    const double x = std::isnan(secondsLeft) ? 0.0 : std::clamp(1 - secondsLeft / fadeSeconds, 0.0, 1.0);
    return float(time == phase ? x : 1 - x);
}

float DayTimeObject::Look(const MapData& map, DateTime now) const {
    const double left = map.dayClock ? (DateTime(map.dayClock->nextUpdateDate) - now).TotalSeconds() : 0.0;
    const auto& town = ConfigsManager::town;
    const double minutes = !town                           ? 0.0
                           : map.dayTime == DayTime::Night ? town->nightInGameMin
                                                           : town->dayInGameMin;
    // The percentage is of the current phase: 10 percent of a 5 minute phase is a 30 second fade.
    // Without a town config the length is 0, so the look switches at once.
    return DayTimeFade(time, map.dayTime, left, double(fadeTimePercent) * minutes * 60 / 100);
}

bool DayTimeObject::ActiveObjectsShown(const MapData& map) const {
    return time == map.dayTime;
}

// Alternates between resting and running, drawing a random length for each. The frame that ends a
// rest already moves the animals by its dt.
void WildAnimalsSpawner::Update(float dt) {
    if (!running_) {
        restLeft_ -= dt;
        if (restLeft_ > 0) return;
        running_ = true;
        runTime_ = 0;
        runLength_ = random_.Range(moveTime[0], moveTime[1]);
    }
    runTime_ += dt;
    // A run of no length counts as finished at once, which also avoids dividing by zero.
    const float p = runLength_ > 0 ? runTime_ / runLength_ : 1;
    // The last frame usually overshoots the run, so the distance is capped at the path's end.
    // Animals without a path of their own are not moved.
    for (std::size_t i = 0; i < animals.size() && i < paths.size(); ++i)
        animals[i].SetPosition(paths[i].GetPositionByDistance(std::min(p, 1.0f), 0), dt);
    for (auto& animal : animals) animal.EndFrame();
    if (p >= 1) {
        running_ = false;
        restLeft_ = random_.Range(spawnTime[0], spawnTime[1]);
    }
}

void FlyingRewardView::Update(DateTime now, const PanArea& area) {
    // Cleared first, so every early return below leaves the reward hidden.
    shown_ = false;
    if (!GameData::Instance || !GameData::Instance->flyingReward || !ConfigsManager::commonConfig) return;
    FlyingRewardData& reward = *GameData::Instance->flyingReward;
    const double duration = ConfigsManager::commonConfig->flyingReward.duration;
    const double s = (now - reward.spawnDate).TotalSeconds();
    // True before the flight, after it, or when the duration is not positive; this keeps the
    // division below sound.
    if (!(s >= 0 && s <= duration) || duration <= 0) {
        const int tutorial = GameData::Instance->tutorial;
        // A tutorial shorter than 99 steps is over once its index reaches its step count.
        const bool tutorialDone =
            !tutorialRunning || tutorial > 98 ||
            (ConfigsManager::tutorial && tutorial >= int(ConfigsManager::tutorial->steps.size()));
        // Spawn only prepares the flight; it is placed and shown by a later Update.
        if (reward.nextSpawnDate < now && tutorialDone) reward.Spawn();
        return;
    }
    // u runs from 0 to 1 over the flight: at 5 of 20 seconds it is 0.25, a quarter of the way from
    // minX to maxX. The reward's start and end heights are likewise fractions, here of the Z
    // range.
    const double u = s / duration;
    const double y = reward.startY + (reward.endY - reward.startY) * u;
    shown_ = true;
    position_ = {float(area.minX + u * (area.maxX - area.minX)), kHeight,
                 float(area.minZ + y * (area.maxZ - area.minZ))};
}

std::optional<PopupRequest> FlyingRewardView::OnTap() {
    if (!shown_ || !GameData::Instance || !GameData::Instance->flyingReward) return std::nullopt;
    // A refused claim leaves the reward shown; a successful one hides it at once, so a second tap
    // before the next Update gets nothing.
    if (!GameData::Instance->flyingReward->SetActive()) return std::nullopt;
    shown_ = false;
    PopupRequest request;
    request.name = "PopupFlyingReward";
    return request;
}

}  // namespace thornvale
