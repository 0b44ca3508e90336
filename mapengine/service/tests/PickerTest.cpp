// A map view's picking and view control over one session on two layers of the layer-cursor
// doubles (text features at points, lines): skip counts, the two duplicate rules, the result
// list's bounds, describing the n-th feature under a point; centring, scales and the map's
// scale limits shared by every session on it.
#include "CAttrFilterTable.h"
#include "CDecoderSet.h"
#include "CFeatureCursor.h"
#include "CFeatureReader.h"
#include "CFeatureRecord.h"
#include "CLayerItemRef.h"
#include "CLayerState.h"
#include "CMapContext.h"
#include "CMapData.h"
#include "CMapSession.h"
#include "CPicker.h"
#include "CScaleTable.h"
#include "CViewControl.h"
#include "EngGeoHelpers.h"
#include "LayerQueryDoubles.h"
#include "LayerTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace {

using namespace cvnLayerQueryTesting;

constexpr uint16_t kTextIndex = 0;   // a point layer of text features
constexpr uint16_t kLineIndex = 1;

using Key = std::pair<uint32_t, uint32_t>;   // cell, record

// The point layer's features are text features: label layer 5, priority 1, the record index as identifier (so the records
// of one index share a name record across the cells) and a text naming cell and record.
struct TextKinds final : IRecordDecoderKinds {
    static void PointLevel(CRecordDecoder* d)
    {
        PointKinds::Parse(d);
        static uint8_t bytes[kGrid * kGrid][16][24];
        const uint32_t cell = d->key.cellNumber % (kGrid * kGrid);
        const uint32_t index = d->key.recordIndex % 16;
        uint8_t* b = bytes[cell][index];
        b[0] = 5;
        b[1] = 1;
        for (int i = 0; i < 4; ++i)
            b[2 + i] = static_cast<uint8_t>(index >> (8 * i));
        const int n = std::snprintf(reinterpret_cast<char*>(b + 6), 18, "c%u r%u", cell, index);
        d->record = b;
        d->recordSize = static_cast<uint16_t>(6 + n);
        d->readOffset = 0;
    }
    CRecordDecoder* Create(int kind) override
    {
        return kind == 11 ? CTextRecordDecoder::Create() : points.Create(kind);
    }
    int Rewind(CPointRecordDecoder* d, uint16_t capacity) override
    {
        if (!points.Rewind(d, capacity))
            return 0;
        d->parse.slots[1] = &PointLevel;
        return 1;
    }
    PointKinds points;
};

class StateView final : public ILayerStateView {
public:
    double CurrentScale() const override { return 5000.0; }
    IntRect ViewRect() const override { return {0, 0, 200, 200}; }
    MapPoint Centre() const override { return {8.5, 45.5}; }
    MapBox ViewRectToGeoBox(const IntRect&) const override { return {8.0, 9.0, 45.0, 46.0}; }
    void ZoomAboutCentre(double) override {}
};

// Every feature met, in order.
class CollectingVisitor final : public IFeatureVisitor {
public:
    int Visit(const CFeaturePos& feature, CFeatureCursor&) override
    {
        met.push_back(feature);
        return 1;
    }
    int Finish() override { return static_cast<int>(met.size()); }
    void Begin() override { met.clear(); }
    std::vector<CFeaturePos> met;
};

Key KeyOf(const CFeaturePos& pos) { return {pos.cellNumber, pos.recordIndex}; }

Key KeyOf(const CFeatureRecord* record)
{
    return KeyOf(record->Cursor()->GetGeometry()->Reader()->Position());
}

