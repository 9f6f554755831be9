/*
 * Reads JSON text into a flat array of nodes, writes texts and numbers back, and checks numbers
 * against their limits. ParseJsonText tries JsonTextParser first and turns to the library's parser
 * only when that refuses; the library's tree is then dumped and parsed again, so both routes end
 * in the same node form. Nodes point into a text buffer owned by their document, and JsonReader
 * walks them to find fields. Bad input is reported as JsonError with a path or a line, while
 * reading a node as the wrong kind is a std::logic_error.
 */
#include "platform/Json.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace thornvale {

void ThrowJsonError(const JsonPath& path, std::string_view problem) {
    throw JsonError(path.Text() + ": " + std::string(problem));
}

// Recurses to the root, which is the path without a parent, and adds one step on the way back:
// root "save", child "towns", index 2 and child "name" give "save.towns[2].name".
std::string JsonPath::Text() const {
    if (!parent_) return std::string(name_);
    return isIndex_ ? JsonIndexPath(parent_->Text(), index_) : JsonChildPath(parent_->Text(), name_);
}

// An empty parent path adds no dot, so a document without a name yields "towns" and not ".towns".
std::string JsonChildPath(const std::string& path, std::string_view name) {
    return path.empty() ? std::string(name) : path + "." + std::string(name);
}

std::string JsonIndexPath(const std::string& path, std::size_t index) {
    return path + "[" + std::to_string(index) + "]";
}

std::int64_t ReadJsonInteger(const JsonNode& j, const JsonPath& path, std::int64_t min, std::int64_t max) {
    const auto outOfRange = [&] {
        ThrowJsonError(path, "number out of range " + std::to_string(min) + " to " + std::to_string(max));
    };
    // This test must come before is_number_integer(), which is also true for unsigned nodes; there
    // Integer() would turn a value past the signed range negative.
    if (j.is_number_unsigned()) {
        const auto v = j.Unsigned();
        // A negative max is tested first, since cast to unsigned it would become a huge limit that
        // lets nearly anything through.
        if (max < 0 || v > static_cast<std::uint64_t>(max)) outOfRange();
        return static_cast<std::int64_t>(v);
    }
    if (j.is_number_integer()) {
        const auto v = j.Integer();
        if (v < min || v > max) outOfRange();
        return v;
    }
    if (j.is_number_float()) {
        const double v = j.Number();
        // A fraction part of zero is accepted, so 5.0 reads as 5 and 5.5 is refused. Infinity
        // equals its own truncation and needs the separate finite test.
        if (!std::isfinite(v) || v != std::trunc(v)) ThrowJsonError(path, "expected a whole number");
        // The upper test is "not below max + 1" because the largest 64-bit max has no exact
        // double: it rounds up to 2^63, a value the cast below could not hold. With max 127 the
        // first refused value is 128.
        if (v < static_cast<double>(min) || v >= static_cast<double>(max) + 1.0) outOfRange();
        return static_cast<std::int64_t>(v);
    }
    ThrowJsonError(path, "expected a whole number");
}

std::uint64_t ReadJsonUnsigned(const JsonNode& j, const JsonPath& path, std::uint64_t max) {
    if (j.is_number_unsigned()) {
        const auto v = j.Unsigned();
        if (v > max) ThrowJsonError(path, "number out of range");
        return v;
    }
    // Negative and real nodes take the signed reader with a minimum of 0, so -1 is out of range
    // and 3.0 reads as 3. A real is therefore limited to values below 2^63 even when max is
    // larger.
    const std::int64_t v = ReadJsonInteger(j, path, 0, std::numeric_limits<std::int64_t>::max());
    if (static_cast<std::uint64_t>(v) > max) ThrowJsonError(path, "number out of range");
    return static_cast<std::uint64_t>(v);
}

double ReadJsonReal(const JsonNode& j, const JsonPath& path, double limit) {
    if (!j.is_number()) ThrowJsonError(path, "expected a number");
    const double v = j.Number();
    // For a float field the limit is the largest float, so 1e39 is refused here before the caller
    // narrows the double.
    if (!std::isfinite(v) || std::fabs(v) > limit) ThrowJsonError(path, "number out of range");
    return v;
}

double FiniteForJson(double value) {
    if (std::isnan(value)) return 0;
    if (std::isinf(value))
        return value > 0 ? std::numeric_limits<double>::max() : -std::numeric_limits<double>::max();
    return value;
}

