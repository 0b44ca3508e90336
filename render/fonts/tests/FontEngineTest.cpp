#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "cvnCFontEngine.h"
#include "testing/cvnHostTestRoot.h"

namespace {

constexpr const char* kDejaVuBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr uint16_t kWhite = 0xFFFF;
constexpr uint16_t kInk = 0x0000;
constexpr uint16_t kHalo = 0xF800;

struct Reference {
    const char16_t* text;
    uint16_t width12;
    uint16_t width14;
};
const Reference kWidths[] = {
#include "reference/TextWidthReference.inc"
};

// The device's bold font in its place below a fresh device root.
class FontEngine : public cvnHostTesting::DeviceRootTest {
protected:
    void SetUp() override
    {
        DeviceRootTest::SetUp();
        std::filesystem::create_directories(Host("HDD/APP"));
        std::filesystem::copy_file(kDejaVuBold, Host("HDD/APP/BT_Bold.ttf"));
    }
};

// A 16-bit pixel buffer filled with white.
struct Pixels {
    Pixels(int w, int h) : width(w), height(h), data(static_cast<size_t>(w) * h, kWhite) {}
    uint16_t At(int x, int y) const { return data[static_cast<size_t>(y) * width + x]; }
    int Changed() const { return static_cast<int>(std::count_if(data.begin(), data.end(), [](uint16_t p) { return p != kWhite; })); }
    // The changed pixels' box: left, top, right, bottom (inclusive); left > right when none.
    std::vector<int> Box() const
    {
        std::vector<int> box = {width, height, -1, -1};
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (At(x, y) != kWhite) {
                    box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x), std::max(box[3], y)};
                }
            }
        }
        return box;
    }
    int width;
    int height;
    std::vector<uint16_t> data;
};

TEST_F(FontEngine, WidthsMatchFreeTypeMeasuredAlike)
{
    const int slots[] = {0, 1};
    const int sizes[] = {12, 14};
    cvnCFontEngine engine(nullptr, slots, sizes, 2);
    ASSERT_TRUE(engine.IsFontReady(0));
    ASSERT_TRUE(engine.IsFontReady(1));
    for (const Reference& r : kWidths) {
        const std::u16string text = r.text;
        EXPECT_EQ(engine.GetTextWidth(0, r.text), r.width12) << std::string(text.begin(), text.end());
        EXPECT_EQ(engine.GetTextWidth(1, r.text), r.width14) << std::string(text.begin(), text.end());
    }
    EXPECT_EQ(engine.GetTextWidth(0, u"\uFFFF\uE000"), 2) << "characters without glyphs";
    EXPECT_EQ(engine.GetTextWidth(0, u""), 0);
    EXPECT_EQ(engine.GetTextWidth(0, nullptr), 0);
    EXPECT_EQ(engine.GetTextHeight(0), 14);
    EXPECT_EQ(engine.GetTextHeight(1), 16);

    // Past the shared glyph buffer a text gets one of its own.
    const std::u16string longText(300, u'i');
    const std::u16string shortText(200, u'i');
    EXPECT_GT(engine.GetTextWidth(0, longText.c_str()), engine.GetTextWidth(0, shortText.c_str()));
}

