// The renderer behind the resource manager: a written skin loaded through the manager is found
// by image size and by symbol, a damaged one leaves nothing, the compiled skin and the colour
// ramp reach a real drawing, and map texts measure with the device's bold font.
// The map engine's headers name members "slots": before Qt's keywords.
#include "CCountingEnginePool.h"
#include "CScaleTable.h"
#include "EngMemory.h"
#include "MapDrawInterface.h"
#include "MapDrawServices.h"
#include "MapImage.h"
#include "MapSymbolSet.h"
#include "RecordsMapView.h"
#include "cvnCFontEngine.h"
#include "cvnSkinStyles.h"

#include "MapSkinFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace skinfixture;

uint32_t LineColour(const SymbolVariants* symbol)
{
    const cvnSkin::StyleRecord* style = symbol != nullptr ? symbol->ForLevel(1) : nullptr;
    return style != nullptr && style->kind == 0 ? static_cast<const cvnSkin::LineStyle*>(style)->colour : 0xFFFFFFFFu;
}

const cvnSkin::TextStyle* LabelStyle(const ISkinCache* skin)
{
    const SymbolVariants* symbol = skin != nullptr ? skin->FindStyles(kLabelTable, kLabelSymbol) : nullptr;
    return symbol != nullptr ? dynamic_cast<const cvnSkin::TextStyle*>(symbol->ForLevel(1)) : nullptr;
}

using RendererResources = MapSkinTest;

// Both ways a model reads a skin: mapped as a document (kind 0) or by the cache (the others).
TEST_F(RendererResources, ASkinLoadedThroughTheManagerGivesItsImagesBySizeAndItsStyles)
{
    for (int kind : {0, 1}) {
        SCOPED_TRACE(kind);
        ProductConfig::ResetForTest(kind);
        manager_.reset();
        ASSERT_TRUE(Manager().LoadMapSkinForMode(true));
        const ISkinCache* skin = Manager().MapSkin();
        ASSERT_NE(dynamic_cast<const MapSkinCache*>(skin), nullptr);

        struct Case {
            int group, identifier, width, height;
            int expected;  // the side of the image found; 0: none
        };
        const Case cases[] = {
            {kPointTable, kPinSymbol, 24, 24, 24},   {kPointTable, kPinSymbol, 30, 30, 24},
            {kPointTable, kPinSymbol, 100, 100, 32}, {kPointTable, kPinSymbol, 16, 16, 16},
            {kPointTable, kPinSymbol, 8, 8, 0},      {kPointTable, kPinSymbol + 1, 30, 30, 0},
            {kLineTable, kPinSymbol, 30, 30, 0},     {7, kPinSymbol, 30, 30, 0},
            {-1, kPinSymbol, 30, 30, 0},
        };
        for (const Case& c : cases) {
            const SkinImageRecord* image = skin->FindImage(c.group, c.identifier, c.width, c.height);
            if (c.expected == 0) {
                EXPECT_EQ(image, nullptr) << c.group << " " << c.identifier << " " << c.width;
                continue;
            }
            ASSERT_NE(image, nullptr) << c.group << " " << c.identifier << " " << c.width;
            EXPECT_EQ(image->width, c.expected);
            EXPECT_EQ(image->height, c.expected);
        }

        const SkinImageRecord* keyed = skin->FindImage(kPointTable, kPinSymbol, 16, 16);
        ASSERT_NE(keyed, nullptr);
        EXPECT_EQ(keyed->flags, SkinImageRecord::kKeyIsTransparent);
        EXPECT_EQ(keyed->bitsPerPixel, 16);
        EXPECT_EQ(keyed->colourKey, kKey);
        ASSERT_NE(keyed->pixels, nullptr);
        EXPECT_EQ(static_cast<const uint16_t*>(keyed->pixels)[0], kKey);
        EXPECT_EQ(static_cast<const uint16_t*>(keyed->pixels)[255], 0x001F);
        const SkinImageRecord* alpha = skin->FindImage(kPointTable, kPinSymbol, 32, 32);
        ASSERT_NE(alpha, nullptr);
        EXPECT_EQ(alpha->flags, SkinImageRecord::kAlphaInTopByte);
        EXPECT_EQ(alpha->bitsPerPixel, 32);
        EXPECT_EQ(static_cast<const uint32_t*>(alpha->pixels)[1023], 0x7F7F7F7Fu);
        EXPECT_EQ(skin->FindImage(kPointTable, kPinSymbol, 16, 16), keyed) << "one record per image";

        EXPECT_EQ(LineColour(skin->FindStyles(kLineTable, kRoadSymbol)), 0x1234u);
        EXPECT_NE(skin->FindStyles(kPointTable, kPinSymbol), nullptr);
        EXPECT_EQ(skin->FindStyles(kLineTable, kRoadSymbol + 1), nullptr);
        EXPECT_EQ(skin->FindStyles(kPointTable, kRoadSymbol), nullptr);
        EXPECT_EQ(skin->FindStyles(7, kRoadSymbol), nullptr);

        // The colour file became the renderer's ramp.
        ASSERT_NE(Manager().GetColourTable(), nullptr);
        ASSERT_EQ(Manager().GetColourTable()->size(), 1u);
        EXPECT_NE(ElevationRampOf(Manager().GetColourTable()->at(0).get()), nullptr);
    }
}