// ---- nodes ----

namespace {

// Stands in for a member that is not there. It belongs to no document, so a reference to it stays
// valid, and looking up a name in it finds nothing and yields it again, which lets lookups be
// chained.
const JsonNode kNullNode{};

[[noreturn]] void ThrowWrongKind(const char* wanted) {
    throw std::logic_error(std::string("a JSON value read as ") + wanted + " is not one");
}

}  // namespace

std::size_t JsonNode::size() const {
    switch (kind_) {
        case Kind::Null:
            return 0;
        case Kind::Array:
        case Kind::Object:
            return count_;
        default:
            return 1;
    }
}

bool JsonNode::Boolean() const {
    if (kind_ != Kind::Boolean) ThrowWrongKind("true or false");
    return value_.boolean;
}

std::int64_t JsonNode::Integer() const {
    if (kind_ == Kind::Integer) return value_.integer;
    // A value past the signed range comes out negative, so callers that may meet one ask
    // is_number_unsigned() first.
    if (kind_ == Kind::Unsigned) return static_cast<std::int64_t>(value_.whole);
    ThrowWrongKind("a whole number");
}

std::uint64_t JsonNode::Unsigned() const {
    if (kind_ == Kind::Unsigned) return value_.whole;
    if (kind_ == Kind::Integer) return static_cast<std::uint64_t>(value_.integer);
    ThrowWrongKind("a whole number");
}

double JsonNode::Number() const {
    if (kind_ == Kind::Float) return value_.real;
    if (kind_ == Kind::Integer) return static_cast<double>(value_.integer);
    if (kind_ == Kind::Unsigned) return static_cast<double>(value_.whole);
    ThrowWrongKind("a number");
}

std::string_view JsonNode::Text() const {
    if (kind_ != Kind::String) ThrowWrongKind("text");
    return {value_.text, count_};
}

std::string_view JsonNode::Iterator::key() const {
    if (!object_) ThrowWrongKind("an object's member");
    return at_->Text();
}

JsonNode::Iterator& JsonNode::Iterator::operator++() {
    // In an object at_ is the name and at_[1] its value, so the step goes past the value and its
    // contents. In {"a":[1,2],"b":3} the nodes are object, "a", list, 1, 2, "b", 3: from "a" at 1
    // the list at 2 spans three nodes, which leads to "b" at 5.
    at_ = object_ ? at_[1].Next() : at_->Next();
    return *this;
}

JsonNode::Iterator JsonNode::begin() const {
    // Contents start right behind their container. An empty one has a skip_ of 1, so begin()
    // equals end() without a special case.
    if (kind_ == Kind::Array || kind_ == Kind::Object) return Iterator(this + 1, kind_ == Kind::Object);
    return end();
}

JsonNode::Iterator JsonNode::end() const {
    return Iterator(Next(), kind_ == Kind::Object);
}

const JsonNode* JsonNode::Find(std::string_view name) const {
    if (kind_ != Kind::Object) return nullptr;
    // The first match is enough, because NewName refuses a text that repeats a name within an
    // object. The search is linear in the number of members.
    for (auto it = begin(); it != end(); ++it)
        if (it.key() == name) return &*it;
    return nullptr;
}

const JsonNode& JsonNode::operator[](std::string_view name) const {
    const JsonNode* found = Find(name);
    return found ? *found : kNullNode;
}

const JsonNode& JsonNode::operator[](std::size_t index) const {
    if (kind_ != Kind::Array || index >= count_)
        throw std::out_of_range("no JSON list element " + std::to_string(index));
    // Elements differ in length, so the index is reached by stepping over the ones before it. A
    // loop over a whole list should use the iterator, as indexing would start from the front each
    // time.
    auto it = begin();
    for (std::size_t i = 0; i < index; ++i) ++it;
    return *it;
}

// Searches from next_ to the end, then from the start up to next_, so fields may come in a
// different order than listed. With members a, b, c, asking for a and then c leaves next_ at the
// end, and b is found in the second loop. A miss leaves next_ where it was. The node must not be a
// list with elements, for key() throws on those.
const JsonNode* JsonReader::FindField(std::string_view name) {
    const auto end = object_.end();
    for (auto it = next_; it != end; ++it) {
        if (it.key() != name) continue;
        next_ = it;
        ++next_;
        return &*it;
    }
    for (auto it = object_.begin(); it != next_; ++it) {
        if (it.key() != name) continue;
        next_ = it;
        ++next_;
        return &*it;
    }
    return nullptr;
}

