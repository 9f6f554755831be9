#pragma once
// A table keyed by name that keeps its entries in insertion order.
//
// Configuration objects such as a building's items are shown and applied in the order the file lists
// them, so a sorted map would lose information. Tables here are small, so look-ups scan the list.
// The document form is a JSON object in stored order; null reads as an empty table.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Json.h"

namespace thornvale {

template <class T>
class OrderedMap {
  public:
    using Entry = std::pair<std::string, T>;

    const T* Find(std::string_view key) const {
        for (const auto& entry : entries_)
            if (entry.first == key) return &entry.second;
        return nullptr;
    }
    T* Find(std::string_view key) { return const_cast<T*>(static_cast<const OrderedMap&>(*this).Find(key)); }
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }

    // The entry for `key`, appended with a default value when absent.
    T& operator[](std::string_view key) {
        if (T* found = Find(key)) return *found;
        return entries_.emplace_back(std::string(key), T{}).second;
    }
    // Replaces the value of an existing key in place; a new key goes to the end.
    void Set(std::string_view key, T value) { (*this)[key] = std::move(value); }
    // Removes the entry for `key`, if any; the others keep their order.
    void Erase(std::string_view key) {
        std::erase_if(entries_, [&](const Entry& entry) { return entry.first == key; });
    }

    void reserve(std::size_t n) { entries_.reserve(n); }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    void clear() { entries_.clear(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }
    auto begin() { return entries_.begin(); }
    auto end() { return entries_.end(); }

    bool operator==(const OrderedMap&) const = default;

    void ReadJson(const JsonNode& j, const JsonPath& path) {
        entries_.clear();
        if (j.is_null()) return;
        if (!j.is_object()) ThrowJsonError(path, "expected an object of named entries");
        entries_.reserve(j.size());
        // A document's names are distinct, so each entry is appended without a search.
        for (auto it = j.begin(); it != j.end(); ++it)
            ReadJsonValue(it.value(), entries_.emplace_back(std::string(it.key()), T{}).second,
                          JsonPath(path, it.key()));
    }
    void WriteJson(Json& j) const {
        j = Json::object();
        for (const auto& [key, value] : entries_) WriteJsonValue(j[key], value);
    }
    void WriteJsonText(std::string& out) const {
        out += '{';
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            if (i > 0) out += ',';
            AppendJsonString(out, entries_[i].first);
            out += ':';
            thornvale::WriteJsonText(out, entries_[i].second);
        }
        out += '}';
    }

  private:
    std::vector<Entry> entries_;
};

}  // namespace thornvale
