#pragma once
// Mapping between game classes and JSON text.
//
// A class lists its fields once, in document order, in a member template:
//     template <class Io> void Fields(Io& io) { io("value", value); io("c", c); }
// The same list reads and writes. Reading is lenient about shape (a missing field keeps its default,
// an unknown field is ignored) and strict about values: a wrong type, a fraction in an integer field
// or a number out of range rejects the document with a JsonError naming the field's path.
//
// Text is read into a JsonDocument, a compact read-only form of the whole text (JsonNode values), and
// written straight from the fields into text, the same text the library's compact dump of the tree
// would give. Json, the library's tree, is what code builds to compose a document of its own.
//
// Supported field types: bool, integers, float, double, std::string, enumerations (as integers),
// DateTime (local text), classes with Fields, std::optional (null is absent), std::shared_ptr (null is
// absent), std::vector (null reads as empty), std::map with text keys, and any type with members
//     void ReadJson(const JsonNode&, const std::string& path);  void WriteJson(Json&) const;
// and, to be written straight into text rather than through a tree, void WriteJsonText(std::string&) const.
#include <cmath>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <iterator>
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

// One value of a parsed document. A list or an object is followed in its document by its contents
// (an object's as name, value, name, value, ...), so a walk over it follows memory. The predicates and
// size() answer as the library's tree does; a node is valid while its document lives.
class JsonNode {
  public:
    enum class Kind : std::uint8_t { Null, Boolean, Integer, Unsigned, Float, String, Array, Object };

    Kind kind() const { return kind_; }
    bool is_null() const { return kind_ == Kind::Null; }
    bool is_boolean() const { return kind_ == Kind::Boolean; }
    bool is_number() const {
        return kind_ == Kind::Integer || kind_ == Kind::Unsigned || kind_ == Kind::Float;
    }
    // Whole numbers written without a fraction or exponent, signed or not.
    bool is_number_integer() const { return kind_ == Kind::Integer || kind_ == Kind::Unsigned; }
    bool is_number_unsigned() const { return kind_ == Kind::Unsigned; }
    bool is_number_float() const { return kind_ == Kind::Float; }
    bool is_string() const { return kind_ == Kind::String; }
    bool is_array() const { return kind_ == Kind::Array; }
    bool is_object() const { return kind_ == Kind::Object; }
    // Elements of a list or members of an object; 0 for null, 1 for any other value.
    std::size_t size() const;

    // The value; asking a node of another kind is a caller error (std::logic_error).
    bool Boolean() const;
    std::int64_t Integer() const;    // a signed whole number
    std::uint64_t Unsigned() const;  // a whole number that is not negative
    double Number() const;           // any number
    std::string_view Text() const;

    // Walks a list's elements or an object's members in document order; an object's iterator also
    // names the member (key()). Any other node has no contents.
    class Iterator {
      public:
        using value_type = JsonNode;
        using difference_type = std::ptrdiff_t;
        Iterator() = default;
        const JsonNode& operator*() const { return value(); }
        const JsonNode* operator->() const { return &value(); }
        const JsonNode& value() const { return object_ ? at_[1] : *at_; }
        std::string_view key() const;  // an object's member name
        Iterator& operator++();
        bool operator==(const Iterator& other) const { return at_ == other.at_; }

      private:
        friend class JsonNode;
        Iterator(const JsonNode* at, bool object) : at_(at), object_(object) {}
        const JsonNode* at_ = nullptr;  // a list's element, or an object's member name (its value follows)
        bool object_ = false;
    };
    Iterator begin() const;
    Iterator end() const;

    // An object's member by name (the last of that name), or null when absent or not an object.
    const JsonNode* Find(std::string_view name) const;
    bool contains(std::string_view name) const { return Find(name) != nullptr; }
    // The member, or a null node when absent.
    const JsonNode& operator[](std::string_view name) const;
    // A list's element `index`, counted from the start (checked: std::out_of_range).
    const JsonNode& operator[](std::size_t index) const;

  private:
    friend class JsonDocument;
    friend struct JsonTextParser;

    // The node after this one and everything it holds.
    const JsonNode* Next() const { return this + skip_; }

    union {
        bool boolean;
        std::int64_t integer;
        std::uint64_t whole;
        double real;
        const char* text;
    } value_{};
    std::uint32_t count_ = 0;  // a text's bytes, a list's elements or an object's members
    std::uint32_t skip_ = 1;   // nodes from this one to the one after its contents
    Kind kind_ = Kind::Null;
};

// A parsed text, which owns the nodes and the texts they hold.
class JsonDocument {
  public:
    JsonDocument();  // a document that holds null
    JsonDocument(JsonDocument&&) noexcept = default;
    JsonDocument& operator=(JsonDocument&&) noexcept = default;

