#pragma once
// The player's records of the timed bonuses: daily reward progress, lucky spin turns, and the spawn
// timers of balloons and flying rewards.
//
// Each record has a default constructor, used when a document is read, and a constructor taking the
// current time, used for a new profile; the latter reads the common configuration and throws
// std::logic_error when it is not loaded.
#include "core/DateTime.h"
#include "town/BuffConfig.h"

namespace thornvale {

class DailyRewardData {
  public:
    DateTime nextDate;  // earliest time the next gift may be claimed
    int day = 0;        // index of the next gift; the list length once all are claimed

    DailyRewardData() = default;
    // The first gift waits for the next midnight.
    explicit DailyRewardData(DateTime now) : nextDate(now.Date().AddDays(1)) {}

    template <class Io>
    void Fields(Io& io) {
        io("nextDate", nextDate);
        io("day", day);
    }
};

// Spin turns regenerate only while the game runs in the foreground: `online` marks that, and
// `lastOnlineDate` is where the play time since the last stored progress starts.
class LuckySpinData {
  public:
    int rdIndex = 0;       // the segment the next spin lands on, drawn in advance
    int turn = 0;          // turns held
    double regenTurn = 0;  // stored regeneration progress, in turns
    DateTime lastOnlineDate;
    bool enabled = false;  // set once the player has held a turn; shows the regeneration indicator
    bool online = false;

    LuckySpinData() = default;
    explicit LuckySpinData(DateTime now);

    // Spends a turn and answers the points of the segment it landed on; 0 without a turn.
    int UseTurn();
    // Turns play time into turns and answers the progress towards the next one (0 up to below 1).
    double UpdateTurn();
    void CheckEnable();
    // Play time counts from now on; time spent away never regenerates turns.
    void SetOnline();
    // Banks the progress so far and stops counting.
    void SetOffline();
    void GenerateRdIndex();

    template <class Io>
    void Fields(Io& io) {
        io("rdIndex", rdIndex);
        io("turn", turn);
        io("regenTurn", regenTurn);
        io("lastOnlineDate", lastOnlineDate);
        io("enabled", enabled);
        io("online", online);
    }
};

// The timer and path of something that flies across the map now and then.
class FlightData {
  public:
    DateTime nextSpawnDate;  // earliest time of the next flight
    DateTime spawnDate;      // start of the current or last flight; the minimum date once taken
    double startY = 0;       // heights as fractions of the map height
    double endY = 0;
    int rdIndex = -1;  // seed of the flight's reward, 0 to 999; -1 before the first flight

    template <class Io>
    void Fields(Io& io) {
        io("nextSpawnDate", nextSpawnDate);
        io("spawnDate", spawnDate);
        io("startY", startY);
        io("endY", endY);
        io("rdIndex", rdIndex);
    }
};

// Created with the profile and saved with it; nothing in the game flies it yet.
class BalloonData : public FlightData {
  public:
    BalloonData() = default;
    // The first balloon waits one balloon cooldown.
    explicit BalloonData(DateTime now);
};

class FlyingRewardData : public FlightData {
  public:
    FlyingRewardData() = default;
    // The first flight waits one flying-reward cooldown.
    explicit FlyingRewardData(DateTime now);

    // Starts a flight now: draws its reward seed and its heights; the next one follows a flight and a
    // cooldown later, taken or not.
    void Spawn();
    // Whether a flight is in the air now.
    bool IsFlying() const;
    // The tap: true when it caught a flight in the air, which then counts as over.
    bool SetActive();
    // The buff the flight grants; the same seed always gives the same type.
    BuffType GetBuffType() const;
    // Whether a tap caught a flight whose reward has not been taken. Not saved: a reward not taken before
    // the game closes is lost rather than paid twice.
    bool HasCaughtReward() const { return caught_; }
    void TakeCaughtReward() { caught_ = false; }

  private:
    bool caught_ = false;
};

}  // namespace thornvale