// One default node, which is null, gives Root() something to return.
JsonDocument::JsonDocument() : nodes_(1) {}

// ---- reading text ----

// A strict reader of the grammar the library reads, which gives up (and leaves the text to the library,
// which explains a refusal in its own words) on anything it does not take: a fault, nesting deeper than
// kJsonMaxDepth, a name given twice in one object, a number past the range of a double.
struct JsonTextParser {
    static std::optional<JsonDocument> Parse(std::string_view text) {
        JsonDocument document;
        // Drops the null node the constructor made, so the root value becomes node 0.
        document.nodes_.clear();
        // Only an estimate of the node count. The vector may grow and move, since nodes refer to
        // each other by distance and the parser keeps indices.
        document.nodes_.reserve(text.size() / 8 + 16);
        // Decoded text is never longer than its written form: a six-byte escape gives at most
        // three bytes, a pair of twelve gives four. The buffer thus never has to grow, and the
        // pointers nodes hold into it survive a move of the document, which passes on the same
        // allocation.
        document.texts_ = std::make_unique<char[]>(text.size() + 1);
        JsonTextParser parser{text.data(), text.data() + text.size(), document.texts_.get(), document.nodes_};
        // The library passes over a byte-order mark at the start.
        if (text.size() >= 3 && std::memcmp(text.data(), "\xEF\xBB\xBF", 3) == 0) parser.at_ += 3;
        parser.SkipSpace();
        if (!parser.Value(0)) return std::nullopt;
        parser.SkipSpace();
        // Anything but white space after the root value is a refusal.
        if (parser.at_ != parser.end_) return std::nullopt;
        return document;
    }

    const char* at_;
    const char* end_;
    char* texts_;  // where the next text's bytes go
    std::vector<JsonNode>& nodes_;
    // The names of the objects being read (hash, node), to tell a name given twice.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> names_{};

