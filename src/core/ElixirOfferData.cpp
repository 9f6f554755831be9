/*
 * Runs the elixir offer as a timed record. Update sets its own next date, draws a share and raises
 * it on the current map; Accept later writes that share into the town. Both go through
 * WatchedTownIndex, and the town's stored rate is the shared state that ends the offers.
 */
#include "core/ElixirOfferData.h"

#include "core/ConfigsManager.h"
#include "core/GameData.h"
#include "core/MapData.h"
#include "core/TownCommonConfig.h"
#include "platform/Random.h"
#include "town/TownData.h"

namespace thornvale {

void ElixirOfferData::InitUpdateAction() {
    if (!MapData::AddData(shared_from_this())) return;
    // The action is stored in the record itself, so a strong pointer here would keep the record
    // alive for good.
    std::weak_ptr<BaseData> self = shared_from_this();
    updateAction = [self] {
        if (const auto offer = std::static_pointer_cast<ElixirOfferData>(self.lock())) offer->Update();
    };
}

int ElixirOfferData::WatchedTownIndex() {
    const auto town = TownData::Current();
    const auto& config = ConfigsManager::town;
    if (!town || !config) return -1;
    // The configured id counts from 1, the lists from 0: id 3 is index 2. Both lists are checked,
    // so callers may index either one.
    const int t = config->offerElixirTownId - 1;
    if (t < 0 || static_cast<std::size_t>(t) >= town->foeLevels.size() ||
        static_cast<std::size_t>(t) >= town->offerElixirRates.size())
        return -1;
    return t;
}

void ElixirOfferData::Update() {
    const auto& config = ConfigsManager::town;
    // The next date is set before any early return, so the record stays scheduled even when no
    // offer is made.
    nextUpdateDate = GameData::Now().AddMinutes(config ? config->offerShowDelayMins : 0);
    const int t = WatchedTownIndex();
    // A watched town the town does not know has nothing to offer: just wait for the next interval.
    if (t < 0) return;
    const auto town = TownData::Current();
    if (town->foeLevels[static_cast<std::size_t>(t)] != 0) return;
    if (town->offerElixirRates[static_cast<std::size_t>(t)] != 0) return;
    // A single configured rate serves as both ends of the range; an empty list gives 0 for both.
    const float low = config->offerRate.size() > 0 ? config->offerRate[0] : 0.0f;
    const float high = config->offerRate.size() > 1 ? config->offerRate[1] : low;
    offerRate = GlobalRandom::Range(low, high);
    if (MapData::current) MapData::current->OnElixirOffered.Raise(offerRate);
}

// Repeats the tests of Update, because the town may have changed since the offer was shown. An
// empty answer means the offer can be accepted.
Check ElixirOfferData::CanAccept() const {
    const int t = WatchedTownIndex();
    if (t < 0 || offerRate <= 0) return Refuse(Refusal::Code::NoOffer, "no elixir offer has been made");
    const auto town = TownData::Current();
    if (town->foeLevels[static_cast<std::size_t>(t)] != 0)
        return Refuse(Refusal::Code::NoOffer, "the neighbour has turned hostile");
    if (town->offerElixirRates[static_cast<std::size_t>(t)] != 0)
        return Refuse(Refusal::Code::NoOffer, "an elixir offer was already accepted");
    return std::nullopt;
}

void ElixirOfferData::Accept() {
    // A filled Check is a refusal. Past this line the index is valid and offerRate is above 0, so
    // the stored rate is non-zero and blocks further offers.
    if (CanAccept()) return;
    const int t = WatchedTownIndex();
    TownData::Current()->offerElixirRates[static_cast<std::size_t>(t)] = offerRate;
    MapData::modified = true;
}

}  // namespace thornvale
