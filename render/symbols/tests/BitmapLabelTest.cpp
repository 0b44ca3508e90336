// Bitmap-font labels (kinds 3 to 5) on an offscreen dual canvas, in hand-made block fonts.
#include "LabelDrawerFixture.h"
#include "cvnSkinStyles.h"

#include <gtest/gtest.h>

namespace {

using labeltest::BlockFont;
using labeltest::Box;
using labeltest::LabelScene;

constexpr uint16_t kInk = 0xF800;
constexpr uint16_t kOwn = 0x07E0;
constexpr uint16_t kOutline = 0x001F;
constexpr uint16_t kCross = 0xFFE0;

TEST(BitmapLabel, TextSitsOnTheAnchorRowFromTheBoxLeftInTheChosenColour)
{
    BlockFont font(5);
    struct Case {
        uint8_t useStyleColour;
        uint16_t expected;
    } cases[] = {{1, kInk}, {0, kOwn}};
    for (const Case& c : cases) {
        LabelScene scene(64, 48);
        cvnSkin::TextStyle3 style;
        style.font = &font.font;
        style.colour = kInk;
        style.useStyleColour = c.useStyleColour;
        scene.Draw(3, style, u"AB", 20, 30, {12, 0, 0, 0}, kOwn);
        EXPECT_EQ(scene.BoundsOf(c.expected), (Box{12, 25, 17, 29})) << int(c.useStyleColour);
        EXPECT_EQ(scene.Touched(), 30);
    }
}

TEST(OutlinedBitmapLabel, OutlineRingsTheTextAndTheCrossMarksTheAnchor)
{
    BlockFont font(3, 2);
    cvnSkin::TextStyle4 style;
    style.font = style.p1 = style.p2 = &font.font;
    style.colour = kInk;
    style.useStyleColour = 1;
    style.p3 = kOutline;
    style.p7 = 1;
    style.p8 = kCross;
    LabelScene scene(48, 32);
    scene.Draw(4, style, u"A", 30, 20, {10, 0, 0, 0});
    const std::vector<std::string> ringed = {".oo.", "otto", "otto", "otto", ".oo."};
    EXPECT_EQ(scene.Picture({10, 17, 13, 21}, {{kInk, 't'}, {kOutline, 'o'}}), ringed);
    const std::vector<std::string> cross = {".x.", "xxx", ".x."};
    EXPECT_EQ(scene.Picture({29, 19, 31, 21}, {{kCross, 'x'}}), cross);
    EXPECT_EQ(scene.Touched(), 6 + 10 + 5) << "nothing beside text, outline and cross";

    // Without the cross flag only the text and its outline.
    scene.Clear();
    style.p7 = 0;
    scene.Draw(4, style, u"A", 30, 20, {10, 0, 0, 0});
    EXPECT_EQ(scene.Count(kCross), 0);
    EXPECT_EQ(scene.Touched(), 16);
}

// Three fonts told apart by their heights.
struct ThreeFonts {
    BlockFont first{4}, second{6}, third{8};
    int32_t VariantOf(int32_t inkHeight) const
    {
        return inkHeight == 4 ? 1 : inkHeight == 6 ? 2 : inkHeight == 8 ? 3 : 0;
    }
};

TEST(BitmapLabel, PerspectiveChoosesTheFontByTheShareOfTheCanvasHeight)
{
    ThreeFonts fonts;
    cvnSkin::TextStyle4 outlined;
    cvnSkin::TextStyle5 halo;
    outlined.font = halo.font = &fonts.first.font;
    outlined.p1 = halo.p1 = &fonts.second.font;
    outlined.p2 = halo.p2 = &fonts.third.font;
    outlined.colour = halo.colour = kInk;
    outlined.useStyleColour = 1;
    outlined.p5 = halo.p5 = 60;  // threshold 2
    outlined.p6 = halo.p6 = 30;  // threshold 3
    struct Case {
        uint8_t perspective;
        int32_t y;
        int32_t variant;
    } cases[] = {
        {1, 80, 3}, {1, 160, 2}, {1, 240, 1}, {0, 80, 1},
        {1, 96, 2},   // 30 per cent is not below threshold 3
        {1, 192, 1},  // nor 60 below threshold 2
        {1, 95, 3},   // 29.7 per cent counts as 29
    };
    for (const Case& c : cases) {
        for (int32_t kind : {4, 5}) {
            LabelScene scene(64, 320);
            scene.set.perspective = c.perspective;
            const cvnSkin::StyleRecord& style =
                kind == 4 ? static_cast<const cvnSkin::StyleRecord&>(outlined) : halo;
            scene.Draw(kind, style, u"W", 30, c.y, {10, c.y, 40, c.y});
            EXPECT_EQ(fonts.VariantOf(scene.BoundsWhere(LabelScene::Reddish).Height()), c.variant)
                << "kind " << kind << " y " << c.y << " perspective " << int(c.perspective);
        }
    }

    // A canvas without rows has no share to measure: the first font, and no fault.
    LabelScene flat(16, 0);
    flat.set.perspective = 1;
    flat.Draw(4, outlined, u"W", 3, 2, {0, 0, 0, 0});
    flat.Draw(5, halo, u"W", 3, 2, {0, 0, 0, 0});
    EXPECT_EQ(flat.Touched(), 0);
}

TEST(HaloLabel, TextTurnsAlongTheBoxOnAHaloCentredOnTheAnchor)
{
    BlockFont font(5);
    cvnSkin::TextStyle5 style;
    style.font = style.p1 = style.p2 = &font.font;
    style.colour = kInk;
    style.p3 = kOutline;
    struct Case {
        const char* what;
        Box box;
        int32_t inkWidth, inkHeight;
    } cases[] = {
        {"along a row", {10, 40, 40, 40}, 6, 5},
        {"down a column", {50, 10, 50, 40}, 5, 6},
        {"an empty box runs along a row", {50, 40, 50, 40}, 6, 5},
    };
    for (const Case& c : cases) {
        LabelScene scene(100, 80);
        scene.Draw(5, style, u"AB", 50, 40, c.box);
        const Box ink = scene.BoundsWhere(LabelScene::Reddish);
        EXPECT_EQ(ink.Width(), c.inkWidth) << c.what;
        EXPECT_EQ(ink.Height(), c.inkHeight) << c.what;
        EXPECT_LE(std::abs(ink.left + ink.right - 100), 2) << c.what << " " << ink;
        EXPECT_LE(std::abs(ink.top + ink.bottom - 80), 2) << c.what << " " << ink;
        const Box all = scene.Drawn();
        EXPECT_EQ(all, (Box{ink.left - 1, ink.top - 1, ink.right + 1, ink.bottom + 1}))
            << c.what << ": a one-pixel halo";
        EXPECT_EQ(scene.CountWhere(LabelScene::Reddish), 30) << c.what;
        EXPECT_EQ(scene.CountWhere(LabelScene::Bluish), 2 * (ink.Width() + ink.Height()))
            << c.what << ": the halo rings the text without its corners";
    }
}

}  // namespace
