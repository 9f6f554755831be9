/*
 * Keeps preferences in an in-memory map and hands out the store the game currently uses. Each
 * write passes CheckWritable before it touches the map, so a refused write changes nothing.
 * Preferences holds no state of its own: it reads and replaces the pointer kept in Services.
 */
#include "platform/PreferenceStore.h"

#include "platform/Services.h"

namespace thornvale {
std::optional<std::string> MemoryPreferenceStore::GetString(const std::string& key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

std::vector<std::string> MemoryPreferenceStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(values_.size());
    for (const auto& [key, value] : values_) keys.push_back(key);
    return keys;
}

void MemoryPreferenceStore::SetString(const std::string& key, const std::string& value) {
    CheckWritable();
    values_[key] = value;
}

void MemoryPreferenceStore::SetStrings(const Entries& entries) {
    CheckWritable();
    // Build the result aside so that a failure while copying leaves the store as it was.
    auto next = values_;
    // Entries are applied in order over the copy, so {a,1} then {a,2} leaves a as 2, and stored
    // keys the batch does not name survive.
    for (const auto& [key, value] : entries) next[key] = value;
    values_.swap(next);
}

void MemoryPreferenceStore::DeleteKey(const std::string& key) {
    CheckWritable();
    values_.erase(key);
}

void MemoryPreferenceStore::CheckWritable() const {
    if (failWrites_) throw StoreError("memory preference store: writes are switched off");
}

std::shared_ptr<PreferenceStore> Preferences::Current() {
    return Services::Installed().preferences;
}

void Preferences::Install(std::shared_ptr<PreferenceStore> store) {
    Services::Installed().preferences = std::move(store);
}

}  // namespace thornvale
