/*
 * Brings SDL up with either a window or an offscreen surface, then builds the canvas and the audio
 * on top. Each frame is drawn through the canvas and ended by Present, which writes a waiting
 * capture, flushes, shows the frame and refreshes the image scale. The canvas may hold drawing
 * back until Flush, so pixels are read only after one. The destructor takes things down from the
 * users to what they use.
 */
#include "platform/sdl/SdlPlatform.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <stdexcept>

#include "platform/DebugLog.h"

namespace thornvale {

std::map<std::string, std::filesystem::path> DefaultFonts() {
    const std::filesystem::path dir = "/usr/share/fonts/truetype/dejavu";
    return {{"", dir / "DejaVuSans.ttf"}, {"bold", dir / "DejaVuSans-Bold.ttf"}};
}

namespace {

// Must be called right after the SDL call that failed, because SDL_GetError holds the latest
// message.
[[noreturn]] void Fail(const std::string& what) {
    throw std::runtime_error(what + ": " + SDL_GetError());
}

}  // namespace

SdlPlatform::SdlPlatform(const SdlOptions& options) {
    // The hint has to be set before SDL_Init, which is where the video driver is chosen.
    if (options.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) Fail("video did not start");
    // Missing fonts are logged and startup goes on, whereas a missing video system, window,
    // surface or renderer throws.
    if (TTF_Init() != 0) DebugLog::LogError(std::string("fonts unavailable: ") + TTF_GetError());
    IMG_Init(IMG_INIT_PNG);
    if (options.offscreen) {
        surface_ =
            SDL_CreateRGBSurfaceWithFormat(0, options.width, options.height, 32, SDL_PIXELFORMAT_RGB888);
        if (!surface_) Fail("no drawing surface");
        // This renderer draws straight into surface_, so the surface must outlive it.
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
    } else {
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   options.width, options.height, flags);
        if (!window_) Fail("the window did not open");
        // SDL_RENDER_DRIVER, when set, picks the renderer (opengl, opengles2, software).
        renderer_ = SDL_CreateRenderer(window_, -1, options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
        // The second attempt asks for the software renderer and drops the vsync request.
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer_) Fail("no renderer");
    canvas_ = std::make_unique<SdlCanvas>(renderer_, options.assets / "art", DefaultFonts());
    // surface_ is null when there is a window.
    canvas_->SetSoftwareSurface(surface_);
    canvas_->SetImageScale(UiScale());
    if (options.audio) {
        auto audio = std::make_unique<SdlAudio>(options.assets);
        // When the sound device does not open, or audio is switched off, a RecordingAudio takes
        // its place, so audio_ is set either way and GetAudio can dereference it.
        if (audio->Opened())
            audio_ = std::move(audio);
        else
            audio_ = std::make_unique<RecordingAudio>();
    } else {
        audio_ = std::make_unique<RecordingAudio>();
    }
}

// The order matters: the canvas goes before the renderer it draws with, the renderer before its
// surface or window, and SDL itself last.
SdlPlatform::~SdlPlatform() {
    audio_.reset();
    canvas_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    if (window_) SDL_DestroyWindow(window_);
    IMG_Quit();
    TTF_Quit();
    SDL_Quit();
}

std::string SdlPlatform::RendererName() const {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) != 0) return "unknown";
    std::string name = info.name;
    // rfind with position 0 tests for a prefix, so "opengl" and "opengles2" both match.
    // glGetString needs a current context, hence the second test.
    if (name.rfind("opengl", 0) == 0 && SDL_GL_GetCurrentContext()) {
        using GetString = const unsigned char* (*)(unsigned);
        constexpr unsigned kGlRenderer = 0x1F01;  // GL_RENDERER
        if (const auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString")))
            if (const unsigned char* gl = get(kGlRenderer))
                name += std::string(" (") + reinterpret_cast<const char*>(gl) + ")";
    }
    return name;
}

// A 540 by 960 output gives 1, and 1080 by 1920 gives 2. The floor of 0.25 applies below 135
// pixels on the shorter side, and keeps the scale above zero if the size cannot be read.
float SdlPlatform::UiScale() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return std::max(0.25f, float(std::min(w, h)) / 540.0f);
}

// Rows are packed without padding, four bytes a pixel, which is the w * 4 pitch. A failed read
// returns an empty vector, and WritePng takes that as failure.
std::vector<std::uint32_t> SdlPlatform::ReadPixels() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    std::vector<std::uint32_t> pixels(std::size_t(w) * std::size_t(h));
    // Drawing still held by the canvas would be absent from the picture without this.
    canvas_->Flush();
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB888, pixels.data(), w * 4) != 0)
        pixels.clear();
    return pixels;
}

bool SdlPlatform::WritePng(const std::string& file) const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    auto pixels = ReadPixels();
    if (pixels.empty()) return false;
    // The surface borrows the memory of pixels instead of copying it, so pixels must live until
    // the PNG is saved; freeing the surface leaves that memory alone.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGB888);
    if (!surface) return false;
    const bool ok = IMG_SavePNG(surface, file.c_str()) == 0;
    SDL_FreeSurface(surface);
    if (!ok) DebugLog::LogError("screenshot not written: " + file);
    return ok;
}

// In a window, true means the request is queued, not that the file exists. It is refused before
// the first Present, and a second request before the next Present replaces the first.
bool SdlPlatform::SavePng(const std::string& file) {
    if (surface_) return WritePng(file);
    if (!presented_) return false;
    pendingCapture_ = file;
    return true;
}

void SdlPlatform::Present() {
    // The capture comes before SDL_RenderPresent, because the back buffer's contents are not
    // dependable once the frame is shown.
    if (!pendingCapture_.empty()) {
        WritePng(pendingCapture_);
        pendingCapture_.clear();
    }
    canvas_->Flush();
    canvas_->EndFrame();
    SDL_RenderPresent(renderer_);
    presented_ = true;
    // Taken anew each frame, so a resized window gets its new scale from the next frame on.
    const float scale = UiScale();
    canvas_->SetImageScale(scale);
}

void SdlPlatform::ToggleFullscreen() {
    if (!window_) return;
    // The desktop flag includes the plain fullscreen bit, so either kind of fullscreen counts as
    // full and is left.
    const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

}  // namespace thornvale
