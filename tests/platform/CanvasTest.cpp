/*
 * Checks drawing state and text layout without a real screen or font. The recording canvas keeps
 * each fill with the clip and alpha in force when it was issued, so nested state can be read back
 * afterwards. The layout tests pass in a measuring function with fixed character widths, which
 * makes line breaks, shrinking and placement exact arithmetic.
 */
#include <gtest/gtest.h>

#include "platform/RecordingCanvas.h"
#include "platform/TextLayout.h"

namespace thornvale {
namespace {

TEST(RecordingCanvas, ClipsIntersectAndAlphaMultiplies) {
    RecordingCanvas canvas(100, 100);
    canvas.PushClip({10, 10, 50, 50});
    canvas.PushClip({40, 0, 100, 30});
    canvas.PushAlpha(0.5f);
    {
        // Nested alphas multiply: 255 * 0.5 * 0.5 = 63.75, recorded as 64. This one ends with its
        // scope, so the second fill has only the outer 0.5 and records 128.
        ScopedAlpha half(canvas, 0.5f);
        canvas.FillRect({0, 0, 5, 5}, Color::Hex(0xFF0000));
    }
    canvas.FillRect({0, 0, 5, 5}, Color::Hex(0xFF0000));
    canvas.PopAlpha();
    canvas.PopClip();
    canvas.PopClip();
    const auto fills = canvas.CommandsOf(DrawCommand::Kind::FillRect);
    ASSERT_EQ(fills.size(), 2u);
    // The clips span x 10 to 60 and 40 to 140, y 10 to 60 and 0 to 30. Their overlap is x 40 to 60
    // and y 10 to 30.
    EXPECT_EQ(fills[0].clip, (RectF{40, 10, 20, 20}));
    EXPECT_EQ(fills[0].color.a, 64);
    EXPECT_EQ(fills[1].color.a, 128);
    EXPECT_EQ(canvas.ClipDepth(), 0u);
    EXPECT_THROW(canvas.PopClip(), std::logic_error);
    // Disjoint clips give an empty clip, not a negative one.
    EXPECT_EQ((RectF{0, 0, 10, 10}).Intersect({20, 20, 5, 5}).w, 0);
}

LineMetric Fixed() {
    return [](std::string_view line, float size) {
        return Vector2{0.5f * size * static_cast<float>(CountCodePoints(line)), size};
    };
}

TEST(TextLayout, WrapsAtSpacesKeepsLongWordsAndCountsUtf8Characters) {
    EXPECT_EQ(CountCodePoints("caf\xC3\xA9"), 4u);
    // 10 px per character at size 20: "one two" is 70 px.
    EXPECT_EQ(BreakLines("one two three", 20, 75, Fixed()), (std::vector<std::string>{"one two", "three"}));
    EXPECT_EQ(BreakLines("unbreakableword x", 20, 30, Fixed()),
              (std::vector<std::string>{"unbreakableword", "x"}));
    // A width of 0 means no wrapping, so only the newline breaks the text.
    EXPECT_EQ(BreakLines("a\nb", 20, 0, Fixed()), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(MeasureLines("ab\ncdef", 20, 0, Fixed()), (Vector2{40, 40}));
}

TEST(TextLayout, ShrinksOnlyWhenAskedAndOnlyDown) {
    TextStyle style;
    style.size = 20;
    const RectF box{0, 0, 50, 20};  // "abcdefghij" is 100 px at size 20
    EXPECT_FLOAT_EQ(FittedFontSize("abcdefghij", box, style, Fixed()), 20);
    style.shrink = true;
    const float shrunk = FittedFontSize("abcdefghij", box, style, Fixed());
    EXPECT_LE(MeasureLines("abcdefghij", shrunk, 0, Fixed()).x, 50);
    // Ten characters take 5 px per unit of size, so the largest size that fits 50 px is 10. The
    // lower bound catches shrinking much further than needed.
    EXPECT_GT(shrunk, 9);
    EXPECT_FLOAT_EQ(FittedFontSize("ab", box, style, Fixed()), 20);
}

TEST(TextLayout, PlacesLinesByAlignment) {
    TextStyle style;
    style.size = 10;  // 5 px per character
    style.hAlign = HAlign::Center;
    style.vAlign = VAlign::Middle;
    auto lines = PlaceLines("ab\nabcd", {0, 0, 100, 100}, style, Fixed());
    ASSERT_EQ(lines.size(), 2u);
    // Each line is centred by its own width, (100 - 10) / 2 = 45 and (100 - 20) / 2 = 40, while
    // the 20 px block as a whole is centred vertically.
    EXPECT_EQ(lines[0].topLeft, (Vector2{45, 40}));
    EXPECT_EQ(lines[1].topLeft, (Vector2{40, 50}));
    style.hAlign = HAlign::Right;
    style.vAlign = VAlign::Bottom;
    lines = PlaceLines("ab", {0, 0, 100, 100}, style, Fixed());
    EXPECT_EQ(lines[0].topLeft, (Vector2{90, 90}));
}

}  // namespace
}  // namespace thornvale
