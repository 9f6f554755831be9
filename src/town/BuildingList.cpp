/*
 * Keeps buildings in list order and finds them by slot or name through two tables of positions.
 * Edits just mark the tables stale, and the next lookup rebuilds both.
 */
#include "town/BuildingList.h"

#include <algorithm>

namespace thornvale {

void BuildingList::push_back(Entry building) {
    items_.push_back(std::move(building));
    indexed_ = false;
}

BuildingList::const_iterator BuildingList::erase(const_iterator at) {
    // Erasing shifts the later positions, so the stored ones no longer fit.
    indexed_ = false;
    return items_.erase(at);
}

void BuildingList::clear() {
    items_.clear();
    indexed_ = false;
}

void BuildingList::ReadJson(const JsonNode& j, const JsonPath& path) {
    // Marked stale first, so a read that throws midway leaves no old positions in use.
    indexed_ = false;
    ReadJsonValue(j, items_, path);
}

BuildingList::Entry BuildingList::BySlot(int slot) const {
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!indexed_) Index();
        // Position 0 sorts lowest, so with (3,1) and (3,4) indexed, slot 3 lands on position 1.
        const auto it = std::lower_bound(bySlot_.begin(), bySlot_.end(), std::pair{slot, std::uint32_t{0}});
        if (it == bySlot_.end() || it->first != slot) return nullptr;
        const Entry& building = items_[it->second];
        if (building && building->id == slot) return building;
        // A building moved to another slot while listed: index again rather than answer wrongly.
        indexed_ = false;
    }
    return nullptr;
}

// The span points into the index, so a later rebuild invalidates it.
std::span<const std::uint32_t> BuildingList::Named(std::string_view name) const {
    if (!indexed_) Index();
    const auto it = byName_.find(name);
    if (it == byName_.end()) return {};
    return it->second;
}

const std::map<std::string, std::vector<std::uint32_t>, std::less<>>& BuildingList::ByName() const {
    if (!indexed_) Index();
    return byName_;
}

void BuildingList::Index() const {
    bySlot_.clear();
    byName_.clear();
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const auto& building = items_[i];
        // Null entries are not indexed but still count in the positions.
        if (!building) continue;
        const auto place = static_cast<std::uint32_t>(i);
        bySlot_.emplace_back(building->id, place);
        byName_[building->name].push_back(place);
    }
    // Places rise within a slot, so the first building of a slot sorts first.
    std::sort(bySlot_.begin(), bySlot_.end());
    indexed_ = true;
}

}  // namespace thornvale
