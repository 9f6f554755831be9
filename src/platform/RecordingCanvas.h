#pragma once
// A canvas that draws nothing and remembers every call, for tests of the toolkit and the views. Text
// has a fixed metric (each character is half the font size wide, a line is the font size high), so
// layouts are exact in tests. Pictures exist only when a test declares them with SetImage.
#include <map>
#include <string>
#include <vector>

#include "platform/Canvas.h"

namespace thornvale {

struct DrawCommand {
    enum class Kind {
        Clear,
        Image,
        ImagePart,
        NineSlice,
        Triangles,
        Text,
        FillRect,
        StrokeRect,
        FillRoundedRect,
        StrokeRoundedRect,
        Line,
        FillCircle,
        StrokeCircle,
        StrokePolygon,
        FillPolygon
    };
    Kind kind;
    std::string name;       // the picture's path or the text
    RectF rect;             // the destination (for lines and circles: their bounds)
    Color color;            // after the current alpha
    RectF clip;             // the clip in force
    float fontSize = 0;     // for text: the size actually drawn after shrinking
    bool mirrored = false;  // a picture drawn mirrored left to right
};

class RecordingCanvas final : public Canvas {
  public:
    RecordingCanvas(int width = 540, int height = 960) : width_(width), height_(height) {}

    void Resize(int width, int height) { width_ = width, height_ = height; }
    void SetImage(const std::string& path, Vector2 size) { images_[path] = size; }
    const std::vector<DrawCommand>& Commands() const { return commands_; }
    // The commands of one kind, or those naming `name` when it is given.
    std::vector<DrawCommand> CommandsOf(DrawCommand::Kind kind, const std::string& name = {}) const;
    void ClearCommands() { commands_.clear(); }
    std::size_t ClipDepth() const { return clips_.size(); }
    std::size_t AlphaDepth() const { return alphas_.size(); }

    int Width() const override { return width_; }
    int Height() const override { return height_; }
    void Clear(Color color) override;
    std::optional<Vector2> ImageSize(const std::string& path) override;
    void DrawImage(const std::string& path, RectF dest, Color tint) override;
    void DrawImageMirrored(const std::string& path, RectF dest, Color tint) override;
    void DrawImagePart(const std::string& path, RectF source, RectF dest, Color tint) override;
    void DrawNineSlice(const std::string& path, Insets borders, RectF dest, Color tint) override;
    void DrawTriangles(const std::string& path, const std::vector<Vertex>& vertices) override;
    Vector2 MeasureText(std::string_view text, const TextStyle& style, float maxWidth) override;
    void DrawText(std::string_view text, RectF box, const TextStyle& style) override;
    void FillRect(RectF rect, Color color) override;
    void StrokeRect(RectF rect, Color color, float thickness) override;
    void FillRoundedRect(RectF rect, float radius, Color color) override;
    void StrokeRoundedRect(RectF rect, float radius, Color color, float thickness) override;
    void DrawLine(Vector2 from, Vector2 to, Color color, float thickness) override;
    void FillCircle(Vector2 centre, float radius, Color color) override;
    void StrokeCircle(Vector2 centre, float radius, Color color, float thickness) override;
    void StrokePolygon(const std::vector<Vector2>& points, Color color, float thickness) override;
    void FillPolygon(const std::vector<Vector2>& points, Color color) override;
    void PushClip(RectF rect) override;
    void PopClip() override;
    void PushAlpha(float alpha) override;
    void PopAlpha() override;

  private:
    void Record(DrawCommand::Kind kind, std::string name, RectF rect, Color color, float fontSize = 0);
    RectF CurrentClip() const;

    int width_;
    int height_;
    std::map<std::string, Vector2> images_;
    std::vector<DrawCommand> commands_;
    std::vector<RectF> clips_;
    std::vector<float> alphas_;
};

}  // namespace thornvale
