// Font-engine labels (kinds 6 to 8) on an offscreen dual canvas, checked against what the engine
// itself draws for the slot, place and colours the label asks for.
#include "LabelDrawerFixture.h"
#include "cvnCFontEngine.h"
#include "cvnSkinStyles.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using labeltest::kBack;
using labeltest::LabelScene;

constexpr uint16_t kInk = 0xF800;
constexpr uint16_t kHalo = 0x001F;
constexpr uint16_t kCross = 0x07E0;
constexpr int32_t kWidth = 120;
constexpr int32_t kHeight = 320;

class FontLabel : public labeltest::WithFontEngine {
protected:
    // The engine's own drawing on a fresh bitmap.
    std::vector<uint16_t> Horizontal(int32_t slot, const char16_t* text, int32_t x, int32_t y,
                                     bool halo, uint32_t haloColour) const
    {
        std::vector<uint16_t> pixels(size_t{kWidth} * kHeight, kBack);
        engine->DrawTextHorizontal(pixels.data(), 16, kWidth, kHeight, slot, text, x, y, kInk, halo,
                                   haloColour);
        return pixels;
    }
    std::vector<uint16_t> Turned(int32_t slot, const char16_t* text, int32_t x, int32_t y, int32_t dx,
                                 int32_t dy) const
    {
        std::vector<uint16_t> pixels(size_t{kWidth} * kHeight, kBack);
        engine->DrawText(pixels.data(), 16, kWidth, kHeight, slot, text, x, y, dx, dy, kInk, 1, kHalo);
        return pixels;
    }
};

TEST_F(FontLabel, PlainTextStartsBesideTheAnchorWithoutHalo)
{
    cvnSkin::TextStyle8 style;
    style.font = Renderer();
    style.colour = kInk;
    style.p1 = 1;
    LabelScene scene(kWidth, kHeight);
    scene.Draw(8, style, u"Hamburg", 20, 60);
    EXPECT_EQ(scene.pixels, Horizontal(1, u"Hamburg", 22, 58, false, kInk));
    EXPECT_GT(scene.Touched(), 0);

    // A slot the engine does not have draws nothing.
    for (int32_t slot : {-1, 3, 65535}) {
        LabelScene none(kWidth, kHeight);
        style.p1 = slot;
        none.Draw(8, style, u"Hamburg", 20, 60);
        EXPECT_EQ(none.Touched(), 0) << slot;
    }
}

TEST_F(FontLabel, MarkedTextCrossesTheAnchorAndStandsOnAHalo)
{
    cvnSkin::TextStyle7 style;
    style.font = Renderer();
    style.colour = kInk;
    style.p1 = 2;
    style.p4 = kHalo;
    style.p8 = 1;
    style.p9 = kCross;
    LabelScene scene(kWidth, kHeight);
    scene.Draw(7, style, u"Kiel", 20, 60);
    const std::vector<std::string> cross = {".x.", "xxx", ".x."};
    EXPECT_EQ(scene.Picture({19, 59, 21, 61}, {{kCross, 'x'}}), cross);
    EXPECT_EQ(scene.Count(kCross), 5);
    // Without the cross the text alone, as the engine draws it on its halo.
    scene.Clear();
    style.p8 = 0;
    scene.Draw(7, style, u"Kiel", 20, 60);
    EXPECT_EQ(scene.pixels, Horizontal(2, u"Kiel", 22, 58, true, kHalo));
    EXPECT_GT(scene.Count(kHalo), 0);
}

TEST_F(FontLabel, PerspectiveChoosesTheSizeSlot)
{
    cvnSkin::TextStyle6 turned;
    cvnSkin::TextStyle7 marked;
    turned.font = marked.font = Renderer();
    turned.colour = marked.colour = kInk;
    turned.p4 = marked.p4 = kHalo;
    turned.p1 = marked.p1 = 0x10000;  // only the low 16 bits name the slot: 0
    turned.p2 = marked.p2 = 1;
    turned.p3 = marked.p3 = 2;
    turned.p6 = marked.p6 = 60;  // threshold 2
    turned.p7 = marked.p7 = 30;  // threshold 3
    struct Case {
        uint8_t perspective;
        int32_t y;
        int32_t slot;
    } cases[] = {{1, 80, 2}, {1, 160, 1}, {1, 240, 0}, {0, 80, 0}, {1, 96, 1}, {1, 192, 0}};
    for (const Case& c : cases) {
        LabelScene horizontal(kWidth, kHeight), along(kWidth, kHeight);
        horizontal.set.perspective = along.set.perspective = c.perspective;
        horizontal.Draw(7, marked, u"Ulm", 30, c.y);
        EXPECT_EQ(horizontal.pixels, Horizontal(c.slot, u"Ulm", 32, c.y - 2, true, kHalo))
            << "kind 7 at " << c.y << " perspective " << int(c.perspective);
        // Along the box's direction: right - left, top - bottom.
        along.Draw(6, turned, u"Ulm", 60, c.y, {40, c.y + 9, 70, c.y - 3});
        EXPECT_EQ(along.pixels, Turned(c.slot, u"Ulm", 60, c.y, 30, 12))
            << "kind 6 at " << c.y << " perspective " << int(c.perspective);
        EXPECT_GT(along.Touched(), 0);
    }
}

}  // namespace
