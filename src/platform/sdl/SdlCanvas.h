#pragma once
// The canvas on an SDL renderer. Pictures are read once from the art folder ("<root>/<path>.svg", else
// ".png") and kept as textures; SVGs are rasterised at their own size times the picture scale, and again
// at a power of two above it while drawn magnified (a zoomed camera), so they never show blocks. Fonts are
// opened once per size; a text is laid out and rendered to a texture, in its colour, once and reused
// while it is drawn every frame, so a frame that changes nothing renders no glyph.
//
// The software renderer blends and stretches pixel by pixel in plain loops, so what a frame repeats is
// kept ready: a 9-slice is put together once per size, a picture drawn at one size for more than a
// frame is stretched once, both then copied unstretched, and with the
// renderer's surface at hand a translucent rectangle (a popup's backdrop) is blended here, four pixels
// at a time, to the same values the renderer gives. A frame's clear waits for its first drawing, which
// takes its place when it is an opaque fill of the whole surface (the ground).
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
#include "platform/TextLayout.h"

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
    // The RGB888 surface a software renderer draws on, for blending translucent rectangles here; null
    // leaves every fill to the renderer.
    void SetSoftwareSurface(SDL_Surface* surface) { software_ = surface; }
    // Texts not drawn for this many frames are dropped from the cache.
    void EndFrame();
    // Draws what is still held back (a clear) before the pixels are read or shown.
    void Flush();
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
        std::string path;
        SDL_Texture* texture = nullptr;                    // null: missing
        SDL_Surface* pixels = nullptr;                     // the same picture, ARGB8888, once stretched
        Vector2 size;                                      // in picture pixels (1x)
        float rasterScale = 1;                             // texture pixels per picture pixel
        bool svg = false;                                  // rasterised again when drawn much larger
        long lastDrawnLarge = 0;                           // the last frame that needed its raster size
        std::map<std::string, RectF, std::less<>> frames;  // atlas frames, in picture pixels
    };
    struct TextEntry {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        long lastUsed = 0;
    };
    // Font, line, size and the colour it was rendered in (0xRRGGBB).
    using TextKey = std::tuple<std::string, std::string, int, std::uint32_t>;
    // Font, text, box size, font size and the alignment, shrink and wrap switches.
    using LayoutKey = std::tuple<std::string, std::string, float, float, float, int>;
    struct LayoutEntry {
        int size = 0;                   // the fitted font size
        std::vector<PlacedLine> lines;  // placed from the box's top left corner
        long lastUsed = 0;
    };
    // Picture, borders and the whole size in pixels.
    using SliceKey = std::tuple<std::string, float, float, float, float, int, int>;
    struct SliceEntry {
        SDL_Texture* texture = nullptr;
        SDL_Rect opaqueMiddle{0, 0, 0, 0};  // the middle part when every pixel of it is opaque
        long lastUsed = 0;
    };
    // Picture, the part of it (texture pixels) and the size it is stretched to.
    using ScaledKey = std::tuple<const Picture*, int, int, int, int, int, int>;
    struct ScaledEntry {
        SDL_Texture* texture = nullptr;  // made once the size is asked for in a second frame
        long firstSeen = -1;
        long lastUsed = 0;
    };

    Picture& Find(std::string_view path);
    // The picture's pixels read from its file, an SVG at `scale`, setting its size and scale; null when
    // missing.
    SDL_Surface* LoadPixels(const std::string& path, Picture& picture, float scale);
    // Rasterises an SVG again when it is drawn `wanted` texture pixels per picture pixel: finer when
    // magnified (a zoomed camera, a big icon), back to coarser once no longer drawn large.
    void FitRaster(Picture& picture, float wanted);
    void ClearPictures();
    // The current clip as the renderer applies it, in whole pixels.
    SDL_Rect ClipPixels() const;
    // The picture and the frame (its whole area when not an atlas frame); null when missing.
    Picture* Resolve(const std::string& path, RectF& frame);
    TTF_Font* Font(const std::string& name, int size);
    Color Apply(Color c) const;
    void Placeholder(RectF dest);
    void Triangles(const std::vector<SDL_Vertex>& vertices, SDL_Texture* texture = nullptr);
    void Blit(Picture& picture, RectF source, RectF dest, Color tint, bool mirrored = false);
    void ApplyClip();
    const LayoutEntry& Layout(std::string_view text, RectF box, const TextStyle& style);
    // The picture's ARGB8888 pixels, read again from its file the first time; null when unreadable.
    SDL_Surface* Pixels(Picture& picture);
    // The part `src` stretched to `width` x `height`, once that size was drawn in an earlier frame too;
    // null until then (the renderer stretches it meanwhile) or when it cannot be made.
    SDL_Texture* Scaled(Picture& picture, const SDL_Rect& src, int width, int height);
    // The 9-slice at `dest`'s size, put together once; null when it cannot be.
    const SliceEntry* Slices(const std::string& path, Picture& picture, RectF frame, Insets borders,
                             RectF dest);
    // A translucent fill on the software surface; false when the renderer must do it.
    bool BlendOnSurface(RectF rect, Color color);

    SDL_Renderer* renderer_;
    std::filesystem::path artRoot_;
    std::map<std::string, std::filesystem::path> fontFiles_;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
    std::map<std::string, Picture, std::less<>> pictures_;
    std::map<TextKey, TextEntry> texts_;
    std::map<LayoutKey, LayoutEntry> layouts_;
    std::map<SliceKey, SliceEntry> slices_;
    std::map<ScaledKey, ScaledEntry> scaled_;
    SDL_Surface* software_ = nullptr;

    std::optional<Color> pendingClear_;
    std::vector<RectF> clips_;
    std::vector<float> alphas_;
    float alpha_ = 1;
    float imageScale_ = 1;
    long frame_ = 0;
    long textRenders_ = 0;
};

}  // namespace thornvale
