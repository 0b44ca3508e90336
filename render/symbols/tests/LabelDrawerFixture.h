// What the label drawer tests share: a painter set over an offscreen dual canvas, hand-made
// bitmap fonts of solid glyphs, and readers of the pixels drawn.
#pragma once

#include "BitmapFont.h"
#include "DualCanvas.h"
#include "LabelDrawer.h"
#include "PainterSet.h"
#include "cvnCFontEngine.h"
#include "testing/cvnHostTestRoot.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace labeltest {

constexpr uint16_t kBack = 0x0841;

// Printable ASCII in one range, every glyph a solid block glyphWidth wide: a text's ink is a
// box as wide as the text's glyphs.
struct BlockFont {
    explicit BlockFont(uint8_t height, uint16_t glyphWidth = 3)
    {
        const uint16_t glyphs = kLast - kFirst + 1;
        const uint32_t columns = uint32_t{glyphs} * glyphWidth;
        rowBytes = static_cast<uint16_t>((columns + 7) / 8);
        strip.assign(size_t{rowBytes} * height, 0);
        for (uint32_t r = 0; r < height; ++r)
            for (uint32_t c = 0; c < columns; ++c)
                strip[r * rowBytes + c / 8] |= static_cast<uint8_t>(0x80u >> (c % 8));
        for (uint16_t i = 0; i <= glyphs; ++i)
            offsets.push_back(static_cast<uint16_t>(i * glyphWidth));
        font.format = BitmapFont::kOneBit;
        font.height = height;
        font.rowBytes = rowBytes;
        font.firstChar = kFirst;
        font.lastChar = kLast;
        font.offsets = offsets.data();
        font.bitmap = strip.data();
    }
    static constexpr char16_t kFirst = u' ';
    static constexpr char16_t kLast = u'~';
    uint16_t rowBytes = 0;
    std::vector<uint8_t> strip;
    std::vector<uint16_t> offsets;
    BitmapFont font;
};

struct Box {
    int32_t left = 0, top = 0, right = -1, bottom = -1;  // inclusive; right < left when empty
    bool Empty() const { return right < left; }
    int32_t Width() const { return right - left + 1; }
    int32_t Height() const { return bottom - top + 1; }
    bool operator==(const Box&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Box& b)
{
    return out << "(" << b.left << ", " << b.top << ") - (" << b.right << ", " << b.bottom << ")";
}

// A painter set whose drawers draw on width x height pixels of the background colour.
class LabelScene {
public:
    LabelScene(int32_t w, int32_t h)
        : width(w), height(h), pixels(static_cast<size_t>(w) * h, kBack),
          canvas(0, pixels.data(), w, h)
    {
        set.canvas = &canvas;
    }

    LabelDrawer& Drawer(int32_t kind) { return *set.LabelDrawerOf(kind); }

    // Draws text at the anchor with the label's box and colour in the style of a kind.
    void Draw(int32_t kind, const cvnSkin::StyleRecord& style, std::u16string text, int32_t x,
              int32_t y, Box box = {}, uint32_t colour = 0)
    {
        buffer = text;
        anchor[0] = x;
        anchor[1] = y;
        labelBox[0] = box.left;
        labelBox[1] = box.top;
        labelBox[2] = box.right;
        labelBox[3] = box.bottom;
        LabelItem item{anchor, buffer.data(), labelBox, colour};
        Drawer(kind).Draw(&item, &style);
    }

    uint16_t At(int32_t x, int32_t y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    int32_t Count(uint16_t colour) const
    {
        int32_t n = 0;
        for (uint16_t p : pixels)
            n += p == colour;
        return n;
    }
    int32_t Touched() const { return static_cast<int32_t>(pixels.size()) - Count(kBack); }
    // The bounding box of the pixels of one colour.
    Box BoundsOf(uint16_t colour) const
    {
        return BoundsWhere([colour](uint16_t p) { return p == colour; });
    }
    // Blended text is told apart by its main channel: red text on a blue halo.
    static bool Reddish(uint16_t p) { return p != kBack && (p >> 11) > (p & 0x1F); }
    static bool Bluish(uint16_t p) { return p != kBack && (p & 0x1F) > (p >> 11); }
    template <class Test>
    int32_t CountWhere(Test test) const
    {
        int32_t n = 0;
        for (uint16_t p : pixels)
            n += test(p) ? 1 : 0;
        return n;
    }
    template <class Test>
    Box BoundsWhere(Test test) const
    {
        Box b{width, height, -1, -1};
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
                if (test(At(x, y))) {
                    b.left = std::min(b.left, x);
                    b.right = std::max(b.right, x);
                    b.top = std::min(b.top, y);
                    b.bottom = std::max(b.bottom, y);
                }
        return b.right < 0 ? Box{} : b;
    }
    // The bounding box of every pixel drawn.
    Box Drawn() const
    {
        Box b{width, height, -1, -1};
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
                if (At(x, y) != kBack) {
                    b.left = std::min(b.left, x);
                    b.right = std::max(b.right, x);
                    b.top = std::min(b.top, y);
                    b.bottom = std::max(b.bottom, y);
                }
        return b.right < 0 ? Box{} : b;
    }
    // Rows of one character a pixel: the character of a listed colour, '.' for the background,
    // '?' for any other.
    std::vector<std::string> Picture(const Box& area,
                                     const std::vector<std::pair<uint16_t, char>>& key) const
    {
        std::vector<std::string> rows;
        for (int32_t y = area.top; y <= area.bottom; ++y) {
            std::string row;
            for (int32_t x = area.left; x <= area.right; ++x) {
                char c = At(x, y) == kBack ? '.' : '?';
                for (const auto& [colour, mark] : key)
                    if (At(x, y) == colour)
                        c = mark;
                row += c;
            }
            rows.push_back(row);
        }
        return rows;
    }
    void Clear() { pixels.assign(pixels.size(), kBack); }

    int32_t width, height;
    std::vector<uint16_t> pixels;
    DualCanvas canvas;
    PainterSet set;
    std::u16string buffer;
    int32_t anchor[2] = {};
    int32_t labelBox[4] = {};
};

// A device root holding the text renderer's font, and the renderer over it: slots 0 to 2 of 18,
// 16 and 12 pixels.
class WithFontEngine : public cvnHostTesting::DeviceRootTest {
protected:
    static constexpr const char* kDejaVuBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    void SetUp() override
    {
        DeviceRootTest::SetUp();
        std::filesystem::create_directories(Host("HDD/APP"));
        std::filesystem::copy_file(kDejaVuBold, Host("HDD/APP/BT_Bold.ttf"));
        engine = std::make_unique<cvnCFontEngine>();
        ASSERT_TRUE(engine->IsFontReady(2));
    }
    // What the style records hold.
    const void* Renderer() const { return static_cast<cvnBCFontEngine*>(engine.get()); }

    std::unique_ptr<cvnCFontEngine> engine;
};

}  // namespace labeltest