TEST_F(RendererResources, DamagedOrMissingSkinsLeaveTheCacheEmpty)
{
    const std::string good = TownSkin();
    std::string shortHeader = W::Bytes(W::Header(12, 1));
    shortHeader[0] = 6;  // a header record shorter than its two words
    const struct {
        const char* what;
        std::string bytes;  // empty: no file
    } cases[] = {
        {"truncated", good.substr(0, good.size() - 9)},
        {"no skin", "skin"},
        {"header record too short", shortHeader},
        {"header without categories", W::Bytes(W::Header(12, 1).Add(W::List({W::Colour(1)})))},
        {"missing", ""},
    };
    const auto expectEmpty = [](const ISkinCache& skin, const char* what) {
        EXPECT_EQ(skin.FindStyles(kLineTable, kRoadSymbol), nullptr) << what;
        EXPECT_EQ(skin.FindImage(kPointTable, kPinSymbol, 32, 32), nullptr) << what;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MapSkinCache cache;
        WriteHost("Skins/Other.msd", good);
        ASSERT_TRUE(cache.Fill(u"\\Skins\\Other.msd", nullptr));
        ASSERT_NE(cache.FindStyles(kLineTable, kRoadSymbol), nullptr);
        std::filesystem::remove(Host("Skins/Other.msd"));
        if (!c.bytes.empty())
            WriteHost("Skins/Other.msd", c.bytes);
        EXPECT_FALSE(cache.Fill(u"\\Skins\\Other.msd", nullptr));
        expectEmpty(cache, "by path");

        // As a document: refused when it loads, else the fill of an unloaded one fails.
        MapSkinDocument document;
        const bool loaded = document.Load(u"\\Skins\\Other.msd");
        EXPECT_EQ(loaded, document.Document() != nullptr);
        ASSERT_TRUE(cache.Fill(u"\\Skins\\Town.msd", nullptr));
        EXPECT_FALSE(cache.Fill(document, nullptr));
        expectEmpty(cache, "by document");
    }

    // Through the manager a damaged skin empties the map skin (a missing one keeps the last).
    ASSERT_TRUE(Manager().LoadMapSkinForMode(true));
    ASSERT_NE(Manager().MapSkin()->FindStyles(kLineTable, kRoadSymbol), nullptr);
    WriteHost("Skins/Town.msd", good.substr(0, good.size() / 2));
    Manager().LoadMapSkinForMode(true);
    expectEmpty(*Manager().MapSkin(), "through the manager");

    // A document of another renderer is none of this cache's.
    class ForeignDocument final : public ISkinDocument {
    public:
        bool Load(const std::u16string&) override { return true; }
    } foreign;
    MapSkinCache cache;
    EXPECT_FALSE(cache.Fill(foreign, nullptr));
    expectEmpty(cache, "foreign document");
}

// Map texts draw through the font engine made with the skin: DejaVu Sans Bold at the manager's
// sizes 14, 12, 12 for slots 0 to 2.
TEST_F(RendererResources, MapTextsMeasureWithTheBoldFontAtTheManagersSizes)
{
    ASSERT_TRUE(Manager().LoadMapSkinForMode(true));
    const cvnSkin::TextStyle* label = LabelStyle(Manager().MapSkin());
    ASSERT_NE(label, nullptr);
    const int slot[] = {2};
    const int sizes[] = {12};
    cvnCFontEngine reference(cvnCFontEngine::kDefaultFontPath, slot, sizes, 1);
    ASSERT_TRUE(reference.IsFontReady(2));
    EXPECT_EQ(label->GetTextHeight(), 14) << "slot 2 at 12 pixels";
    EXPECT_EQ(label->GetTextWidth(u"Town Hall"), reference.GetTextWidth(2, u"Town Hall"));
    EXPECT_GT(label->GetTextWidth(u"Town Hall"), 20);

    // The language switch sets the file and sizes again on the same engine.
    Manager().ReloadFonts();
    EXPECT_EQ(label->GetTextHeight(), 14);

    // The user-data skin compiled with this engine keeps it when the next map skin brings its
    // own: its texts still measure.
    WriteHost("HDD/APP/Skins/usr_attributes.msd", TownSkin());
    ASSERT_TRUE(Manager().LoadUserDataSkin());
    const cvnSkin::TextStyle* userLabel = LabelStyle(Manager().UserDataSkin());
    ASSERT_NE(userLabel, nullptr);
    ASSERT_TRUE(Manager().LoadMapSkinForMode(true));
    EXPECT_EQ(userLabel->GetTextHeight(), 14);
    EXPECT_EQ(userLabel->GetTextWidth(u"Town Hall"), reference.GetTextWidth(2, u"Town Hall"));

    // Without a list the engine's own slots and sizes; a file that does not open has no face.
    MapFontEngine defaults("", nullptr, nullptr, 0);
    EXPECT_EQ(defaults.Engine()->GetTextHeight(0), 20) << "18 pixels";
    const int all[] = {0, 1, 2};
    defaults.SetFontFile("\\HDD\\APP\\missing.ttf", all, 3);
    defaults.SetPixelSizes(all, sizes, 1);
    EXPECT_FALSE(defaults.Engine()->IsFontReady(0));
    defaults.SetFontFile("", all, 3);
    const int three[] = {10, 11, 12};
    defaults.SetPixelSizes(all, three, 3);
    EXPECT_EQ(defaults.Engine()->GetTextHeight(1), 13) << "the default file again";
}

