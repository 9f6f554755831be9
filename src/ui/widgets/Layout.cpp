/*
 * Computes child positions from child order, leaving no gap for inactive children that are
 * skipped. The grid needs only a child's index; the table first measures its children for column
 * widths and row heights, then places them in a second pass. Call Reposition again after children
 * or sizes change.
 */
#include "ui/widgets/Layout.h"

#include <algorithm>
#include <vector>

#include "ui/widgets/Widget.h"

namespace thornvale {
namespace {

std::vector<Node*> Placed(const Node& parent, bool hideInactive) {
    std::vector<Node*> out;
    for (const auto& child : parent.Children())
        if (!hideInactive || child->ActiveSelf()) out.push_back(child.get());
    return out;
}

}  // namespace

void Grid::Reposition() {
    int i = 0;
    for (Node* child : Placed(*this, hideInactive)) {
        const int line = maxPerLine > 0 ? i / maxPerLine : 0;
        const int place = maxPerLine > 0 ? i % maxPerLine : i;
        child->localPosition = arrangement == Arrangement::Horizontal
                                   ? Vector2{place * cellWidth, line * cellHeight}
                                   : Vector2{line * cellWidth, place * cellHeight};
        ++i;
    }
}

void Table::Reposition() {
    const std::vector<Node*> children = Placed(*this, hideInactive);
    const int cols = std::max(1, columns);
    // Rounds up: 5 children in 2 columns give (5 + 1) / 2 = 3 rows, and no children give 0.
    const std::size_t rows = (children.size() + cols - 1) / cols;
    std::vector<float> widths(cols, 0), heights(rows, 0);
    // A node that is not a widget has no size and counts as zero, so it takes a cell without
    // widening it.
    auto sizeOf = [](Node* n) {
        auto* w = dynamic_cast<Widget*>(n);
        return w ? Vector2{w->size.x * w->localScale.x, w->size.y * w->localScale.y} : Vector2{};
    };
    for (std::size_t i = 0; i < children.size(); ++i) {
        const Vector2 s = sizeOf(children[i]);
        widths[i % cols] = std::max(widths[i % cols], s.x);
        heights[i / cols] = std::max(heights[i / cols], s.y);
    }
    float y = 0;
    for (std::size_t r = 0; r < rows; ++r) {
        float x = 0;
        for (int c = 0; c < cols && r * cols + c < children.size(); ++c) {
            Node* child = children[r * cols + c];
            // Each widget is placed by its pivot so that its rectangle starts at the cell's corner.
            auto* w = dynamic_cast<Widget*>(child);
            const Vector2 offset = w ? Vector2{w->pivot.x * w->size.x * w->localScale.x,
                                               w->pivot.y * w->size.y * w->localScale.y}
                                     : Vector2{};
            child->localPosition = Vector2{x, y} + offset;
            x += widths[c] + padding.x;
        }
        y += heights[r] + padding.y;
    }
    float width = 0;
    for (float w : widths) width += w;
    // y holds one padding too many after the last row, so it is taken off here.
    content_ = {width + padding.x * static_cast<float>(std::max(0, cols - 1)), rows ? y - padding.y : 0};
}

}  // namespace thornvale
