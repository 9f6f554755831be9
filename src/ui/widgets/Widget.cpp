/*
 * Draws sprites and textures into their rectangle in window pixels. Sprite::Draw takes the
 * rectangle from WorldRect and the tint from the tree's alpha, then picks a horizontal cut, a
 * radial fan or the whole image.
 */
#include "ui/widgets/Widget.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "ui/widgets/Sprite.h"

namespace thornvale {

RectF Widget::WorldRect() const {
    const RectF local = LocalRect();
    const Vector2 a = LocalToWorld({local.x, local.y});
    const Vector2 b = LocalToWorld({local.x + local.w, local.y + local.h});
    // Min and abs keep width and height positive when a negative scale swaps the two corners.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

void Sprite::Draw(Canvas& canvas) {
    const RectF rect = WorldRect();
    const Color tint = DrawColor();
    if (tint.a == 0 || rect.w <= 0 || rect.h <= 0) return;
    const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    if (fill == Fill::Horizontal) {
        if (amount <= 0) return;
        const RectF dest{rect.x, rect.y, rect.w * amount, rect.h};
        if (spriteName.empty()) {
            canvas.FillRoundedRect(dest, cornerRadius, tint);
        } else if (type == Type::Sliced) {
            canvas.DrawNineSlice(spriteName, border, dest, tint);
        } else {
            const Vector2 full = canvas.ImageSize(spriteName).value_or(Vector2{rect.w, rect.h});
            // Source and destination are cut by the same share, so the picture is revealed rather
            // than squeezed: at 0.25 the left quarter of the image fills the left quarter of the
            // rectangle.
            canvas.DrawImagePart(spriteName, {0, 0, full.x * amount, full.y}, dest, tint);
        }
        return;
    }
    if (fill == Fill::Radial && amount < 1.0f) {
        if (amount <= 0) return;
        // A fan from the centre, clockwise from twelve o'clock, one triangle per step of at most 10°.
        const Vector2 c{rect.x + rect.w / 2, rect.y + rect.h / 2};
        const float half = 0.5f;
        // An amount of 0.25 gives 9 triangles of 10° each.
        const int steps = std::max(1, static_cast<int>(std::ceil(amount * 36)));
        auto point = [&](float f) {
            const float angle = f * 6.28318530718f;
            // Out to the rectangle's edge so the fill covers the corners.
            const float dx = std::sin(angle), dy = -std::cos(angle);
            // Stretches the direction until its longer component is 1. At 45° both are about
            // 0.707, reach is about 1.414 and uv lands on (1, 0), the top right corner.
            const float reach = 1.0f / std::max(std::abs(dx), std::abs(dy));
            const Vector2 uv{half + dx * reach * half, half + dy * reach * half};
            return Vertex{{rect.x + uv.x * rect.w, rect.y + uv.y * rect.h}, uv, tint};
        };
        std::vector<Vertex> vertices;
        const Vertex centre{c, {half, half}, tint};
        for (int i = 0; i < steps; ++i) {
            vertices.push_back(centre);
            vertices.push_back(point(amount * i / steps));
            vertices.push_back(point(amount * (i + 1) / steps));
        }
        canvas.DrawTriangles(spriteName, vertices);
        return;
    }
    if (spriteName.empty())
        canvas.FillRoundedRect(rect, cornerRadius, tint);
    else if (type == Type::Sliced)
        canvas.DrawNineSlice(spriteName, border, rect, tint);
    else
        canvas.DrawImage(spriteName, rect, tint);
}

void Texture::Draw(Canvas& canvas) {
    const Color tint = DrawColor();
    if (tint.a == 0 || path.empty()) return;
    canvas.DrawImage(path, WorldRect(), tint);
}

}  // namespace thornvale
