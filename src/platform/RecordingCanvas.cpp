/*
 * Stands in for a real drawing surface by turning each draw call into a DrawCommand that can be
 * queried later. The drawing methods reduce their shape to a bounding rectangle and pass it to
 * Record, which adds the clip and the combined alpha in force at that moment. Clip and alpha live
 * on two separate stacks, so pushes and pops must balance within each, and changing a stack never
 * alters commands already recorded. Text is measured with a fixed metric, so its sizes do not
 * depend on any font.
 */
#include "platform/RecordingCanvas.h"

#include <algorithm>
#include <stdexcept>

#include "platform/TextLayout.h"

namespace thornvale {

namespace {

RectF Bounds(const std::vector<Vector2>& points) {
    // points[0] seeds the extremes below, so an empty list has to leave here.
    if (points.empty()) return {};
    float l = points[0].x, t = points[0].y, r = l, b = t;
    for (const auto& p : points) {
        l = std::min(l, p.x), t = std::min(t, p.y), r = std::max(r, p.x), b = std::max(b, p.y);
    }
    return {l, t, r - l, b - t};
}

std::vector<Vector2> Positions(const std::vector<Vertex>& vertices) {
    std::vector<Vector2> out;
    out.reserve(vertices.size());
    for (const auto& v : vertices) out.push_back(v.position);
    return out;
}

// Half the font size per character: the fixed metric of tests.
Vector2 FixedMetric(std::string_view line, float size) {
    // Three characters at size 20 measure 30 wide and 20 high.
    return {0.5f * size * static_cast<float>(CountCodePoints(line)), size};
}

}  // namespace

// An empty name matches every command of the kind; the copies come back in drawing order.
std::vector<DrawCommand> RecordingCanvas::CommandsOf(DrawCommand::Kind kind, const std::string& name) const {
    std::vector<DrawCommand> out;
    for (const auto& c : commands_)
        if (c.kind == kind && (name.empty() || c.name == name)) out.push_back(c);
    return out;
}

RectF RecordingCanvas::CurrentClip() const {
    // The top entry is enough, because PushClip has already cut it down by the clips beneath it.
    // With no clip pushed, the whole canvas applies.
    return clips_.empty() ? RectF{0, 0, float(width_), float(height_)} : clips_.back();
}

void RecordingCanvas::Record(DrawCommand::Kind kind, std::string name, RectF rect, Color color,
                             float fontSize) {
    float alpha = 1;
    // Nested alphas multiply: 0.5 inside 0.5 fades the colour by 0.25. With nothing pushed the
    // factor stays 1.
    for (float a : alphas_) alpha *= a;
    commands_.push_back({kind, std::move(name), rect, color.Faded(alpha), CurrentClip(), fontSize});
}

void RecordingCanvas::Clear(Color color) {
    // Both stacks are emptied before recording, so the clear itself is logged unfaded and with the
    // full canvas as its clip. Earlier commands stay in the list, and a pop for a push made before
    // the clear will throw.
    clips_.clear();
    alphas_.clear();
    Record(DrawCommand::Kind::Clear, {}, {0, 0, float(width_), float(height_)}, color);
}

std::optional<Vector2> RecordingCanvas::ImageSize(const std::string& path) {
    const auto it = images_.find(path);
    // Only paths present in images_ have a size; drawing a path does not check for it.
    if (it == images_.end()) return std::nullopt;
    return it->second;
}

void RecordingCanvas::DrawImage(const std::string& path, RectF dest, Color tint) {
    Record(DrawCommand::Kind::Image, path, dest, tint);
}

void RecordingCanvas::DrawImageMirrored(const std::string& path, RectF dest, Color tint) {
    Record(DrawCommand::Kind::Image, path, dest, tint);
    // Marks the command Record has just appended, so nothing may be recorded in between. The kind
    // stays Image, so a search for images finds mirrored ones too.
    commands_.back().mirrored = true;
}

void RecordingCanvas::DrawImagePart(const std::string& path, RectF, RectF dest, Color tint) {
    Record(DrawCommand::Kind::ImagePart, path, dest, tint);
}

void RecordingCanvas::DrawNineSlice(const std::string& path, Insets, RectF dest, Color tint) {
    Record(DrawCommand::Kind::NineSlice, path, dest, tint);
}

void RecordingCanvas::DrawTriangles(const std::string& path, const std::vector<Vertex>& vertices) {
    // One command stands for the whole mesh: the box around its vertices and the first vertex's
    // colour, or white when there are none.
    Record(DrawCommand::Kind::Triangles, path, Bounds(Positions(vertices)),
           vertices.empty() ? colors::kWhite : vertices.front().color);
}

Vector2 RecordingCanvas::MeasureText(std::string_view text, const TextStyle& style, float maxWidth) {
    // A width of 0 is passed when the style does not wrap, so maxWidth has no effect then.
    return MeasureLines(text, style.size, style.wrap ? maxWidth : 0,
                        [](std::string_view line, float size) { return FixedMetric(line, size); });
}

void RecordingCanvas::DrawText(std::string_view text, RectF box, const TextStyle& style) {
    const float size =
        FittedFontSize(text, box, style, [](std::string_view line, float s) { return FixedMetric(line, s); });
    // Records the fitted size, not style.size, so a query sees the size the text would be drawn
    // at. The rectangle is the full box, not the extent of the text.
    Record(DrawCommand::Kind::Text, std::string(text), box, style.color, size);
}

void RecordingCanvas::FillRect(RectF rect, Color color) {
    Record(DrawCommand::Kind::FillRect, {}, rect, color);
}
void RecordingCanvas::StrokeRect(RectF rect, Color color, float) {
    Record(DrawCommand::Kind::StrokeRect, {}, rect, color);
}
void RecordingCanvas::FillRoundedRect(RectF rect, float, Color color) {
    Record(DrawCommand::Kind::FillRoundedRect, {}, rect, color);
}
void RecordingCanvas::StrokeRoundedRect(RectF rect, float, Color color, float) {
    Record(DrawCommand::Kind::StrokeRoundedRect, {}, rect, color);
}
void RecordingCanvas::DrawLine(Vector2 from, Vector2 to, Color color, float) {
    // Bounds sorts the ends, so a line drawn right to left gives the same rectangle as its
    // reverse.
    Record(DrawCommand::Kind::Line, {}, Bounds({from, to}), color);
}
void RecordingCanvas::FillCircle(Vector2 c, float radius, Color color) {
    // Centre (10, 10) with radius 4 is recorded as x 6, y 6, 8 wide and 8 high.
    Record(DrawCommand::Kind::FillCircle, {}, {c.x - radius, c.y - radius, 2 * radius, 2 * radius}, color);
}
void RecordingCanvas::StrokeCircle(Vector2 c, float radius, Color color, float) {
    Record(DrawCommand::Kind::StrokeCircle, {}, {c.x - radius, c.y - radius, 2 * radius, 2 * radius}, color);
}
void RecordingCanvas::StrokePolygon(const std::vector<Vector2>& points, Color color, float) {
    Record(DrawCommand::Kind::StrokePolygon, {}, Bounds(points), color);
}
void RecordingCanvas::FillPolygon(const std::vector<Vector2>& points, Color color) {
    Record(DrawCommand::Kind::FillPolygon, {}, Bounds(points), color);
}

void RecordingCanvas::PushClip(RectF rect) {
    // Intersecting with the current clip means a nested clip can narrow the drawing area but never
    // widen it.
    clips_.push_back(CurrentClip().Intersect(rect));
}
void RecordingCanvas::PopClip() {
    // pop_back on an empty vector is undefined, so an unmatched pop throws instead.
    if (clips_.empty()) throw std::logic_error("PopClip without PushClip");
    clips_.pop_back();
}
void RecordingCanvas::PushAlpha(float alpha) {
    alphas_.push_back(alpha);
}
void RecordingCanvas::PopAlpha() {
    if (alphas_.empty()) throw std::logic_error("PopAlpha without PushAlpha");
    alphas_.pop_back();
}

}  // namespace thornvale
