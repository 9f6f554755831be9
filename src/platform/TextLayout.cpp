/*
 * Turns a text and a box into positioned lines, with every width and height coming from the
 * caller's metric. PlaceLines first settles the font size through FittedFontSize, then breaks the
 * text again at that size and aligns the result. Fitting measures through the same BreakLines, so
 * the lines that were measured are the lines that get placed.
 */
#include "platform/TextLayout.h"

#include <algorithm>

namespace thornvale {

std::size_t CountCodePoints(std::string_view utf8) {
    std::size_t n = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx, so only lead bytes count: "é" is C3 A9 and
    // adds one.
    for (unsigned char c : utf8)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

std::vector<std::string> BreakLines(std::string_view text, float size, float maxWidth,
                                    const LineMetric& metric) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        const std::string_view paragraph =
            text.substr(start, end == std::string_view::npos ? text.npos : end - start);
        if (maxWidth <= 0) {
            lines.emplace_back(paragraph);
        } else {
            std::string line;
            std::size_t pos = 0;
            // The `<=` lets an empty paragraph run once and yield an empty line, so blank lines
            // keep their height.
            while (pos <= paragraph.size()) {
                std::size_t space = paragraph.find(' ', pos);
                if (space == std::string_view::npos) space = paragraph.size();
                const std::string_view word = paragraph.substr(pos, space - pos);
                std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
                // An empty line takes its word unmeasured, which is why an overlong word is kept
                // whole.
                if (!line.empty() && metric(candidate, size).x > maxWidth) {
                    lines.push_back(std::move(line));
                    line = std::string(word);
                } else {
                    line = std::move(candidate);
                }
                pos = space + 1;
            }
            lines.push_back(std::move(line));
        }
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return lines;
}

Vector2 MeasureLines(std::string_view text, float size, float maxWidth, const LineMetric& metric) {
    Vector2 total{0, 0};
    for (const auto& line : BreakLines(text, size, maxWidth, metric)) {
        const Vector2 s = metric(line, size);
        total.x = std::max(total.x, s.x);
        total.y += s.y;
    }
    return total;
}

float FittedFontSize(std::string_view text, RectF box, const TextStyle& style, const LineMetric& metric) {
    if (!style.shrink || style.size <= 0) return style.size;
    const float wrapWidth = style.wrap ? box.w : 0;
    const Vector2 full = MeasureLines(text, style.size, wrapWidth, metric);
    // The full size is tried first, so text that already fits is never scaled.
    if (full.x <= box.w && full.y <= box.h) return style.size;
    // Text width and height scale with the size, so one division gets close; then step down until it fits.
    float size = style.size;
    // The tighter side decides: a 200x20 block in a 100x40 box gives min(0.5, 2), so size 20
    // becomes 10.
    if (full.x > 0 && full.y > 0) size = style.size * std::min(box.w / full.x, box.h / full.y);
    // Line breaks can change with the size, hence the measuring again. Twenty steps leave about
    // 36% of the estimate, so the text may still overflow.
    for (int i = 0; i < 20 && size > 1; ++i) {
        const Vector2 s = MeasureLines(text, size, wrapWidth, metric);
        if (s.x <= box.w && s.y <= box.h) break;
        size *= 0.95f;
    }
    return std::max(size, 1.0f);
}

std::vector<PlacedLine> PlaceLines(std::string_view text, RectF box, const TextStyle& style,
                                   const LineMetric& metric) {
    const float size = FittedFontSize(text, box, style, metric);
    std::vector<PlacedLine> placed;
    float blockHeight = 0;
    for (auto& line : BreakLines(text, size, style.wrap ? box.w : 0, metric)) {
        const Vector2 s = metric(line, size);
        // Until the block's full height is known, topLeft.y holds the offset from the block's top;
        // the second loop makes it absolute.
        placed.push_back({std::move(line), {0, blockHeight}, s});
        blockHeight += s.y;
    }
    float top = box.y;
    // A block taller than the box gets a negative gap here and sticks out equally above and below.
    if (style.vAlign == VAlign::Middle) top = box.y + (box.h - blockHeight) / 2;
    if (style.vAlign == VAlign::Bottom) top = box.y + box.h - blockHeight;
    for (auto& line : placed) {
        float left = box.x;
        if (style.hAlign == HAlign::Center) left = box.x + (box.w - line.size.x) / 2;
        if (style.hAlign == HAlign::Right) left = box.x + box.w - line.size.x;
        line.topLeft = {left, top + line.topLeft.y};
    }
    return placed;
}

}  // namespace thornvale