    const JsonNode& Root() const { return nodes_.front(); }

    // A tree built in code (or read by the library), as a document a reader of nodes can read.
    static JsonDocument FromTree(const Json& tree);

  private:
    friend struct JsonTextParser;
    friend JsonDocument ParseJsonText(std::string_view text, const std::string& what);

    std::unique_ptr<char[]> texts_;  // the texts' bytes, which the nodes point into
    std::vector<JsonNode> nodes_;
};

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

// Where a value sits in its document, for the message about it. Reading makes one for every value, so
// the text is put together only when a message needs it; a path refers to its parent and to the text it
// was made from, and is passed down, never kept.
class JsonPath {
  public:
    JsonPath(const std::string& whole) : name_(whole) {}  // NOLINT: a document's name is its path
    JsonPath(const char* whole) : name_(whole) {}         // NOLINT
    JsonPath(const JsonPath& parent, std::string_view name) : parent_(&parent), name_(name) {}
    JsonPath(const JsonPath& parent, std::size_t index) : parent_(&parent), index_(index), isIndex_(true) {}

    // As JsonChildPath and JsonIndexPath would have written it.
    std::string Text() const;

  private:
    const JsonPath* parent_ = nullptr;
    std::string_view name_;
    std::size_t index_ = 0;
    bool isIndex_ = false;
};

// A type whose document form is not a plain field list maps itself with two members.
template <class T>
concept HasCustomJson = requires(const JsonNode& j, Json& out, T& t, const T& ct, const JsonPath& path) {
    t.ReadJson(j, path);
    ct.WriteJson(out);
};

// ... and may write itself straight into text; without it, it is written through a tree.
template <class T>
concept HasJsonText = requires(const T& ct, std::string& out) {
    ct.WriteJsonText(out);
};