// One session on the layers, its 200 x 200 pixel view showing their square (8..9 E,
// 45..46 N): a cell of the grid is 20 pixels wide.
class PickerTest : public cvnLayerTesting::LayerTest {
protected:
    void SetUp() override
    {
        LayerTest::SetUp();
        EngSetMapContainerServices(&records_);
        EngSetRecordDecoderKinds(&kinds_);
        EngSetCellWalkServices(&walks_);
        scale_.scale[0] = scale_.scale[1] = kScale;
        scale_.origin[0] = kWest;
        scale_.origin[1] = kSouth;
        walks_.coords = &coords_;
        std::vector<cvnLayerTesting::TestLayer> layers = {Layer(30, 0, 11), Layer(33, 0, 13)};
        for (auto& layer : layers)
            PlaceOnGrid(layer.header);
        MakeMapSet(layers);
        ASSERT_EQ(SetupAll(), 1);
        ASSERT_TRUE(CreateQueryParts(data_));

        mapData_.slots = slots_;
        mapData_.slotCount = 2;
        mapData_.types = types_;
        mapData_.typeCount = 2;
        mapData_.maps = maps_;
        mapData_.mapCount = 1;
        mapData_.itemTypes = &itemTypes_;
        mapData_.defaults = defaults_;
        engineState_ = std::make_unique<CLayerState>();
        ASSERT_EQ(engineState_->Init(2), 1);
        engineState_->Bind(&mapData_, &engineView_, nullptr);
        ASSERT_TRUE(engineState_->IsReady());
        auto* context = new CMapContext;
        context->session = 1;
        context->layerData = &data_;
        CMapListNode::Init(node_, context, nullptr, true);
        set_.map = node_;
        set_.layerState = engineState_.get();
        set_.mapData = &mapData_;
        session_ = Open();
        ASSERT_NE(session_, nullptr);
    }
    void TearDown() override
    {
        if (node_->Context() != nullptr)
            node_->Context()->layerData = nullptr;   // the fixture's
        delete node_;
        engineState_.reset();
        CScaleTable::Destroy();
        FreeQueryParts(data_);
        CLayerCache::Delete(cache_);
        cache_ = nullptr;
        EngSetCellWalkServices(nullptr);
        EngSetRecordDecoderKinds(nullptr);
        LayerTest::TearDown();
    }
    CMapSession* Open()
    {
        CMapSession* session = CMapSession::Open(set_, {}, "Map", false);
        if (session == nullptr)
            return nullptr;
        const ScreenPoint screen[3] = {{0, 0}, {200, 0}, {0, 200}};
        const MapPoint map[3] = {{8.0, 46.0}, {9.0, 46.0}, {8.0, 45.0}};
        if (session->Projection().Setup(screen, map) == 0)
            return nullptr;
        session->ApplyViewRect({0, 0, 200, 200});
        session->Refresh(0);
        return session;
    }
    void Show(uint16_t layer) { ASSERT_EQ(session_->SetVisibleLayers(&layer, 1), 1); }
    std::vector<CFeaturePos> Met(const IntRect& rect)
    {
        CollectingVisitor all;
        session_->EnumerateFeatures({0, 0}, &all, 0, &rect);
        return all.met;
    }
    static std::vector<Key> Results(const CPicker& picker)
    {
        std::vector<Key> out;
        for (uint32_t i = 0; i < picker.GetCount(); ++i)
            out.push_back(KeyOf(picker.GetAt(i)));
        return out;
    }

    Containers records_;
    TextKinds kinds_;
    Walks walks_;
    CCoordScale scale_;
    CCoordSystem coords_{1.0, &scale_};
    LayerSlotRecord slots_[2] = {{"labels", 1, 11, 0, 0, 0xFFFF, 0}, {"lines", 1, 13, 0, 0, 0xFFFF, 0}};
    const uint16_t typeSlots_[2] = {0, 1};
    // Type 1 merges the hits of one group; the slots name type 0 until a test says otherwise.
    LayerTypeRecord types_[2] = {{"all", 1, 0, 0, typeSlots_, 2}, {"merged", 1, 1, 0, typeSlots_, 2}};
    LayerMapRecord maps_[1] = {{1, 0, 2, 0, {}}};
    LayerItemTypeTable itemTypes_{nullptr, 0, nullptr, 0, {{0, 0}, {0, 0}}};
    uint8_t defaults_[2] = {1, 1};
    LayerStateMapData mapData_{};
    StateView engineView_;
    std::unique_ptr<CLayerState> engineState_;
    CMapListNode* node_ = new CMapListNode;
    MapSessionSet set_;
    CMapSession* session_ = nullptr;
};

