// The canvas state shared by both canvases, the routing of the dual canvas and the blend.
#include "CanvasBlend.h"
#include "DualCanvas.h"
#include "MapImage.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

constexpr int32_t kWidth = 240;
constexpr int32_t kHeight = 320;

struct Rect {
    int32_t left, right, top, bottom;
};

Rect ClipOf(MapCanvas& canvas)
{
    Rect r{};
    canvas.GetClipRect(&r.left, &r.right, &r.top, &r.bottom);
    return r;
}

TEST(CanvasState, SetClipRectPullsTheRectangleIntoTheBitmap)
{
    std::vector<uint16_t> pixels(kWidth * kHeight);
    SolidCanvas canvas(pixels.data(), kWidth, kHeight);
    const Rect whole = ClipOf(canvas);
    EXPECT_EQ(whole.left, 0);
    EXPECT_EQ(whole.right, kWidth);
    EXPECT_EQ(whole.top, 0);
    EXPECT_EQ(whole.bottom, kHeight);

    EXPECT_EQ(canvas.SetClipRect(-5, 300, -1, 400), 1);
    const Rect r = ClipOf(canvas);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.right, kWidth);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.bottom, kHeight);

    // An empty rectangle: nothing may be drawn in it.
    canvas.SetClipRect(10, 10, 0, 320);
    canvas.FillClipRect(0xFFFF);
    canvas.SetPixel(10, 5, 0xFFFF);
    for (uint16_t p : pixels)
        ASSERT_EQ(p, 0);
}

TEST(CanvasState, ColourConversions)
{
    std::vector<uint16_t> pixels(16);
    SolidCanvas canvas(pixels.data(), 4, 4);
    EXPECT_EQ(canvas.ColorRefTo565(0x0000FF), 0xF800u);
    EXPECT_EQ(canvas.ColorRefTo565(0x00FF00), 0x07E0u);
    EXPECT_EQ(canvas.ColorRefTo565(0xFF0000), 0x001Fu);
    EXPECT_EQ(canvas.ColorRefTo565(0xFFFFFFFF), 0xFFFFu);
    EXPECT_EQ(canvas.RgbTo565(255, 255, 255), 0xFFFFu);
    EXPECT_EQ(canvas.RgbTo565(8, 4, 8), 0x0821u);
    // Every in-range component lands in its own field.
    for (int32_t v = 0; v < 256; ++v) {
        ASSERT_EQ(canvas.RgbTo565(v, 0, 0), static_cast<uint32_t>((v >> 3) << 11));
        ASSERT_EQ(canvas.RgbTo565(0, v, 0), static_cast<uint32_t>((v >> 2) << 5));
        ASSERT_EQ(canvas.RgbTo565(0, 0, v), static_cast<uint32_t>(v >> 3));
    }
}

TEST(CanvasState, BeginPathRestartsThePhases)
{
    std::vector<uint16_t> pixels(16);
    DualCanvas canvas(0, pixels.data(), 4, 4);
    canvas.BeginPath();
    EXPECT_EQ(canvas.Solid().ZigzagPhase(), 0);
    EXPECT_EQ(canvas.Solid().DashPhase(), 0);
    EXPECT_EQ(canvas.Solid().TickPhase(), 0);
}

TEST(CanvasState, SineTableOfTheBlendCanvas)
{
    std::vector<uint16_t> pixels(16);
    BlendCanvas canvas(pixels.data(), 4, 4);
    EXPECT_EQ(canvas.Sine(0), 0);
    EXPECT_EQ(canvas.Sine(1), 356);
    EXPECT_EQ(canvas.Sine(2), 711);
    EXPECT_EQ(canvas.Sine(3), 1059);
    // The rotation's dead zone from the first two entries.
    EXPECT_EQ(canvas.Sine(0) + ((canvas.Sine(1) - canvas.Sine(0)) * 45 >> 12), 3);
    EXPECT_EQ(canvas.GlyphMask().pixels, nullptr);
}

