#pragma once
// Compares the frame drawn so far on an offscreen software-rendered platform with a committed picture.
// With THORNVALE_UPDATE_GOLDEN set it rewrites the picture instead and skips the test.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/sdl/SdlPlatform.h"

namespace thornvale {

inline SdlOptions OffscreenPlatformOptions() {
    SdlOptions options;
    options.offscreen = true;
    options.audio = false;
    options.assets = THORNVALE_ASSETS_DIR;
    return options;
}

// At most 0.5% of the pixels may differ by more than 8 levels in a channel (font hinting and rounding,
// not a changed picture).
inline void ExpectGoldenPicture(SdlPlatform& platform, const std::string& name) {
    const std::filesystem::path golden =
        std::filesystem::path(THORNVALE_TEST_DATA) / "golden" / (name + ".png");
    if (std::getenv("THORNVALE_UPDATE_GOLDEN")) {
        std::filesystem::create_directories(golden.parent_path());
        ASSERT_TRUE(platform.SavePng(golden.string()));
        GTEST_SKIP() << "rewrote " << golden;
    }
    const auto pixels = platform.ReadPixels();
    SDL_Surface* loaded = IMG_Load(golden.c_str());
    ASSERT_TRUE(loaded) << "no golden picture " << golden << ": regenerate with THORNVALE_UPDATE_GOLDEN=1";
    SDL_Surface* expected = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0);
    SDL_FreeSurface(loaded);
    const int w = platform.GetCanvas().Width(), h = platform.GetCanvas().Height();
    ASSERT_EQ(expected->w, w);
    ASSERT_EQ(expected->h, h);
    long differing = 0;
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(expected->pixels) + std::ptrdiff_t(y) * expected->pitch);
        for (int x = 0; x < w; ++x) {
            const std::uint32_t a = pixels[std::size_t(y) * w + x], b = row[x];
            for (int shift : {0, 8, 16})
                if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 8) {
                    ++differing;
                    break;
                }
        }
    }
    SDL_FreeSurface(expected);
    EXPECT_LE(differing, long(w) * h / 200) << name << ": " << differing << " pixels differ";
}

}  // namespace thornvale
