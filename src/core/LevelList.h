#pragma once
// Reading per-level and per-side configuration lists without running off their ends.
//
// Balance tables list one entry per level, and a level past the last entry keeps using the last one.
// An empty list has nothing to clamp to, so these answer "nothing" instead of reading out of bounds.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace thornvale {

inline void CheckLevelNotNegative(int level) {
    if (level < 0) throw std::out_of_range("negative level " + std::to_string(level));
}

// Entry min(level, last), or nullptr when the list is empty. A negative level is a caller error.
template <class T>
const T* AtLevel(const std::vector<T>& list, int level) {
    static_assert(!std::is_same_v<T, bool>, "use AtLevelOr for lists of bool");
    CheckLevelNotNegative(level);
    if (list.empty()) return nullptr;
    const auto index = static_cast<std::size_t>(level);
    return &list[index < list.size() ? index : list.size() - 1];
}

// Entry min(level, last) by value, or `fallback` when the list is empty.
template <class T>
T AtLevelOr(const std::vector<T>& list, int level, T fallback) {
    CheckLevelNotNegative(level);
    if (list.empty()) return fallback;
    const auto index = static_cast<std::size_t>(level);
    return list[index < list.size() ? index : list.size() - 1];
}

// Entry `index` exactly, without clamping; nullptr when the list has no such entry (negative included).
template <class T>
const T* EntryAt(const std::vector<T>& list, int index) {
    static_assert(!std::is_same_v<T, bool>, "compare against size() for lists of bool");
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
    return &list[static_cast<std::size_t>(index)];
}

}  // namespace thornvale
