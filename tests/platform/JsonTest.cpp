#include <gtest/gtest.h>

#include "core/Vector3.h"
#include "platform/Json.h"

namespace thornvale {
namespace {

enum class Colour { Red = 0, Green = 1, Blue = 2 };

}  // namespace

template <>
struct EnumBounds<Colour> {
    static constexpr int min = 0, max = 2;
};

namespace {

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
    std::shared_ptr<Sample> child;
    std::map<std::string, int> table;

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
    EXPECT_EQ(text.find("\"count\""), 1u);
    const auto back = FromJsonText<Sample>(text, "sample");
    EXPECT_EQ(ToJsonText(back), text);
    EXPECT_TRUE(back.maybeList.has_value());
    EXPECT_EQ(back.child->child, nullptr);
    EXPECT_EQ(back.when, s.when);
}

TEST(Json, NullListStaysDistinctFromEmpty) {
    const auto s = FromJsonText<Sample>(R"({"maybeList": null})", "s");
    EXPECT_FALSE(s.maybeList.has_value());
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
            ADD_FAILURE() << c.text << " was accepted";
        } catch (const JsonError& e) {
            EXPECT_NE(std::string(e.what()).find(c.path), std::string::npos) << e.what();
        }
    }
}

TEST(Json, AcceptsWholeNumbersWrittenAsReals) {
    EXPECT_EQ(FromJsonText<Sample>(R"({"count": 3.0, "big": -9007199254740992})", "s").count, 3);
}

TEST(Json, NeverWritesNonFiniteNumbers) {
    Sample s;
    s.ratio = std::numeric_limits<float>::quiet_NaN();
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
            ADD_FAILURE() << c.text.substr(0, 40) << " was accepted";
        } catch (const JsonError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
    const std::string deepest = std::string(kJsonMaxDepth, '[') + std::string(kJsonMaxDepth, ']');
    EXPECT_EQ(ParseJsonText(deepest, "s").Root().size(), 1u);
    EXPECT_EQ(ParseJsonText(R"(["[[[[\"{{{"])", "s").Root()[0].Text(), "[[[[\"{{{") << "brackets in text do not count";
}

}  // namespace
}  // namespace thornvale