[[noreturn]] void ThrowJsonError(const JsonPath& path, std::string_view problem);
std::string JsonChildPath(const std::string& path, std::string_view name);
std::string JsonIndexPath(const std::string& path, std::size_t index);
// Reads a whole number from `j`, which must fit [min, max]; fractions and other types are errors.
std::int64_t ReadJsonInteger(const JsonNode& j, const JsonPath& path, std::int64_t min, std::int64_t max);
std::uint64_t ReadJsonUnsigned(const JsonNode& j, const JsonPath& path, std::uint64_t max);
double ReadJsonReal(const JsonNode& j, const JsonPath& path, double limit);
// For the checks a class makes after its fields are read: throws JsonError at `path` outside [min, max].
void RequireJsonRange(std::int64_t value, const std::string& path, std::int64_t min, std::int64_t max);
// Non-finite numbers are never written: NaN becomes 0 and infinities the largest finite value.
double FiniteForJson(double value);
// Whether `text` is written between quotes as it stands: printable ASCII without quotes or backslashes.
inline bool IsPlainJsonText(std::string_view text) {
    for (const char c : text)
        if (c < 0x20 || c == '"' || c == '\\' || static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}
// Appends `text` as a JSON string, escaped as the library's dump escapes it; text that is not UTF-8 is
// refused with the library's own exception, as the dump of a tree holding it would be.
void AppendJsonString(std::string& out, std::string_view text);
// Writes a number at `at` as the library's dump writes it (non-finite numbers as FiniteForJson makes
// them), in at most kJsonNumberRoom characters; answers the end of what it wrote.
inline constexpr std::size_t kJsonNumberRoom = 32;
char* WriteJsonNumber(char* at, double value);
char* WriteJsonNumber(char* at, std::int64_t value);
char* WriteJsonNumber(char* at, std::uint64_t value);
// Appends a number as WriteJsonNumber writes it.
template <class Number>
void AppendJsonNumber(std::string& out, Number value) {
    char text[kJsonNumberRoom];
    out.append(text, static_cast<std::size_t>(WriteJsonNumber(text, value) - text));
}

// A value written in one short piece: a number, true or false, an enumeration or a date.
template <class T>
concept JsonScalar = std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_same_v<T, DateTime>;
// Room for the longest, a number or a date and its quotes.
inline constexpr std::size_t kJsonScalarRoom = kJsonNumberRoom;
static_assert(kJsonScalarRoom >= DateTime::kTextLength + 2);

template <JsonScalar T>
char* WriteJsonScalar(char* at, const T& in) {
    if constexpr (std::is_same_v<T, bool>) {
        std::memcpy(at, in ? "true" : "false", in ? 4 : 5);
        return at + (in ? 4 : 5);
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        return WriteJsonNumber(at, static_cast<std::int64_t>(in));
    } else if constexpr (std::is_integral_v<T>) {
        return WriteJsonNumber(at, static_cast<std::uint64_t>(in));
    } else if constexpr (std::is_floating_point_v<T>) {
        return WriteJsonNumber(at, static_cast<double>(in));
    } else if constexpr (std::is_enum_v<T>) {
        return WriteJsonNumber(at, static_cast<std::int64_t>(in));
    } else {
        // A date's text is digits and punctuation: quoted as it stands.
        *at++ = '"';
        in.WriteText(at);
        at += DateTime::kTextLength;
        *at++ = '"';
        return at;
    }
}

template <class T>
void ReadJsonValue(const JsonNode& j, T& out, const JsonPath& path);
template <class T>
void ReadJsonValue(const JsonNode& j, std::optional<T>& out, const JsonPath& path);
template <class T>
void ReadJsonValue(const JsonNode& j, std::shared_ptr<T>& out, const JsonPath& path);
template <class T>
void ReadJsonValue(const JsonNode& j, std::vector<T>& out, const JsonPath& path);
template <class T>
void ReadJsonValue(const JsonNode& j, std::map<std::string, T>& out, const JsonPath& path);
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
template <class T>
void WriteJsonText(std::string& out, const T& in);
template <class T>
void WriteJsonText(std::string& out, const std::optional<T>& in);
template <class T>
void WriteJsonText(std::string& out, const std::shared_ptr<T>& in);
template <class T>
void WriteJsonText(std::string& out, const std::vector<T>& in);
template <class T>
void WriteJsonText(std::string& out, const std::map<std::string, T>& in);

class JsonReader {
  public:
    JsonReader(const JsonNode& object, const JsonPath& path)
        : object_(object), path_(path), next_(object.begin()) {}
    template <class T>
    void operator()(std::string_view name, T& out) {
        const JsonNode* value = FindField(name);
        if (!value) return;
        ReadJsonValue(*value, out, JsonPath(path_, name));
    }
    // A field list names its fields with literals, whose length is known here.
    template <std::size_t N, class T>
    void operator()(const char (&name)[N], T& out) {
        (*this)(std::string_view(name, N - 1), out);
    }
    const JsonNode& Object() const { return object_; }

  private:
    // Fields are listed in document order, so the search starts after the last field found: a
    // document the game wrote finds each field at the first look.
    const JsonNode* FindField(std::string_view name);

    const JsonNode& object_;
    const JsonPath& path_;  // lives as long as the reader, which is made for one object's fields
    JsonNode::Iterator next_;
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
void ReadJsonValue(const JsonNode& j, T& out, const JsonPath& path) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) ThrowJsonError(path, "expected true or false");
        out = j.Boolean();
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
        out = j.Text();
    } else if constexpr (std::is_same_v<T, DateTime>) {
        if (!j.is_string()) ThrowJsonError(path, "expected a date as text");
        const auto parsed = DateTime::Parse(j.Text());
        if (!parsed) ThrowJsonError(path, "expected a date like 2026-01-31T08:00:00.0000000");
        out = *parsed;
    } else if constexpr (HasCustomJson<T>) {
        out.ReadJson(j, path);
    } else if constexpr (HasFields<T>) {
        if (j.is_null()) return;
        if (!j.is_object()) ThrowJsonError(path, "expected an object");
        JsonReader reader(j, path);
        out.Fields(reader);
        if constexpr (HasReadCheck<T>) out.CheckRead(path.Text());
    } else {
        static_assert(sizeof(T) == 0, "no JSON mapping for this type");
    }
}

template <class T>
void ReadJsonValue(const JsonNode& j, std::optional<T>& out, const JsonPath& path) {
    if (j.is_null()) {
        out.reset();
        return;
    }
    out.emplace();
    ReadJsonValue(j, *out, path);
}

template <class T>
void ReadJsonValue(const JsonNode& j, std::shared_ptr<T>& out, const JsonPath& path) {
    if (j.is_null()) {
        out.reset();
        return;
    }
    out = std::make_shared<T>();
    ReadJsonValue(j, *out, path);
}

template <class T>
void ReadJsonValue(const JsonNode& j, std::vector<T>& out, const JsonPath& path) {
    out.clear();
    if (j.is_null()) return;  // an absent list reads as empty
    if (!j.is_array()) ThrowJsonError(path, "expected a list");
    out.reserve(j.size());
    std::size_t i = 0;
    for (const JsonNode& element : j) {
        // Read into a local: std::vector<bool> hands out proxies, not references.
        T item{};
        ReadJsonValue(element, item, JsonPath(path, i++));
        out.push_back(std::move(item));
    }
}