TEST_F(PickerTest, SkippedHitsAreLeftOutAndEachPickReplacesTheLast)
{
    Show(kTextIndex);
    CPicker picker(session_);
    // Squares of growing size about a few points: each pick keeps the hits after the skipped ones.
    bool sawThree = false;
    for (int32_t half = 1; half <= 30; ++half)
    for (const ScreenPoint at : {ScreenPoint{100, 100}, ScreenPoint{50, 130}, ScreenPoint{170, 20}}) {
        const std::vector<CFeaturePos> met = Met({at.x - half, at.y - half, at.x + half, at.y + half});
        SCOPED_TRACE(half);
        ASSERT_EQ(picker.PickAt(at, half, 0, 0), met.size());
        const uint16_t kept = picker.PickAt(at, half, 0, 2);
        ASSERT_EQ(kept, met.size() > 2 ? met.size() - 2 : 0);
        for (uint16_t i = 0; i < kept; ++i)
            EXPECT_EQ(KeyOf(picker.GetAt(i)), KeyOf(met[i + 2u]));
        EXPECT_EQ(picker.GetAt(kept), nullptr);
        EXPECT_EQ(picker.IsEmpty(), kept == 0);
        if (met.size() == 3) {
            sawThree = true;
            EXPECT_EQ(kept, 1);
        }
    }
    EXPECT_TRUE(sawThree);

    // A pick that meets nothing empties the list; Clear does too.
    ASSERT_GT(picker.PickAt({100, 100}, 40, 0, 0), 0);
    EXPECT_EQ(picker.PickInRect({0, 0}, 0, 0, 0, nullptr), Met({0, 0, 0, 0}).size());
    ASSERT_GT(picker.PickAt({100, 100}, 40, 0, 0), 0);
    picker.Clear();
    EXPECT_TRUE(picker.IsEmpty());
    EXPECT_EQ(picker.GetAt(0), nullptr);
}

TEST_F(PickerTest, AMergingLayerKeepsOneHitPerGroupAndOtherLayersKeepDistinctLabels)
{
    const IntRect all{0, 0, 200, 200};
    Show(kTextIndex);
    const std::vector<CFeaturePos> met = Met(all);
    ASSERT_GT(met.size(), 20u);
    std::set<uint32_t> groups;   // the record index is the name record the label shows
    std::vector<Key> firstOfGroup;
    for (const CFeaturePos& pos : met) {
        if (groups.insert(pos.recordIndex).second)
            firstOfGroup.push_back(KeyOf(pos));
    }
    ASSERT_LT(groups.size(), met.size());

    CPicker picker(session_);
    // Without the merge flag: every label differs in extent and text, so each hit stays.
    EXPECT_EQ(picker.PickInRect({0, 0}, 0, 0, 0, &all), met.size());
    // With it: the first hit of each group.
    slots_[kTextIndex].typeIndex = 1;
    ASSERT_EQ(picker.PickInRect({0, 0}, 0, 0, 0, &all), groups.size());
    EXPECT_EQ(Results(picker), firstOfGroup);

    // Lines share groups too (their identifiers) but are no text features: nothing merges.
    slots_[kLineIndex].typeIndex = 1;
    Show(kLineIndex);
    EXPECT_EQ(picker.PickInRect({0, 0}, 0, 0, 0, &all), Met(all).size());
}

