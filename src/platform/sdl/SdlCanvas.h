#pragma once
// The canvas on an SDL renderer. Pictures are read once from the art folder ("<root>/<path>.svg", else
// ".png") and kept as textures; SVGs are rasterised at their own size times the picture scale. Fonts are
// opened once per size; a text is rendered to a texture once and reused while it is drawn every frame,
// so a frame that changes nothing renders no glyph.
#include <SDL.h>
#include <SDL_ttf.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/Canvas.h"

namespace thornvale {

class SdlCanvas final : public Canvas {
  public:
    // `fonts` maps a font name to a file; "" is the game font.
    SdlCanvas(SDL_Renderer* renderer, std::filesystem::path artRoot,
              std::map<std::string, std::filesystem::path> fonts);
    ~SdlCanvas() override;
    SdlCanvas(const SdlCanvas&) = delete;
    SdlCanvas& operator=(const SdlCanvas&) = delete;

    // Pictures are rasterised at this many pixels per picture pixel (the window's UI scale).
    void SetImageScale(float scale);
    // Texts not drawn for this many frames are dropped from the cache.
    void EndFrame();
    // How many texts were rendered to textures so far (the text cache's misses).
    long TextRenders() const { return textRenders_; }

    int Width() const override;
    int Height() const override;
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
    struct Picture {
        SDL_Texture* texture = nullptr;                    // null: missing
        Vector2 size;                                      // in picture pixels (1x)
        float rasterScale = 1;                             // texture pixels per picture pixel
        std::map<std::string, RectF, std::less<>> frames;  // atlas frames, in picture pixels
    };
    struct TextEntry {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        long lastUsed = 0;
    };
    using TextKey = std::tuple<std::string, std::string, int, std::uint32_t>;

    Picture& Find(std::string_view path);
    // The picture and the frame (its whole area when not an atlas frame); null when missing.
    Picture* Resolve(const std::string& path, RectF& frame);
    TTF_Font* Font(const std::string& name, int size);
    Color Apply(Color c) const;
    void Placeholder(RectF dest);
    void Triangles(const std::vector<SDL_Vertex>& vertices, SDL_Texture* texture = nullptr);
    void Blit(Picture& picture, RectF source, RectF dest, Color tint, bool mirrored = false);
    void ApplyClip();

    SDL_Renderer* renderer_;
    std::filesystem::path artRoot_;
    std::map<std::string, std::filesystem::path> fontFiles_;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
    std::map<std::string, Picture, std::less<>> pictures_;
    std::map<TextKey, TextEntry> texts_;
    std::vector<RectF> clips_;
    std::vector<float> alphas_;
    float alpha_ = 1;
    float imageScale_ = 1;
    long frame_ = 0;
    long textRenders_ = 0;
};

}  // namespace thornvale
