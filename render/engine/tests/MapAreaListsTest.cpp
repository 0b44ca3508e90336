// The area table: lists swapped in and out by place, and the frames of a facade on a real map
// view drawing each area of the lists it holds in the area's style.
#include "CLayerState.h"
#include "CMapContext.h"
#include "CMapListNode.h"
#include "CScaleTable.h"
#include "EnginePoolTest.h"
#include "MapAreaLists.h"
#include "MapDrawInterface.h"
#include "MapDrawServices.h"
#include "MapServiceView.h"
#include "ObjectMapRecords.h"
#include "cvnSkinStyles.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

namespace {

constexpr int32_t kWidth = 240;
constexpr int32_t kHeight = 320;
constexpr uint16_t kRed = 0xF800;
constexpr uint16_t kGreen = 0x07E0;

class StateView final : public ILayerStateView {
public:
    double CurrentScale() const override { return 5000.0; }
    IntRect ViewRect() const override { return {0, 0, kWidth, kHeight}; }
    MapPoint Centre() const override { return {8.0, -47.0}; }
    MapBox ViewRectToGeoBox(const IntRect&) const override { return {7.0, 9.0, -48.0, -46.0}; }
    void ZoomAboutCentre(double) override {}
};

// A plain fill in one colour, for every level.
struct FillStyle {
    explicit FillStyle(uint16_t colour)
    {
        record.kind = 1;
        record.painterType = 5;
        record.useStyleColour = 1;
        record.colour = colour;
    }
    cvnSkin::AreaStyle5 record;
    const cvnSkin::StyleRecord* levels[1] = {&record};
    SymbolVariants variants{levels, 1};
};

TEST(MapAreaTable, ListsAreSwappedByPlaceAndNothingIsKeptOutsideTheTable)
{
    MapAreaTable table;
    MapAreaList first;
    MapAreaList second;
    EXPECT_EQ(table.Swap(0, 12, &first), nullptr);
    EXPECT_EQ(table.At(0, 12), &first);
    EXPECT_EQ(table.Swap(0, 12, &second), &first);
    EXPECT_EQ(table.Swap(0, 12, nullptr), &second);
    EXPECT_EQ(table.At(0, 12), nullptr);
    EXPECT_TRUE(table.IsEmpty());

    // The last column and the places beside the table.
    EXPECT_EQ(table.Swap(0, MapAreaTable::kColumns - 1, &first), nullptr);
    EXPECT_EQ(table.At(0, MapAreaTable::kColumns - 1), &first);
    for (const auto& [row, column] : {std::pair{0, MapAreaTable::kColumns}, {0, -1}, {MapAreaTable::kRows, 3}, {-1, 3}}) {
        EXPECT_EQ(table.Swap(row, column, &second), nullptr) << row << "," << column;
        EXPECT_EQ(table.Swap(row, column, nullptr), nullptr) << row << "," << column;
    }
    EXPECT_EQ(table.Swap(0, MapAreaTable::kColumns - 1, nullptr), &first);
    EXPECT_TRUE(table.IsEmpty());
}

TEST(MapAreaTable, APassGivesTheDrawableAreasInPlaceAndListOrder)
{
    FillStyle red(kRed);
    FillStyle green(kGreen);
    MapAreaOutline a({1.0, 1.0, 2.0, 1.0, 2.0, 2.0}, &red.variants);
    MapAreaOutline b({3.0, 3.0, 4.0, 3.0, 4.0, 4.0}, nullptr);     // no style of its own
    MapAreaOutline empty({}, &red.variants);
    MapStyledAreaEntry overB(&b, &green.variants);
    MapStyledAreaEntry overStyled(&overB, &red.variants);          // only outlines are followed
    MapStyledAreaEntry unstyled(&a, nullptr);
    std::array<MapAreaEntry*, 5> later{&overStyled, nullptr, &empty, &unstyled, &overB};
    std::array<MapAreaEntry*, 2> earlier{&b, &a};
    MapAreaList laterList{later.data(), 5};
    MapAreaList earlierList{earlier.data(), 2};
    MapAreaList bogus{nullptr, 3};

    MapAreaTable table;
    const double area[4] = {};
    const int32_t home[6] = {};
    EXPECT_EQ(table.Prepare(area, 10, home), 0);   // nothing to draw
    table.Swap(0, 40, &laterList);
    table.Swap(0, 7, &earlierList);
    table.Swap(0, 9, &bogus);
    ASSERT_EQ(table.Prepare(area, 10, home), 1);
    OverlayPartD part;
    std::vector<std::pair<const void*, const SymbolVariants*>> got;
    while (table.Next(&part) != 0) {
        EXPECT_EQ(part.count, 3);
        got.emplace_back(part.points, part.styles.levels == red.levels ? &red.variants : &green.variants);
    }
    table.Finish();
    const std::vector<std::pair<const void*, const SymbolVariants*>> expected{
        {a.ring.data(), &red.variants}, {b.ring.data(), &green.variants}};
    EXPECT_EQ(got, expected);
    EXPECT_EQ(table.Next(&part), 0);   // after the pass
}

class MapAreaListsFrame : public cvnMapTesting::EnginePoolTest {
protected:
    void SetUp() override
    {
        EnginePoolTest::SetUp();
        state_ = std::make_unique<CLayerState>();
        ASSERT_EQ(state_->Init(records_.data.slotCount), 1);
        state_->Bind(&records_.data, &stateView_, nullptr);
        ASSERT_TRUE(state_->IsReady());
        auto* context = new CMapContext;
        context->session = 1;
        context->values[2] = 100000.0;
        CMapListNode::Init(node_, context, nullptr, true);
        set_.map = node_;
        set_.layerState = state_.get();
        set_.mapData = &records_.data;
        opener_ = std::make_unique<MapServiceOpener>(set_, MapViewSources{});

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
        delete node_;
        state_.reset();
        CScaleTable::Destroy();
        EnginePoolTest::TearDown();
    }

