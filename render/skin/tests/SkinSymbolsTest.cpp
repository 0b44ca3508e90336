#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "MapImage.h"
#include "cvnSkinSymbols.h"
#include "cvnSkinWriter.h"
#include "testing/cvnHostTestRoot.h"

using namespace cvnSkin;
namespace W = cvnSkinWriter;

namespace {

std::array<W::Node, 7> EmptyCategories()
{
    std::array<W::Node, 7> categories;
    for (W::Node& category : categories) {
        category = W::EmptyCategory();
    }
    return categories;
}

// A symbol with one plain line style per given style count and the given level indexes.
W::Node LineSymbol(int32_t number, std::vector<int32_t> levels, int styles = 2, std::vector<int32_t> refs = {})
{
    std::vector<W::Node> list;
    for (int k = 0; k < styles; ++k) {
        W::Node style = W::Style(3, 0);
        style.Int32(0).Int32(0);
        list.push_back(style);
    }
    std::vector<W::Node> imageRefs;
    for (int32_t ref : refs) {
        imageRefs.push_back(W::ImageRef(ref));
    }
    return W::Symbol(number, levels, W::List({W::Colour(0x1234)}), W::List(list), W::List(imageRefs));
}

W::Node Square(int16_t width, int16_t height, char fill = 'p')
{
    return W::Image(0, width, height, 0, 16, std::string(static_cast<size_t>(width) * height * 2, fill));
}

// A skin document over heap bytes the test owns.
struct Skin {
    explicit Skin(const W::Node& root) : bytes(W::Bytes(root)), data(bytes.begin(), bytes.end())
    {
        attached = document.Attach(data.data(), data.size());
    }
    std::string bytes;
    std::vector<uint8_t> data;
    cvnSkinDocument document;
    bool attached = false;
};

void ExpectEmpty(const cvnSkinSymbols& symbols, const char* what)
{
    EXPECT_EQ(symbols.GetSize(), 0u) << what;
    EXPECT_EQ(symbols.GetColorCount(), 0u) << what;
    EXPECT_EQ(symbols.GetColorTable(), nullptr) << what;
    for (int t = 0; t < 7; ++t) {
        EXPECT_EQ(symbols.GetSymbolCount(t), 0u) << what;
        EXPECT_EQ(symbols.GetTableSize(t), 0u) << what;
    }
}

TEST(SkinSymbols, EmptyCategoriesGiveTheColourTableAndSizeOne)
{
    const Skin skin(W::Skin(11, 0, W::List({W::Colour(0x7FFF0001), W::Colour(2), W::Colour(3)}), EmptyCategories()));
    ASSERT_TRUE(skin.attached);
    cvnSkinSymbols symbols;
    ASSERT_TRUE(symbols.Compile(skin.document, {}));
    EXPECT_EQ(symbols.GetSize(), 8u) << "three colours and their pad";
    ASSERT_EQ(symbols.GetColorCount(), 3u);
    EXPECT_EQ(symbols.GetColorTable()[0], 0x0001) << "the low 16 bits";
    EXPECT_EQ(symbols.GetColorTable()[2], 3);
    for (int t = 0; t < 7; ++t) {
        EXPECT_EQ(symbols.GetTableSize(t), 1u) << t;
        EXPECT_EQ(symbols.GetSymbolCount(t), 0u) << t;
    }
    EXPECT_EQ(symbols.FindSymbol(0, 0), nullptr);
    symbols.Release();
    ExpectEmpty(symbols, "released");
}

TEST(SkinSymbols, LevelListsTableSizesAndLookups)
{
    std::array<W::Node, 7> categories = EmptyCategories();
    categories[1] = W::Category(1, W::List({}), W::List({
        LineSymbol(2, {0, 1, 1, 1}),
        LineSymbol(7, {0, 0, 0, 0}),
        LineSymbol(3, {-1, 2, 1}),  // -1 and the style count name no style
        LineSymbol(-1, {0}),        // numbers outside 0..65535 make no table entry
        LineSymbol(0x7FFFFFFF, {0}),
    }));
    const Skin skin(W::Skin(12, 1, W::List({W::Colour(1)}), categories));
    cvnSkinSymbols symbols;
    ASSERT_TRUE(symbols.Compile(skin.document, {}));
    EXPECT_EQ(symbols.GetTableSize(1), 8u) << "numbers 2 and 7";
    EXPECT_EQ(symbols.GetSymbolCount(1), 5u);
    EXPECT_EQ(symbols.GetTableSize(0), 1u);

    const SymbolVariants* two = symbols.FindSymbol(1, 2);
    ASSERT_NE(two, nullptr);
    ASSERT_EQ(two->levelCount, 2) << "levels 3, 5, 5, 5 as stored indexes 0, 1, 1, 1";
    ASSERT_NE(two->levels[0], nullptr);
    ASSERT_NE(two->levels[1], nullptr);
    EXPECT_NE(two->levels[0], two->levels[1]);
    EXPECT_EQ(two->levels[0]->kind, 0u);
    EXPECT_EQ(static_cast<const LineStyle*>(two->levels[0])->colour, 0x1234u);
    EXPECT_EQ(symbols.FindSymbol(1, 7)->levelCount, 1);
    EXPECT_EQ(symbols.FindSymbol(1, 5), nullptr);
    EXPECT_EQ(symbols.FindSymbol(0, 2), nullptr);
    EXPECT_EQ(symbols.FindSymbol(7, 2), nullptr);

    const SymbolVariants* three = symbols.FindSymbol(1, 3);
    ASSERT_EQ(three->levelCount, 3);
    EXPECT_EQ(three->levels[0], nullptr);
    EXPECT_EQ(three->levels[1], nullptr);
    EXPECT_NE(three->levels[2], nullptr);
    EXPECT_NE(symbols.FindSymbol(1, -1), nullptr) << "still found by its number";

    for (uint32_t i = 0; i < symbols.GetSymbolCount(1); ++i) {
        EXPECT_EQ(reinterpret_cast<uintptr_t>(symbols.GetSymbol(1, i)) % 8, 0u) << i;
    }
}

TEST(SkinSymbols, BestImageFitsTheAskedSize)
{
    std::array<W::Node, 7> categories = EmptyCategories();
    categories[4] = W::Category(4, W::List({Square(16, 16), Square(24, 24), Square(32, 32), Square(24, 40)}),
                                W::List({LineSymbol(1, {0}, 1, {0, 1, 2}), LineSymbol(2, {0}, 1, {0, 3}),
                                         LineSymbol(3, {0}, 1, {9, -1}), LineSymbol(4, {0}, 1, {})}));
    const Skin skin(W::Skin(11, 0, W::List({}), categories));
    cvnSkinSymbols symbols;
    ASSERT_TRUE(symbols.Compile(skin.document, {}));
    struct Case {
        int32_t number, width, height;
        int expectWidth, expectHeight;  // 0: none
    };
    const Case cases[] = {
        {1, 24, 24, 24, 24}, {1, 30, 30, 24, 24}, {1, 8, 8, 0, 0}, {1, 100, 100, 32, 32},
        {2, 30, 30, 24, 40}, {3, 30, 30, 0, 0},   {4, 30, 30, 0, 0}, {5, 30, 30, 0, 0},
        {1, 16, 0x10010, 16, 16},  // the height is a signed 16-bit number: 16
        {1, 100, 0x8010, 0, 0},    // and this one is negative
    };
    for (const Case& c : cases) {
        const MapImage* image = symbols.FindBestImage(4, c.number, c.width, c.height);
        if (c.expectWidth == 0) {
            EXPECT_EQ(image, nullptr) << c.number << " " << c.width;
            continue;
        }
        ASSERT_NE(image, nullptr) << c.number << " " << c.width;
        EXPECT_EQ(image->width, c.expectWidth) << c.number << " " << c.width;
        EXPECT_EQ(image->height, c.expectHeight) << c.number << " " << c.width;
    }
}

class SkinFileSymbols : public cvnHostTesting::DeviceRootTest {};

TEST_F(SkinFileSymbols, CopiedPixelsOutliveTheDocumentAndMappedOnesPointIntoTheFile)
{
    std::array<W::Node, 7> categories = EmptyCategories();
    W::Node overlong = Square(4, 4, 'z');
    overlong.attributes[4] = 100;  // data length past the record
    categories[4] = W::Category(4, W::List({Square(2, 3, 'a'), overlong}),
                                W::List({LineSymbol(1, {0}, 1, {0, 1})}));
    const W::Node root = W::Skin(12, 5, W::List({W::Colour(9)}), categories);

    cvnSkinSymbols copied;
    {
        auto skin = std::make_unique<Skin>(root);
        ASSERT_TRUE(copied.Compile(skin->document, {}));
    }
    const MapImage* image = copied.FindBestImage(4, 1, 2, 3);
    ASSERT_NE(image, nullptr);
    ASSERT_NE(image->pixels, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(image->pixels), 12), std::string(12, 'a'));
    const MapImage* broken = copied.FindBestImage(4, 1, 200, 200);
    ASSERT_NE(broken, nullptr);
    EXPECT_EQ(broken->width, 4);
    EXPECT_EQ(broken->pixels, nullptr) << "data the record cannot hold is no image";

