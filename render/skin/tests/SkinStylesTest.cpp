#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "MapImage.h"
#include "cvnBCFontEngine.h"
#include "cvnSkinStyles.h"
#include "cvnSkinWriter.h"

using namespace cvnSkin;
namespace W = cvnSkinWriter;

namespace {

// A style node: painter type and kind, then 32-bit words from offset 16.
W::Node StyleNode(uint8_t kind, int32_t type, std::initializer_list<int32_t> words)
{
    W::Node node = W::Style(type, kind);
    for (int32_t word : words) {
        node.Int32(word);
    }
    return node;
}

int32_t Halves(int16_t low, int16_t high)
{
    return static_cast<int32_t>(static_cast<uint16_t>(low) | static_cast<uint32_t>(static_cast<uint16_t>(high)) << 16);
}

// Answers with the slot it was asked about, so that a test sees which slot a style names.
class SlotEcho : public cvnBCFontEngine {
public:
    int LoadFont(const char*, const int*, int) override { return 0; }
    int SetFontSizes(const int*, const int*, int) override { return 0; }
    bool IsFontReady(int slot) override { return static_cast<unsigned>(slot) < 3; }
    void DrawText(uint16_t*, int, int, int, int, const char16_t*, int, int, int, int, uint32_t, int, uint32_t) override {}
    void DrawTextHorizontal(uint16_t*, int, int, int, int, const char16_t*, int, int, uint32_t, bool, uint32_t) override {}
    uint16_t GetTextWidth(int slot, const char16_t*) override { return IsFontReady(slot) ? 100 + slot : 0; }
    uint16_t GetTextHeight(int slot) override { return IsFontReady(slot) ? 10 + slot : 0; }
};

// One symbol's styles compiled in order, as the skin compiler does: a sizing pass, then the
// records built into a buffer of that size.
struct Compiled {
    Compiled(std::vector<W::Node> styles, const StyleImages& images = {}, const StyleFonts& fonts = {})
    {
        const std::string bytes = W::Bytes(W::List({W::List({W::Colour(0x11112222), W::Colour(0x0000F800)}),
                                                     W::List(std::move(styles))}));
        tree.assign(bytes.begin(), bytes.end());
        const cvnSkinNode symbol(tree.data(), tree.data() + tree.size(), 3);
        const cvnSkinColorList palette(symbol.GetChild(0));
        const cvnSkinStyleList list(symbol.GetChild(1));
        uint32_t sized = 0;
        for (uint32_t k = 0; k < list.GetCount(); ++k) {
            CompileStyle(nullptr, sized, list.GetItem(k), palette, nullptr, 0, images, fonts);
        }
        buffer.reset(new uint8_t[sized + 8]);
        for (uint32_t k = 0; k < list.GetCount(); ++k) {
            starts.push_back(size);
            records.push_back(CompileStyle(buffer.get(), size, list.GetItem(k), palette, records.data(), k, images, fonts));
        }
        EXPECT_EQ(size, sized) << "both passes take the same room";
    }
    template <class T>
    const T& As(size_t k) const
    {
        EXPECT_NE(dynamic_cast<const T*>(records.at(k)), nullptr) << k;
        return *dynamic_cast<const T*>(records.at(k));
    }
    std::vector<uint8_t> tree;
    std::unique_ptr<uint8_t[]> buffer;
    uint32_t size = 0;
    std::vector<uint32_t> starts;
    std::vector<const StyleRecord*> records;
};

TEST(SkinStyles, LineAndAreaRecordsResolveTheirReferences)
{
    const Compiled c({
        StyleNode(0, 3, {1, 0x101, 77, 88}),     // 0: plain line, attributes past 21 ignored
        StyleNode(0, 13, {0, 0, 1, 5, 0}),       // 1: refers to itself and to style 0
        StyleNode(0, 9, {0, 0, 7, 8, 0, 1, 1, 0}),  // 2: four colours from the palette
        StyleNode(0, 1, {0, 1, 30, 40, 1}),      // 3: colour index 0, style colour set
        StyleNode(1, 8, {1, 1, 2, 9, 7}),        // 4: area referring to styles 2 and 7 (later)
        StyleNode(4, 1, {}),                     // 5: no such kind
        StyleNode(0, 15, {}),                    // 6: no such line painter
    });
    const auto& plain = c.As<LineStyle3>(0);
    EXPECT_EQ(plain.kind, 0u);
    EXPECT_EQ(plain.colour, 0x0000F800u);
    EXPECT_EQ(plain.useStyleColour, 1);
    EXPECT_EQ(plain.needsFlatCoordinates, 0);

    const auto& self = c.As<LineStyle13>(1);
    EXPECT_EQ(self.p1, nullptr) << "a style cannot name itself";
    EXPECT_EQ(self.p2, 5);
    EXPECT_EQ(self.p3, c.records[0]);
    EXPECT_EQ(self.colour, 0u) << "type 13 takes no colour";
    EXPECT_EQ(self.needsFlatCoordinates, 1);

    const auto& colours = c.As<LineStyle9>(2);
    EXPECT_EQ(colours.p1, 7);
    EXPECT_EQ(colours.p2, 8);
    EXPECT_EQ(colours.p3, 0x11112222u) << "the whole colour word";
    EXPECT_EQ(colours.p4, 0x0000F800u);

    const auto& first = c.As<LineStyle1>(3);
    EXPECT_EQ(first.colour, 0x11112222u);
    EXPECT_EQ(first.p1, 30);
    EXPECT_EQ(first.p2, 40);
    EXPECT_EQ(first.p3, 1);

    const auto& area = c.As<AreaStyle8>(4);
    EXPECT_EQ(area.kind, 1u);
    EXPECT_EQ(area.p1, c.records[2]);
    EXPECT_EQ(area.p2, 9);
    EXPECT_EQ(area.p3, nullptr);

    EXPECT_EQ(c.records[5], nullptr);
    EXPECT_EQ(c.records[6], nullptr);
    EXPECT_EQ(c.starts[6], c.starts[5]) << "an unknown kind takes no room";
    for (size_t k = 0; k < c.records.size(); ++k) {
        if (c.records[k] != nullptr) {
            EXPECT_EQ(reinterpret_cast<uintptr_t>(c.records[k]) % 8, 0u) << "records hold pointers: " << k;
        }
    }
}

TEST(SkinStyles, SymbolSizesImagesAndFonts)
{
    // An image table of one 16 x 16 image: its offset word, then the image.
    struct Table {
        uint32_t offset = 8;
        uint32_t pad = 0;
        MapImage image;
    } table;
    table.image.width = 16;
    table.image.height = 16;
    const StyleImages images{1, reinterpret_cast<const uint8_t*>(&table)};
    SlotEcho engine;
    StyleFonts fonts;
    static const char kFontBytes[64] = {};
    fonts.handles[2] = reinterpret_cast<const BitmapFont*>(kFontBytes);
    fonts.renderer = &engine;

    const Compiled c({
        StyleNode(2, 2, {55, 0, -3, 4}),   // 0: image 0 moved by (-3, 4)
        StyleNode(2, 1, {0, 1}),           // 1: image 1 does not exist
        StyleNode(1, 3, {0, 0, -1}),       // 2: area pattern of image -1
        StyleNode(3, 8, {1, 0, Halves(-1, 0)}),                  // 3: slot -1 kept signed
        StyleNode(3, 6, {1, 0, 0, 0, 0, 0, Halves(-1, 7), Halves(-2, 0)}),  // 4: slot -1 as 65535
        StyleNode(3, 8, {1, 0, Halves(2, 0)}),                   // 5: slot 2
        StyleNode(3, 4, {0, 0, 0, 2, 4, -1, 0, 0, 0, 0, 1}),      // 6: fonts 2, none, none
    }, images, fonts);

    const auto& moved = c.As<SymbolStyle2>(0);
    EXPECT_EQ(moved.value, 55);
    EXPECT_EQ(moved.image, &table.image);
    int32_t width = 0;
    int32_t height = 0;
    moved.GetSize(width, height);
    EXPECT_EQ(width, 19);
    EXPECT_EQ(height, 20);
    c.As<SymbolStyle1>(1).GetSize(width, height);
    EXPECT_EQ(c.As<SymbolStyle1>(1).image, nullptr);
    EXPECT_EQ(width, 0) << "no image, no room";
    EXPECT_EQ(height, 0);
    EXPECT_EQ(c.As<AreaStyle3>(2).p1, nullptr);

    const auto& signedSlot = c.As<TextStyle8>(3);
    EXPECT_EQ(signedSlot.p1, -1);
    EXPECT_EQ(signedSlot.font, &engine);
    EXPECT_EQ(signedSlot.GetTextWidth(u"A"), 0) << "slot -1 is no slot";
    EXPECT_EQ(signedSlot.GetTextHeight(), 0);
    const auto& unsignedSlot = c.As<TextStyle6>(4);
    EXPECT_EQ(unsignedSlot.p1, 65535);
    EXPECT_EQ(unsignedSlot.p2, 7);
    EXPECT_EQ(unsignedSlot.p3, -2);
    EXPECT_EQ(unsignedSlot.colour, 0x0000F800u);
    EXPECT_EQ(c.As<TextStyle8>(5).GetTextWidth(u"A"), 102);
    EXPECT_EQ(c.As<TextStyle8>(5).GetTextHeight(), 12);

    const auto& handles = c.As<TextStyle4>(6);
    EXPECT_EQ(handles.font, fonts.handles[2]);
    EXPECT_EQ(handles.p1, nullptr) << "font index 4";
    EXPECT_EQ(handles.p2, nullptr) << "font index -1";
    EXPECT_EQ(handles.p3, 0x11112222u);
    EXPECT_EQ(handles.p7, 1);
}

TEST(SkinStyles, MissingColoursAndShortNodesRaise)
{
    struct Case {
        const char* what;
        W::Node node;
    };
    const Case cases[] = {
        {"colour index past the palette", StyleNode(0, 2, {2, 0, 0})},
        {"negative colour index", StyleNode(3, 3, {-1, 0, 0})},
        {"line of type 1 without its parameters", StyleNode(0, 1, {0, 0})},
    };
    for (const Case& c : cases) {
        EXPECT_THROW(Compiled({c.node}), cvnSkinBinaryError) << c.what;
    }
}

}  // namespace