template <class T>
void ReadJsonValue(const JsonNode& j, std::map<std::string, T>& out, const JsonPath& path) {
    out.clear();
    if (j.is_null()) return;
    if (!j.is_object()) ThrowJsonError(path, "expected an object of named entries");
    for (auto it = j.begin(); it != j.end(); ++it)
        ReadJsonValue(it.value(), out[std::string(it.key())], JsonPath(path, it.key()));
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

// Writes one object's fields straight into text.
class JsonTextWriter {
  public:
    explicit JsonTextWriter(std::string& out) : out_(out) {}
    template <class T>
    void operator()(std::string_view name, const T& in) {
        if (!first_) out_ += ',';
        first_ = false;
        AppendJsonString(out_, name);
        out_ += ':';
        WriteJsonText(out_, in);
    }
    // A field list names its fields with literals, which need no escapes as a rule: then the comma,
    // the quoted name and the colon go in as one piece, and a short value with them.
    template <std::size_t N, class T>
    void operator()(const char (&name)[N], const T& in) {
        if (!IsPlainJsonText(std::string_view(name, N - 1))) {
            (*this)(std::string_view(name, N - 1), in);
            return;
        }
        char piece[N + 3 + kJsonScalarRoom];
        char* at = piece;
        if (!first_) *at++ = ',';
        first_ = false;
        *at++ = '"';
        std::memcpy(at, name, N - 1);
        at += N - 1;
        *at++ = '"';
        *at++ = ':';
        if constexpr (JsonScalar<T>) {
            at = WriteJsonScalar(at, in);
            out_.append(piece, static_cast<std::size_t>(at - piece));
        } else {
            out_.append(piece, static_cast<std::size_t>(at - piece));
            WriteJsonText(out_, in);
        }
    }

  private:
    std::string& out_;
    bool first_ = true;
};

template <class T>
void WriteJsonText(std::string& out, const T& in) {
    if constexpr (JsonScalar<T>) {
        char text[kJsonScalarRoom];
        out.append(text, static_cast<std::size_t>(WriteJsonScalar(text, in) - text));
    } else if constexpr (std::is_same_v<T, std::string>) {
        AppendJsonString(out, in);
    } else if constexpr (HasJsonText<T>) {
        in.WriteJsonText(out);
    } else if constexpr (HasCustomJson<T>) {
        Json j;
        in.WriteJson(j);
        out += j.dump();
    } else if constexpr (HasFields<T>) {
        out += '{';
        JsonTextWriter writer(out);
        // Fields() is one list for both directions; the writer only reads through it.
        const_cast<T&>(in).Fields(writer);
        out += '}';
    } else {
        static_assert(sizeof(T) == 0, "no JSON mapping for this type");
    }
}

template <class T>
void WriteJsonText(std::string& out, const std::optional<T>& in) {
    if (in)
        WriteJsonText(out, *in);
    else
        out += "null";
}

template <class T>
void WriteJsonText(std::string& out, const std::shared_ptr<T>& in) {
    if (in)
        WriteJsonText(out, *in);
    else
        out += "null";
}

template <class T>
void WriteJsonText(std::string& out, const std::vector<T>& in) {
    out += '[';
    bool first = true;
    for (const auto& item : in) {
        if (!first) out += ',';
        first = false;
        WriteJsonText(out, static_cast<const T&>(item));
    }
    out += ']';
}

template <class T>
void WriteJsonText(std::string& out, const std::map<std::string, T>& in) {
    out += '{';
    bool first = true;
    for (const auto& [key, value] : in) {
        if (!first) out += ',';
        first = false;
        AppendJsonString(out, key);
        out += ':';
        WriteJsonText(out, value);
    }
    out += '}';
}

// Deepest nesting of arrays and objects that outside text may have.
inline constexpr std::size_t kJsonMaxDepth = 256;

// Parses `text`; any failure (syntax, a number past the range of a double, nesting deeper than
// kJsonMaxDepth) throws JsonError naming `what` and the line. A name given twice in one object keeps
// its first place and its last value, as the library reads it.
JsonDocument ParseJsonText(std::string_view text, const std::string& what);

template <class T>
T FromJsonText(std::string_view text, const std::string& what) {
    T out{};
    ReadJsonValue(ParseJsonText(text, what).Root(), out, what);
    return out;
}

// The compact text of a value; with an indent, the library's pretty form of its tree.
template <class T>
std::string ToJsonText(const T& value, int indent = -1) {
    if (indent < 0) {
        // Room for as much as the last text of this type took, and a little more, so a document
        // written again and again is not copied each time its text outgrows its room.
        thread_local std::size_t lastSize = 0;
        std::string out;
        out.reserve(lastSize + lastSize / 8);
        WriteJsonText(out, value);
        lastSize = out.size();
        return out;
    }
    Json j;
    WriteJsonValue(j, value);
    return j.dump(indent);
}

}  // namespace thornvale
