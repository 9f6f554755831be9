// The player's operations on the timed bonuses: daily gifts, the lucky spin's payout, the flying reward's
// buff, medals and reward bundles.
#include <algorithm>

#include "core/ConfigsManager.h"
#include "core/GameCommonConfig.h"
#include "core/GameData.h"
#include "core/LevelList.h"
#include "core/MapData.h"
#include "meta/AnalyticsManager.h"
#include "meta/TimedBonusConfig.h"
#include "platform/Random.h"
#include "town/TownData.h"

namespace thornvale {

// The test for a finished sequence comes first, so a player past the last gift is told so and not
// asked to wait for midnight. With 7 gifts configured, days 0 to 6 can be paid and day 7 is
// refused. Without a configuration the gift count is 0, which refuses day 0 in the same way.
Check GameData::CanReceiveDailyReward() const {
    using Code = Refusal::Code;
    const std::size_t gifts =
        ConfigsManager::commonConfig ? ConfigsManager::commonConfig->dailyRewards.size() : 0;
    if (dailyReward && dailyReward->day >= 0 && static_cast<std::size_t>(dailyReward->day) >= gifts)
        return Refuse(Code::AllClaimed, "every daily gift was taken");
    if (!dailyReward || dailyReward->day < 0 || Now() < dailyReward->nextDate)
        return Refuse(Code::NotReady, "the next daily gift comes at midnight");
    return std::nullopt;
}

void GameData::ReceiveDailyReward() {
    if (!dailyReward) dailyReward = std::make_shared<DailyRewardData>(Now());
    // A Check holds a value when the operation is refused, so true means stop. Getting past this
    // line also guarantees that the configuration is loaded and that the day is a valid index into
    // its gifts; the lookup below relies on both.
    if (CanReceiveDailyReward()) return;
    const int day = dailyReward->day;
    const std::int64_t coins = ConfigsManager::commonConfig->dailyRewards[static_cast<std::size_t>(day)].coin;
    AddCoin(coins);
    // Counted from the calendar date, not from the hour of the claim: a gift taken at 23:50 is
    // followed by the next one ten minutes later. A missed date skips no gift, because the day
    // number moves only when one is taken.
    dailyReward->nextDate = Now().Date().AddDays(1);
    dailyReward->day += 1;
    modified = true;
    AnalyticsManager::LogEvent("daily_reward", {{"day", static_cast<std::int64_t>(day)}, {"coin", coins}});
}

// The index is the seed, so calls with the same index draw the same random sequence; a negative
// index counts as 0. The hourly amount is multiplied by points and rate: 10 points at a rate of
// 0.5 pay five times that amount. Points of 0 or less give an empty result, as they pay no
// resources.
ResourceData GameData::GetLuckySpinResources(int rdIndex, int points) {
    const auto town = TownData::Current();
    if (points <= 0 || !town || !ConfigsManager::commonConfig) return {};
    Random random(static_cast<std::uint64_t>(std::max(rdIndex, 0)));
    return town->GetOneTypeResourcePerHour(random) *
           (static_cast<double>(points) * ConfigsManager::commonConfig->luckySpin.rewardRate);
}

Check GameData::CanStartLuckySpin() const {
    if (!luckySpin || luckySpin->turn <= 0) return Refuse(Refusal::Code::NoTurn, "no spin turn left");
    return std::nullopt;
}

// Answers the points that were paid out. A refused spin answers 0 and changes nothing.
int GameData::StartLuckySpin() {
    if (CanStartLuckySpin()) return 0;
    // The segment and the seed of its resource type are those the wheel showed, drawn before the turn
    // is spent (spending draws the next segment).
    const int rdIndex = luckySpin->rdIndex;
    const int points = luckySpin->UseTurn();
    if (points > 0) {
        if (const auto town = TownData::Current()) town->AddResource(GetLuckySpinResources(rdIndex, points));
        MapData::modified = true;
    } else {
        // Negative points stand for coins, so -20 pays 20. The value is widened before its sign is
        // changed, which keeps the negation from overflowing an int.
        AddCoin(-static_cast<std::int64_t>(points));
    }
    AnalyticsManager::LogEvent("lucky_spin", {{"points", static_cast<std::int64_t>(points)}});
    return points;
}

void GameData::ReceiveLuckySpinTurnFromAds() {
    if (!luckySpin || !ConfigsManager::commonConfig) return;
    luckySpin->turn += ConfigsManager::commonConfig->luckySpin.turnAddByAds;
    modified = true;
}

// ReceiveFlyingReward uses the town, the flying reward and the configuration without testing them
// again, so all three tests have to stay here.
Check GameData::CanReceiveFlyingReward() const {
    if (!TownData::Current()) return Refuse(Refusal::Code::NoMap, "no map is loaded");
    if (!flyingReward || !flyingReward->HasCaughtReward() || !ConfigsManager::commonConfig)
        return Refuse(Refusal::Code::NothingCaught, "no flying reward was caught");
    return std::nullopt;
}

void GameData::ReceiveFlyingReward(bool withAds) {
    if (CanReceiveFlyingReward()) return;
    const auto town = TownData::Current();
    flyingReward->TakeCaughtReward();
    const FlyingRewardConfig& config = ConfigsManager::commonConfig->flyingReward;
    const BuffType type = flyingReward->GetBuffType();
    town->AddBuff(type, withAds ? config.buffDurationWithAds : config.buffDuration);
    MapData::modified = true;
    AnalyticsManager::LogEvent("flying_reward", {{"buff", static_cast<std::int64_t>(type)},
                                                 {"ads", static_cast<std::int64_t>(withAds)}});
}

// The pointer leads into the medals vector. Adding a medal of a new name may move the elements, so
// don't keep it across AddMedal.
MedalData* GameData::GetMedal(const std::string& name) {
    for (auto& medal : medals)
        if (medal.name == name) return &medal;
    return nullptr;
}

// Keeps one entry per name: adding 3 to a stock of 2 makes 5. A second entry of the same name
// would never be reached, since GetMedal stops at the first.
void GameData::AddMedal(const MedalData& medal) {
    if (MedalData* held = GetMedal(medal.name)) {
        held->quantity += medal.quantity;
        return;
    }
    medals.push_back(MedalData{medal.name, medal.quantity});
}

// Spending the last medal leaves its entry at quantity 0, so a list with entries can still mean an
// empty stock.
bool GameData::HasMedals() const {
    return std::any_of(medals.begin(), medals.end(), [](const MedalData& m) { return m.quantity > 0; });
}

// The parts are paid independently of each other: without a current town the resources are left
// out, but coins and medals still arrive.
void GameData::AddReward(const RewardData& reward) {
    if (reward.coin > 0) AddCoin(reward.coin);
    if (reward.resources && *reward.resources > 0)
        if (const auto town = TownData::Current()) town->AddResource(*reward.resources);
    for (const auto& medal : reward.medals) AddMedal(medal);
}

Check MedalData::CanActive() const {
    if (quantity <= 0) return Refuse(Refusal::Code::NoMedal, "no " + name + " medal left");
    return std::nullopt;
}

bool MedalData::Active() {
    if (CanActive()) return false;
    quantity -= 1;
    // A medal name without a buff in the configuration grants nothing.
    if (const auto& common = ConfigsManager::commonConfig) {
        const auto buff = common->medals.find(name);
        const auto town = TownData::Current();
        // A name may be listed with an empty buff, so the entry and its value are tested
        // separately before the value is read.
        if (buff != common->medals.end() && buff->second && town) town->AddBuff(*buff->second);
    }
    // The stock belongs to the profile and the buff to the town on the map, so both are marked as
    // changed.
    GameData::modified = true;
    MapData::modified = true;
    AnalyticsManager::LogEvent("active_medal", {{"name", name}});
    return true;
}

}  // namespace thornvale
