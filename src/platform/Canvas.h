#pragma once
// The surface the toolkit and the views draw on. Coordinates are window pixels, y grows downwards.
//
// Pictures are found by resource path without extension ("ui/panel", "icons/coin", "buildings/Farm_base"),
// under the art folder. A frame of an atlas is "<atlas path>#<frame name>"; the atlas lists its frames in
// "<atlas path>.atlas.json" ({"frames": {"cherry": [x, y, w, h], ...}}). A picture that is missing draws
// as a plain placeholder shape, so a missing file shows where it belongs instead of stopping the game.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Vector2.h"

namespace thornvale {

struct Color {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;

    constexpr bool operator==(const Color&) const = default;
    // 0xRRGGBB, opaque.
    static constexpr Color Hex(std::uint32_t rgb, std::uint8_t alpha = 255) {
        return {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                static_cast<std::uint8_t>(rgb), alpha};
    }
    // The same colour with its alpha multiplied by `factor` (0..1).
    constexpr Color Faded(float factor) const {
        const float f = factor < 0 ? 0 : (factor > 1 ? 1 : factor);
        return {r, g, b, static_cast<std::uint8_t>(a * f + 0.5f)};
    }
};

namespace colors {
inline constexpr Color kWhite = Color::Hex(0xFFFFFF);
inline constexpr Color kBlack = Color::Hex(0x000000);
inline constexpr Color kInk = Color::Hex(0x2E2A26);
inline constexpr Color kCream = Color::Hex(0xF4ECD8);
}  // namespace colors

struct RectF {
    float x = 0;
    float y = 0;
    float w = 0;
    float h = 0;

    constexpr bool operator==(const RectF&) const = default;
    constexpr bool Contains(Vector2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
    constexpr float Right() const { return x + w; }
    constexpr float Bottom() const { return y + h; }
    // The overlap of two rectangles; empty (zero size) when they do not meet.
    constexpr RectF Intersect(const RectF& o) const {
        const float l = x > o.x ? x : o.x, t = y > o.y ? y : o.y;
        const float r = Right() < o.Right() ? Right() : o.Right(),
                    b = Bottom() < o.Bottom() ? Bottom() : o.Bottom();
        return r > l && b > t ? RectF{l, t, r - l, b - t} : RectF{l, t, 0, 0};
    }
};

// Borders of a 9-slice picture in its own pixels: they keep their size, the middle stretches.
struct Insets {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
};

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

struct TextStyle {
    std::string font;  // a font name from the font table ("" is the game font)
    float size = 20;   // pixel height
    Color color = colors::kInk;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    bool shrink = false;  // scale the text down until it fits its box (never up)
    bool wrap = false;    // break lines at spaces to fit the box's width
};

// A point of a textured triangle: where it lands, where it samples the picture (0..1) and its tint.
struct Vertex {
    Vector2 position;
    Vector2 uv;
    Color color = colors::kWhite;
};

class Canvas {
  public:
    virtual ~Canvas() = default;

    virtual int Width() const = 0;
    virtual int Height() const = 0;

    // Starts a frame: clears everything to `color` and resets clips and alpha.
    virtual void Clear(Color color) = 0;

    // A picture's size in its own pixels (an atlas frame's size for "atlas#frame"); nothing when missing.
    virtual std::optional<Vector2> ImageSize(const std::string& path) = 0;
    // The whole picture stretched over `dest`, multiplied by `tint`.
    virtual void DrawImage(const std::string& path, RectF dest, Color tint = colors::kWhite) = 0;
    // The picture mirrored left to right: figures drawn facing right, turned to face left.
    virtual void DrawImageMirrored(const std::string& path, RectF dest, Color tint = colors::kWhite) {
        const Vector2 a{dest.x, dest.y}, b{dest.Right(), dest.y}, c{dest.Right(), dest.Bottom()},
            d{dest.x, dest.Bottom()};
        DrawTriangles(path, {{a, {1, 0}, tint},
                             {b, {0, 0}, tint},
                             {c, {0, 1}, tint},
                             {a, {1, 0}, tint},
                             {c, {0, 1}, tint},
                             {d, {1, 1}, tint}});
    }
    // The part `source` (in the picture's pixels) stretched over `dest`: horizontal fills, strips.
    virtual void DrawImagePart(const std::string& path, RectF source, RectF dest,
                               Color tint = colors::kWhite) = 0;
    // A 9-slice: corners keep their size, edges stretch one way, the middle both.
    virtual void DrawNineSlice(const std::string& path, Insets borders, RectF dest,
                               Color tint = colors::kWhite) = 0;
    // Triangles (three vertices each) sampling the picture: radial fills and other cut-outs. An empty
    // path fills the triangles with their vertex colours.
    virtual void DrawTriangles(const std::string& path, const std::vector<Vertex>& vertices) = 0;

    // The size `text` takes in `style` on one line, or within `maxWidth` when the style wraps.
    virtual Vector2 MeasureText(std::string_view text, const TextStyle& style, float maxWidth = 0) = 0;
    // Text placed in `box` by the style's alignment; clipped to nothing, shrunk when the style says so.
    virtual void DrawText(std::string_view text, RectF box, const TextStyle& style) = 0;

    virtual void FillRect(RectF rect, Color color) = 0;
    virtual void StrokeRect(RectF rect, Color color, float thickness = 1) = 0;
    virtual void FillRoundedRect(RectF rect, float radius, Color color) = 0;
    virtual void StrokeRoundedRect(RectF rect, float radius, Color color, float thickness = 1) = 0;
    virtual void DrawLine(Vector2 from, Vector2 to, Color color, float thickness = 1) = 0;
    virtual void FillCircle(Vector2 centre, float radius, Color color) = 0;
    virtual void StrokeCircle(Vector2 centre, float radius, Color color, float thickness = 1) = 0;
    // A closed outline through `points` (at least two).
    virtual void StrokePolygon(const std::vector<Vector2>& points, Color color, float thickness = 1) = 0;
    // A convex or star-shaped polygon filled from its first point.
    virtual void FillPolygon(const std::vector<Vector2>& points, Color color) = 0;

    // Clips nest: each pushed rectangle is intersected with the current one.
    virtual void PushClip(RectF rect) = 0;
    virtual void PopClip() = 0;
    // Alpha nests by multiplication; every draw's colour is faded by the current value.
    virtual void PushAlpha(float alpha) = 0;
    virtual void PopAlpha() = 0;
};

// Saves and restores a clip or an alpha for one scope.
class ScopedClip {
  public:
    ScopedClip(Canvas& canvas, RectF rect) : canvas_(canvas) { canvas_.PushClip(rect); }
    ~ScopedClip() { canvas_.PopClip(); }
    ScopedClip(const ScopedClip&) = delete;
    ScopedClip& operator=(const ScopedClip&) = delete;

  private:
    Canvas& canvas_;
};

class ScopedAlpha {
  public:
    ScopedAlpha(Canvas& canvas, float alpha) : canvas_(canvas) { canvas_.PushAlpha(alpha); }
    ~ScopedAlpha() { canvas_.PopAlpha(); }
    ScopedAlpha(const ScopedAlpha&) = delete;
    ScopedAlpha& operator=(const ScopedAlpha&) = delete;

  private:
    Canvas& canvas_;
};

}  // namespace thornvale