TEST(DualCanvasRouting, ClipAndGeometryGoToTheSolidCanvasOnly)
{
    std::vector<uint16_t> pixels(kWidth * kHeight);
    DualCanvas canvas(7, pixels.data(), kWidth, kHeight);
    EXPECT_EQ(canvas.GetPixels(), pixels.data());
    EXPECT_EQ(canvas.GetWidth(), kWidth);
    EXPECT_EQ(canvas.GetHeight(), kHeight);

    canvas.SetClipRect(10, 20, 5, 6);
    const Rect solid = ClipOf(canvas.Solid());
    EXPECT_EQ(solid.left, 10);
    EXPECT_EQ(solid.right, 20);
    const Rect blend = ClipOf(canvas.Blend());
    EXPECT_EQ(blend.left, 0);
    EXPECT_EQ(blend.right, kWidth);
    EXPECT_EQ(blend.bottom, kHeight);

    canvas.MovePatternOrigin(3, 4);
    EXPECT_EQ(canvas.Solid().PatternOriginX(), 3);
    EXPECT_EQ(canvas.Solid().PatternOriginY(), 4);

    canvas.FillClipRect(0x1234);
    int32_t written = 0;
    for (uint16_t p : pixels)
        written += p == 0x1234;
    EXPECT_EQ(written, 10);
}

TEST(DualCanvasRouting, IgnoredOperationsChangeNothingDrawnAfterwards)
{
    std::vector<uint16_t> plain(64 * 64), ignored(64 * 64);
    DualCanvas a(0, plain.data(), 64, 64);
    DualCanvas b(0, ignored.data(), 64, 64);
    b.SetAlpha(17);
    b.AdvancePatterns();
    b.AdvancePatterns();
    b.RetreatPatterns();
    for (DualCanvas* c : {&a, &b}) {
        c->SetClipRect(3, 50, 4, 40);
        c->FillClipRect(0xABCD);
    }
    EXPECT_EQ(plain, ignored);
    EXPECT_EQ(a.Solid().DashPhase(), b.Solid().DashPhase());
}

// The blend on the spread form against a plain per-channel model, for every weight.
uint16_t ModelBlend(uint16_t s, uint16_t d, int32_t a)
{
    auto channel = [&](int shift, uint32_t mask) {
        const uint32_t cs = (s >> shift) & mask;
        const uint32_t cd = (d >> shift) & mask;
        return ((cs * a + cd * (32 - a)) >> 5) << shift;
    };
    return static_cast<uint16_t>(channel(11, 0x1F) | channel(5, 0x3F) | channel(0, 0x1F));
}

TEST(CanvasBlend, MatchesThePerChannelModelForAllWeights)
{
    std::mt19937 random(12345);
    std::uniform_int_distribution<uint32_t> colour(0, 0xFFFF);
    const uint16_t extremes[] = {0x0000, 0xFFFF, 0xF800, 0x07E0, 0x001F, 0x0821, 0x7BEF};
    for (int32_t a = 0; a <= 32; ++a) {
        for (uint16_t s : extremes)
            for (uint16_t d : extremes)
                ASSERT_EQ(CanvasBlend::Blend(s, d, a), ModelBlend(s, d, a))
                    << "s=" << s << " d=" << d << " a=" << a;
        for (int i = 0; i < 2000; ++i) {
            const auto s = static_cast<uint16_t>(colour(random));
            const auto d = static_cast<uint16_t>(colour(random));
            ASSERT_EQ(CanvasBlend::Blend(s, d, a), ModelBlend(s, d, a))
                << "s=" << s << " d=" << d << " a=" << a;
        }
    }
}

TEST(CanvasBlend, EdgeValues)
{
    EXPECT_EQ(CanvasBlend::Blend(0xFFFF, 0x0000, 16), 0x7BEF);
    EXPECT_EQ(CanvasBlend::Blend(0x1234, 0xBEEF, 0), 0xBEEF);
    EXPECT_EQ(CanvasBlend::Blend(0x1234, 0xBEEF, 32), 0x1234);
    const uint16_t r = CanvasBlend::Blend(0xFFFF, 0x0000, 31);
    EXPECT_EQ(r >> 11, 30);
    EXPECT_EQ((r >> 5) & 0x3F, 61);
    EXPECT_EQ(r & 0x1F, 30);
    // Bits above the colour's low 16 are ignored.
    EXPECT_EQ(CanvasBlend::Blend(0xFFFF0000u | 0xF800u, 0, 32), 0xF800);
    EXPECT_EQ(CanvasBlend::WeightOf(255), 31);
}

TEST(MapImageRecord, PointerFollowsTheKeyColour)
{
    // The record is read field by field, never as a 16-byte block.
    EXPECT_EQ(offsetof(MapImage, keyColour), 8u);
    EXPECT_EQ(offsetof(MapImage, pixels), alignof(uint16_t*) > 4 ? 16u : 12u);
}

}  // namespace
