/*
 * Draws pictures, shapes and text through an SDL renderer and caches what is costly to make. A
 * picture call resolves its path to a texture and a frame, then copies that part or draws a
 * placeholder; outlined shapes become triangles; text is laid out, then rendered line by line into
 * textures. Tints, fills and text colours are faded by the current alpha, and clips and alphas are
 * stacks that Clear empties. Clear only notes its colour, so a drawing path must call Flush before
 * its own output reaches the renderer. EndFrame moves the counter by which text, layouts and
 * stretched copies age.
 */
#include "platform/sdl/SdlCanvas.h"

#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>
#include <stdexcept>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/DebugLog.h"
#include "platform/Json.h"
#include "platform/TextLayout.h"

namespace thornvale {

namespace {

constexpr Color kPlaceholderFill = Color::Hex(0xB7A58C, 200);
constexpr Color kPlaceholderLine = Color::Hex(0x2E2A26, 220);

// Reads the file as raw bytes. One that cannot be opened gives an empty string, in which SvgSize
// finds no size.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The number an attribute of the root element starts with ("48" of width="48px"), or nothing.
std::optional<float> Attribute(const std::string& head, const std::string& name) {
    std::size_t at = 0;
    while ((at = head.find(name + "=\"", at)) != std::string::npos) {
        // The name must follow white space, or the end of stroke-width="2" would pass for width. A
        // false match is skipped and the search goes on behind it.
        const bool whole = at > 0 && std::isspace(static_cast<unsigned char>(head[at - 1]));
        at += name.size() + 2;
        if (!whole) continue;
        try {
            return std::stof(head.substr(at, 32));
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// The SVG's own size from the width and height of its root element, else from its viewBox.
std::optional<Vector2> SvgSize(const std::string& svg) {
    const auto open = svg.find("<svg");
    if (open == std::string::npos) return std::nullopt;
    // Cutting at the first '>' keeps the search inside the root element, so a child's width is
    // never taken. Without a '>' the count is huge and substr stops at the end of the text.
    const std::string head = svg.substr(open, svg.find('>', open) - open);
    const auto w = Attribute(head, "width"), h = Attribute(head, "height");
    if (w && h) return Vector2{*w, *h};
    const auto box = head.find("viewBox=\"");
    if (box == std::string::npos) return std::nullopt;
    // The 9 is the length of viewBox=" itself. Commas are then turned into spaces, so "0,0,48,32"
    // and "0 0 48 32" both give 48 by 32.
    std::string numbers = head.substr(box + 9, head.find('"', box + 9) - box - 9);
    std::replace(numbers.begin(), numbers.end(), ',', ' ');
    std::istringstream in(numbers);
    float x = 0, y = 0, bw = 0, bh = 0;
    if (in >> x >> y >> bw >> bh) return Vector2{bw, bh};
    return std::nullopt;
}

SDL_FPoint P(Vector2 v) {
    return {v.x, v.y};
}

// Drops the entries of a cache not used for a few seconds of frames; labels that blink or scroll, and
// popups that close and open again, find theirs still there.
template <typename Cache, typename Free>
void DropUnused(Cache& cache, long frame, Free free) {
    // The entry's texture is freed before the entry is erased, since the map holds a bare pointer.
    // An entry last used in frame 100 survives frame 400 and goes in frame 401.
    for (auto it = cache.begin(); it != cache.end();) {
        if (frame - it->second.lastUsed > 300) {
            free(it->second);
            it = cache.erase(it);
        } else {
            ++it;
        }
    }
}

// x * y / 255 rounded down, as the renderer blends: exact for products up to 65535.
inline unsigned MulDiv255(unsigned x, unsigned y) {
    // For 255 * 200, t is 51000 and t >> 8 is 199, so the result is 51200 >> 8 = 200, with no
    // division.
    const unsigned t = x * y;
    return (t + 1 + (t >> 8)) >> 8;
}

}  // namespace

// The renderer is used but never destroyed here. It must outlive the canvas, because the cached
// textures belong to it.
SdlCanvas::SdlCanvas(SDL_Renderer* renderer, std::filesystem::path artRoot,
                     std::map<std::string, std::filesystem::path> fonts)
    : renderer_(renderer), artRoot_(std::move(artRoot)), fontFiles_(std::move(fonts)) {
    if (!TTF_WasInit() && TTF_Init() != 0)
        DebugLog::LogError(std::string("fonts unavailable: ") + TTF_GetError());
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SdlCanvas::~SdlCanvas() {
    for (auto& [key, entry] : texts_) SDL_DestroyTexture(entry.texture);
    ClearPictures();
    for (auto& [key, font] : fonts_) TTF_CloseFont(font);
}

// The three caches are emptied together: keys in scaled_ hold the addresses of pictures_ entries,
// which would dangle, or match a new picture at the same address, if they stayed. Pointers and
// references got from Resolve, Find or Slices are dead after this call.
void SdlCanvas::ClearPictures() {
    for (auto& [key, entry] : slices_) SDL_DestroyTexture(entry.texture);
    slices_.clear();
    for (auto& [key, entry] : scaled_)
        if (entry.texture) SDL_DestroyTexture(entry.texture);
    scaled_.clear();
    for (auto& [path, picture] : pictures_) {
        if (picture.texture) SDL_DestroyTexture(picture.texture);
        if (picture.pixels) SDL_FreeSurface(picture.pixels);
    }
    pictures_.clear();
}

void SdlCanvas::SetImageScale(float scale) {
    // Rasters start from this scale, so a change throws them all away and each picture loads again
    // when next drawn. Zero and negative scales are ignored, and an unchanged one keeps the
    // caches.
    if (scale <= 0 || scale == imageScale_) return;
    imageScale_ = scale;
    ClearPictures();
}

void SdlCanvas::EndFrame() {
    // Must run once per frame: Scaled tells a lasting size from a passing one by this counter, and
    // the caches shrink only here.
    ++frame_;
    DropUnused(texts_, frame_, [](TextEntry& e) { SDL_DestroyTexture(e.texture); });
    DropUnused(slices_, frame_, [](SliceEntry& e) { SDL_DestroyTexture(e.texture); });
    DropUnused(scaled_, frame_, [](ScaledEntry& e) {
        // An entry has no texture yet when its size was seen in one frame only.
        if (e.texture) SDL_DestroyTexture(e.texture);
    });
    DropUnused(layouts_, frame_, [](LayoutEntry&) {});
}

int SdlCanvas::Width() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int SdlCanvas::Height() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

void SdlCanvas::Clear(Color color) {
    // Clips and alphas left over from earlier drawing must not carry into the new frame, so both
    // stacks start empty and alpha_ is back at 1.
    clips_.clear();
    alphas_.clear();
    alpha_ = 1;
    SDL_RenderSetClipRect(renderer_, nullptr);
    // Done with the first drawing: a first opaque fill of the whole surface (the ground) takes its place.
    pendingClear_ = color;
}

void SdlCanvas::Flush() {
    // The reset below makes the clear run once, beneath the first drawing. Further calls before
    // the next Clear do nothing.
    if (!pendingClear_) return;
    SDL_SetRenderDrawColor(renderer_, pendingClear_->r, pendingClear_->g, pendingClear_->b, 255);
    SDL_RenderClear(renderer_);
    pendingClear_.reset();
}

// Loads a picture as a surface that the caller must free, or gives null. An .svg is preferred to a
// .png of the same name, and the .png is not tried while an .svg exists. The scale matters to an
// SVG alone: 48 by 32 at 1.5 is rasterised at 72 by 48. Size, raster scale and the svg flag are
// written into `picture`, so a caller wanting just the pixels passes a scratch one.
SDL_Surface* SdlCanvas::LoadPixels(const std::string& path, Picture& picture, float scale) {
    const auto svgFile = artRoot_ / (path + ".svg");
    const auto pngFile = artRoot_ / (path + ".png");
    std::error_code error;
    SDL_Surface* surface = nullptr;
    if (std::filesystem::exists(svgFile, error)) {
        const std::string text = ReadFile(svgFile);
        const auto size = SvgSize(text);
        if (size && size->x > 0 && size->y > 0) {
            picture.size = *size;
            picture.rasterScale = scale;
            picture.svg = true;
            // The stream reads `text` in place, so the string has to live until the close below.
            // Each side is kept at one pixel or more, since a very small size would round to 0.
            SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
            surface = IMG_LoadSizedSVG_RW(rw, std::max(1, int(std::lround(size->x * scale))),
                                          std::max(1, int(std::lround(size->y * scale))));
            SDL_RWclose(rw);
        }
    } else if (std::filesystem::exists(pngFile, error)) {
        surface = IMG_Load(pngFile.c_str());
        if (surface) picture.size = {float(surface->w), float(surface->h)};
    }
    return surface;
}

SdlCanvas::Picture& SdlCanvas::Find(std::string_view key) {
    // Looked up without a copy of the name: drawing a known picture allocates nothing.
    const auto found = pictures_.find(key);
    if (found != pictures_.end()) return found->second;
    const std::string path(key);
    // The entry is made before loading, so a missing picture stays cached without a texture: it
    // warns once and Resolve answers null from then on. Its address becomes part of the keys in
    // scaled_, so an entry must not move while it is cached.
    Picture& picture = pictures_[path];
    picture.path = path;
    SDL_Surface* surface = LoadPixels(path, picture, imageScale_);
    std::error_code error;
    if (!surface) {
        DebugLog::LogWarning("picture missing: " + path);
        return picture;
    }
    picture.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    // At scale 1 an SVG's width may have been rounded: 40.5 becomes 41 pixels, a true scale of
    // about 1.012. For a PNG the division gives 1 again.
    if (picture.rasterScale == 1 && picture.size.x > 0)
        picture.rasterScale = float(surface->w) / picture.size.x;
    SDL_FreeSurface(surface);
    if (picture.texture) SDL_SetTextureBlendMode(picture.texture, SDL_BLENDMODE_BLEND);
    const auto atlasFile = artRoot_ / (path + ".atlas.json");
    if (std::filesystem::exists(atlasFile, error)) {
        // "frames" maps each name to x, y, width and height in the picture's own units, not raster
        // pixels. An error is logged and leaves the picture usable, with the frames read before
        // it.
        try {
            const Json atlas = Json::parse(ReadFile(atlasFile));
            for (const auto& [name, r] : atlas.at("frames").items())
                picture.frames[name] = {r.at(0).get<float>(), r.at(1).get<float>(), r.at(2).get<float>(),
                                        r.at(3).get<float>()};
        } catch (const std::exception& e) {
            DebugLog::LogError("atlas " + path + " unreadable: " + e.what());
        }
    }
    return picture;
}

SdlCanvas::Picture* SdlCanvas::Resolve(const std::string& path, RectF& frame) {
    // In "icons#coin" the part before '#' names the picture and the rest one of its atlas frames.
    // Without '#' the position is npos, so substr takes the whole path and the frame is the full
    // picture. An unknown frame gives null like a missing picture; use `frame` only when the
    // result is not null.
    const auto hash = path.find('#');
    Picture& picture = Find(std::string_view(path).substr(0, hash));
    if (!picture.texture) return nullptr;
    frame = {0, 0, picture.size.x, picture.size.y};
    if (hash == std::string::npos) return &picture;
    const auto it = picture.frames.find(std::string_view(path).substr(hash + 1));
    if (it == picture.frames.end()) return nullptr;
    frame = it->second;
    return &picture;
}

// The size is in the picture's own units, so it stays the same whatever the image scale. Asking
// loads the picture if it is not cached yet.
std::optional<Vector2> SdlCanvas::ImageSize(const std::string& path) {
    RectF frame;
    if (!Resolve(path, frame)) return std::nullopt;
    return Vector2{frame.w, frame.h};
}

Color SdlCanvas::Apply(Color c) const {
    return c.Faded(alpha_);
}

void SdlCanvas::Placeholder(RectF dest) {
    FillRoundedRect(dest, std::min(dest.w, dest.h) * 0.15f, kPlaceholderFill);
    StrokeRoundedRect(dest, std::min(dest.w, dest.h) * 0.15f, kPlaceholderLine, 2);
}

void SdlCanvas::FitRaster(Picture& picture, float wanted) {
    // Only an SVG can be drawn again at another size; a PNG has just the pixels of its file.
    if (!picture.svg) return;
    // Stretched by at most half again: doubled from the UI scale as often as needed, up to a side of
    // 2048 pixels, so a picture is rasterised again only a few times however the camera zooms.
    float fit = imageScale_;
    // With a UI scale of 1 and 4 wanted, a side of 100 goes from 1 to 2 to 4, as 4 * 1.5 is
    // enough. A side of 600 stops at 2, because the next step would need 2400 pixels.
    const float side = std::max(picture.size.x, picture.size.y);
    while (fit * 1.5f < wanted && side * fit * 2 <= 2048) fit *= 2;
    if (fit == picture.rasterScale) {
        // Noting the frame here is what holds off a coarser raster while large drawings go on.
        picture.lastDrawnLarge = frame_;
        return;
    }
    // A picture drawn at two sizes at once keeps the finer raster; it becomes coarser again only after
    // a few seconds without a large drawing, since scaled down far its thin lines would drop out.
    if (fit < picture.rasterScale && frame_ - picture.lastDrawnLarge < 300) return;
    // The new texture is finished before the old one is touched, so a failure at any step leaves
    // the picture drawable as it was.
    Picture fresh;
    SDL_Surface* surface = LoadPixels(picture.path, fresh, fit);
    if (!surface) return;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_FreeSurface(surface);
    if (!texture) return;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_DestroyTexture(picture.texture);
    picture.texture = texture;
    // These pixels have the old scale. Pixels loads them again at the new one when next asked, so
    // the pointer must become null.
    if (picture.pixels) SDL_FreeSurface(picture.pixels);
    picture.pixels = nullptr;
    picture.rasterScale = fit;
    picture.lastDrawnLarge = frame_;
    // Its stretched copies were cut from the old raster's pixels.
    for (auto it = scaled_.begin(); it != scaled_.end();) {
        if (std::get<0>(it->first) == &picture) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = scaled_.erase(it);
        } else {
            ++it;
        }
    }
}

// Copies a part, given in the picture's own units, to a place on the surface. FitRaster must come
// first, as it can replace both the texture and the raster scale used below; it is asked for the
// larger of the two stretch ratios, so neither direction comes out too coarse.
void SdlCanvas::Blit(Picture& picture, RectF source, RectF dest, Color tint, bool mirrored) {
    if (source.w > 0 && source.h > 0)
        FitRaster(picture, std::max(std::abs(dest.w) / source.w, std::abs(dest.h) / source.h));
    const Color c = Apply(tint);
    const float s = picture.rasterScale;
    // At a raster scale of 2 the source {10, 4, 16, 16} becomes the pixels {20, 8, 32, 32}.
    const SDL_Rect src{int(std::lround(source.x * s)), int(std::lround(source.y * s)),
                       int(std::lround(source.w * s)), int(std::lround(source.h * s))};
    const SDL_FRect dst{dest.x, dest.y, dest.w, dest.h};
    // The renderer cuts the size to whole pixels; at another size than the part's own it stretches.
    const int width = int(dest.w), height = int(dest.h);
    // Only an unmirrored copy that needs stretching looks for a ready-made one. Scaled may answer
    // null, as it does in the first frame of a new size, and then the plain copy below is used.
    if (!mirrored && (width != src.w || height != src.h) && width > 0 && height > 0) {
        if (SDL_Texture* scaled = Scaled(picture, src, width, height)) {
            SDL_SetTextureColorMod(scaled, c.r, c.g, c.b);
            SDL_SetTextureAlphaMod(scaled, c.a);
            Flush();
            SDL_RenderCopyF(renderer_, scaled, nullptr, &dst);
            return;
        }
    }
    Flush();
    // Colour and alpha stay set on a texture after a copy, and drawings share it, so both are set
    // every time.
    SDL_SetTextureColorMod(picture.texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(picture.texture, c.a);
    if (mirrored)
        SDL_RenderCopyExF(renderer_, picture.texture, &src, &dst, 0, nullptr, SDL_FLIP_HORIZONTAL);
    else
        SDL_RenderCopyF(renderer_, picture.texture, &src, &dst);
}

// Gives the raster as a surface in memory, read again from the file because Find keeps only the
// texture. The picture owns it until FitRaster or ClearPictures frees it. Loading at the current
// raster scale makes it match the source rectangles computed from that scale.
SDL_Surface* SdlCanvas::Pixels(Picture& picture) {
    if (picture.pixels) return picture.pixels;
    // Takes the fields LoadPixels writes, so the real picture keeps its own.
    Picture scratch;
    SDL_Surface* read = LoadPixels(picture.path, scratch, picture.rasterScale);
    if (!read) return nullptr;
    // The fixed format matters to Slices, which reads alpha from the top byte of each 32-bit
    // pixel.
    picture.pixels = SDL_ConvertSurfaceFormat(read, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(read);
    // Copied as they are, transparency included, when stretched into a picture of their own.
    if (picture.pixels) SDL_SetSurfaceBlendMode(picture.pixels, SDL_BLENDMODE_NONE);
    return picture.pixels;
}

// Finds or makes a copy of `src` stretched to exactly this size. A size first drawn in frame 10
// gets null there and its texture when drawn in frame 11 or later, if the entry has not aged out.
// A failure leaves the entry without a texture, so the next drawing tries again.
SDL_Texture* SdlCanvas::Scaled(Picture& picture, const SDL_Rect& src, int width, int height) {
    ScaledEntry& entry = scaled_[{&picture, src.x, src.y, src.w, src.h, width, height}];
    if (entry.firstSeen < 0) entry.firstSeen = frame_;
    entry.lastUsed = frame_;
    // A size seen in one frame only (a zoom, a tween) is not worth a picture of its own.
    if (entry.texture || entry.firstSeen == frame_) return entry.texture;
    SDL_Surface* pixels = Pixels(picture);
    if (!pixels) return nullptr;
    SDL_Surface* stretched = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!stretched) return nullptr;
    SDL_Rect from = src, to{0, 0, width, height};
    SDL_BlitScaled(pixels, &from, stretched, &to);
    entry.texture = SDL_CreateTextureFromSurface(renderer_, stretched);
    SDL_FreeSurface(stretched);
    if (entry.texture) SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    return entry.texture;
}

void SdlCanvas::DrawImage(const std::string& path, RectF dest, Color tint) {
    RectF frame;
    if (Picture* picture = Resolve(path, frame))
        Blit(*picture, frame, dest, tint);
    else
        Placeholder(dest);
}

void SdlCanvas::DrawImageMirrored(const std::string& path, RectF dest, Color tint) {
    RectF frame;
    if (Picture* picture = Resolve(path, frame))
        Blit(*picture, frame, dest, tint, true);
    else
        Placeholder(dest);
}

// `source` counts from the frame's corner, not the whole picture's: with a frame at {64, 0}, a
// source at {8, 4} is read from {72, 4}.
void SdlCanvas::DrawImagePart(const std::string& path, RectF source, RectF dest, Color tint) {
    RectF frame;
    if (Picture* picture = Resolve(path, frame))
        Blit(*picture, {frame.x + source.x, frame.y + source.y, source.w, source.h}, dest, tint);
    else
        Placeholder(dest);
}

// Draws a box whose corners keep their size while edges and middle stretch. Slices supplies the
// whole box as one texture when it can; otherwise nine separate Blit calls draw it. Border widths
// count both as units in the picture and as pixels on the surface.
void SdlCanvas::DrawNineSlice(const std::string& path, Insets b, RectF dest, Color tint) {
    RectF f;
    Picture* picture = Resolve(path, f);
    if (!picture) return Placeholder(dest);
    if (const SliceEntry* slices = Slices(path, *picture, f, b, dest)) {
        SDL_Texture* whole = slices->texture;
        int w = 0, h = 0;
        SDL_QueryTexture(whole, nullptr, nullptr, &w, &h);
        const Color c = Apply(tint);
        SDL_SetTextureColorMod(whole, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(whole, c.a);
        Flush();
        const SDL_Rect& m = slices->opaqueMiddle;
        // Copying without blending would ignore a fade, so the split is used for an untinted,
        // unfaded box with an opaque middle. The texture's own size is used, not the box's, as
        // Slices cuts parts to whole pixels.
        if (c != colors::kWhite || m.w <= 0 || m.h <= 0) {
            const SDL_FRect dst{dest.x, dest.y, float(w), float(h)};
            SDL_RenderCopyF(renderer_, whole, nullptr, &dst);
            return;
        }
        // An opaque middle is copied without blending (the most of a panel); the borders around it blend.
        const SDL_Rect parts[5] = {{0, 0, w, m.y},
                                   {0, m.y + m.h, w, h - m.y - m.h},
                                   {0, m.y, m.x, m.h},
                                   {m.x + m.w, m.y, w - m.x - m.w, m.h},
                                   m};
        // The five parts touch without overlapping, so no border pixel is blended twice. In a
        // texture of 100 by 60 with the middle {10, 8, 80, 40}, the top is 8 high, the bottom 12,
        // and the sides are 10 wide and 40 high.
        for (const SDL_Rect& part : parts) {
            if (part.w <= 0 || part.h <= 0) continue;
            SDL_SetTextureBlendMode(whole, &part == &parts[4] ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            const SDL_FRect dst{dest.x + float(part.x), dest.y + float(part.y), float(part.w), float(part.h)};
            SDL_RenderCopyF(renderer_, whole, &part, &dst);
        }
        // The texture is cached, and a later tinted or faded drawing of it relies on blending.
        SDL_SetTextureBlendMode(whole, SDL_BLENDMODE_BLEND);
        return;
    }
    // Borders never overlap: a box smaller than its borders squeezes them evenly.
    const float kx = std::min(1.0f, dest.w / std::max(1.0f, b.left + b.right));
    // Borders of 20 and 20 in a box 30 high give 30 / 40 = 0.75, so each is drawn 15 high. The
    // lower bound of 1 avoids dividing by zero when there are no borders.
    const float ky = std::min(1.0f, dest.h / std::max(1.0f, b.top + b.bottom));
    // Four cuts along each axis bound three parts: column `col` runs from cut `col` to the next
    // one, in the source and in the box alike.
    const float sx[4] = {f.x, f.x + b.left, f.Right() - b.right, f.Right()};
    const float sy[4] = {f.y, f.y + b.top, f.Bottom() - b.bottom, f.Bottom()};
    // The cuts between parts fall on whole pixels, so neighbouring parts share their edge: a box between
    // pixels (a pulsing button) showed the dark backdrop through a one-pixel seam otherwise.
    const float dx[4] = {std::round(dest.x), std::round(dest.x + b.left * kx),
                         std::round(dest.Right() - b.right * kx), std::round(dest.Right())};
    const float dy[4] = {std::round(dest.y), std::round(dest.y + b.top * ky),
                         std::round(dest.Bottom() - b.bottom * ky), std::round(dest.Bottom())};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            const RectF src{sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]};
            const RectF dst{dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]};
            // A border of zero, or a box with no room for a middle, leaves parts without area,
            // which are skipped.
            if (src.w > 0 && src.h > 0 && dst.w > 0 && dst.h > 0) Blit(*picture, src, dst, tint);
        }
}

// Puts the nine parts together into one cached texture, without the tint, which the caller sets.
// Null means that the box lies between pixels, nothing would be visible or a surface or texture
// could not be made; the caller then draws the parts itself. The entry belongs to slices_, so use
// the pointer at once and do not keep it past EndFrame.
const SdlCanvas::SliceEntry* SdlCanvas::Slices(const std::string& path, Picture& picture, RectF f, Insets b,
                                               RectF dest) {
    // A box between whole pixels (a popup sliding in) is drawn part by part as it moves.
    if (dest.x != std::floor(dest.x) || dest.y != std::floor(dest.y)) return nullptr;
    const float kx = std::min(1.0f, dest.w / std::max(1.0f, b.left + b.right));
    const float ky = std::min(1.0f, dest.h / std::max(1.0f, b.top + b.bottom));
    const float sx[4] = {f.x, f.x + b.left, f.Right() - b.right, f.Right()};
    const float sy[4] = {f.y, f.y + b.top, f.Bottom() - b.bottom, f.Bottom()};
    // Positions count from the texture's own corner and not from the box's place, so equal boxes
    // elsewhere share one entry.
    const float dx[4] = {0, b.left * kx, dest.w - b.right * kx, dest.w};
    const float dy[4] = {0, b.top * ky, dest.h - b.bottom * ky, dest.h};
    // Each part where the renderer puts it: its place and size cut to whole pixels.
    struct Part {
        SDL_Rect src, dst;
    };
    std::vector<Part> parts;
    int width = 0, height = 0;
    const float s = picture.rasterScale;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            const float srcW = sx[col + 1] - sx[col], srcH = sy[row + 1] - sy[row];
            const float dstW = dx[col + 1] - dx[col], dstH = dy[row + 1] - dy[row];
            if (srcW <= 0 || srcH <= 0 || dstW <= 0 || dstH <= 0) continue;
            const Part part{{int(std::lround(sx[col] * s)), int(std::lround(sy[row] * s)),
                             int(std::lround(srcW * s)), int(std::lround(srcH * s))},
                            {int(dx[col]), int(dy[row]), int(dstW), int(dstH)}};
            if (part.dst.w <= 0 || part.dst.h <= 0) continue;
            parts.push_back(part);
            // The texture is as large as its parts reach. A box 50.5 wide with borders of 10 has
            // its right part at 40, 10 wide, so the texture is 50 wide.
            width = std::max(width, part.dst.x + part.dst.w);
            height = std::max(height, part.dst.y + part.dst.h);
        }
    if (width <= 0 || height <= 0) return nullptr;

    // The path includes the frame name, so frames of one atlas stay apart. Sizes are kept in 64ths
    // of a pixel: 50.5 becomes 3232 and differs from 50, whose parts are cut differently.
    SliceEntry& entry = slices_[{path, b.left, b.top, b.right, b.bottom, int(dest.w * 64), int(dest.h * 64)}];
    entry.lastUsed = frame_;
    if (entry.texture) return &entry;
    SDL_Surface* pixels = Pixels(picture);
    if (!pixels) return nullptr;
    SDL_Surface* whole = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!whole) return nullptr;
    for (Part& part : parts) SDL_BlitScaled(pixels, &part.src, whole, &part.dst);
    // Parts are added row by row, so index 4 is the middle only when all nine are there. With
    // fewer, the test is left out and the whole box blends.
    if (parts.size() == 9) {
        const SDL_Rect& middle = parts[4].dst;
        bool opaque = true;
        for (int y = middle.y; opaque && y < middle.y + middle.h; ++y) {
            // The pitch is in bytes, so the row is found through a byte pointer. The search ends
            // at the first pixel whose alpha is not 255.
            const auto* row = reinterpret_cast<const std::uint32_t*>(
                static_cast<const std::uint8_t*>(whole->pixels) + std::ptrdiff_t(y) * whole->pitch);
            for (int x = middle.x; opaque && x < middle.x + middle.w; ++x) opaque = (row[x] >> 24) == 0xFF;
        }
        if (opaque) entry.opaqueMiddle = middle;
    }
    entry.texture = SDL_CreateTextureFromSurface(renderer_, whole);
    SDL_FreeSurface(whole);
    if (!entry.texture) return nullptr;
    SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    return &entry;
}

// Sends a list of triangles, three vertices each, to the renderer. Left-over vertices are dropped:
// 7 draw two triangles. With a texture, the texture's own blend mode counts and the draw mode is
// left alone.
void SdlCanvas::Triangles(const std::vector<SDL_Vertex>& vertices, SDL_Texture* texture) {
    if (vertices.size() < 3) return;
    if (!texture) {
        // Untextured geometry takes the draw blend mode: opaque shapes skip the per-pixel blend.
        const bool opaque = std::all_of(vertices.begin(), vertices.end(),
                                        [](const SDL_Vertex& v) { return v.color.a == 255; });
        SDL_SetRenderDrawBlendMode(renderer_, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    }
    Flush();
    SDL_RenderGeometry(renderer_, texture, vertices.data(), static_cast<int>(vertices.size() / 3 * 3),
                       nullptr, 0);
}

void SdlCanvas::DrawTriangles(const std::string& path, const std::vector<Vertex>& vertices) {
    RectF frame;
    // An empty path means plain coloured triangles. A path that does not resolve keeps the shape
    // but fills it with the placeholder colour.
    Picture* picture = path.empty() ? nullptr : Resolve(path, frame);
    std::vector<SDL_Vertex> out;
    out.reserve(vertices.size());
    for (const auto& v : vertices) {
        const Color c = Apply(v.color);
        // Texture coordinates run from 0 to 1 across the frame. For the frame {64, 0, 32, 32} in a
        // picture of 128 by 128, the point (0.5, 0.5) becomes (80 / 128, 16 / 128) = (0.625,
        // 0.125).
        Vector2 uv = v.uv;
        if (picture) {
            // The frame's share of the whole texture.
            uv = {(frame.x + uv.x * frame.w) / picture->size.x, (frame.y + uv.y * frame.h) / picture->size.y};
        }
        out.push_back({P(v.position), {c.r, c.g, c.b, c.a}, {uv.x, uv.y}});
    }
    if (!path.empty() && !picture) {
        for (auto& v : out)
            v.color = {kPlaceholderFill.r, kPlaceholderFill.g, kPlaceholderFill.b, kPlaceholderFill.a};
    }
    Triangles(out, picture ? picture->texture : nullptr);
}

// Opens a font once for each name and size; a name without a file falls back on a shared entry. A
// failure is cached as null and so logged once, and callers must be ready for null.
TTF_Font* SdlCanvas::Font(const std::string& name, int size) {
    const auto key = std::make_pair(name, size);
    const auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    TTF_Font* font = nullptr;
    auto file = fontFiles_.find(name);
    if (file == fontFiles_.end()) file = fontFiles_.find("");
    if (file != fontFiles_.end()) font = TTF_OpenFont(file->second.c_str(), size);
    if (!font) DebugLog::LogError("font " + name + " unavailable: " + TTF_GetError());
    fonts_[key] = font;
    return font;
}

Vector2 SdlCanvas::MeasureText(std::string_view text, const TextStyle& style, float maxWidth) {
    // Tells the layout code how wide a line is and how far apart lines stand at a given size.
    // Sizes are rounded as in Layout, because fonts open at whole sizes. Without a font the width
    // is 0 and the size itself is the line height.
    auto metric = [&](std::string_view line, float size) {
        TTF_Font* font = Font(style.font, std::max(1, int(std::lround(size))));
        int w = 0, h = 0;
        // SDL_ttf needs a terminated string, which a string_view does not promise, hence the copy.
        if (font) TTF_SizeUTF8(font, std::string(line).c_str(), &w, &h);
        return Vector2{float(w), font ? float(TTF_FontLineSkip(font)) : size};
    };
    return MeasureLines(text, style.size, style.wrap ? maxWidth : 0, metric);
}

const SdlCanvas::LayoutEntry& SdlCanvas::Layout(std::string_view text, RectF box, const TextStyle& style) {
    // Packs the style's switches into separate bits: alignments 1 and 2 with wrapping on give 1 +
    // 8 + 32 = 41. Each alignment has two bits, so its values must stay below 4 or different
    // styles would share a layout.
    const int switches =
        int(style.hAlign) | int(style.vAlign) << 2 | int(style.shrink) << 4 | int(style.wrap) << 5;
    LayoutEntry& entry = layouts_[{style.font, std::string(text), box.w, box.h, style.size, switches}];
    entry.lastUsed = frame_;
    // A finished layout has a size of at least 1, so a positive size marks an entry that needs no
    // work.
    if (entry.size > 0) return entry;
    auto metric = [&](std::string_view line, float size) {
        TTF_Font* font = Font(style.font, std::max(1, int(std::lround(size))));
        int w = 0, h = 0;
        if (font) TTF_SizeUTF8(font, std::string(line).c_str(), &w, &h);
        return Vector2{float(w), font ? float(TTF_FontLineSkip(font)) : size};
    };
    entry.size = std::max(1, int(std::lround(FittedFontSize(text, box, style, metric))));
    // The box is placed at the origin, so text that only moves keeps its layout; DrawText adds the
    // real corner.
    entry.lines = PlaceLines(text, {0, 0, box.w, box.h}, style, metric);
    return entry;
}

void SdlCanvas::DrawText(std::string_view text, RectF box, const TextStyle& style) {
    const LayoutEntry& layout = Layout(text, box, style);
    const int size = layout.size;
    TTF_Font* font = Font(style.font, size);
    if (!font) return;
    const Color c = Apply(style.color);
    // Alpha is left out of the key, so a fading text reuses one texture. Red 255, green 128 and
    // blue 0 give 0xFF8000.
    const std::uint32_t rgb = std::uint32_t(c.r) << 16 | std::uint32_t(c.g) << 8 | c.b;
    for (const auto& line : layout.lines) {
        if (line.text.empty()) continue;
        TextEntry& entry = texts_[{style.font, line.text, size, rgb}];
        if (!entry.texture) {
            // Rendered in its colour: then only a fade changes how it is copied, and an unfaded text
            // takes the renderer's quick path.
            SDL_Surface* surface =
                TTF_RenderUTF8_Blended(font, line.text.c_str(), SDL_Color{c.r, c.g, c.b, 255});
            // A line that cannot be rendered is passed over and the others are still drawn. Its
            // entry has no texture, so the next drawing tries again.
            if (!surface) continue;
            entry.texture = SDL_CreateTextureFromSurface(renderer_, surface);
            entry.width = surface->w;
            entry.height = surface->h;
            SDL_FreeSurface(surface);
            if (!entry.texture) continue;
            SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
            ++textRenders_;
        }
        entry.lastUsed = frame_;
        SDL_SetTextureAlphaMod(entry.texture, c.a);
        // Rounding puts the texture on whole pixels, so its letters are copied one to one.
        const SDL_FRect dst{std::round(box.x + line.topLeft.x), std::round(box.y + line.topLeft.y),
                            float(entry.width), float(entry.height)};
        Flush();
        SDL_RenderCopyF(renderer_, entry.texture, nullptr, &dst);
    }
}

void SdlCanvas::FillRect(RectF rect, Color color) {
    const Color c = Apply(color);
    // The test uses the faded colour, so an opaque fill inside PushAlpha counts as see-through.
    // False means the fill could not be made on the surface directly and the renderer must do it.
    if (c.a != 255 && BlendOnSurface(rect, c)) return;
    // A pending clear shows that nothing has been drawn since Clear, so this fill would cover
    // nothing but the clear colour. With a clip in force that colour could remain visible outside
    // it, so the shortcut needs an empty stack.
    if (c.a == 255 && pendingClear_ && clips_.empty() && rect.x <= 0 && rect.y <= 0 &&
        rect.Right() >= float(Width()) && rect.Bottom() >= float(Height())) {
        pendingClear_ = c;  // the same pixels as the clear it replaces
        return;
    }
    Flush();
    // An opaque fill needs no blending, which the software renderer does pixel by pixel.
    SDL_SetRenderDrawBlendMode(renderer_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    const SDL_FRect r{rect.x, rect.y, rect.w, rect.h};
    SDL_RenderFillRectF(renderer_, &r);
}

// Blends a see-through fill straight into the software renderer's pixels. True means the fill is
// dealt with, also when clipping leaves nothing of it; false means there is no such surface or it
// has another format.
bool SdlCanvas::BlendOnSurface(RectF rect, Color c) {
    if (!software_ || software_->format->format != SDL_PIXELFORMAT_RGB888) return false;
    // Flush has to come before the renderer's own flush: it hands over the pending clear, which
    // would otherwise run later and wipe out this fill.
    Flush();
    SDL_RenderFlush(renderer_);  // whatever the renderer still holds goes under this
    // The renderer's rectangle: place and size cut to whole pixels, at least one pixel, then clipped.
    const SDL_Rect whole{int(rect.x), int(rect.y), std::max(int(rect.w), 1), std::max(int(rect.h), 1)};
    const SDL_Rect surfaceRect{0, 0, software_->w, software_->h};
    const SDL_Rect clip = ClipPixels();
    SDL_Rect bounded, area;
    if (!SDL_IntersectRect(&clip, &surfaceRect, &bounded) || !SDL_IntersectRect(&whole, &bounded, &area))
        return true;
    // dst = src * a + dst * (255 - a), each product divided by 255 and rounded down, as the renderer does.
    const unsigned a = c.a, inva = 255 - a;
    // The fill's share is the same for every pixel, so it is worked out once. Red 200 at alpha 128
    // gives 25600 / 255 = 100; over a red of 50 the old pixel adds 127 * 50 / 255 = 24, which
    // makes 124.
    const unsigned r = MulDiv255(c.r, a), g = MulDiv255(c.g, a), b = MulDiv255(c.b, a);
    if (SDL_MUSTLOCK(software_)) SDL_LockSurface(software_);
    for (int y = area.y; y < area.y + area.h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(software_->pixels) +
                                                     std::ptrdiff_t(y) * software_->pitch) +
                    area.x;
        int x = 0;
#if defined(__SSE2__)
        // Four pixels at a time: bytes B, G, R and the unused one widened to 16 bits.
        const __m128i zero = _mm_setzero_si128();
        // t / 255 rounded down is (t * 0x8081) >> 23 for every 16-bit t: the high half, shifted by 7.
        const __m128i by255 = _mm_set1_epi16(short(0x8081));
        const __m128i keep = _mm_set1_epi16(short(inva));
        // _mm_set_epi16 names the highest lane first, so blue lands in the lowest, as in a pixel's
        // bytes.
        const __m128i add = _mm_set_epi16(0, short(r), short(g), short(b), 0, short(r), short(g), short(b));
        const __m128i rgbOnly = _mm_set1_epi32(0x00FFFFFF);
        auto blend = [&](__m128i v) {
            // The product is at most 255 * 255 = 65025, so its low 16 bits hold all of it.
            const __m128i t = _mm_mullo_epi16(v, keep);
            // For t = 6350 the product with 0x8081 is 208895950, and shifting it by 16 and then 7
            // gives 24, the same as MulDiv255.
            const __m128i q = _mm_srli_epi16(_mm_mulhi_epu16(t, by255), 7);
            return _mm_add_epi16(q, add);
        };
        for (; x + 4 <= area.w; x += 4) {
            // The area can begin at any pixel, so loads and stores must not expect 16-byte
            // alignment.
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
            const __m128i out =
                _mm_packus_epi16(blend(_mm_unpacklo_epi8(v, zero)), blend(_mm_unpackhi_epi8(v, zero)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), _mm_and_si128(out, rgbOnly));
        }
#endif
        // Finishes the row: of 10 pixels the vector loop does 8 and this one 2; without SSE2 it
        // does them all. The two rounded-down shares add up to at most a + inva = 255, so no
        // channel spills into its neighbour.
        for (; x < area.w; ++x) {
            const std::uint32_t p = row[x];
            row[x] = (MulDiv255(inva, (p >> 16) & 0xFF) + r) << 16 |
                     (MulDiv255(inva, (p >> 8) & 0xFF) + g) << 8 | (MulDiv255(inva, p & 0xFF) + b);
        }
    }
    if (SDL_MUSTLOCK(software_)) SDL_UnlockSurface(software_);
    return true;
}

void SdlCanvas::StrokeRect(RectF r, Color color, float t) {
    StrokePolygon({{r.x, r.y}, {r.Right(), r.y}, {r.Right(), r.Bottom()}, {r.x, r.Bottom()}}, color, t);
}

namespace {

// The outline of a rounded rectangle, clockwise, a few points per corner.
std::vector<Vector2> RoundedOutline(RectF r, float radius) {
    // The radius is limited to half the shorter side: a box of 40 by 20 asked for 50 gets 10 and
    // fully round ends.
    radius = std::clamp(radius, 0.0f, std::min(r.w, r.h) / 2);
    const int steps = radius < 4 ? 2 : 6;
    const Vector2 centres[4] = {{r.Right() - radius, r.y + radius},
                                {r.Right() - radius, r.Bottom() - radius},
                                {r.x + radius, r.Bottom() - radius},
                                {r.x + radius, r.y + radius}};
    std::vector<Vector2> points;
    for (int corner = 0; corner < 4; ++corner) {
        // Corner 0 is the top right, and y grows downwards, so its arc runs from straight up to
        // the right. The centres must keep this order, or the outline would cross itself.
        const float start = -std::numbers::pi_v<float> / 2 + corner * std::numbers::pi_v<float> / 2;
        for (int i = 0; i <= steps; ++i) {
            const float a = start + (std::numbers::pi_v<float> / 2) * float(i) / float(steps);
            points.push_back(
                {centres[corner].x + radius * std::cos(a), centres[corner].y + radius * std::sin(a)});
        }
    }
    return points;
}

std::vector<Vector2> CircleOutline(Vector2 c, float radius) {
    // A radius of 50 gives 40 points; small circles get at least 12 and large ones at most 64. The
    // last point is not a repeat of the first, since the callers close the outline.
    const int steps = std::clamp(int(radius * 0.8f), 12, 64);
    std::vector<Vector2> points;
    for (int i = 0; i < steps; ++i) {
        const float a = 2 * std::numbers::pi_v<float> * float(i) / float(steps);
        points.push_back({c.x + radius * std::cos(a), c.y + radius * std::sin(a)});
    }
    return points;
}

}  // namespace

void SdlCanvas::FillRoundedRect(RectF rect, float radius, Color color) {
    // Square corners (a popup's backdrop) are a plain fill, which the renderer clips to the surface
    // before it touches a pixel.
    if (radius <= 0) return FillRect(rect, color);
    FillPolygon(RoundedOutline(rect, radius), color);
}

void SdlCanvas::StrokeRoundedRect(RectF rect, float radius, Color color, float thickness) {
    StrokePolygon(RoundedOutline(rect, radius), color, thickness);
}

void SdlCanvas::DrawLine(Vector2 a, Vector2 b, Color color, float thickness) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // Two equal points have no direction, and the division below would be by zero.
    if (length <= 0) return;
    // The half-thickness offset at right angles to the line. From (0, 0) to (10, 0) with thickness
    // 2 it is (0, 1), so the line covers y from -1 to 1.
    const float nx = -dy / length * thickness / 2, ny = dx / length * thickness / 2;
    const Color c = Apply(color);
    const SDL_Color sc{c.r, c.g, c.b, c.a};
    const SDL_FPoint p0{a.x + nx, a.y + ny}, p1{b.x + nx, b.y + ny}, p2{b.x - nx, b.y - ny},
        p3{a.x - nx, a.y - ny};
    Triangles({{p0, sc, {}}, {p1, sc, {}}, {p2, sc, {}}, {p0, sc, {}}, {p2, sc, {}}, {p3, sc, {}}});
}

void SdlCanvas::FillCircle(Vector2 centre, float radius, Color color) {
    FillPolygon(CircleOutline(centre, radius), color);
}

void SdlCanvas::StrokeCircle(Vector2 centre, float radius, Color color, float thickness) {
    StrokePolygon(CircleOutline(centre, radius), color, thickness);
}

void SdlCanvas::StrokePolygon(const std::vector<Vector2>& points, Color color, float thickness) {
    if (points.size() < 2) return;
    for (std::size_t i = 0; i < points.size(); ++i) {
        // The index wraps round, so the last point joins the first and the shape closes. Two
        // points make a single line, which would otherwise be drawn there and back.
        const std::size_t j = (i + 1) % points.size();
        if (points.size() == 2 && j == 0) break;
        DrawLine(points[i], points[j], color, thickness);
    }
}

void SdlCanvas::FillPolygon(const std::vector<Vector2>& points, Color color) {
    if (points.size() < 3) return;
    const Color c = Apply(color);
    const SDL_Color sc{c.r, c.g, c.b, c.a};
    std::vector<SDL_Vertex> out;
    out.reserve((points.size() - 2) * 3);
    // Triangles fan out from the first point: five points give (0,1,2), (0,2,3) and (0,3,4). This
    // fits convex outlines; a hollow in the shape could be filled over.
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
        out.push_back({P(points[0]), sc, {}});
        out.push_back({P(points[i]), sc, {}});
        out.push_back({P(points[i + 1]), sc, {}});
    }
    Triangles(out);
}

// Gives the clip in whole pixels, for both the renderer and BlendOnSurface, so the two cut at the
// same edges.
SDL_Rect SdlCanvas::ClipPixels() const {
    if (clips_.empty()) return {0, 0, Width(), Height()};
    const RectF& c = clips_.back();
    // An empty clip must still clip everything: a zero-size rectangle off the surface does that.
    if (c.w <= 0 || c.h <= 0) return {-2, -2, 1, 1};
    // Rounds outwards, so a pixel the clip only touches is kept: from 10.4 to 20.2 it starts at 10
    // and is 11 wide.
    const int l = int(std::floor(c.x)), t = int(std::floor(c.y));
    return {l, t, std::max(0, int(std::ceil(c.Right())) - l), std::max(0, int(std::ceil(c.Bottom())) - t)};
}

void SdlCanvas::ApplyClip() {
    if (clips_.empty()) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const SDL_Rect r = ClipPixels();
    SDL_RenderSetClipRect(renderer_, &r);
}

void SdlCanvas::PushClip(RectF rect) {
    const RectF current = clips_.empty() ? RectF{0, 0, float(Width()), float(Height())} : clips_.back();
    // Each entry is already cut by the one below it. The top alone is therefore the clip in force,
    // an inner clip can never widen an outer one, and PopClip needs no further work than dropping
    // it.
    clips_.push_back(current.Intersect(rect));
    ApplyClip();
}

void SdlCanvas::PopClip() {
    // A Clear between a push and its pop empties the stack, so that pop ends here too.
    if (clips_.empty()) throw std::logic_error("PopClip without PushClip");
    clips_.pop_back();
    ApplyClip();
}

void SdlCanvas::PushAlpha(float alpha) {
    // Saves the product so far, then multiplies: 0.5 inside 0.5 draws at 0.25.
    alphas_.push_back(alpha_);
    alpha_ *= std::clamp(alpha, 0.0f, 1.0f);
}

void SdlCanvas::PopAlpha() {
    if (alphas_.empty()) throw std::logic_error("PopAlpha without PushAlpha");
    // The saved value is restored rather than divided back, which would be impossible after an
    // alpha of 0.
    alpha_ = alphas_.back();
    alphas_.pop_back();
}

}  // namespace thornvale