    WriteHost("USR/UGDS.msd", W::Bytes(root));
    cvnSkinSymbols mapped;
    ASSERT_TRUE(mapped.LoadAndCompile(u"\\USR\\UGDS.msd", {}));
    const MapImage* fromFile = mapped.FindBestImage(4, 1, 2, 3);
    ASSERT_NE(fromFile, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(fromFile->pixels), 12), std::string(12, 'a'));
    EXPECT_LT(mapped.GetSize(), copied.GetSize()) << "mapped pixels are not copied";

    EXPECT_FALSE(mapped.LoadAndCompile(u"\\USR\\missing.msd", {}));
    ExpectEmpty(mapped, "missing file");
}

// Damaged skins fail cleanly: no error escapes, nothing is kept, nothing is read past the bytes.
TEST_F(SkinFileSymbols, DamagedSkinsFailAndLeaveTheObjectEmpty)
{
    std::array<W::Node, 7> good = EmptyCategories();
    good[0] = W::Category(0, W::List({Square(2, 2)}), W::List({LineSymbol(1, {0, 1})}));
    const W::Node root = W::Skin(12, 5, W::List({W::Colour(9)}), good);
    const std::string bytes = W::Bytes(root);

    W::Node overlong = root;
    overlong.children[2].children[1].children[0].length = 100000;
    W::Node hugeCount = root;
    hugeCount.children[2].children[1].childCount = 0x40000000;
    W::Node deep = root;
    deep.children[2].children[1].children[0].children[1].children[0].Add(W::List({}));
    W::Node badColour = root;
    badColour.children[2].children[1].children[0].children[1].children[0].attributes[8] = 5;
    W::Node noLevels = root;
    W::Node& symbol = noLevels.children[2].children[1].children[0];
    symbol.attributes.resize(4);  // number only: level 1 is not there

    const std::pair<const char*, std::string> cases[] = {
        {"truncated", bytes.substr(0, bytes.size() - 9)},
        {"over-long record", W::Bytes(overlong)},
        {"huge child count", W::Bytes(hugeCount)},
        {"nested below the styles", W::Bytes(deep)},
        {"colour outside the palette", W::Bytes(badColour)},
        {"symbol without levels", W::Bytes(noLevels)},
        {"header without children", W::Bytes(W::Header(11))},
        {"header with colours only", W::Bytes(W::Header(11).Add(W::List({W::Colour(1)})))},
    };
    for (const auto& [what, damaged] : cases) {
        WriteHost("APP/Skins/usr_attributes.msd", bytes);
        cvnSkinSymbols symbols;
        ASSERT_TRUE(symbols.LoadAndCompile(u"\\APP\\Skins\\usr_attributes.msd", {})) << what;
        WriteHost("APP/Skins/usr_attributes.msd", damaged);
        EXPECT_FALSE(symbols.LoadAndCompile(u"\\APP\\Skins\\usr_attributes.msd", {})) << what;
        ExpectEmpty(symbols, what);

        std::vector<uint8_t> heap(damaged.begin(), damaged.end());
        cvnSkinDocument document;
        bool attached = false;
        try {
            attached = document.Attach(heap.data(), heap.size());
        } catch (const cvnSkinError&) {
        }
        if (attached) {
            EXPECT_FALSE(symbols.Compile(document, {})) << what;
            ExpectEmpty(symbols, what);
        }
    }
    cvnSkinDocument empty;
    cvnSkinSymbols symbols;
    EXPECT_FALSE(symbols.Compile(empty, {})) << "no root";
}

}  // namespace
