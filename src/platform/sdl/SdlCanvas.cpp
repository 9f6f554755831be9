#include "platform/sdl/SdlCanvas.h"

#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>
#include <stdexcept>

#include "platform/DebugLog.h"
#include "platform/Json.h"
#include "platform/TextLayout.h"

namespace thornvale {

namespace {

constexpr Color kPlaceholderFill = Color::Hex(0xB7A58C, 200);
constexpr Color kPlaceholderLine = Color::Hex(0x2E2A26, 220);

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
    const std::string head = svg.substr(open, svg.find('>', open) - open);
    const auto w = Attribute(head, "width"), h = Attribute(head, "height");
    if (w && h) return Vector2{*w, *h};
    const auto box = head.find("viewBox=\"");
    if (box == std::string::npos) return std::nullopt;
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

}  // namespace

SdlCanvas::SdlCanvas(SDL_Renderer* renderer, std::filesystem::path artRoot,
                     std::map<std::string, std::filesystem::path> fonts)
    : renderer_(renderer), artRoot_(std::move(artRoot)), fontFiles_(std::move(fonts)) {
    if (!TTF_WasInit() && TTF_Init() != 0)
        DebugLog::LogError(std::string("fonts unavailable: ") + TTF_GetError());
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SdlCanvas::~SdlCanvas() {
    for (auto& [key, entry] : texts_) SDL_DestroyTexture(entry.texture);
    for (auto& [path, picture] : pictures_)
        if (picture.texture) SDL_DestroyTexture(picture.texture);
    for (auto& [key, font] : fonts_) TTF_CloseFont(font);
}

void SdlCanvas::SetImageScale(float scale) {
    if (scale <= 0 || scale == imageScale_) return;
    imageScale_ = scale;
    for (auto& [path, picture] : pictures_)
        if (picture.texture) SDL_DestroyTexture(picture.texture);
    pictures_.clear();
}

void SdlCanvas::EndFrame() {
    ++frame_;
    // Keep a text for a few seconds of frames after its last use: labels that blink or scroll reuse it.
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (frame_ - it->second.lastUsed > 300) {
            SDL_DestroyTexture(it->second.texture);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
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
    clips_.clear();
    alphas_.clear();
    alpha_ = 1;
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, 255);
    SDL_RenderClear(renderer_);
}

SdlCanvas::Picture& SdlCanvas::Find(std::string_view key) {
    // Looked up without a copy of the name: drawing a known picture allocates nothing.
    const auto found = pictures_.find(key);
    if (found != pictures_.end()) return found->second;
    const std::string path(key);
    Picture& picture = pictures_[path];
    const auto svgFile = artRoot_ / (path + ".svg");
    const auto pngFile = artRoot_ / (path + ".png");
    std::error_code error;
    SDL_Surface* surface = nullptr;
    if (std::filesystem::exists(svgFile, error)) {
        const std::string text = ReadFile(svgFile);
        const auto size = SvgSize(text);
        if (size && size->x > 0 && size->y > 0) {
            picture.size = *size;
            picture.rasterScale = imageScale_;
            SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
            surface = IMG_LoadSizedSVG_RW(rw, std::max(1, int(std::lround(size->x * imageScale_))),
                                          std::max(1, int(std::lround(size->y * imageScale_))));
            SDL_RWclose(rw);
        }
    } else if (std::filesystem::exists(pngFile, error)) {
        surface = IMG_Load(pngFile.c_str());
        if (surface) picture.size = {float(surface->w), float(surface->h)};
    }
    if (!surface) {
        DebugLog::LogWarning("picture missing: " + path);
        return picture;
    }
    picture.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    if (picture.rasterScale == 1 && picture.size.x > 0)
        picture.rasterScale = float(surface->w) / picture.size.x;
    SDL_FreeSurface(surface);
    if (picture.texture) SDL_SetTextureBlendMode(picture.texture, SDL_BLENDMODE_BLEND);
    const auto atlasFile = artRoot_ / (path + ".atlas.json");
    if (std::filesystem::exists(atlasFile, error)) {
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

void SdlCanvas::Blit(Picture& picture, RectF source, RectF dest, Color tint, bool mirrored) {
    const Color c = Apply(tint);
    const float s = picture.rasterScale;
    const SDL_Rect src{int(std::lround(source.x * s)), int(std::lround(source.y * s)),
                       int(std::lround(source.w * s)), int(std::lround(source.h * s))};
    const SDL_FRect dst{dest.x, dest.y, dest.w, dest.h};
    SDL_SetTextureColorMod(picture.texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(picture.texture, c.a);
    if (mirrored)
        SDL_RenderCopyExF(renderer_, picture.texture, &src, &dst, 0, nullptr, SDL_FLIP_HORIZONTAL);
    else
        SDL_RenderCopyF(renderer_, picture.texture, &src, &dst);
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

void SdlCanvas::DrawImagePart(const std::string& path, RectF source, RectF dest, Color tint) {
    RectF frame;
    if (Picture* picture = Resolve(path, frame))
        Blit(*picture, {frame.x + source.x, frame.y + source.y, source.w, source.h}, dest, tint);
    else
        Placeholder(dest);
}

void SdlCanvas::DrawNineSlice(const std::string& path, Insets b, RectF dest, Color tint) {
    RectF f;
    Picture* picture = Resolve(path, f);
    if (!picture) return Placeholder(dest);
    // Borders never overlap: a box smaller than its borders squeezes them evenly.
    const float kx = std::min(1.0f, dest.w / std::max(1.0f, b.left + b.right));
    const float ky = std::min(1.0f, dest.h / std::max(1.0f, b.top + b.bottom));
    const float sx[4] = {f.x, f.x + b.left, f.Right() - b.right, f.Right()};
    const float sy[4] = {f.y, f.y + b.top, f.Bottom() - b.bottom, f.Bottom()};
    const float dx[4] = {dest.x, dest.x + b.left * kx, dest.Right() - b.right * kx, dest.Right()};
    const float dy[4] = {dest.y, dest.y + b.top * ky, dest.Bottom() - b.bottom * ky, dest.Bottom()};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            const RectF src{sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]};
            const RectF dst{dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]};
            if (src.w > 0 && src.h > 0 && dst.w > 0 && dst.h > 0) Blit(*picture, src, dst, tint);
        }
}

void SdlCanvas::Triangles(const std::vector<SDL_Vertex>& vertices, SDL_Texture* texture) {
    if (vertices.size() < 3) return;
    if (!texture) {
        // Untextured geometry takes the draw blend mode: opaque shapes skip the per-pixel blend.
        const bool opaque = std::all_of(vertices.begin(), vertices.end(),
                                        [](const SDL_Vertex& v) { return v.color.a == 255; });
        SDL_SetRenderDrawBlendMode(renderer_, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    }
    SDL_RenderGeometry(renderer_, texture, vertices.data(), static_cast<int>(vertices.size() / 3 * 3),
                       nullptr, 0);
}

void SdlCanvas::DrawTriangles(const std::string& path, const std::vector<Vertex>& vertices) {
    RectF frame;
    Picture* picture = path.empty() ? nullptr : Resolve(path, frame);
    std::vector<SDL_Vertex> out;
    out.reserve(vertices.size());
    for (const auto& v : vertices) {
        const Color c = Apply(v.color);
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
    auto metric = [&](std::string_view line, float size) {
        TTF_Font* font = Font(style.font, std::max(1, int(std::lround(size))));
        int w = 0, h = 0;
        if (font) TTF_SizeUTF8(font, std::string(line).c_str(), &w, &h);
        return Vector2{float(w), font ? float(TTF_FontLineSkip(font)) : size};
    };
    return MeasureLines(text, style.size, style.wrap ? maxWidth : 0, metric);
}

void SdlCanvas::DrawText(std::string_view text, RectF box, const TextStyle& style) {
    auto metric = [&](std::string_view line, float size) {
        TTF_Font* font = Font(style.font, std::max(1, int(std::lround(size))));
        int w = 0, h = 0;
        if (font) TTF_SizeUTF8(font, std::string(line).c_str(), &w, &h);
        return Vector2{float(w), font ? float(TTF_FontLineSkip(font)) : size};
    };
    const int size = std::max(1, int(std::lround(FittedFontSize(text, box, style, metric))));
    TTF_Font* font = Font(style.font, size);
    if (!font) return;
    const Color c = Apply(style.color);
    for (const auto& line : PlaceLines(text, box, style, metric)) {
        if (line.text.empty()) continue;
        TextEntry& entry = texts_[{style.font, line.text, size, 0}];
        if (!entry.texture) {
            // Rendered white once; the colour and alpha are applied when it is drawn.
            SDL_Surface* surface =
                TTF_RenderUTF8_Blended(font, line.text.c_str(), SDL_Color{255, 255, 255, 255});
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
        SDL_SetTextureColorMod(entry.texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(entry.texture, c.a);
        const SDL_FRect dst{std::round(line.topLeft.x), std::round(line.topLeft.y), float(entry.width),
                            float(entry.height)};
        SDL_RenderCopyF(renderer_, entry.texture, nullptr, &dst);
    }
}

void SdlCanvas::FillRect(RectF rect, Color color) {
    const Color c = Apply(color);
    // An opaque fill needs no blending, which the software renderer does pixel by pixel.
    SDL_SetRenderDrawBlendMode(renderer_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    const SDL_FRect r{rect.x, rect.y, rect.w, rect.h};
    SDL_RenderFillRectF(renderer_, &r);
}

void SdlCanvas::StrokeRect(RectF r, Color color, float t) {
    StrokePolygon({{r.x, r.y}, {r.Right(), r.y}, {r.Right(), r.Bottom()}, {r.x, r.Bottom()}}, color, t);
}

namespace {

// The outline of a rounded rectangle, clockwise, a few points per corner.
std::vector<Vector2> RoundedOutline(RectF r, float radius) {
    radius = std::clamp(radius, 0.0f, std::min(r.w, r.h) / 2);
    const int steps = radius < 4 ? 2 : 6;
    const Vector2 centres[4] = {{r.Right() - radius, r.y + radius},
                                {r.Right() - radius, r.Bottom() - radius},
                                {r.x + radius, r.Bottom() - radius},
                                {r.x + radius, r.y + radius}};
    std::vector<Vector2> points;
    for (int corner = 0; corner < 4; ++corner) {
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
    if (length <= 0) return;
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
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
        out.push_back({P(points[0]), sc, {}});
        out.push_back({P(points[i]), sc, {}});
        out.push_back({P(points[i + 1]), sc, {}});
    }
    Triangles(out);
}

void SdlCanvas::ApplyClip() {
    if (clips_.empty()) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const RectF& c = clips_.back();
    const int l = int(std::floor(c.x)), t = int(std::floor(c.y));
    SDL_Rect r{l, t, std::max(0, int(std::ceil(c.Right())) - l), std::max(0, int(std::ceil(c.Bottom())) - t)};
    // An empty clip must still clip everything: a zero-size rectangle off the surface does that.
    if (c.w <= 0 || c.h <= 0) r = {-2, -2, 1, 1};
    SDL_RenderSetClipRect(renderer_, &r);
}

void SdlCanvas::PushClip(RectF rect) {
    const RectF current = clips_.empty() ? RectF{0, 0, float(Width()), float(Height())} : clips_.back();
    clips_.push_back(current.Intersect(rect));
    ApplyClip();
}

void SdlCanvas::PopClip() {
    if (clips_.empty()) throw std::logic_error("PopClip without PushClip");
    clips_.pop_back();
    ApplyClip();
}

void SdlCanvas::PushAlpha(float alpha) {
    alphas_.push_back(alpha_);
    alpha_ *= std::clamp(alpha, 0.0f, 1.0f);
}

void SdlCanvas::PopAlpha() {
    if (alphas_.empty()) throw std::logic_error("PopAlpha without PushAlpha");
    alpha_ = alphas_.back();
    alphas_.pop_back();
}

}  // namespace thornvale