// A real drawing: the production services over a map view of the test records.
class SkinDrawing : public MapSkinTest, protected cvnRenderTesting::RecordsMapView {
protected:
    using Pool = cvnMapTesting::CCountingEnginePool;
    static constexpr int32_t kWidth = 240;
    static constexpr int32_t kHeight = 320;

    void SetUp() override
    {
        MapSkinTest::SetUp();
        Pool::live = 0;
        Pool::allowance = -1;
        EngPoolSetCallbacks(&Pool::Alloc, &Pool::Realloc, &Pool::Free, &Pool::Size);
        for (int i = 0; i < kColourCount; ++i)
            savedColours_[static_cast<size_t>(i)] = MapSymbolSet::GetMapColor(i);
        ASSERT_NO_FATAL_FAILURE(BindRecords(&stateView_));
        const PositionRecord position{47.0, 8.0, 0, 0};
        const EngineRect screen{0, 0, kWidth, kHeight};
        facade_ = std::make_unique<MapDrawInterface>(0, screen, screen, nullptr, nullptr, &position, 10, 0, 0u, 1.0,
                                                     1.0, 0.5, MapDrawParts{opener_.get(), &services_, nullptr});
        ASSERT_TRUE(facade_->HasEngine());
        int32_t needed = 0;
        facade_->SetDrawMemory({nullptr, 0}, &needed);
        memory_.assign(static_cast<size_t>(needed), 0);
        ASSERT_TRUE(facade_->SetDrawMemory({memory_.data(), needed}, nullptr));
    }
    void TearDown() override
    {
        facade_.reset();
        CloseView();
        CScaleTable::Destroy();
        for (int i = 0; i < kColourCount; ++i)
            MapSymbolSet::SetMapColor(i, savedColours_[static_cast<size_t>(i)]);
        EngPoolSetCallbacks(nullptr, nullptr, nullptr, nullptr);
        EXPECT_EQ(Pool::live, 0) << "engine pool blocks left over";
        MapSkinTest::TearDown();
    }

    MapViewDrawer& Drawer() { return dynamic_cast<MapServiceDrawer&>(facade_->Engine()->Drawer()).Drawer(); }
    const MapSymbolSet& Symbols() { return dynamic_cast<EngineSymbolSet&>(*facade_->Engine()->SymbolSet()).Symbols(); }
    int32_t CountOf(uint16_t colour)
    {
        EnginePoint window;
        const Bitmap16* bitmap = facade_->Draw(&window, 1);
        EXPECT_NE(bitmap, nullptr);
        int32_t count = 0;
        for (int32_t i = 0; bitmap != nullptr && i < bitmap->width * bitmap->height; ++i)
            count += bitmap->pixels[i] == colour ? 1 : 0;
        return count;
    }

    cvnRenderTesting::StateView stateView_;
    MapDrawServices services_;
    std::vector<uint8_t> memory_;
    std::unique_ptr<MapDrawInterface> facade_;
    std::array<uint16_t, kColourCount> savedColours_{};
};