    void SkipSpace() {
        while (at_ != end_ && (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t')) ++at_;
    }

    // Expects white space to be skipped already. On success the value's nodes are appended and at_
    // stands behind it; on failure nodes_ and at_ are left half way, so a caller must give up the
    // whole parse.
    bool Value(std::size_t depth) {
        if (at_ == end_) return false;
        switch (*at_) {
            case '{':
                return Container(depth, true);
            case '[':
                return Container(depth, false);
            case '"':
                return String(nullptr);
            case 't':
                return Literal("true", JsonNode::Kind::Boolean, true);
            case 'f':
                return Literal("false", JsonNode::Kind::Boolean, false);
            case 'n':
                return Literal("null", JsonNode::Kind::Null, false);
            default:
                // Whatever starts no other value lands here, and Number refuses it unless it
                // begins with a minus or a digit.
                return Number();
        }
    }

    // What follows the word is not looked at: "truex" passes here and fails in the caller, which
    // wants a comma, a closing bracket or the end.
    bool Literal(std::string_view word, JsonNode::Kind kind, bool value) {
        if (static_cast<std::size_t>(end_ - at_) < word.size() ||
            std::memcmp(at_, word.data(), word.size()) != 0)
            return false;
        at_ += word.size();
        JsonNode& node = nodes_.emplace_back();
        node.kind_ = kind;
        node.value_.boolean = value;
        return true;
    }

    bool Container(std::size_t depth, bool object) {
        // The root container has depth 0, so 256 nested levels pass and the 257th is refused, the
        // same limit CheckJsonDepth applies.
        if (depth + 1 > kJsonMaxDepth) return false;
        // Kept as an index, not a reference, because appending the contents may move the nodes.
        const std::size_t index = nodes_.size();
        nodes_.emplace_back().kind_ = object ? JsonNode::Kind::Object : JsonNode::Kind::Array;
        // names_ works as a stack shared by nested objects: this object's names lie from here on,
        // and those of the objects around it lie below.
        const std::size_t namesFrom = names_.size();
        const char close = object ? '}' : ']';
        std::uint32_t count = 0;
        ++at_;
        SkipSpace();
        if (at_ != end_ && *at_ == close) {
            ++at_;
        } else {
            while (true) {
                if (object) {
                    std::uint32_t hash = 0;
                    if (at_ == end_ || *at_ != '"' || !String(&hash) || !NewName(namesFrom, hash))
                        return false;
                    SkipSpace();
                    if (at_ == end_ || *at_ != ':') return false;
                    ++at_;
                    SkipSpace();
                }
                if (!Value(depth + 1)) return false;
                ++count;
                SkipSpace();
                if (at_ == end_) return false;
                if (*at_ == ',') {
                    ++at_;
                    // No closing bracket is accepted straight after a comma, so [1,] fails in
                    // Value and {"a":1,} fails for want of a quote.
                    SkipSpace();
                    continue;
                }
                if (*at_ != close) return false;
                ++at_;
                break;
            }
        }
        // Takes this object's names off the stack, so the object around it goes on with its own.
        names_.resize(namesFrom);
        JsonNode& node = nodes_[index];
        node.count_ = count;
        if (nodes_.size() - index > std::numeric_limits<std::uint32_t>::max()) return false;
        // Counts the container itself: in [1,[2,3]] the inner list gets 3 and the outer 5, while
        // their count_ is 2 each.
        node.skip_ = static_cast<std::uint32_t>(nodes_.size() - index);
        return true;
    }

    // The name just read is new in its object (the names from `namesFrom` on).
    bool NewName(std::size_t namesFrom, std::uint32_t hash) {
        const auto node = static_cast<std::uint32_t>(nodes_.size() - 1);
        const std::string_view name = nodes_.back().Text();
        // Texts are compared only when the hashes agree, so a collision costs time but never
        // rejects a new name. A true repeat fails the parse, and ParseJsonText hands the text to
        // the library.
        for (std::size_t i = namesFrom; i < names_.size(); ++i)
            if (names_[i].first == hash && nodes_[names_[i].second].Text() == name) return false;
        names_.emplace_back(hash, node);
        return true;
    }

    static int HexDigit(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    // Four hex digits after "\u".
    bool CodeUnit(std::uint32_t& unit) {
        if (end_ - at_ < 4) return false;
        unit = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = HexDigit(at_[i]);
            if (digit < 0) return false;
            unit = unit << 4 | static_cast<std::uint32_t>(digit);
        }
        at_ += 4;
        return true;
    }

    // One character written as "\u...", a pair of them for a character past U+FFFF.
    bool Escaped(char*& out) {
        std::uint32_t code = 0;
        if (!CodeUnit(code)) return false;
        // The low half of a pair cannot come first, and below a high half must be followed at once
        // by an escaped low half; otherwise the result would not be valid UTF-8.
        if (code >= 0xDC00 && code <= 0xDFFF) return false;
        if (code >= 0xD800 && code <= 0xDBFF) {
            std::uint32_t low = 0;
            if (end_ - at_ < 2 || at_[0] != '\\' || at_[1] != 'u') return false;
            at_ += 2;
            if (!CodeUnit(low) || low < 0xDC00 || low > 0xDFFF) return false;
            // Each half carries ten bits. For D83D and DE00 this is 0x10000 + 0xF400 + 0x200 =
            // 0x1F600.
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        }
        // The value picks the UTF-8 length, the first byte holding the top bits and each later one
        // six more: 0xE9 becomes C3 A9.
        if (code < 0x80) {
            *out++ = static_cast<char>(code);
        } else if (code < 0x800) {
            *out++ = static_cast<char>(0xC0 | code >> 6);
            *out++ = static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            *out++ = static_cast<char>(0xE0 | code >> 12);
            *out++ = static_cast<char>(0x80 | (code >> 6 & 0x3F));
            *out++ = static_cast<char>(0x80 | (code & 0x3F));
        } else {
            *out++ = static_cast<char>(0xF0 | code >> 18);
            *out++ = static_cast<char>(0x80 | (code >> 12 & 0x3F));
            *out++ = static_cast<char>(0x80 | (code >> 6 & 0x3F));
            *out++ = static_cast<char>(0x80 | (code & 0x3F));
        }
        return true;
    }

    // A text, with `hash` (when asked) of its bytes for telling names apart.
    bool String(std::uint32_t* hash) {
        ++at_;  // the opening quote
        char* const start = texts_;
        char* out = texts_;
        while (true) {
            if (at_ == end_) return false;
            const auto c = static_cast<unsigned char>(*at_);
            if (c == '"') {
                ++at_;
                break;
            }
            // Raw control characters, a line break among them, must be written as escapes.
            if (c < 0x20) return false;
            if (c == '\\') {
                if (end_ - at_ < 2) return false;
                const char e = at_[1];
                at_ += 2;
                switch (e) {
                    case '"':
                    case '\\':
                    case '/':
                        *out++ = e;
                        break;
                    case 'b':
                        *out++ = '\b';
                        break;
                    case 'f':
                        *out++ = '\f';
                        break;
                    case 'n':
                        *out++ = '\n';
                        break;
                    case 'r':
                        *out++ = '\r';
                        break;
                    case 't':
                        *out++ = '\t';
                        break;
                    case 'u':
                        if (!Escaped(out)) return false;
                        break;
                    default:
                        return false;
                }
                continue;
            }
            if (c < 0x80) {
                // The plain run up to the next quote, escape, control or multi-byte character.
                const char* run = at_ + 1;
                while (run != end_) {
                    const auto next = static_cast<unsigned char>(*run);
                    if (next == '"' || next == '\\' || next < 0x20 || next >= 0x80) break;
                    ++run;
                }
                const auto length = static_cast<std::size_t>(run - at_);
                std::memcpy(out, at_, length);
                out += length;
                at_ = run;
                continue;
            }
            // Bytes from 0x80 up are checked as a whole sequence before they are copied, so stored
            // texts are valid UTF-8.
            const std::size_t length = Utf8Length(at_, end_);
            if (length == 0) return false;
            std::memcpy(out, at_, length);
            out += length;
            at_ += length;
        }
        // Claims the bytes only once the text is complete. The next text starts right behind with
        // no terminator between, so a text must be read together with its count_.
        texts_ = out;
        if (hash) {
            std::uint32_t h = 2166136261u;
            for (const char* p = start; p != out; ++p) h = (h ^ static_cast<unsigned char>(*p)) * 16777619u;
            *hash = h;
        }
        JsonNode& node = nodes_.emplace_back();
        node.kind_ = JsonNode::Kind::String;
        node.value_.text = start;
        node.count_ = static_cast<std::uint32_t>(out - start);
        return true;
    }

    // The bytes of the well-formed UTF-8 sequence of two to four bytes at `p`, or 0.
    static std::size_t Utf8Length(const char* p, const char* end) {
        // Reads the first byte unchecked, so p must be before end. ASCII yields 0 like a malformed
        // byte, which is why the callers deal with it beforehand.
        const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(p[i]); };
        const auto in = [](unsigned char b, unsigned lo, unsigned hi) { return b >= lo && b <= hi; };
        const std::size_t left = static_cast<std::size_t>(end - p);
        const unsigned char b0 = byte(0);
        // C0 and C1 are left out because they could only start an overlong form of an ASCII
        // character.
        if (in(b0, 0xC2, 0xDF)) return left >= 2 && in(byte(1), 0x80, 0xBF) ? 2 : 0;
        if (in(b0, 0xE0, 0xEF)) {
            if (left < 3) return 0;
            // After E0 a second byte below A0 would be an overlong form, and after ED one above 9F
            // would encode a surrogate half.
            const unsigned lo = b0 == 0xE0 ? 0xA0 : 0x80, hi = b0 == 0xED ? 0x9F : 0xBF;
            return in(byte(1), lo, hi) && in(byte(2), 0x80, 0xBF) ? 3 : 0;
        }
        if (in(b0, 0xF0, 0xF4)) {
            if (left < 4) return 0;
            // After F0 a second byte below 90 would be overlong, and after F4 one above 8F would
            // pass U+10FFFF.
            const unsigned lo = b0 == 0xF0 ? 0x90 : 0x80, hi = b0 == 0xF4 ? 0x8F : 0xBF;
            return in(byte(1), lo, hi) && in(byte(2), 0x80, 0xBF) && in(byte(3), 0x80, 0xBF) ? 4 : 0;
        }
        return 0;
    }

    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

    bool Number() {
        const char* const start = at_;
        const bool negative = *at_ == '-';
        if (negative) ++at_;
        if (at_ == end_) return false;
        // A leading zero ends the whole part, so in 012 the 1 is left over and the caller refuses
        // it.
        if (*at_ == '0') {
            ++at_;
        } else if (*at_ >= '1' && *at_ <= '9') {
            while (at_ != end_ && IsDigit(*at_)) ++at_;
        } else {
            return false;
        }
        // Set by the spelling and not the value: 1e3 and 5.0 become Float nodes although they are
        // whole.
        bool real = false;
        if (at_ != end_ && *at_ == '.') {
            ++at_;
            if (at_ == end_ || !IsDigit(*at_)) return false;
            while (at_ != end_ && IsDigit(*at_)) ++at_;
            real = true;
        }
        if (at_ != end_ && (*at_ == 'e' || *at_ == 'E')) {
            ++at_;
            if (at_ != end_ && (*at_ == '+' || *at_ == '-')) ++at_;
            if (at_ == end_ || !IsDigit(*at_)) return false;
            while (at_ != end_ && IsDigit(*at_)) ++at_;
            real = true;
        }
        JsonNode node;
        // The common case, a short whole number that is not negative, without a second pass.
        if (!real && !negative && at_ - start <= 18) {
            // Eighteen digits stay below 10^18, which fits 64 bits, so the loop needs no overflow
            // test.
            std::uint64_t whole = 0;
            for (const char* p = start; p != at_; ++p)
                whole = whole * 10 + static_cast<std::uint64_t>(*p - '0');
            node.kind_ = JsonNode::Kind::Unsigned;
            node.value_.whole = whole;
            nodes_.push_back(node);
            return true;
        }
        // Whole numbers with a minus become Integer, the others Unsigned. Where 64 bits are too
        // few, from_chars reports an error and the number falls through to the real case:
        // 18446744073709551616 is stored as a double.
        if (!real && negative) {
            if (std::from_chars(start, at_, node.value_.integer).ec == std::errc{}) {
                node.kind_ = JsonNode::Kind::Integer;
                nodes_.push_back(node);
                return true;
            }
        } else if (!real) {
            if (std::from_chars(start, at_, node.value_.whole).ec == std::errc{}) {
                node.kind_ = JsonNode::Kind::Unsigned;
                nodes_.push_back(node);
                return true;
            }
        }
        // A real number, or a whole number past 64 bits, which the library reads as a real too.
        double real_value = 0;
        // The grammar is already checked, so an error here means the value is out of a double's
        // range.
        if (std::from_chars(start, at_, real_value).ec != std::errc{}) return false;
        node.kind_ = JsonNode::Kind::Float;
        node.value_.real = real_value;
        nodes_.push_back(node);
        return true;
    }
};

// Goes through text so that only one piece of code builds nodes. The dump is well-formed JSON,
// hence the message about depth on refusal. Text in the tree that is not UTF-8 makes dump() throw
// the library's own exception first.
JsonDocument JsonDocument::FromTree(const Json& tree) {
    auto document = JsonTextParser::Parse(tree.dump());
    if (!document)
        throw JsonError("a document nested deeper than " + std::to_string(kJsonMaxDepth) + " levels");
    return std::move(*document);
}

// ---- writing text ----

void AppendJsonString(std::string& out, std::string_view text) {
    // Marks where this string starts, so the fallback below can take back the quote and whatever
    // was already copied.
    const std::size_t mark = out.size();
    out += '"';
    std::size_t run = 0;  // start of the bytes not yet copied
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x80 && c != '"' && c != '\\') {
            ++i;
            continue;
        }
        if (c >= 0x80) {
            const std::size_t length = JsonTextParser::Utf8Length(text.data() + i, text.data() + text.size());
            if (length == 0) {
                // The library refuses it with its own exception; should it not, its text is the answer.
                const std::string written = Json(std::string(text)).dump();
                out.resize(mark);
                out += written;
                return;
            }
            // A valid multi-byte character stays in the run and is written as it stands, not as an
            // escape.
            i += length;
            continue;
        }
        // The waiting run has to go out before the escape to keep the order of the bytes.
        out.append(text.data() + run, i - run);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default: {
                static constexpr char kHex[] = "0123456789abcdef";
                const char escaped[] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 15]};
                out.append(escaped, sizeof escaped);
            }
        }
        run = ++i;
    }
    out.append(text.data() + run, text.size() - run);
    out += '"';
}

