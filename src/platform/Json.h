#pragma once
// Mapping between game classes and JSON text.
//
// A class lists its fields once, in document order, in a member template:
//     template <class Io> void Fields(Io& io) { io("value", value); io("c", c); }
// The same list reads and writes. Reading is lenient about shape (a missing field keeps its default,
// an unknown field is ignored) and strict about values: a wrong type, a fraction in an integer field
// or a number out of range rejects the document with a JsonError naming the field's path.
//
// Supported field types: bool, integers, float, double, std::string, enumerations (as integers),
// DateTime (local text), classes with Fields, std::optional (null is absent), std::shared_ptr (null is
// absent), std::vector (null reads as empty), std::map with text keys, and any type with members
//     void ReadJson(const Json&, const std::string& path);  void WriteJson(Json&) const;
#include <cmath>
#include <concepts>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/DateTime.h"
#include "platform/JsonError.h"

namespace thornvale {

using Json = nlohmann::ordered_json;

// Optional bounds for an enumeration's stored integer; without a specialisation any int is accepted.
//   template <> struct EnumBounds<DayTime> { static constexpr int min = 0, max = 2; };
template <class E>
struct EnumBounds;

struct JsonFieldProbe {
    template <class T>
    void operator()(const char*, T&) {}
};

template <class T>
concept HasFields = requires(T& t, JsonFieldProbe& io) {
    t.Fields(io);
};

// A class with fields may check what it has read, as a whole, throwing JsonError at a field's path:
//     void CheckRead(const std::string& path) const;
template <class T>
concept HasReadCheck = requires(const T& t, const std::string& path) {
    t.CheckRead(path);
};

// A type whose document form is not a plain field list maps itself with two members.
template <class T>
concept HasCustomJson = requires(const Json& j, Json& out, T& t, const T& ct, const std::string& path) {
    t.ReadJson(j, path);
    ct.WriteJson(out);
};

[[noreturn]] void ThrowJsonError(const std::string& path, std::string_view problem);
std::string JsonChildPath(const std::string& path, std::string_view name);
std::string JsonIndexPath(const std::string& path, std::size_t index);
// Reads a whole number from `j`, which must fit [min, max]; fractions and other types are errors.
std::int64_t ReadJsonInteger(const Json& j, const std::string& path, std::int64_t min, std::int64_t max);
std::uint64_t ReadJsonUnsigned(const Json& j, const std::string& path, std::uint64_t max);
double ReadJsonReal(const Json& j, const std::string& path, double limit);
// For the checks a class makes after its fields are read: throws JsonError at `path` outside [min, max].
void RequireJsonRange(std::int64_t value, const std::string& path, std::int64_t min, std::int64_t max);
// Non-finite numbers are never written: NaN becomes 0 and infinities the largest finite value.
double FiniteForJson(double value);

template <class T>
void ReadJsonValue(const Json& j, T& out, const std::string& path);
template <class T>
void ReadJsonValue(const Json& j, std::optional<T>& out, const std::string& path);
template <class T>
void ReadJsonValue(const Json& j, std::shared_ptr<T>& out, const std::string& path);
template <class T>
void ReadJsonValue(const Json& j, std::vector<T>& out, const std::string& path);
template <class T>
void ReadJsonValue(const Json& j, std::map<std::string, T>& out, const std::string& path);
template <class T>
void WriteJsonValue(Json& j, const T& in);
template <class T>
void WriteJsonValue(Json& j, const std::optional<T>& in);
template <class T>
void WriteJsonValue(Json& j, const std::shared_ptr<T>& in);
template <class T>
void WriteJsonValue(Json& j, const std::vector<T>& in);
template <class T>
void WriteJsonValue(Json& j, const std::map<std::string, T>& in);

class JsonReader {
  public:
    JsonReader(const Json& object, std::string path) : object_(object), path_(std::move(path)) {}
    template <class T>
    void operator()(const char* name, T& out) {
        const auto it = object_.find(name);
        if (it == object_.end()) return;
        ReadJsonValue(*it, out, JsonChildPath(path_, name));
    }
    const Json& Object() const { return object_; }
    const std::string& Path() const { return path_; }

  private:
    const Json& object_;
    std::string path_;
};

class JsonWriter {
  public:
    explicit JsonWriter(Json& object) : object_(object) {}
    template <class T>
    void operator()(const char* name, const T& in) {
        WriteJsonValue(object_[name], in);
    }