TEST_F(SkinDrawing, TheHandedOverSkinGivesTheDrawingItsColoursAndSymbols)
{
    ASSERT_TRUE(Manager().LoadMapSkinForMode(true));
    const ISkinCache* skin = Manager().MapSkin();
    ASSERT_TRUE(HandOverSkin(skin, *facade_));
    EXPECT_EQ(MapSymbolSet::GetMapColor(7), 7);
    EXPECT_EQ(MapSymbolSet::GetMapColor(kBackgroundTop), 0x07E0);
    EXPECT_EQ(Symbols().GetLineSymbol(kRoadSymbol), skin->FindStyles(kLineTable, kRoadSymbol)->ForLevel(1));
    EXPECT_EQ(Symbols().GetPointSymbol(kPinSymbol), skin->FindStyles(kPointTable, kPinSymbol)->ForLevel(1));
    EXPECT_EQ(Symbols().GetLabelSymbol(kLabelSymbol), skin->FindStyles(kLabelTable, kLabelSymbol)->ForLevel(1));
    EXPECT_EQ(Symbols().SymbolCount(MapSymbolSet::kLine), kRoadSymbol + 1);
    EXPECT_EQ(CountOf(0x07E0), kWidth * kHeight) << "the skin's background";

    // The next skin replaces the last in the drawing once handed over.
    WriteHost("Skins/Town.msd", TownSkin(0x001F, 0x4321));
    ASSERT_TRUE(Manager().LoadMapSkinForMode(true));
    ASSERT_TRUE(HandOverSkin(Manager().MapSkin(), *facade_));
    EXPECT_EQ(LineColour(Manager().MapSkin()->FindStyles(kLineTable, kRoadSymbol)), 0x4321u);
    EXPECT_EQ(Symbols().GetLineSymbol(kRoadSymbol), Manager().MapSkin()->FindStyles(kLineTable, kRoadSymbol)->ForLevel(1));
    facade_->Invalidate(1);
    EXPECT_EQ(CountOf(0x001F), kWidth * kHeight);

    // A skin that failed leaves the drawing no symbol pointing into it.
    WriteHost("Skins/Town.msd", "skin");
    Manager().LoadMapSkinForMode(true);
    ASSERT_TRUE(HandOverSkin(Manager().MapSkin(), *facade_));
    EXPECT_EQ(Symbols().GetLineSymbol(kRoadSymbol), nullptr);
    EXPECT_EQ(Symbols().SymbolCount(MapSymbolSet::kLine), 0);

    // Caches of another renderer, none, and a facade without engine are refused.
    InstallMapRenderer(nullptr);
    const std::unique_ptr<ISkinCache> standIn = MapRenderer().CreateSkinCache();
    EXPECT_FALSE(HandOverSkin(standIn.get(), *facade_));
    EXPECT_FALSE(HandOverSkin(nullptr, *facade_));
    MapDrawInterface engineless(0, {0, 0, 240, 320}, {0, 0, 240, 320}, nullptr, nullptr, nullptr, 10, 0, 0u, 1.0,
                                1.0, 0.5, MapDrawParts{opener_.get(), nullptr, nullptr});
    ASSERT_FALSE(engineless.HasEngine());
    MapSkinCache empty;
    EXPECT_FALSE(empty.HandOver(engineless));
}

constexpr uint16_t kMidGrey = (127 >> 3) << 11 | (127 >> 2) << 5 | (127 >> 3);
constexpr int32_t kPaletteAt75 = 285;  // 75 per cent of the range

TEST_F(SkinDrawing, TheColourFileIsTheDrawingsElevationRamp)
{
    const struct {
        const char* what;
        const char* file;
        size_t entries;
        uint16_t atZero, at75;  // palette entries at 0 and 75 per cent
    } cases[] = {
        {"black to white from 50", "Town 1 2\n50 0 0 0\n100 255 255 255\n", 2, 0x0000, kMidGrey},
        // Infinite values are no points: below 50 the colour of the first finite point.
        {"infinite points", "Town 1 2\n-inf 9 9 9\n50 255 255 255\n100 0 0 0\ninf 1 1 1\n", 4, 0xFFFF, kMidGrey},
    };
    Drawer().SelectZoomLevel(5);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteHost("Skins/Town.clr", c.file);
        ASSERT_TRUE(Manager().LoadMapSkinForMode(true));
        const ColourTable* table = Manager().GetColourTable();
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->at(0)->Kind(), 4);
        EXPECT_EQ(table->at(0)->Entries().size(), c.entries);
        const ElevationRamp* ramp = ElevationRampOf(table->at(0).get());
        ASSERT_NE(ramp, nullptr);
        facade_->SetElevationRamp(ramp);
        for (int32_t index : {0, 1}) {
            const ElevationLayer& layer = *Drawer().Elevation(index);
            ASSERT_TRUE(layer.RampReady()) << index;
            EXPECT_EQ(layer.PaletteEntry(0), c.atZero) << index;
            EXPECT_EQ(layer.PaletteEntry(kPaletteAt75), c.at75) << index;
        }
        facade_->SetElevationRamp(nullptr);
    }
    const std::unique_ptr<IColourRamp> foreign = [] {
        InstallMapRenderer(nullptr);
        return MapRenderer().CreateColourRamp(4, {});
    }();
    EXPECT_EQ(ElevationRampOf(foreign.get()), nullptr);
    EXPECT_EQ(ElevationRampOf(nullptr), nullptr);
}

}  // namespace
