#pragma once
// Reading a JSON list of true/false into std::vector<bool>.
//
// The generic list reader fills elements through references, which std::vector<bool> cannot hand out,
// so lists of bool get this reader of their own. Include it wherever a class has a std::vector<bool>
// field; without it such a class does not compile, so it can never be silently skipped.
#include <string>
#include <vector>

#include "platform/Json.h"

namespace thornvale {

template <>
inline void ReadJsonValue<bool>(const Json& j, std::vector<bool>& out, const std::string& path) {
    out.clear();
    if (j.is_null()) return;
    if (!j.is_array()) ThrowJsonError(path, "expected a list");
    out.reserve(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
        bool value = false;
        ReadJsonValue(j[i], value, JsonIndexPath(path, i));
        out.push_back(value);
    }
}

}  // namespace thornvale