char* WriteJsonNumber(char* at, double value) {
    // A whole number below 10^15 is its digits and ".0" in the library's form (a test compares many),
    // and most of a town's coordinates are whole.
    if (value == std::trunc(value) && std::fabs(value) < 1e15) {
        // The sign is written apart because the integer cast would lose it on negative zero, which
        // must come out as -0.0.
        if (std::signbit(value)) *at++ = '-';
        // Three characters are held back for the sign, the point and the zero.
        at = std::to_chars(at, at + kJsonNumberRoom - 3, static_cast<std::int64_t>(std::fabs(value))).ptr;
        *at++ = '.';
        *at++ = '0';
        return at;
    }
    // NaN fails the equality above and infinity the limit, so both arrive here and are made
    // finite, which the library's routine requires. That routine lives in the library's internal
    // namespace, so an upgrade of the library may change it.
    return nlohmann::detail::to_chars(at, at + kJsonNumberRoom, FiniteForJson(value));
}

char* WriteJsonNumber(char* at, std::int64_t value) {
    // The longest 64-bit number takes 20 characters, sign included, so the 32 of kJsonNumberRoom
    // cannot run out and the error code needs no test.
    return std::to_chars(at, at + kJsonNumberRoom, value).ptr;
}

char* WriteJsonNumber(char* at, std::uint64_t value) {
    return std::to_chars(at, at + kJsonNumberRoom, value).ptr;
}

