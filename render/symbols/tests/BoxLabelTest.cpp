// Framed boxes (kinds 2 and 9): the border, fill and inner line around a text centred on the
// anchor, grown by the paddings.
#include "LabelDrawerFixture.h"
#include "cvnSkinStyles.h"

#include <gtest/gtest.h>

namespace {

using labeltest::BlockFont;
using labeltest::Box;
using labeltest::kBack;
using labeltest::LabelScene;

constexpr uint16_t kInk = 0xF800;
constexpr uint16_t kFill = 0xFFE0;
constexpr uint16_t kInner = 0x07E0;
constexpr uint16_t kBorder = 0x001F;

TEST(BitmapBoxLabel, BorderFillAndInnerLineFrameTheCentredText)
{
    BlockFont font(5);
    cvnSkin::TextStyle2 style;
    style.font = &font.font;
    style.colour = kInk;
    style.p1 = kFill;
    style.p2 = kInner;
    style.p3 = kBorder;
    style.p4 = 4;  // padding x
    style.p5 = 3;  // padding y
    LabelScene scene(80, 60);
    // "AB" is 6 x 5: the box runs from (40 - 3 - 4, 30 - 2 - 3) to (40 - 3 + 6 + 4, 30 - 2 + 5 + 3).
    scene.Draw(2, style, u"AB", 40, 30);
    EXPECT_EQ(scene.BoundsOf(kInk), (Box{37, 28, 42, 32}));
    EXPECT_EQ(scene.Count(kInk), 30);
    EXPECT_EQ(scene.BoundsOf(kInner), (Box{33, 25, 47, 36}));
    EXPECT_EQ(scene.Drawn(), (Box{32, 24, 48, 37})) << "the border reaches one pixel out";
    for (const auto& [x, y] : {std::pair{32, 30}, {48, 30}, {40, 24}, {40, 37}})
        EXPECT_EQ(scene.At(x, y), kBorder) << x << ", " << y;
    for (const auto& [x, y] : {std::pair{33, 30}, {47, 30}, {40, 25}, {40, 36}})
        EXPECT_EQ(scene.At(x, y), kInner) << x << ", " << y;
    EXPECT_EQ(scene.Count(kFill), 13 * 10 - 30) << "the inside, but for the text";

    // Negative paddings pull the box, border and all, under the text, which is drawn last.
    LabelScene tight(80, 60);
    style.p4 = style.p5 = -1;
    tight.Draw(2, style, u"AB", 40, 30);
    EXPECT_EQ(tight.BoundsOf(kInk), (Box{37, 28, 42, 32}));
    EXPECT_EQ(tight.Count(kInk), 30);
}

class FontBoxLabel : public labeltest::WithFontEngine {};

TEST_F(FontBoxLabel, TextOfTheEngineSitsInTheBoxItsStyleMeasured)
{
    cvnSkin::TextStyle9 style;
    style.font = Renderer();
    style.p1 = 1;
    style.colour = kInk;
    style.p2 = kBack;  // an unseen fill leaves the text as the engine draws it
    style.p3 = kInner;
    style.p4 = kBorder;
    style.p5 = 5;
    style.p6 = 2;
    const char16_t* text = u"B 73";
    const int32_t w = style.GetTextWidth(text), h = style.GetTextHeight();
    ASSERT_GT(w, 10);
    ASSERT_EQ(h, 18);
    constexpr int32_t kW = 120, kH = 80, x = 60, y = 40;
    LabelScene scene(kW, kH);
    scene.Draw(9, style, text, x, y);
    const Box inner{x - w / 2 - 5, y - h / 2 - 2, x - w / 2 + w + 5, y - h / 2 + h + 2};
    EXPECT_EQ(scene.BoundsOf(kInner), inner);

    std::vector<uint16_t> alone(size_t{kW} * kH, kBack);
    engine->DrawTextHorizontal(alone.data(), 16, kW, kH, 1, text, x - w / 2, y - h / 2 + h * 5 / 6,
                               kInk, false, kInk);
    int32_t inked = 0;
    for (int32_t r = 0; r < kH; ++r)
        for (int32_t c = 0; c < kW; ++c) {
            const uint16_t expected = alone[size_t(r) * kW + c];
            inked += expected != kBack;
            const bool inside = c > inner.left && c < inner.right && r > inner.top && r < inner.bottom;
            if (inside)
                EXPECT_EQ(scene.At(c, r), expected) << c << ", " << r;
            else
                EXPECT_EQ(expected, kBack) << "the text stays inside the box at " << c << ", " << r;
        }
    EXPECT_GT(inked, 20);
}

}  // namespace
