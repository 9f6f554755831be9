#pragma once
// The window and everything that hangs off it: the renderer and its canvas, input, audio and capture.
// Offscreen, it draws on an RGB888 surface with the software renderer and needs no display; that
// renderer gives byte-identical pictures run to run, so every picture that is compared is drawn this way.
#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/ScreenCapture.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlCanvas.h"
#include "platform/sdl/SdlInput.h"

namespace thornvale {

struct SdlOptions {
    int width = 540;
    int height = 960;
    bool fullscreen = false;
    bool offscreen = false;  // no window: draw on a surface (headless frames, golden pictures, benchmarks)
    bool audio = true;
    bool vsync = true;             // in a window: frames wait for the display (benchmarks turn it off)
    std::filesystem::path assets;  // the folder holding art/, sounds/, music/
    std::string title = "Thornvale";
};

// The game font and its bold cut; the Debian package fonts-dejavu-core installs them.
std::map<std::string, std::filesystem::path> DefaultFonts();

class SdlPlatform final : public ScreenCapture {
  public:
    // Throws std::runtime_error naming SDL's reason when no window (or surface) can be made.
    explicit SdlPlatform(const SdlOptions& options);
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    SdlCanvas& GetCanvas() { return *canvas_; }
    SdlInput& GetInput() { return input_; }
    Audio& GetAudio() { return *audio_; }

    // Ends a frame: writes a capture that was asked for, then shows the frame.
    void Present();
    void ToggleFullscreen();
    // The pixels drawn so far this frame, as RGB888 rows (read before the frame is shown).
    std::vector<std::uint32_t> ReadPixels() const;
    // Writes the frame drawn so far; offscreen at once, in a window at the end of the next frame.
    bool SavePng(const std::string& file) override;
    // Follows the window's drawable size: the UI scale is its shorter side over 540.
    float UiScale() const;
    // SDL's name of the renderer drawing the frames ("software", "opengl", ...), with the GL
    // implementation's own renderer string when it is one of the GL renderers.
    std::string RendererName() const;

  private:
    bool WritePng(const std::string& file) const;

    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlCanvas> canvas_;
    SdlInput input_;
    std::unique_ptr<Audio> audio_;
    std::string pendingCapture_;
    bool presented_ = false;
};

}  // namespace thornvale
