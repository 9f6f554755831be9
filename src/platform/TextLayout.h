#pragma once
// Text layout shared by every canvas: line breaking, measuring, shrinking to fit and placing lines by
// alignment. The canvas supplies only the width of one line at a font size.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Canvas.h"

namespace thornvale {

// The size of one line of text at a font size.
using LineMetric = std::function<Vector2(std::string_view line, float size)>;

std::size_t CountCodePoints(std::string_view utf8);

// The lines of `text`: split at '\n', and at spaces where a line would be wider than `maxWidth` (when
// above 0). A word wider than the whole width stays on a line of its own.
std::vector<std::string> BreakLines(std::string_view text, float size, float maxWidth,
                                    const LineMetric& metric);

// The size of the whole block of lines.
Vector2 MeasureLines(std::string_view text, float size, float maxWidth, const LineMetric& metric);

// The font size the text is drawn at in `box`: the style's size, or smaller when it shrinks to fit.
float FittedFontSize(std::string_view text, RectF box, const TextStyle& style, const LineMetric& metric);

struct PlacedLine {
    std::string text;
    Vector2 topLeft;
    Vector2 size;
};

// Every line at its place in `box` for the style (after shrinking).
std::vector<PlacedLine> PlaceLines(std::string_view text, RectF box, const TextStyle& style,
                                   const LineMetric& metric);

}  // namespace thornvale
