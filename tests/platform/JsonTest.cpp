/*
 * Checks JSON reading and writing at two levels. The first tests pass a sample struct through
 * ToJsonText and FromJsonText and look at defaults, nulls, ranges and the field path named in
 * errors. The later ones take the JSON library as the reference: the parser must accept the same
 * text and read the same values, apart from its own nesting limit, and the string and number
 * writers must produce the same characters. Fixed cases cover the known edges, and seeded random
 * rounds look for the rest.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>

#include "core/Vector3.h"
#include "platform/Json.h"
#include "platform/Random.h"

namespace thornvale {
namespace {

enum class Colour { Red = 0, Green = 1, Blue = 2 };

}  // namespace

// A specialization has to stand in a namespace that encloses its template, so the unnamed
// namespace is closed and reopened around it. Both bounds are inclusive: Blue (2) survives the
// round trip, while 3 is refused in the bad-value cases.
template <>
struct EnumBounds<Colour> {
    static constexpr int min = 0, max = 2;
};

namespace {

// Holds one member for each kind of value the field code handles. The defaults of count and name
// differ from zero and empty, so a field left alone can be told from one that was reset.
struct Sample {
    int count = 7;
    std::int64_t big = 0;
    float ratio = 0;
    bool on = false;
    std::string name = "x";
    Colour colour = Colour::Red;
    DateTime when;
    Vector3 at;
    std::optional<std::vector<int>> maybeList;
    // A pointer lets the struct nest inside itself. A null child ends the nesting, both when
    // writing and when reading back.
    std::shared_ptr<Sample> child;
    std::map<std::string, int> table;

    // The one list of fields serves both directions. The order of the calls is the order of the
    // written members, and each string is both the JSON key and the name that appears in error
    // paths such as s.child.at.x.
    template <class Io>
    void Fields(Io& io) {
        io("count", count);
        io("big", big);
        io("ratio", ratio);
        io("on", on);
        io("name", name);
        io("colour", colour);
        io("when", when);
        io("at", at);
        io("maybeList", maybeList);
        io("child", child);
        io("table", table);
    }
};

TEST(Json, WritesFieldsInOrderAndReadsThemBack) {
    Sample s;
    s.count = 3;
    // Needs more than 32 bits, so narrowing anywhere on the way would change it.
    s.big = 1LL << 40;
    s.ratio = 0.5f;
    s.on = true;
    s.colour = Colour::Blue;
    s.when = DateTime::FromParts(2026, 3, 4, 5, 6, 7, 8);
    s.at = {1, 2, 3};
    s.maybeList = std::vector<int>{};
    s.child = std::make_shared<Sample>();
    s.table = {{"a", 1}};
    const std::string text = ToJsonText(s);
    // Position 1 is directly after the opening brace, which proves that the first field listed is
    // written first and that no white space comes before it.
    EXPECT_EQ(text.find("\"count\""), 1u);
    const auto back = FromJsonText<Sample>(text, "sample");
    // Sample has no equality operator, so writing the copy again and comparing the texts covers
    // all its fields at once.
    EXPECT_EQ(ToJsonText(back), text);
    EXPECT_TRUE(back.maybeList.has_value());
    EXPECT_EQ(back.child->child, nullptr);
    EXPECT_EQ(back.when, s.when);
}

TEST(Json, NullListStaysDistinctFromEmpty) {
    const auto s = FromJsonText<Sample>(R"({"maybeList": null})", "s");
    EXPECT_FALSE(s.maybeList.has_value());
    // An optional compares equal to a plain vector only when it holds a value, so this fails for
    // null as well as for a list with elements.
    EXPECT_EQ(FromJsonText<Sample>(R"({"maybeList": []})", "s").maybeList, std::vector<int>{});
}

TEST(Json, MissingFieldsKeepDefaultsAndUnknownFieldsAreIgnored) {
    const auto s = FromJsonText<Sample>(R"({"surprise": [1, 2], "name": "y"})", "s");
    EXPECT_EQ(s.count, 7);
    EXPECT_EQ(s.name, "y");
}

TEST(Json, RejectsBadValuesNamingTheField) {
    struct Case {
        const char* text;
        const char* path;
    };
    // The numeric cases fail for different reasons: 3.7 has a fraction, 3000000000 is past the int
    // maximum of 2147483647, 1e40 is past the float maximum of about 3.4e38, and colour 3 is above
    // EnumBounds::max. Nested cases expect the whole path, with list positions in brackets counted
    // from 0. The last case is broken text, so it has no field to name and expects the general
    // message.
    const Case cases[] = {
        {R"({"count": 3.7})", "s.count"},
        {R"({"count": 1e20})", "s.count"},
        {R"({"count": 3000000000})", "s.count"},
        {R"({"count": "3"})", "s.count"},
        {R"({"on": 1})", "s.on"},
        {R"({"ratio": 1e40})", "s.ratio"},
        {R"({"colour": 3})", "s.colour"},
        {R"({"when": "yesterday"})", "s.when"},
        {R"({"child": {"at": {"x": "far"}}})", "s.child.at.x"},
        {R"({"maybeList": [1, 2.5]})", "s.maybeList[1]"},
        {R"({"table": {"k": true}})", "s.table.k"},
        {R"({"count": )", "s: not valid JSON"},
    };
    for (const auto& c : cases) {
        try {
            FromJsonText<Sample>(c.text, "s");
            // Reached only when nothing was thrown. An exception of another type is not caught
            // here and fails the test too.
            ADD_FAILURE() << c.text << " was accepted";
        } catch (const JsonError& e) {
            EXPECT_NE(std::string(e.what()).find(c.path), std::string::npos) << e.what();
        }
    }
}

TEST(Json, AcceptsWholeNumbersWrittenAsReals) {
    // 3.0 has no fraction, so it is taken as 3, whereas 3.7 is refused. The big value is -2^53 and
    // only has to be accepted here.
    EXPECT_EQ(FromJsonText<Sample>(R"({"count": 3.0, "big": -9007199254740992})", "s").count, 3);
}

TEST(Json, NeverWritesNonFiniteNumbers) {
    Sample s;
    s.ratio = std::numeric_limits<float>::quiet_NaN();
    // JSON has no notation for NaN, so it is written as 0. For infinity, below, the test asks only
    // for some finite number.
    EXPECT_EQ(ParseJsonText(ToJsonText(s), "s").Root()["ratio"].Number(), 0.0);
    s.ratio = std::numeric_limits<float>::infinity();
    EXPECT_TRUE(std::isfinite(ParseJsonText(ToJsonText(s), "s").Root()["ratio"].Number()));
}

TEST(Json, OutsideTextFailsOnlyWithAJsonErrorNamingTheLine) {
    struct Case {
        std::string text;
        const char* says;
    };
    const Case cases[] = {
        {"{\n\"count\":\n1e999}", "s: line 3: not valid JSON"},  // past the range of a double
        {std::string(100000, '[') + std::string(100000, ']'), "s: line 1: nested deeper than 256 levels"},
        {"{\"a\": \"[[[[\",\n\"b\": " + std::string(300, '{'), "s: line 2: nested deeper"},
        {"{\"count\": }", "s: not valid JSON ([json.exception.parse_error.101] parse error at line 1"},
    };
    for (const auto& c : cases) {
        try {
            FromJsonText<Sample>(c.text, "s");
            // Cut to 40 characters because one of the texts is 200000 long.
            ADD_FAILURE() << c.text.substr(0, 40) << " was accepted";
        } catch (const JsonError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
    // The limit itself is still allowed: kJsonMaxDepth arrays parse, and the outermost holds one
    // element.
    const std::string deepest = std::string(kJsonMaxDepth, '[') + std::string(kJsonMaxDepth, ']');
    EXPECT_EQ(ParseJsonText(deepest, "s").Root().size(), 1u);
    // The escaped quote in the middle must not end the string for the depth count, or the braces
    // after it would be taken as nesting.
    EXPECT_EQ(ParseJsonText(R"(["[[[[\"{{{"])", "s").Root()[0].Text(), "[[[[\"{{{")
        << "brackets in text do not count";
}

// Our parse of `text` has the library's values, kinds and member order.
void ExpectSameAsLibrary(const JsonNode& ours, const Json& theirs, const std::string& at) {
    // The library's type picks the branch. The kind is asserted before the value is read, so a
    // mismatch leaves this call before an accessor is used on the wrong kind.
    switch (theirs.type()) {
        case Json::value_t::null:
            EXPECT_TRUE(ours.is_null()) << at;
            break;
        case Json::value_t::boolean:
            ASSERT_TRUE(ours.is_boolean()) << at;
            EXPECT_EQ(ours.Boolean(), theirs.get<bool>()) << at;
            break;
        case Json::value_t::number_integer:
            // In the library is_number_integer holds for unsigned values too, so the second check
            // is what separates the two kinds. Whole numbers with a minus sign land here, those
            // without one in the next case.
            ASSERT_TRUE(ours.is_number_integer() && !ours.is_number_unsigned()) << at;
            EXPECT_EQ(ours.Integer(), theirs.get<std::int64_t>()) << at;
            break;
        case Json::value_t::number_unsigned:
            ASSERT_TRUE(ours.is_number_unsigned()) << at;
            EXPECT_EQ(ours.Unsigned(), theirs.get<std::uint64_t>()) << at;
            break;
        case Json::value_t::number_float:
            ASSERT_TRUE(ours.is_number_float()) << at;
            // Comparing bits tells -0.0 from 0.0 and catches a rounding error in the last place,
            // neither of which is sure to show in an ordinary comparison or a printed number.
            EXPECT_EQ(std::bit_cast<std::uint64_t>(ours.Number()),
                      std::bit_cast<std::uint64_t>(theirs.get<double>()))
                << at;
            break;
        case Json::value_t::string:
            ASSERT_TRUE(ours.is_string()) << at;
            EXPECT_EQ(ours.Text(), theirs.get_ref<const std::string&>()) << at;
            break;
        case Json::value_t::array: {
            ASSERT_TRUE(ours.is_array()) << at;
            ASSERT_EQ(ours.size(), theirs.size()) << at;
            std::size_t i = 0;
            for (const JsonNode& element : ours) {
                // An ASSERT returns only from the call it stands in, so a mismatch inside one
                // element does not stop the comparison of the elements after it.
                ExpectSameAsLibrary(element, theirs[i], at + "[" + std::to_string(i) + "]");
                ++i;
            }
            break;
        }
        case Json::value_t::object: {
            ASSERT_TRUE(ours.is_object()) << at;
            ASSERT_EQ(ours.size(), theirs.size()) << at;
            auto other = theirs.begin();
            // Both objects are walked in step, so the members must agree in order as well as in
            // content. The size check above keeps other from running past its end.
            for (auto it = ours.begin(); it != ours.end(); ++it, ++other) {
                ASSERT_EQ(it.key(), other.key()) << at;
                ExpectSameAsLibrary(it.value(), other.value(), at + "." + other.key());
            }
            break;
        }
        default:
            ADD_FAILURE() << at << ": a kind the library never reads from text";
    }
}

// Our parser takes exactly what the library takes, reads it to the same values, and leaves the
// explanation of a refusal to the library's words.
void ExpectParsedAsTheLibraryParses(const std::string& text) {
    Json theirs;
    bool libraryTakes = true;
    try {
        // The library's verdict is settled first, so that ours can be judged against it on either
        // path below. Its reason for refusing is not kept, as only the fact matters.
        theirs = Json::parse(text);
    } catch (const Json::exception&) {
        libraryTakes = false;
    }
    try {
        // If both take the text, the values are compared; if only one takes it, the test fails.
        // Nesting is the exception: 257 nested arrays are taken by the library and refused here
        // with "nested deeper", and nothing more is checked.
        const JsonDocument ours = ParseJsonText(text, "t");
        ASSERT_TRUE(libraryTakes) << "taken, though the library refuses: " << text;
        ExpectSameAsLibrary(ours.Root(), theirs, text.substr(0, 60));
    } catch (const JsonError& e) {
        // Text nested deeper than the limit is ours to refuse; the library would take it.
        if (std::string(e.what()).find("nested deeper") == std::string::npos) {
            EXPECT_FALSE(libraryTakes) << "refused, though the library takes it: " << text << "\n"
                                       << e.what();
        }
    }
}

TEST(Json, ParsesWhatTheLibraryParsesToTheSameValues) {
    // No expected results are listed, since the library decides each one. Several rows sit on
    // either side of an edge: 18446744073709551615 is the largest unsigned 64-bit value and the
    // next row is one more, -9223372036854775808 is the smallest signed one and the next is one
    // less, and the nested arrays stand at 256 and 257. The last row gives its length explicitly
    // because it contains a NUL, at which a plain literal would be cut off.
    const std::string cases[] = {
        "0",
        "-0",
        "-0.0",
        "1.5e3",
        "1E-2",
        "1e+2",
        "18446744073709551615",
        "18446744073709551616",
        "-9223372036854775808",
        "-9223372036854775809",
        "1e308",
        "1e309",
        "1e-400",
        "4.9e-324",
        "01",
        "1.",
        ".5",
        "+1",
        "1e",
        "-",
        "--1",
        "0x10",
        "NaN",
        "Infinity",
        "true",
        "false",
        "null",
        "nul",
        "truex",
        "true false",
        "",
        "   ",
        "\xEF\xBB\xBF{}",
        "\xEF\xBB{}",
        R"("a\u0000b")",
        R"("\ud83d\ude00")",
        R"("\ud800")",
        R"("\udc00")",
        R"("\ud800\u0041")",
        R"("\uD83D\uDE00")",
        R"("\u00e9\u20AC")",
        R"("\x")",
        R"("\/")",
        "\"\xC3\xA9\"",
        "\"\xC0\x80\"",
        "\"\xED\xA0\x80\"",
        "\"\xF4\x90\x80\x80\"",
        "\"\xE2\x82\"",
        "\"\x7F\"",
        "\"a\tb\"",
        "\"\x1F\"",
        "[1,2,]",
        "[,]",
        "[1 2]",
        "{\"a\":1,}",
        "{\"a\" 1}",
        "{1:2}",
        R"({"a":1,"a":2,"b":3})",
        R"({"b":{"x":[1,{"x":2,"x":3}]},"a":1,"b":4})",
        " \t\r\n[ 1 , { } , [ ] ] \n",
        "[1]x",
        "{}{}",
        "\"open",
        "[",
        "{",
        std::string(256, '[') + std::string(256, ']'),
        std::string(257, '[') + std::string(257, ']'),
        std::string("[\"a\" \0 ]", 8),
    };
    for (const auto& text : cases) ExpectParsedAsTheLibraryParses(text);

    // Random damage to a document with every kind of value.
    const std::string sample =
        R"({"count": 3, "big": -9007199254740992, "ratio": 0.1, "on": true, "off": false, "none": null,)"
        R"( "name": "caf\u00e9 \"x\" \n", "list": [1, -2, 3.5e-3, [], {}, [[1]]], "nested": {"a": {"b": "c"}}})";
    // Mostly characters that mean something to the parser, so that a single edit often changes the
    // structure, a number or an escape. The bytes above 0x7F can break the UTF-8.
    const char pieces[] = "{}[]\",:0-1.eE+\\u \xC3\xA9\xFFtnf";
    // A fixed seed gives the same damaged texts on each run, so a failure can be repeated.
    Random random(17);
    for (int round = 0; round < 3000; ++round) {
        std::string text = sample;
        for (int edits = random.Next(1, 4); edits > 0; --edits) {
            // Drawn from the current length, because earlier edits in the same round may have made
            // the text longer or shorter.
            const auto at = static_cast<std::size_t>(random.Next(0, static_cast<int>(text.size())));
            // sizeof counts the literal's terminator, which the - 1 leaves out.
            const char piece = pieces[random.Next(0, static_cast<int>(sizeof pieces - 1))];
            switch (random.Next(0, 3)) {
                case 0:
                    text[at] = piece;
                    break;
                case 1:
                    text.insert(at, 1, piece);
                    break;
                default:
                    text.erase(at, 1);
            }
        }
        ExpectParsedAsTheLibraryParses(text);
        // One bad text is enough to work from. HasFailure also sees failures from the fixed cases
        // above, in which event the loop ends after its first round.
        if (HasFailure()) break;
    }
}

TEST(Json, WritesTheTextTheLibraryDumps) {
    // Covers the short escapes, control characters that have none, the slash, which needs no
    // escape, and UTF-8 sequences of two, three and four bytes.
    const std::string texts[] = {"", "plain", "quote \" and \\ slash /", "\b\f\n\r\t\x01\x1F\x7F",
                                 "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"};
    for (const auto& text : texts) {
        std::string ours;
        AppendJsonString(ours, text);
        EXPECT_EQ(ours, Json(text).dump());
    }
    // Includes both zeros, values large and small enough to need an exponent, and the smallest and
    // largest positive doubles.
    const double numbers[] = {0.0,  -0.0, 0.1,        1.0,    100.0,
                              1e21, 1e-7, 123456.789, 5e-324, 1.7976931348623157e308};
    for (const double number : numbers) {
        std::string ours;
        AppendJsonNumber(ours, number);
        EXPECT_EQ(ours, Json(number).dump());
    }
    // Text that is not UTF-8 is refused as the library refuses it, not written half-way.
    std::string ours = "kept";
    EXPECT_THROW(AppendJsonString(ours, "bad \xC3"), Json::type_error);
    EXPECT_THROW(AppendJsonString(ours, "bad \xED\xA0\x80"), Json::type_error);
}

// Whole numbers are written without the library's formatter: every magnitude up to where it switches to
// an exponent, as doubles and as floats widened to doubles, must come out as it writes them.
TEST(Json, WritesSeededNumbersAsTheLibraryDumps) {
    Random random(29);
    const auto expectSame = [](double number) {
        std::string ours;
        AppendJsonNumber(ours, number);
        // Prints the bits on failure, since they identify the double exactly even where its
        // decimal text is in doubt.
        EXPECT_EQ(ours, Json(number).dump()) << std::bit_cast<std::uint64_t>(number);
    };
    // The first three values surround 1e15, where the notation changes: 999999999999999 is the
    // last whole number below it. 9007199254740992 is 2^53, beyond which doubles no longer hold
    // every whole number.
    for (double edge : {999999999999999.0, 1e15, 1e15 + 1, 9007199254740992.0, 0.5, -0.5, 1e-300})
        for (const double number : {edge, -edge}) expectSame(number);
    for (int round = 0; round < 20000 && !HasFailure(); ++round) {
        // Picking the power of ten first spreads the numbers over all magnitudes; a single wide
        // range would give almost only long ones. With exponent 3 and a draw of 0.4567, whole is
        // 456 and real is 456.7.
        const double scale = std::pow(10.0, random.Next(0, 17));
        const double whole = std::floor(random.NextDouble() * scale);
        const double real = random.NextDouble() * scale;
        for (const double number : {whole, -whole, real, -real}) {
            expectSame(number);
            // Widening a float usually gives a long decimal: 0.1f becomes 0.10000000149011612.
            expectSame(static_cast<double>(static_cast<float>(number)));
        }
    }
}

}  // namespace
}  // namespace thornvale
