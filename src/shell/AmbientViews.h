#pragma once
// The small things that make the map feel alive: the day and night looks fading into each other at the
// end of each phase, wild animals crossing the meadow now and then, and the flying reward crossing the
// sky, which a tap claims.
#include <optional>
#include <vector>

#include "core/DateTime.h"
#include "core/DayTime.h"
#include "paths/BezierPathData.h"
#include "paths/FollowPathObject.h"
#include "platform/Random.h"
#include "shell/PopupOpener.h"

namespace thornvale {

class MapData;

// How far an object of phase `time` has faded towards its other-phase look (0 its own, 1 the other),
// with `secondsLeft` until the phase `phase` ends and a fade of `fadeSeconds` at the end of each phase.
// The fade is clamped, so an overdue clock shows the end of the fade; no fade switches at once.
float DayTimeFade(DayTime time, DayTime phase, double secondsLeft, double fadeSeconds);

class DayTimeObject {
  public:
    DayTime time = DayTime::Day;
    float fadeTimePercent = 10;  // of the current phase's length

    // Its look now on `map`: 0 its own, 1 the other phase's.
    float Look(const MapData& map, DateTime now) const;
    // Its own objects are shown only during its phase.
    bool ActiveObjectsShown(const MapData& map) const;
};

class WildAnimalsSpawner {
  public:
    float spawnTime[2] = {10, 20};  // seconds of rest between runs
    float moveTime[2] = {5, 8};     // seconds a run lasts
    // Path i belongs to animal i.
    std::vector<BezierPathData> paths;
    std::vector<FollowPathObject> animals;

    explicit WildAnimalsSpawner(std::uint64_t seed = 1) : random_(seed) {}
    void Update(float dt);
    bool Running() const { return running_; }
    float RestLeft() const { return restLeft_; }
    float RunLength() const { return runLength_; }

  private:
    Random random_;
    bool running_ = false;
    float runLength_ = 0;
    float runTime_ = 0;
    float restLeft_ = 0;  // the first run starts at the first frame
};

// Where the pan limits put the flying reward's flight.
struct PanArea {
    float minX = 0, minZ = 0, maxX = 0, maxZ = 0;
};

class FlyingRewardView {
  public:
    static constexpr float kHeight = 10;

    // A tutorial is being played: no new flight starts until it is done.
    bool tutorialRunning = false;

    // Shows the flight in the air now, or starts the next one when it is due.
    void Update(DateTime now, const PanArea& area);
    bool Shown() const { return shown_; }
    Vector3 Position() const { return position_; }
    // A tap on it claims the flight; the reward popup opens only when the claim held.
    std::optional<PopupRequest> OnTap();

  private:
    bool shown_ = false;
    Vector3 position_;
};

}  // namespace thornvale
