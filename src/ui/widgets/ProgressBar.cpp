/*
 * Draws the back over the widget's whole rectangle, then the filled part on top, both faded by the
 * world alpha.
 */
#include "ui/widgets/ProgressBar.h"

#include <algorithm>

namespace thornvale {

void ProgressBar::Draw(Canvas& canvas) {
    const RectF rect = WorldRect();
    const float alpha = WorldAlpha();
    const Color back = backgroundColor.Faded(alpha);
    const Color front = color.Faded(alpha);
    if (background.empty())
        canvas.FillRoundedRect(rect, rect.h / 2, back);
    else
        canvas.DrawNineSlice(background, border, rect, back);
    // Out-of-range values are clamped here and the field stays as set; 0.25 on a bar 200 wide
    // fills 50.
    const float v = std::clamp(value, 0.0f, 1.0f);
    if (v <= 0) return;
    const RectF filled{rect.x, rect.y, rect.w * v, rect.h};
    if (foreground.empty())
        canvas.FillRoundedRect(filled, rect.h / 2, front);
    else
        canvas.DrawNineSlice(foreground, border, filled, front);
}

}  // namespace thornvale
