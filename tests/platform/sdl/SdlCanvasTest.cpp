// The software canvas's blending: opaque fills skip the blend, and what is drawn after them still blends;
// translucent rectangles blended by the canvas itself come out as the renderer's own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sdl/SdlPlatform.h"

namespace thornvale {
namespace {

SdlOptions Offscreen() {
    SdlOptions options;
    options.offscreen = true;
    options.audio = false;
    options.assets = THORNVALE_ASSETS_DIR;
    return options;
}

TEST(SdlCanvas, TranslucentShapesBlendAfterOpaqueOnes) {
    SdlPlatform platform(Offscreen());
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

TEST(SdlCanvas, TranslucentRectanglesBlendedOnTheSurfaceMatchTheRenderersToTheByte) {
    SdlPlatform platform(Offscreen());
    SdlCanvas& canvas = platform.GetCanvas();
    // Over a background with every level of each channel, translucent fills of several colours and
    // alphas, off the edges, at fractions of a pixel, under a fade and inside clips (an empty one too).
    auto draw = [&] {
        canvas.Clear(colors::kBlack);
        for (int y = 0; y < 960; y += 4)
            canvas.FillRect({0, float(y), 540, 4},
                            Color{std::uint8_t(y), std::uint8_t(255 - y / 4), 77, 255});
        for (int x = 0; x < 540; x += 3)
            canvas.FillRect({float(x), 0, 1, 960}, Color{std::uint8_t(x * 7), 255, std::uint8_t(x), 200});
        canvas.FillRect({-1230, -1520, 3000, 4000}, Color::Hex(0x000000, 160));
        canvas.FillRect({10.7f, 20.2f, 101.5f, 33.9f}, Color::Hex(0xF4ECD8, 1));
        canvas.FillRect({500.5f, 900.5f, 100, 100}, Color::Hex(0x2E2A26, 254));
        canvas.FillRect({30, 40, 0.5f, 0.2f}, Color::Hex(0xFF8000, 128));  // at least a pixel
        {
            ScopedAlpha fade(canvas, 0.37f);
            canvas.FillRect({0, 300, 540, 200}, Color::Hex(0x40C0FF, 230));
            ScopedClip clip(canvas, {100.4f, 310.6f, 77.3f, 50.2f});
            canvas.FillRect({0, 0, 540, 960}, Color::Hex(0xFFFFFF, 99));
            ScopedClip nothing(canvas, {900, 900, 10, 10});
            canvas.FillRect({0, 0, 540, 960}, Color::Hex(0xFF0000, 99));
        }
        canvas.FillRect({-5, 700, 17, 3}, Color::Hex(0x123456, 77));  // a width that leaves a remainder
        return platform.ReadPixels();
    };
    const std::vector<std::uint32_t> ours = draw();
    canvas.SetSoftwareSurface(nullptr);
    const std::vector<std::uint32_t> renderers = draw();
    ASSERT_EQ(ours.size(), renderers.size());
    std::size_t differing = 0;
    for (std::size_t i = 0; i < ours.size(); ++i) differing += ours[i] != renderers[i];
    EXPECT_EQ(differing, 0u);
}

TEST(SdlCanvas, AClearIsDrawnWithTheFrameOrReplacedByAnOpaqueFillOfTheWholeSurface) {
    SdlPlatform platform(Offscreen());
    Canvas& canvas = platform.GetCanvas();
    auto pixel = [&](int x, int y) { return platform.ReadPixels()[std::size_t(y) * 540 + x] & 0xFFFFFF; };
    canvas.Clear(Color::Hex(0x0000FF));
    EXPECT_EQ(pixel(10, 10), 0x0000FFu) << "nothing drawn: the clear";
    canvas.Clear(Color::Hex(0x0000FF));
    canvas.FillRect({0, 0, 540, 960}, Color::Hex(0x00FF00));
    canvas.FillRect({0, 0, 10, 10}, Color::Hex(0xFF0000));
    EXPECT_EQ(pixel(5, 5), 0xFF0000u);
    EXPECT_EQ(pixel(500, 900), 0x00FF00u) << "the whole-surface fill in the clear's place";
    canvas.Clear(Color::Hex(0x0000FF));
    {
        ScopedClip clip(canvas, {0, 0, 100, 100});
        canvas.FillRect({0, 0, 540, 960}, Color::Hex(0x00FF00));
    }
    EXPECT_EQ(pixel(50, 50), 0x00FF00u);
    EXPECT_EQ(pixel(500, 900), 0x0000FFu) << "a clipped fill covers only its clip";
}

// A vector picture drawn magnified is rasterised at the size it is drawn, not stretched from its own
// pixels into blocks; drawn at its own size again for a while, it looks as it did before the zoom.
TEST(SdlCanvas, AMagnifiedPictureIsRasterisedAtItsDrawnSize) {
    SdlPlatform platform(Offscreen());
    SdlCanvas& canvas = platform.GetCanvas();
    const std::string icon = "icons/attack";  // 32 x 32
    auto draw = [&](float size) {
        canvas.Clear(colors::kWhite);
        canvas.DrawImage(icon, {0, 0, size, size}, colors::kWhite);
        auto pixels = platform.ReadPixels();
        canvas.EndFrame();
        return pixels;
    };
    const auto small = draw(32);
    const auto large = draw(128);
    // Stretched from 32 x 32 pixels every 4 x 4 block would be one colour.
    int mixedBlocks = 0;
    for (int by = 0; by < 128; by += 4)
        for (int bx = 0; bx < 128; bx += 4) {
            const std::uint32_t first = large[std::size_t(by) * 540 + bx];
            bool mixed = false;
            for (int y = by; y < by + 4; ++y)
                for (int x = bx; x < bx + 4; ++x) mixed |= large[std::size_t(y) * 540 + x] != first;
            mixedBlocks += mixed;
        }
    EXPECT_GT(mixedBlocks, 20);
    std::vector<std::uint32_t> later;
    for (int frame = 0; frame < 310; ++frame) later = draw(32);
    std::size_t differing = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            differing += later[std::size_t(y) * 540 + x] != small[std::size_t(y) * 540 + x];
    EXPECT_EQ(differing, 0u);
}

// A sliced box between whole pixels (a pulsing button) is drawn part by part; the parts meet on one
// edge, so no line of the backdrop shows through between them.
TEST(SdlCanvas, ASlicedBoxBetweenPixelsShowsNoSeamBetweenItsParts) {
    SdlPlatform platform(Offscreen());
    SdlCanvas& canvas = platform.GetCanvas();
    const std::uint32_t backdrop = 0xFF00FF;
    for (const float x : {10.3f, 10.5f, 10.7f})
        for (const float w : {160.4f, 160.8f}) {
            SCOPED_TRACE(testing::Message() << "x " << x << ", width " << w);
            canvas.Clear(Color::Hex(backdrop));
            const RectF box{x, 20.6f, w, 55.3f};
            canvas.DrawNineSlice("ui/button_green_normal", {14, 12, 14, 14}, box, colors::kWhite);
            const auto pixels = platform.ReadPixels();
            canvas.EndFrame();
            auto at = [&](int px, int py) { return pixels[std::size_t(py) * 540 + px] & 0xFFFFFF; };
            int seams = 0;
            const int midY = int(box.y + box.h / 2), midX = int(box.x + box.w / 2);
            for (int px = int(box.x) + 4; px < int(box.Right()) - 4; ++px) seams += at(px, midY) == backdrop;
            for (int py = int(box.y) + 4; py < int(box.Bottom()) - 4; ++py) seams += at(midX, py) == backdrop;
            EXPECT_EQ(seams, 0);
        }
}

}  // namespace
}  // namespace thornvale
