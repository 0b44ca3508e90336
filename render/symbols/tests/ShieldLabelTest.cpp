// Road shields (kinds 1 and 10): the picture centred on the moved anchor, stretched when the text
// does not fit its text box, the text centred on the box; and the text modes that shorten it.
#include "LabelDrawerFixture.h"
#include "MapImage.h"
#include "cvnSkinStyles.h"

#include <gtest/gtest.h>

namespace {

using labeltest::BlockFont;
using labeltest::Box;
using labeltest::kBack;
using labeltest::LabelScene;

constexpr uint16_t kInk = 0xF800;
constexpr uint16_t kPicture = 0x07E0;

// A picture of one colour; its key colour appears nowhere.
struct Picture {
    Picture(uint16_t w, uint16_t h, uint8_t kind = 0) : pixels(size_t{w} * h, kPicture)
    {
        image.flags = kind;
        image.width = w;
        image.height = h;
        image.keyColour = 0x1234;
        image.pixels = pixels.data();
    }
    std::vector<uint16_t> pixels;
    MapImage image;
};

TEST(BitmapShieldLabel, PictureStretchesOnlyWhenTheTextDoesNotFitItsBox)
{
    // A 10 x 8 picture whose text box (2, 2) - (7, 5) is 6 x 4; texts of 3-pixel glyphs.
    Picture plain(10, 8), keyed(10, 8, 16), other(10, 8, 1);
    BlockFont low(3), high(4);
    struct Case {
        const char* what;
        const MapImage* picture;
        const BlockFont* font;
        const char16_t* text;
        int32_t stretchMode;
        int32_t offsetX, offsetY;
        Box pictureBox, inkBox;
    } cases[] = {
        {"a text that fits", &plain.image, &low, u"AB", 1, 0, 0, {45, 36, 54, 43}, {46, 38, 51, 40}},
        {"twice as wide, as high, mode 1", &plain.image, &high, u"ABCD", 1, 0, 0, {40, 32, 59, 47}, {43, 37, 54, 40}},
        {"twice as wide, as high, mode 2", &plain.image, &high, u"ABCD", 2, 0, 0, {40, 36, 59, 43}, {43, 37, 54, 40}},
        {"wider but lower, mode 2: each side its own factor", &plain.image, &low, u"ABCD", 2, 0, 0, {40, 37, 59, 42}, {43, 38, 54, 40}},
        {"a keyed picture stretches too", &keyed.image, &high, u"ABCD", 1, 0, 0, {40, 32, 59, 47}, {43, 37, 54, 40}},
        {"another picture kind never stretches", &other.image, &high, u"ABCD", 1, 0, 0, {45, 36, 54, 43}, {43, 37, 54, 40}},
        {"stretch mode 0 never stretches", &plain.image, &high, u"ABCD", 0, 0, 0, {45, 36, 54, 43}, {43, 37, 54, 40}},
        {"the offset moves picture and text", &plain.image, &low, u"AB", 1, 3, -2, {48, 34, 57, 41}, {49, 36, 54, 38}},
        {"without a picture the box hangs from the anchor", nullptr, &low, u"AB", 1, 0, 0, {}, {51, 42, 56, 44}},
    };
    for (const Case& c : cases) {
        cvnSkin::TextStyle1 style;
        style.font = &c.font->font;
        style.colour = kInk;
        style.p1 = c.picture;
        const int32_t geometry[] = {c.offsetX, c.offsetY, 2, 2, 7, 5, c.stretchMode};
        std::copy(std::begin(geometry), std::end(geometry), style.p2_8);
        LabelScene scene(100, 80);
        scene.Draw(1, style, c.text, 50, 40);
        const Box ink = scene.BoundsOf(kInk);
        EXPECT_EQ(ink, c.inkBox) << c.what;
        EXPECT_EQ(scene.Count(kInk), ink.Width() * ink.Height()) << c.what;
        if (!c.picture) {
            EXPECT_EQ(scene.Drawn(), c.inkBox) << c.what;
            continue;
        }
        const Box& p = c.pictureBox;
        EXPECT_EQ(scene.BoundsOf(kPicture), p) << c.what;
        const Box both{std::min(p.left, ink.left), std::min(p.top, ink.top),
                       std::max(p.right, ink.right), std::max(p.bottom, ink.bottom)};
        EXPECT_EQ(scene.Drawn(), both) << c.what;
        const int32_t overlap = (std::min(p.right, ink.right) - std::max(p.left, ink.left) + 1) *
                                (std::min(p.bottom, ink.bottom) - std::max(p.top, ink.top) + 1);
        EXPECT_EQ(scene.Count(kPicture), p.Width() * p.Height() - overlap) << c.what << ": solid";
    }
}

TEST(BitmapShieldLabel, TextModesShortenTheTextBeforeItIsMeasured)
{
    Picture picture(40, 12);
    BlockFont font(5);
    struct Case {
        int32_t mode;
        const char16_t* text;
        const char16_t* drawn;  // empty: nothing at all, not even the picture
    } cases[] = {
        {0, u"Elm St/Oak Rd", u"Elm St/Oak Rd"},
        {1, u"Elm St/Oak Rd", u"Elm St"},
        {1, u"Elm\\Oak", u"Elm"},
        {1, u"/Elm St", u"/Elm St"},
        {1, u"\\Elm/Oak", u"\\Elm/Oak"},
        {1, u"Elm St", u"Elm St"},
        {2, u"Route 12a", u"12"},
        {2, u"A7 B9", u"7"},
        {2, u"305", u"305"},
        {2, u"Main Street", u""},
        {2, u"", u""},
        {0, u"", u""},
        {7, u"Elm/Oak 12", u"Elm/Oak 12"},  // an unknown mode keeps the whole text
    };
    for (const Case& c : cases) {
        cvnSkin::TextStyle1 style;
        style.font = &font.font;
        style.colour = kInk;
        style.p1 = &picture.image;
        const int32_t geometry[] = {0, 0, 0, 0, 39, 11, 1};  // the whole picture holds the text
        std::copy(std::begin(geometry), std::end(geometry), style.p2_8);
        style.p9 = c.mode;
        LabelScene scene(120, 40);
        scene.Draw(1, style, c.text, 60, 20);
        const std::u16string drawn(c.drawn);
        EXPECT_EQ(std::u16string(scene.buffer.c_str()), drawn) << "mode " << c.mode;
        if (drawn.empty()) {
            EXPECT_EQ(scene.Touched(), 0) << "mode " << c.mode;
            continue;
        }
        EXPECT_EQ(scene.BoundsOf(kInk).Width(), 3 * static_cast<int32_t>(drawn.size())) << "mode " << c.mode;
        EXPECT_GT(scene.Count(kPicture), 0);
    }
}

class FontShieldLabel : public labeltest::WithFontEngine {};

TEST_F(FontShieldLabel, EngineTextCentredOnTheStretchedPictureItsStyleMeasured)
{
    Picture picture(12, 10);
    constexpr int32_t kW = 160, kH = 100, x = 80, y = 50;
    for (int32_t mode : {0, 1, 2}) {
        cvnSkin::TextStyle10 style;
        style.font = Renderer();
        style.p1 = 2;
        style.colour = kInk;
        style.p2 = &picture.image;
        const int32_t geometry[] = {1, 1, 2, 1, 9, 8, mode, 2};  // text mode 2: the digits
        std::copy(std::begin(geometry), std::end(geometry), style.p3_10);
        LabelScene scene(kW, kH);
        scene.Draw(10, style, u"A 73", x, y);
        ASSERT_EQ(std::u16string(scene.buffer.c_str()), u"73");
        const int32_t w = style.GetTextWidth(u"73"), h = style.GetTextHeight();
        ASSERT_GT(w, 8);  // wider than the 8-pixel text box
        ASSERT_EQ(h, 14);  // higher than its 8 rows

        // The picture's rectangle and the text's centre as the scale factors give them.
        double sx = 1.0, sy = 1.0;
        if (mode != 0) {
            sx = w / 8.0;
            sy = h / 8.0;
            if (mode == 1)
                sx = sy = std::max(sx, sy);
        }
        const int32_t pw = static_cast<int32_t>(12 * sx), ph = static_cast<int32_t>(10 * sy);
        const int32_t px = x + 1 - pw / 2, py = y + 1 - ph / 2;
        const int32_t cx = static_cast<int32_t>(px + 11 * sx * 0.5);
        const int32_t cy = static_cast<int32_t>(py + 9 * sy * 0.5);
        std::vector<uint16_t> expected(size_t{kW} * kH, kBack);
        for (int32_t r = py; r < py + ph; ++r)
            for (int32_t c = px; c < px + pw; ++c)
                expected[size_t(r) * kW + c] = kPicture;
        engine->DrawTextHorizontal(expected.data(), 16, kW, kH, 2, u"73", cx - w / 2, cy + h / 3, kInk,
                                   false, kInk);
        EXPECT_EQ(scene.pixels, expected) << "stretch mode " << mode;
    }
}

}  // namespace
