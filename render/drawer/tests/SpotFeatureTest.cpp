#include "FeatureDrawingFixture.h"

#include "PointObjectCollector.h"
#include "SymbolClusterIndex.h"

namespace featuretest {
namespace {

class SpotFeature : public FeatureDrawing {
protected:
    void SetUp() override
    {
        FeatureDrawing::SetUp();
        poiStyle_.kind = 2;
        poiStyle_.painterType = 1;
        poiStyle_.value = 7;
        brandStyle_.kind = 2;
        brandStyle_.painterType = 1;
        brandStyle_.value = 20000;
        Fill(MapSymbolSet::kPoi, 40, &poiStyle_);
        Fill(MapSymbolSet::kBrand, 4, &brandStyle_);
    }
    FakeFeature& AddSpot(CFeatureHandle& handle, uint16_t type, int32_t brand, int32_t x, int32_t y)
    {
        FakeFeature& f = facts_.Add(handle);
        f.type = type;
        f.brand = brand;
        f.shape = Point(x, y);
        f.hasBounds = true;
        f.bounds = {10.001, 10.001, 50.002, 50.002};
        return f;
    }
    // The styles of the symbols the cluster index holds, in its order.
    std::vector<const cvnSkin::SymbolStyle*> Collected() const
    {
        std::vector<const cvnSkin::SymbolStyle*> out;
        for (const SymbolClusterItem& item : drawer_.ClusterIndex()->GetItems())
            for (const ClusterSymbol* symbol : item.refs)
                if (symbol != nullptr)
                    out.push_back(static_cast<const MapViewDrawer::SpotSymbol*>(symbol)->Style());
        return out;
    }
    cvnSkin::SymbolStyle1 poiStyle_;
    cvnSkin::SymbolStyle1 brandStyle_;
};

TEST_F(SpotFeature, TheBrandSymbolIsCollectedElseThePoiSymbolOfTheType)
{
    struct Case {
        const char* what;
        uint16_t type;
        int32_t brand;
        const cvnSkin::SymbolStyle* style;
    } cases[] = {
        {"brand", 3, 2, &brandStyle_},
        {"no brand", 3, -1, &poiStyle_},
        {"brand past the table", 3, 4, &poiStyle_},
        {"neither", 40, 9, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        drawer_.ResetClusterLayer();
        CFeatureHandle handle;
        AddSpot(handle, c.type, c.brand, 60, 70);
        EXPECT_EQ(Draw(16, handle), 1);
        const auto collected = Collected();
        if (c.style == nullptr) {
            EXPECT_TRUE(collected.empty());
            continue;
        }
        ASSERT_EQ(collected.size(), 1u);
        EXPECT_EQ(collected[0], c.style);
        const SymbolClusterItem& item = drawer_.ClusterIndex()->GetItems().front();
        // Flat: by geographic position, at its screen point until the frame re-projects it.
        EXPECT_EQ(item.byGeo, 1);
        EXPECT_DOUBLE_EQ(item.geoLon, 10.001);
        EXPECT_DOUBLE_EQ(item.geoLat, 50.002);
        EXPECT_EQ(item.x, 60);
        EXPECT_EQ(item.y, 70);
    }
    EXPECT_TRUE(points_->at.empty()) << "spots are drawn by the cluster step";
}

TEST_F(SpotFeature, TheImportanceOfASpotIsItsStylesValue)
{
    CFeatureHandle brand, poi;
    AddSpot(brand, 3, 1, 60, 70);
    AddSpot(poi, 3, -1, 60, 70);
    Draw(16, brand);
    Draw(16, poi);
    const auto& items = drawer_.ClusterIndex()->GetItems();
    ASSERT_FALSE(items.empty());
    uint32_t seen[2] = {};
    size_t n = 0;
    for (const SymbolClusterItem& item : items)
        for (const ClusterSymbol* symbol : item.refs)
            if (symbol != nullptr && n < 2)
                seen[n++] = symbol->Importance();
    ASSERT_EQ(n, 2u);
    EXPECT_EQ(std::max(seen[0], seen[1]), 20000u);
    EXPECT_EQ(std::min(seen[0], seen[1]), 7u);
}

TEST_F(SpotFeature, TheTiltedViewCollectsSpotsAtTheirProjectedPoint)
{
    drawer_.ApplyTilt(0.6f);
    CFeatureHandle near, beyond;
    AddSpot(near, 3, -1, 120, 300);
    AddSpot(beyond, 3, -1, 120, -5000);  // above the horizon
    EXPECT_EQ(Draw(16, near), 1);
    EXPECT_EQ(Draw(16, beyond), 1);
    const auto& items = drawer_.ClusterIndex()->GetItems();
    ASSERT_EQ(items.size(), 1u);
    int32_t x = 0, y = 0;
    drawer_.Projection().Project(120, 300, &x, &y);
    EXPECT_EQ(items.front().x, x);
    EXPECT_EQ(items.front().y, y);
    EXPECT_EQ(items.front().byGeo, 0);
}

TEST_F(SpotFeature, SymbolsOfAStyleThatGoesAreNotReadAfterTheClusterLayerResets)
{
    auto* style = new cvnSkin::SymbolStyle1;
    style->kind = 2;
    style->value = 9;
    const cvnSkin::StyleRecord* levels[1] = {style};
    const SymbolVariants variants{levels, 1};
    symbols_.SetSymbol(MapSymbolSet::kBrand, 3, &variants);
    CFeatureHandle handle;
    AddSpot(handle, 3, 3, 60, 70);
    EXPECT_EQ(Draw(16, handle), 1);
    ASSERT_EQ(Collected().size(), 1u);

    // A skin handed over drops the groups first; its styles go afterwards.
    drawer_.ResetClusterLayer();
    symbols_.SetSymbol(MapSymbolSet::kBrand, 3, variants_.back().get());
    delete style;
    EXPECT_TRUE(drawer_.ClusterIndex()->GetItems().empty());
    EXPECT_EQ(Draw(16, handle), 1);
    ASSERT_EQ(Collected().size(), 1u);
    EXPECT_EQ(Collected()[0]->value, brandStyle_.value);
}

TEST_F(SpotFeature, NothingIsCollectedWithoutAPoint)
{
    CFeatureHandle none, line;
    facts_.Add(none);
    facts_.Add(line).shape = Line({{0, 0}, {1, 1}}, {0, 2});
    EXPECT_EQ(Draw(16, none), 1);
    EXPECT_EQ(Draw(16, line), 1);
    EXPECT_TRUE(drawer_.ClusterIndex()->GetItems().empty());
}

}  // namespace
}  // namespace featuretest