    const Bitmap16& Frame()
    {
        facade_->Invalidate(1);
        EnginePoint window;
        const Bitmap16* bitmap = facade_->Draw(&window, 1);
        EXPECT_NE(bitmap, nullptr);
        return *bitmap;
    }
    // A closed ring over the screen rectangle, in degrees.
    std::vector<double> Ring(int32_t left, int32_t top, int32_t right, int32_t bottom)
    {
        std::vector<double> ring;
        for (const auto& [x, y] : {std::pair{left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top}}) {
            double lonLat[2];
            facade_->ScreenToGeo(lonLat, x, y);
            ring.push_back(lonLat[0]);
            ring.push_back(lonLat[1]);
        }
        return ring;
    }
    static uint16_t Pixel(const Bitmap16& bitmap, int32_t x, int32_t y) { return bitmap.pixels[y * bitmap.width + x]; }
    static int32_t CountOf(const Bitmap16& bitmap, uint16_t colour)
    {
        int32_t count = 0;
        for (int32_t i = 0; i < bitmap.width * bitmap.height; ++i)
            count += bitmap.pixels[i] == colour ? 1 : 0;
        return count;
    }

    cvnMapTesting::ObjectMapRecords records_;
    StateView stateView_;
    std::unique_ptr<CLayerState> state_;
    CMapListNode* node_ = new CMapListNode;
    MapSessionSet set_;
    std::unique_ptr<MapServiceOpener> opener_;
    MapDrawServices services_;
    std::vector<uint8_t> memory_;
    std::unique_ptr<MapDrawInterface> facade_;
};

TEST_F(MapAreaListsFrame, TheFrameDrawsTheTablesAreasEachInItsStyleUntilTheListsGo)
{
    const Bitmap16& before = Frame();
    ASSERT_EQ(CountOf(before, kRed), 0);
    ASSERT_EQ(CountOf(before, kGreen), 0);

    FillStyle red(kRed);
    FillStyle green(kGreen);
    MapAreaOutline own(Ring(20, 20, 100, 100), &red.variants);
    MapAreaOutline plain(Ring(140, 180, 220, 300), nullptr);
    std::array<MapAreaEntry*, 2> ownEntries{&own, &plain};
    MapAreaList ownList{ownEntries.data(), 2};
    EXPECT_EQ(facade_->SwapAreaList(0, 5, &ownList), nullptr);
    const Bitmap16& drawn = Frame();
    EXPECT_EQ(Pixel(drawn, 60, 60), kRed);
    EXPECT_EQ(CountOf(drawn, kRed), 80 * 80);
    EXPECT_EQ(CountOf(drawn, kGreen), 0);   // no style: not drawn

    // A second list over the same areas restyles them while it stands in the place.
    MapStyledAreaEntry overOwn(&own, &green.variants);
    MapStyledAreaEntry overPlain(&plain, &green.variants);
    std::array<MapAreaEntry*, 2> styledEntries{&overOwn, &overPlain};
    MapAreaList styledList{styledEntries.data(), 2};
    EXPECT_EQ(facade_->SwapAreaList(0, 5, &styledList), &ownList);
    const Bitmap16& restyled = Frame();
    EXPECT_EQ(Pixel(restyled, 60, 60), kGreen);
    EXPECT_EQ(Pixel(restyled, 180, 240), kGreen);
    EXPECT_EQ(CountOf(restyled, kGreen), 2 * 80 * 80 + 80 * 40);
    EXPECT_EQ(CountOf(restyled, kRed), 0);

    EXPECT_EQ(facade_->SwapAreaList(0, 5, nullptr), &styledList);
    const Bitmap16& after = Frame();
    EXPECT_EQ(CountOf(after, kRed), 0);
    EXPECT_EQ(CountOf(after, kGreen), 0);
}

}  // namespace