namespace {

// The line (from 1) of byte `offset` of `text`.
std::size_t LineAt(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    return 1 + static_cast<std::size_t>(
                   std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

// Nesting deeper than the limit is refused before parsing: writing such a document back and every walk
// over it would recurse that deep.
void CheckJsonDepth(std::string_view text, const std::string& what) {
    // Brackets inside texts must not count, so the scan follows quotes, and the escaped flag keeps
    // \" from ending a text. It matches no bracket kinds; such faults are left to the library.
    std::size_t depth = 0;
    bool inString = false, escaped = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kJsonMaxDepth)
                throw JsonError(what + ": line " + std::to_string(LineAt(text, i)) + ": nested deeper than " +
                                std::to_string(kJsonMaxDepth) + " levels");
        } else if ((c == ']' || c == '}') && depth > 0) {
            // The guard on zero keeps a stray closing bracket from wrapping the unsigned depth to
            // a huge value.
            --depth;
        }
    }
}

}  // namespace

JsonDocument ParseJsonText(std::string_view text, const std::string& what) {
    if (auto document = JsonTextParser::Parse(text)) return std::move(*document);
    // Refused, or holding what is left to the library (a name given twice, a number too small for a
    // double): its parser, behind the depth check, says what is wrong in the words it always has.
    CheckJsonDepth(text, what);
    Json tree;
    try {
        tree = Json::parse(text);
    } catch (const Json::parse_error& e) {
        throw JsonError(what + ": not valid JSON (" + e.what() + ")");  // the library names line and column
    } catch (const Json::exception& e) {
        // Such as a number past the range of a double: the library names the number, so find its line.
        std::string where;
        const std::string message = e.what();
        const auto open = message.find('\'');
        // The offending number stands between apostrophes in the message. If either one is
        // missing, close is npos, and the error goes out without a line.
        const auto close = open == std::string::npos ? open : message.find('\'', open + 1);
        if (close != std::string::npos) {
            const auto at = text.find(std::string_view(message).substr(open + 1, close - open - 1));
            if (at != std::string_view::npos) where = "line " + std::to_string(LineAt(text, at)) + ": ";
        }
        throw JsonError(what + ": " + where + "not valid JSON (" + message + ")");
    }
    // Reached by text the library accepts after the first parser refused it: {"a":1,"a":2} becomes
    // a tree with only a = 2, whose dump then parses.
    return JsonDocument::FromTree(tree);
}

// Both bounds are allowed values. For 25 at "save.hour" with 0 to 23 the message is "save.hour: 25
// is out of range 0 to 23".
void RequireJsonRange(std::int64_t value, const std::string& path, std::int64_t min, std::int64_t max) {
    if (value < min || value > max)
        ThrowJsonError(path, std::to_string(value) + " is out of range " + std::to_string(min) + " to " +
                                 std::to_string(max));
}

}  // namespace thornvale