  private:
    Json& object_;
};

template <class T>
void ReadJsonValue(const Json& j, T& out, const std::string& path) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) ThrowJsonError(path, "expected true or false");
        out = j.get<bool>();
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        out = static_cast<T>(
            ReadJsonInteger(j, path, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
    } else if constexpr (std::is_integral_v<T>) {
        out = static_cast<T>(ReadJsonUnsigned(j, path, std::numeric_limits<T>::max()));
    } else if constexpr (std::is_floating_point_v<T>) {
        out = static_cast<T>(ReadJsonReal(j, path, std::numeric_limits<T>::max()));
    } else if constexpr (std::is_enum_v<T>) {
        using U = std::underlying_type_t<T>;
        std::int64_t min = std::numeric_limits<U>::min(), max = std::numeric_limits<U>::max();
        if constexpr (requires { EnumBounds<T>::min; }) {
            min = EnumBounds<T>::min;
            max = EnumBounds<T>::max;
        }
        out = static_cast<T>(ReadJsonInteger(j, path, min, max));
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!j.is_string()) ThrowJsonError(path, "expected text");
        out = j.get<std::string>();
    } else if constexpr (std::is_same_v<T, DateTime>) {
        if (!j.is_string()) ThrowJsonError(path, "expected a date as text");
        const auto parsed = DateTime::Parse(j.get_ref<const std::string&>());
        if (!parsed) ThrowJsonError(path, "expected a date like 2026-01-31T08:00:00.0000000");
        out = *parsed;
    } else if constexpr (HasCustomJson<T>) {
        out.ReadJson(j, path);
    } else if constexpr (HasFields<T>) {
        if (j.is_null()) return;
        if (!j.is_object()) ThrowJsonError(path, "expected an object");
        JsonReader reader(j, path);
        out.Fields(reader);
        if constexpr (HasReadCheck<T>) out.CheckRead(path);
    } else {
        static_assert(sizeof(T) == 0, "no JSON mapping for this type");
    }
}

template <class T>
void ReadJsonValue(const Json& j, std::optional<T>& out, const std::string& path) {
    if (j.is_null()) {
        out.reset();
        return;
    }
    out.emplace();
    ReadJsonValue(j, *out, path);
}

template <class T>
void ReadJsonValue(const Json& j, std::shared_ptr<T>& out, const std::string& path) {
    if (j.is_null()) {
        out.reset();
        return;
    }
    out = std::make_shared<T>();
    ReadJsonValue(j, *out, path);
}

template <class T>
void ReadJsonValue(const Json& j, std::vector<T>& out, const std::string& path) {
    out.clear();
    if (j.is_null()) return;  // an absent list reads as empty
    if (!j.is_array()) ThrowJsonError(path, "expected a list");
    out.reserve(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
        // Read into a local: std::vector<bool> hands out proxies, not references.
        T item{};
        ReadJsonValue(j[i], item, JsonIndexPath(path, i));
        out.push_back(std::move(item));
    }
}

template <class T>
void ReadJsonValue(const Json& j, std::map<std::string, T>& out, const std::string& path) {
    out.clear();
    if (j.is_null()) return;
    if (!j.is_object()) ThrowJsonError(path, "expected an object of named entries");
    for (auto it = j.begin(); it != j.end(); ++it)
        ReadJsonValue(it.value(), out[it.key()], JsonChildPath(path, it.key()));
}

template <class T>
void WriteJsonValue(Json& j, const T& in) {
    if constexpr (std::is_same_v<T, bool> || std::is_integral_v<T> || std::is_same_v<T, std::string>) {
        j = in;
    } else if constexpr (std::is_floating_point_v<T>) {
        j = FiniteForJson(static_cast<double>(in));
    } else if constexpr (std::is_enum_v<T>) {
        j = static_cast<std::int64_t>(in);
    } else if constexpr (std::is_same_v<T, DateTime>) {
        j = in.ToString();
    } else if constexpr (HasCustomJson<T>) {
        in.WriteJson(j);
    } else if constexpr (HasFields<T>) {
        j = Json::object();
        JsonWriter writer(j);
        // Fields() is one list for both directions; the writer only reads through it.
        const_cast<T&>(in).Fields(writer);
    } else {
        static_assert(sizeof(T) == 0, "no JSON mapping for this type");
    }
}

template <class T>
void WriteJsonValue(Json& j, const std::optional<T>& in) {
    if (in)
        WriteJsonValue(j, *in);
    else
        j = nullptr;
}

template <class T>
void WriteJsonValue(Json& j, const std::shared_ptr<T>& in) {
    if (in)
        WriteJsonValue(j, *in);
    else
        j = nullptr;
}

template <class T>
void WriteJsonValue(Json& j, const std::vector<T>& in) {
    j = Json::array();
    for (const auto& item : in) WriteJsonValue(j.emplace_back(), item);
}

template <class T>
void WriteJsonValue(Json& j, const std::map<std::string, T>& in) {
    j = Json::object();
    for (const auto& [key, value] : in) WriteJsonValue(j[key], value);
}

// Deepest nesting of arrays and objects that outside text may have.
inline constexpr std::size_t kJsonMaxDepth = 256;

// Parses `text`; any failure (syntax, a number past the range of a double, nesting deeper than
// kJsonMaxDepth) throws JsonError naming `what` and the line.
Json ParseJsonText(std::string_view text, const std::string& what);

template <class T>
T FromJsonText(std::string_view text, const std::string& what) {
    T out{};
    ReadJsonValue(ParseJsonText(text, what), out, what);
    return out;
}

template <class T>
std::string ToJsonText(const T& value, int indent = -1) {
    Json j;
    WriteJsonValue(j, value);
    return j.dump(indent);
}

}  // namespace thornvale