TEST_F(PickerTest, PicksAboutAGeographicPointCoverTheRadius)
{
    Show(kTextIndex);
    CPicker picker(session_);
    // 6 km about 8.5 E 45.5 N: the projected box of the radius on either axis.
    const double dx = std::fabs(GeoDistanceApprox(6000.0, 45.5));
    const double dy = std::fabs(GeoMetersPerDegree(6000.0));
    const IntRect rect = session_->Projection().ProjectBox({8.5 - dx, 8.5 + dx, 45.5 - dy, 45.5 + dy});
    const std::vector<CFeaturePos> met = Met(rect);
    ASSERT_GT(met.size(), 1u);
    ASSERT_EQ(picker.PickAtGeo(8.5, 45.5, 6000.0, 0x100, 1), met.size() - 1);
    EXPECT_EQ(KeyOf(picker.GetAt(0)), KeyOf(met[1]));
}

TEST_F(PickerTest, DescribingBindsTheRecordToTheNthFeatureOrLeavesItAlone)
{
    Show(kTextIndex);
    CPicker picker(session_);
    const double dx = std::fabs(GeoDistanceApprox(6000.0, 45.5));
    const double dy = std::fabs(GeoMetersPerDegree(6000.0));
    const std::vector<CFeaturePos> met =
        Met(session_->Projection().ProjectBox({8.5 - dx, 8.5 + dx, 45.5 - dy, 45.5 + dy}));
    ASSERT_GT(met.size(), 2u);
    for (uint32_t index : {0u, 2u}) {
        CFeatureRecord record;
        const char* text = picker.DescribeAt(8.5, 45.5, &record, 6000.0, 0, index);
        ASSERT_NE(record.Cursor(), nullptr);
        EXPECT_EQ(KeyOf(&record), KeyOf(met[index]));
        EXPECT_EQ(text, record.GetFullName());   // no extended record here
    }
    CFeatureRecord untouched;
    EXPECT_EQ(picker.DescribeAt(8.5, 45.5, &untouched, 6000.0, 0, static_cast<uint32_t>(met.size())), nullptr);
    EXPECT_EQ(untouched.Cursor(), nullptr);
}

TEST_F(PickerTest, TheViewControlCentresKeepsOrSetsTheScaleAndSharesTheMapsLimits)
{
    CViewControl control(session_);
    const double scale = session_->Scale();
    ASSERT_GT(scale, 0.0);
    control.SetCenter(8.6, 45.4, 0, 0.0);
    EXPECT_NEAR(control.GetCenter().x, 8.6, 1e-9);
    EXPECT_NEAR(control.GetCenter().y, 45.4, 1e-9);
    EXPECT_NEAR(session_->Scale(), scale, scale * 1e-9);
    control.SetCenterAndRotation(8.5, 45.5, 0.0, 0.0);
    EXPECT_NEAR(session_->Scale(), scale, scale * 1e-9);
    control.SetCenterAndRotation(8.5, 45.5, scale / 2, 0.0);
    EXPECT_NEAR(session_->Scale(), scale / 2, scale * 1e-9);
    const double level = CScaleTable::GetInstance()->GetScale(0xFFFF, 3);
    control.SetCenter(8.5, 45.5, 3, 0.0);
    EXPECT_NEAR(session_->Scale(), level, level * 1e-9);
    MapBox box{};
    control.GetViewBox(&box);
    EXPECT_NEAR((box.minX + box.maxX) / 2, 8.5, 1e-9);

    // A limit set through one view holds for the other view of the same map.
    CMapSession* other = Open();
    ASSERT_NE(other, nullptr);
    const double before = other->Scale();
    control.SetMinScale(before / 2);
    other->ZoomByAtCentre(100.0);
    EXPECT_NEAR(other->Scale(), before / 2, before * 1e-9);
    control.SetMaxScale(before * 3);
    other->ZoomByAtCentre(0.001);
    EXPECT_NEAR(other->Scale(), before * 3, before * 1e-9);
    EXPECT_EQ(session_->MapMinScale(), before / 2);
}

}  // namespace