TEST_F(FontEngine, SlotsAreReadyOnlyWithFaceAndSize)
{
    cvnCFontEngine engine;
    for (int slot = 0; slot < 3; ++slot) {
        EXPECT_TRUE(engine.IsFontReady(slot)) << slot;
    }
    EXPECT_EQ(engine.GetTextHeight(0), 20) << "default sizes 18, 16, 12";
    EXPECT_EQ(engine.GetTextHeight(2), 14);
    // A style's "no slot" is -1: no slot below 0 or from 3 is read.
    for (int slot : {-1, 3, INT_MIN, INT_MAX}) {
        EXPECT_FALSE(engine.IsFontReady(slot)) << slot;
        EXPECT_EQ(engine.GetTextHeight(slot), 0) << slot;
        EXPECT_EQ(engine.GetTextWidth(slot, u"A"), 0) << slot;
    }

    const int sizes[] = {10, 11};
    EXPECT_EQ(engine.SetFontSizes(nullptr, sizes, 2), 0) << "without a list only one size";
    EXPECT_EQ(engine.GetTextHeight(1), 18) << "unchanged";
    EXPECT_EQ(engine.SetFontSizes(nullptr, sizes, 1), 1);
    EXPECT_EQ(engine.GetTextHeight(2), 12);
    const int badSlots[] = {-1, 7};
    EXPECT_EQ(engine.SetFontSizes(badSlots, sizes, 2), 1) << "slots out of range are passed over";
    EXPECT_EQ(engine.SetFontSizes(badSlots, nullptr, 2), 0);
    EXPECT_EQ(engine.SetFontSizes(badSlots, sizes, 0), 0);

    // LoadFont clears every size: nothing is measured or drawn until sizes are set.
    const int one[] = {1};
    ASSERT_EQ(engine.LoadFont(cvnCFontEngine::kDefaultFontPath, one, 1), 1);
    EXPECT_FALSE(engine.IsFontReady(1));
    EXPECT_FALSE(engine.IsFontReady(0)) << "a slot not named has no face";
    EXPECT_EQ(engine.GetTextWidth(1, u"A"), 0);
    Pixels pixels(40, 20);
    engine.DrawTextHorizontal(pixels.data.data(), 16, 40, 20, 1, u"A", 2, 15, kInk, true, kHalo);
    EXPECT_EQ(pixels.Changed(), 0);
    const int size[] = {12};
    ASSERT_EQ(engine.SetFontSizes(one, size, 1), 1);
    EXPECT_TRUE(engine.IsFontReady(1));
    engine.DrawTextHorizontal(pixels.data.data(), 16, 40, 20, 1, u"A", 2, 15, kInk, true, kHalo);
    EXPECT_GT(pixels.Changed(), 0);

    EXPECT_EQ(engine.LoadFont("\\HDD\\APP\\missing.ttf", nullptr, 0), 0);
    EXPECT_FALSE(engine.IsFontReady(1));
    EXPECT_EQ(engine.LoadFont(cvnCFontEngine::kDefaultFontPath, one, 0), 0) << "a list needs a count";
    EXPECT_EQ(engine.LoadFont(nullptr, nullptr, 0), 0);

    cvnCFontEngine noFont("\\HDD\\APP\\none.ttf");
    EXPECT_FALSE(noFont.IsFontReady(0));
    EXPECT_EQ(noFont.GetTextWidth(0, u"A"), 0);
}

TEST_F(FontEngine, HorizontalTextStandsOnItsBaselineWithAnOptionalHalo)
{
    cvnCFontEngine engine;
    const int width = engine.GetTextWidth(0, u"Hamburg");
    struct Case {
        bool halo;
        int haloPixels;  // at least, 0: none
    };
    for (const Case c : {Case{false, 0}, Case{true, 1}}) {
        Pixels pixels(160, 40);
        engine.DrawTextHorizontal(pixels.data.data(), 16, 160, 40, 0, u"Hamburg", 20, 30, kInk, c.halo, kHalo);
        const std::vector<int> box = pixels.Box();
        const int halo = c.halo ? 1 : 0;
        EXPECT_NEAR(box[0], 20 + 1 - halo, 1) << c.halo;
        EXPECT_NEAR(box[2] - box[0] + 1, width - 2 + 2 * halo, 2) << c.halo;
        EXPECT_LE(box[1], 30 - 13) << "cap height of 18 px";
        EXPECT_GE(box[3], 30 + 2) << "the g's descender";
        EXPECT_LE(box[3], 30 + 6 + halo);
        const auto haloPixels = std::count(pixels.data.begin(), pixels.data.end(), kHalo);
        EXPECT_EQ(haloPixels >= 1, c.haloPixels >= 1) << c.halo;
        EXPECT_GT(std::count(pixels.data.begin(), pixels.data.end(), kInk), 40) << "full coverage writes the colour";
    }
    // A pixel partly covered mixes its channels by the coverage.
    Pixels blended(160, 40);
    std::fill(blended.data.begin(), blended.data.end(), 0x001F);
    engine.DrawTextHorizontal(blended.data.data(), 16, 160, 40, 0, u"O", 20, 30, 0xF800, false, 0);
    bool mixed = false;
    for (uint16_t p : blended.data) {
        mixed |= (p >> 11) > 0 && (p >> 11) < 31 && (p & 0x1F) > 0 && (p & 0x1F) < 31 && ((p >> 5) & 0x3F) == 0;
    }
    EXPECT_TRUE(mixed);
}

