#pragma once
// A town's buildings in list order, with the look-ups by slot and by name the units make at every step.
// Every change of the list goes through this class, which drops its indexes then; they are rebuilt at the
// next look-up, so a look-up costs what it finds rather than a pass over every building. A building's
// slot (`id`) and `name` are set before it joins the list and never change while it is listed; its other
// fields (`removed`, `townId`, ...) change freely and are read by the callers at each look-up.
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Json.h"
#include "units/BuildingData.h"

namespace thornvale {

class BuildingList {
  public:
    using Entry = std::shared_ptr<BuildingData>;
    using const_iterator = std::vector<Entry>::const_iterator;

    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }
    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    const Entry& operator[](std::size_t i) const { return items_[i]; }
    const Entry& front() const { return items_.front(); }
    const Entry& back() const { return items_.back(); }

    void push_back(Entry building);
    const_iterator erase(const_iterator at);
    void clear();

    // The first building in list order standing in `slot`, or null.
    Entry BySlot(int slot) const;
    // The places in the list of the buildings named `name`, in list order.
    std::span<const std::uint32_t> Named(std::string_view name) const;
    // Each distinct name with the places of its buildings, in list order within a name.
    const std::map<std::string, std::vector<std::uint32_t>, std::less<>>& ByName() const;

    void ReadJson(const JsonNode& j, const JsonPath& path);
    void WriteJson(Json& j) const { WriteJsonValue(j, items_); }
    void WriteJsonText(std::string& out) const { thornvale::WriteJsonText(out, items_); }

  private:
    void Index() const;

    std::vector<Entry> items_;
    mutable bool indexed_ = false;
    // (slot, place) sorted by slot, the first place of a slot first; a look-up halves over it.
    mutable std::vector<std::pair<int, std::uint32_t>> bySlot_;
    mutable std::map<std::string, std::vector<std::uint32_t>, std::less<>> byName_;
};

}  // namespace thornvale
