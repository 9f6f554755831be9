// The software canvas's blending: opaque fills skip the blend, and what is drawn after them still blends.
#include <gtest/gtest.h>

#include "platform/sdl/SdlPlatform.h"

namespace thornvale {
namespace {

TEST(SdlCanvas, TranslucentShapesBlendAfterOpaqueOnes) {
    SdlOptions options;
    options.offscreen = true;
    options.audio = false;
    options.assets = THORNVALE_ASSETS_DIR;
    SdlPlatform platform(options);
    Canvas& canvas = platform.GetCanvas();
    canvas.Clear(colors::kBlack);
    const Color halfBlack = Color::Hex(0x000000, 128);
    canvas.FillRect({0, 0, 540, 960}, colors::kWhite);  // opaque: drawn without blending
    canvas.FillPolygon({{0, 0}, {100, 0}, {100, 100}, {0, 100}}, halfBlack);
    canvas.FillRect({200, 0, 100, 100}, colors::kWhite);
    canvas.FillRoundedRect({200, 0, 100, 100}, 0, halfBlack);  // square corners: a plain fill
    canvas.FillPolygon({{400, 0}, {500, 0}, {500, 100}, {400, 100}}, colors::kWhite);  // opaque geometry
    canvas.FillRect({400, 0, 100, 100}, halfBlack);
    const auto pixels = platform.ReadPixels();
    for (int x : {50, 250, 450}) {
        const std::uint32_t p = pixels[std::size_t(50) * 540 + x];
        SCOPED_TRACE(x);
        for (int shift : {0, 8, 16}) EXPECT_NEAR(int((p >> shift) & 0xFF), 127, 2);
    }
    EXPECT_EQ(pixels[std::size_t(500) * 540 + 270] & 0xFFFFFF, 0xFFFFFFu) << "the opaque fill";
}

}  // namespace
}  // namespace thornvale