// Pixels changed by drawing at (cx, cy) in direction (dx, dy), relative to the centre.
std::vector<std::pair<int, int>> Marks(cvnCFontEngine& engine, int dx, int dy)
{
    Pixels pixels(200, 200);
    engine.DrawText(pixels.data.data(), 16, 200, 200, 0, u"Rue", 100, 100, dx, dy, kInk, 0, kHalo);
    std::vector<std::pair<int, int>> marks;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 200; ++x) {
            if (pixels.At(x, y) != kWhite) {
                marks.emplace_back(x - 100, y - 100);
            }
        }
    }
    return marks;
}

TEST_F(FontEngine, TurnedTextIsCentredOnItsPointAndTurnsWithTheDirection)
{
    cvnCFontEngine engine;
    const auto straight = Marks(engine, 1, 0);
    ASSERT_FALSE(straight.empty());
    int left = 0, right = 0, top = 0, bottom = 0;
    for (auto [x, y] : straight) {
        left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
    }
    EXPECT_NEAR(left + right, 0, 3) << "centred across";
    EXPECT_NEAR(top + bottom, 0, 3) << "centred up and down";
    EXPECT_GT(right - left, bottom - top);

    EXPECT_EQ(Marks(engine, 5, 0), straight) << "only the direction counts";
    // No direction used to divide by zero; it draws as (1, 0).
    EXPECT_EQ(Marks(engine, 0, 0), straight);
    EXPECT_EQ(Marks(engine, INT_MAX, 0), straight);

    // (0, 1) turns a quarter counter-clockwise with y up: on the screen (x, y) goes to (y, -x).
    const auto turned = Marks(engine, 0, 1);
    size_t matched = 0;
    for (auto [x, y] : straight) {
        for (int ex = -1; ex <= 1; ++ex) {
            if (std::find(turned.begin(), turned.end(), std::make_pair(y + ex, -x)) != turned.end()) {
                ++matched;
                break;
            }
        }
    }
    EXPECT_GT(matched, straight.size() * 9 / 10) << matched << " of " << straight.size();
    EXPECT_NEAR(static_cast<double>(turned.size()), static_cast<double>(straight.size()), straight.size() * 0.1);
    Marks(engine, INT_MIN, INT_MIN);  // no overflow under UBSan
}

TEST_F(FontEngine, GlyphsAreClippedPixelByPixelAtTheBufferEdges)
{
    cvnCFontEngine engine;
    // The same text drawn into a big buffer and into a small one lying inside it at (70, 40).
    Pixels big(200, 100);
    engine.DrawTextHorizontal(big.data.data(), 16, 200, 100, 0, u"WWWWWW", 60, 55, kInk, true, kHalo);
    Pixels small(40, 10);
    engine.DrawTextHorizontal(small.data.data(), 16, 40, 10, 0, u"WWWWWW", 60 - 70, 55 - 40, kInk, true, kHalo);
    ASSERT_GT(small.Changed(), 0);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 40; ++x) {
            ASSERT_EQ(small.At(x, y), big.At(x + 70, y + 40)) << x << "," << y;
        }
    }
    // Wholly outside, at any distance, or in buffers that cannot be drawn: nothing.
    for (int x : {-1000, 1000, INT_MIN, INT_MAX}) {
        Pixels pixels(40, 10);
        engine.DrawTextHorizontal(pixels.data.data(), 16, 40, 10, 0, u"WWWWWW", x, 8, kInk, true, kHalo);
        engine.DrawText(pixels.data.data(), 16, 40, 10, 0, u"WWWWWW", x, x, 1, 1, kInk, 0, kHalo);
        EXPECT_EQ(pixels.Changed(), 0) << x;
    }
    Pixels pixels(40, 10);
    engine.DrawTextHorizontal(pixels.data.data(), 8, 40, 10, 0, u"W", 5, 8, kInk, false, 0);
    engine.DrawTextHorizontal(pixels.data.data(), 16, 0, 10, 0, u"W", 5, 8, kInk, false, 0);
    engine.DrawTextHorizontal(pixels.data.data(), 16, 40, -10, 0, u"W", 5, 8, kInk, false, 0);
    engine.DrawTextHorizontal(nullptr, 16, 40, 10, 0, u"W", 5, 8, kInk, false, 0);
    engine.DrawTextHorizontal(pixels.data.data(), 16, 40, 10, -1, u"W", 5, 8, kInk, false, 0);
    EXPECT_EQ(pixels.Changed(), 0);
}

}  // namespace
