#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "EngineDoubles.h"
#include "EngineSymbolSet.h"
#include "MapDrawInterface.h"
#include "cvnSkinStyles.h"
#include "cvnSkinSymbols.h"
#include "cvnSkinWriter.h"

using namespace engine_doubles;
using namespace cvnSkin;
namespace W = cvnSkinWriter;

namespace {

// The engine's services with a real symbol set and the process-wide colour table.
struct RealSymbolServices : FakeServices {
    EngineSymbolSet* real = nullptr;
    std::unique_ptr<IMapSymbolSet> CreateSymbolSet(uint16_t classCount) override
    {
        auto s = std::make_unique<EngineSymbolSet>(classCount);
        real = s.get();
        return s;
    }
    bool SetMapColor(int32_t index, uint16_t colour) override { return MapSymbolSet::SetMapColor(index, colour); }
};

W::Node LineSymbol(int32_t number, std::vector<int32_t> levels, uint32_t colour)
{
    std::vector<W::Node> styles;
    for (int k = 0; k < 2; ++k) {
        W::Node style = W::Style(3, 0);
        style.Int32(0).Int32(0);
        styles.push_back(style);
    }
    return W::Symbol(number, levels, W::List({W::Colour(colour)}), W::List(styles), W::List({}));
}

uint32_t LineColour(const cvnSkin::StyleRecord* record)
{
    return record != nullptr ? static_cast<const LineStyle*>(record)->colour : 0xFFFFFFFFu;
}

}  // namespace

TEST(SkinHandOver, RealEngineAnswersTheSkinsSymbolsAndColours)
{
    std::array<W::Node, 7> categories;
    for (W::Node& category : categories) {
        category = W::EmptyCategory();
    }
    categories[1] = W::Category(1, W::List({}), W::List({
        LineSymbol(2, {0, 1, 1, 1}, 0x1234),
        LineSymbol(5, {1}, 0x0F0F),
        LineSymbol(70000, {0}, 0x7777),  // beyond the named limit: no table entry
    }));
    categories[4] = W::Category(1, W::List({}), W::List({LineSymbol(0, {0}, 0x4321)}));
    const std::string bytes = W::Bytes(W::Skin(12, 1, W::List({W::Colour(0xF800), W::Colour(0x07E0),
                                                                W::Colour(0x001F)}), categories));
    std::vector<uint8_t> data(bytes.begin(), bytes.end());
    cvnSkinDocument document;
    ASSERT_TRUE(document.Attach(data.data(), data.size()));
    cvnSkinSymbols skin;
    ASSERT_TRUE(skin.Compile(document, {}));

    FakeOpener opener;
    RealSymbolServices services;
    FakeLayerItems items;
    const PositionRecord p{47.0, 8.0, 0, 0};
    MapDrawInterface facade(0, {0, 0, 240, 320}, {0, 0, 240, 320}, nullptr, nullptr, &p, 10, 0, 0, 1.0, 2.0, 3.0,
                            MapDrawParts{&opener, &services, &items});
    ASSERT_TRUE(facade.HasEngine());
    ASSERT_NE(services.real, nullptr);
    MapSymbolSet::SetMapColor(3, 0xABCD);

    // The cluster layer's groups point into the skin's symbols: every hand-over drops them.
    ASSERT_NE(services.drawer, nullptr);
    const int32_t resets = services.drawer->clusterResets;
    EXPECT_TRUE(skin.HandOver(facade));
    EXPECT_GT(services.drawer->clusterResets, resets);

    const MapSymbolSet& symbols = services.real->Symbols();
    EXPECT_EQ(MapSymbolSet::GetMapColor(0), 0xF800);
    EXPECT_EQ(MapSymbolSet::GetMapColor(1), 0x07E0);
    EXPECT_EQ(MapSymbolSet::GetMapColor(2), 0x001F);
    EXPECT_EQ(MapSymbolSet::GetMapColor(3), 0xABCD) << "colours past the skin's stay";

    EXPECT_EQ(symbols.SymbolCount(MapSymbolSet::kLine), 6) << "1 + the largest number within the limit";
    EXPECT_EQ(symbols.SymbolCount(MapSymbolSet::kPoint), 1);
    EXPECT_EQ(symbols.SymbolCount(MapSymbolSet::kArea), 1) << "an empty table has size 1";
    EXPECT_EQ(symbols.GetAreaSymbol(0), nullptr);

    // Symbol 2 has levels 3, 5, 5, 5: the first style at level 1, the second from level 2 on.
    const SymbolVariants* two = skin.FindSymbol(1, 2);
    ASSERT_NE(two, nullptr);
    struct Case {
        int32_t level;
        const cvnSkin::StyleRecord* expected;
    };
    for (const Case& c : {Case{1, two->levels[0]}, Case{2, two->levels[1]}, Case{8, two->levels[1]}}) {
        services.real->SetLevel(c.level);
        EXPECT_EQ(symbols.GetLineSymbol(2), c.expected) << "level " << c.level;
        EXPECT_EQ(LineColour(symbols.GetLineSymbol(2)), 0x1234u) << "level " << c.level;
    }
    EXPECT_EQ(LineColour(symbols.GetLineSymbol(5)), 0x0F0Fu);
    EXPECT_EQ(symbols.GetLineSymbol(3), nullptr) << "no symbol 3 in the skin";
    EXPECT_EQ(LineColour(symbols.GetPointSymbol(0)), 0x4321u);

    // A second hand-over after a new compile replaces the tables.
    const int32_t resetsBefore = services.drawer->clusterResets;
    skin.Release();
    ASSERT_TRUE(skin.Compile(document, {}));
    EXPECT_TRUE(skin.HandOver(facade));
    EXPECT_GT(services.drawer->clusterResets, resetsBefore);
    EXPECT_EQ(symbols.GetLineSymbol(2), skin.FindSymbol(1, 2)->ForLevel(services.real->GetLevel()));
}
