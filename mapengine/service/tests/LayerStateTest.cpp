// Layer states over a small map data of five slots in three types and two maps: redraw marks,
// switches that do and do not mark a redraw, scale tests and enabling, the attribute filter,
// group visibility, keyed items, elevation, view preparation, clones and the kind flags.
#include "CLayerState.h"
#include "CObjectListArray.h"
#include "CScaleList.h"
#include "CScaleTable.h"
#include "EngSettings.h"
#include "EnginePoolTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class FakeView : public ILayerStateView {
public:
    double CurrentScale() const override { return scale; }
    IntRect ViewRect() const override { return {0, 0, 240, 320}; }
    // The session's plane: y is minus the latitude.
    MapPoint Centre() const override { return {10.0, -50.0}; }
    MapBox ViewRectToGeoBox(const IntRect&) const override { return {9.0, 11.0, -51.0, -49.0}; }
    void ZoomAboutCentre(double factor) override { scale /= factor; }
    double scale = 5000.0;
};

class FakeElevation : public ILayerElevation {
public:
    bool HasLevelForScale(const IntRect&, double scale) const override { return scale <= maxScale; }
    double maxScale = 10000.0;
};

class FakeCells : public ILayerCellSlots {
public:
    int FindSlot(uint32_t layer, uint32_t cell) const override { return cell == 7 ? static_cast<int>(layer) : -1; }
};

class FakeLabelCache : public ILayerLabelCache {
public:
    ILayerLabelCache* Clone() const override { return new FakeLabelCache(*this); }
    bool HasData() const override { return true; }
    bool ViewChanged(const MapBox& box, double, double* newScale) override
    {
        seen = box;
        *newScale = askScale;
        return changed;
    }
    void TakeEnabled(const uint8_t* e, uint16_t count, const void*) override { taken.assign(e, e + count); }
    bool changed = false;
    double askScale = 0.0;
    std::vector<uint8_t> taken;
    MapBox seen{0.0, 0.0, 0.0, 0.0};
};

class FakeNameKeys : public ILayerNameKeys {
public:
    uint16_t Find(double longitude, double latitude) override
    {
        asked = {longitude, latitude};
        return 3;
    }
    int Read(uint16_t key, const uint8_t*, const uint8_t*, uint16_t* out, uint16_t capacity, uint16_t* count) override
    {
        ++reads;
        out[0] = key;
        *count = capacity;
        return 1;
    }
    int reads = 0;
    MapPoint asked{0.0, 0.0};
};

class LayerState : public cvnMapTesting::EnginePoolTest {
protected:
    void SetUp() override
    {
        EnginePoolTest::SetUp();
        EngGetSetting(kEngSettingDetailIndex, &savedRow_);
        SetRow(0);
        std::string text = "2 0 1000 1 20000 0";   // shown from 1000 to 20000
        ASSERT_EQ(shown_.Parse(text.data()), 1);
        visibility_[2] = &shown_;
        visibility_[3] = &shown_;
        data_.dataSession = &data_;
        data_.slots = slots_;
        data_.slotCount = 5;
        data_.types = types_;
        data_.typeCount = 3;
        data_.maps = maps_;
        data_.mapCount = 2;
        data_.itemTypes = &itemTypes_;
        data_.visibility = visibility_;
        data_.defaults = defaults_;
        data_.keyedItems = &keyed_;
        data_.hasAttributeStore = true;
    }
    void TearDown() override
    {
        state_.reset();
        EngSetSetting(kEngSettingDetailIndex, &savedRow_);
        shown_.Clear();
        CScaleTable::Destroy();
        EnginePoolTest::TearDown();
    }
    static void SetRow(uint8_t row) { EngSetSetting(kEngSettingDetailIndex, &row); }

    CLayerState& MakeState()
    {
        state_ = std::make_unique<CLayerState>();
        EXPECT_EQ(state_->Init(5), 1);
        state_->Bind(&data_, &view_, &session_);
        state_->elevation = &elevation_;
        state_->cells = &cells_;
        EXPECT_EQ(CAttrFilterTable::Build(*state_->filter, &attrLayers_), 1);
        return *state_;
    }

    uint8_t savedRow_ = 0;
    int session_ = 0;
    FakeView view_;
    FakeElevation elevation_;
    FakeCells cells_;
    CScaleList shown_;
    const CScaleList* visibility_[5] = {};
    //                          name    class kind flags type item store
    LayerSlotRecord slots_[5] = {{"road", 1, 13, 0, 0, 0, 0},
                                 {"road", 2, 13, 0, 0, 0xFFFF, 0},
                                 {"poi", 1, 11, 0, 1, 0xFFFF, 1},
                                 {"area", 1, 12, 0, 2, 1, 0},
                                 {"relief", 1, 15, 0, 2, 0xFFFF, 0}};
    const uint16_t roadSlots_[2] = {0, 1};
    const uint16_t poiSlots_[1] = {2};
    const uint16_t areaSlots_[2] = {3, 4};
    LayerTypeRecord types_[3] = {{"roads", 1, 0, 0, roadSlots_, 2},
                                 {"pois", 1, 0, 1, poiSlots_, 1},
                                 {"areas", 1, 0, 0, areaSlots_, 2}};
    LayerMapRecord maps_[2] = {{1, 0, 3, 0, {}}, {2, 3, 2, 0, {}}};
    LayerItemType items_[2] = {{0, {}}, {LayerItemType::kKindLimited, {3000, 3000, 3000, 3000, 3000}}};
    const uint16_t slotMap_[3] = {4, 2, 0};
    LayerItemTypeTable itemTypes_{items_, 2, slotMap_, 3, {{0, 1}, {1, 1}}};
    uint8_t defaults_[5] = {1, 0, 1, 1, 1};
    // Attribute table 0: two record types of 2 and 3 fields; table 1: one type of 1 field.
    const uint16_t counts0_[2] = {2, 3};
    const uint16_t counts1_[1] = {1};
    const AttrRecordTable table0_{counts0_, 2};
    const AttrRecordTable table1_{counts1_, 1};
    const AttrRecordTable* tables_[2] = {&table0_, &table1_};
    AttrLayerTable attrLayers_{tables_, 2};
    LayerKeyedItem item_{{1, 2, 3, 4, 5, 6, 7, 8}, {9, 10}, {1.5, 2.5}};
    LayerKeyedEntry entries_[1] = {{42, 1, &item_}};
    const int16_t values_[2] = {70, 80};
    LayerKeyedTable keyed_{entries_, 1, values_, 2, 1, 5};
    LayerStateMapData data_{};
    std::unique_ptr<CLayerState> state_;
};

TEST_F(LayerState, RedrawMarks)
{
    CLayerState& s = MakeState();
    const struct {
        int32_t b, a, active;
        bool full, any, scrolled;
    } cases[] = {
        {2, 1, 0, true, true, false},  {1, 2, 0, false, true, true}, {0, 0, 0, false, false, false},
        {0, 1, 1, true, true, false},  {0, 1, 0, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.b << "," << c.a << "," << c.active);
        s.redrawB = c.b;
        s.redrawA = c.a;
        s.thresholdActive = c.active;
        EXPECT_EQ(s.NeedsFullRedraw(), c.full);
        EXPECT_EQ(s.NeedsRedraw(), c.any);
        EXPECT_EQ(s.IsScrolled(), c.scrolled);
    }
    s.MarkRedraw(7);
    EXPECT_EQ(std::make_pair(s.redrawB, s.redrawA), std::make_pair(2, 1));
    s.MarkRedraw(0);
    EXPECT_EQ(std::make_pair(s.redrawB, s.redrawA), std::make_pair(0, 0));
}

TEST_F(LayerState, SwitchesMarkARedrawOnlyWhenTheyChangeAnEnabledSlot)
{
    CLayerState& s = MakeState();
    s.MarkRedraw(0);
    EXPECT_EQ(s.SetSlotVisible(0, 5), 1);   // already on
    EXPECT_FALSE(s.NeedsRedraw());
    s.enabled[1] = 0;
    EXPECT_EQ(s.SetSlotVisible(1, 1), 1);   // on, but not enabled
    EXPECT_TRUE(s.IsSlotVisible(1));
    EXPECT_FALSE(s.NeedsRedraw());
    EXPECT_EQ(s.SetSlotVisible(0, 0), 1);
    EXPECT_FALSE(s.IsSlotVisible(0));
    EXPECT_TRUE(s.NeedsFullRedraw());
    EXPECT_EQ(s.SetSlotVisible(5, 1), 0);
    // Switching on a slot of the attribute store marks the filter changed.
    s.filter->changed = 0;
    s.SetSlotVisible(2, 1);
    EXPECT_EQ(s.filter->changed, 1);

    // By name: class 0xFFFF takes the first slot of the name.
    EXPECT_EQ(s.FindSlotByName("road", 0xFFFF), 0);
    EXPECT_EQ(s.FindSlotByName("road", 2), 1);
    EXPECT_EQ(s.FindSlotByName("Road", 0xFFFF), 0xFFFF);
    EXPECT_EQ(s.SetSlotVisibleByName("nothing", 1, 0xFFFF), 0);
    EXPECT_EQ(s.FindTypeByName("areas", 1), 2);

    // A map's slot range; a map past the records fails.
    EXPECT_EQ(s.SetMapVisible(1, 0), 1);
    EXPECT_FALSE(s.IsSlotVisible(3));
    EXPECT_FALSE(s.IsSlotVisible(4));
    EXPECT_EQ(s.SetMapVisible(2, 1), 0);

    // A cell's slot must be visible and enabled.
    EXPECT_TRUE(s.IsCellVisible(2, 7));
    EXPECT_FALSE(s.IsCellVisible(3, 7));
    EXPECT_FALSE(s.IsCellVisible(2, 8));

    // Without a session nothing switches.
    s.Bind(&data_, &view_, nullptr);
    EXPECT_EQ(s.SetSlotVisible(0, 1), 0);
}

TEST_F(LayerState, InitWithoutMemoryFailsAndLeaksNothing)
{
    int allowance = 0;
    for (; allowance < 10; ++allowance) {
        CLayerState s;
        Pool::allowance = allowance;
        const int result = s.Init(5);
        Pool::allowance = -1;
        if (result == 1)
            break;
        EXPECT_EQ(s.SlotCount(), 0);
        EXPECT_EQ(s.visible, nullptr);
    }
    EXPECT_EQ(allowance, 6);   // five byte arrays and the name-key buffer
}

TEST_F(LayerState, AStateWithoutItsDataDoesNothing)
{
    // Map data with fewer slots than the state's arrays is not taken.
    CLayerState wide;
    ASSERT_EQ(wide.Init(6), 1);
    wide.Bind(&data_, &view_, &session_);
    EXPECT_FALSE(wide.IsReady());

    CLayerState s;
    ASSERT_EQ(s.Init(5), 1);
    s.Bind(&data_, nullptr, &session_);
    EXPECT_FALSE(s.IsReady());
    EXPECT_EQ(s.SetSlotVisible(0, 1), 0);
    EXPECT_EQ(s.FindSlotByName("road", 0xFFFF), 0xFFFF);
    EXPECT_EQ(s.GetKeyedItemCount(42), 0);
    EXPECT_EQ(s.UpdateScaleVisibility(), 0);
    EXPECT_EQ(CLayerState::CloneForView(s), nullptr);
    s.SetThresholdOn(1);
    EXPECT_EQ(s.thresholdOn, 1);
    s.PrepareView({0, 0, 240, 320});
}

TEST_F(LayerState, ScaleThresholdsDecideTheRangeTests)
{
    CLayerState& s = MakeState();
    EXPECT_EQ(*s.GetRowThreshold(), 8000.0);
    EXPECT_TRUE(ScaleListContains(nullptr, 1.0, 0));
    EXPECT_TRUE(ScaleListContains(&shown_, 5000.0, 3));   // row clamped to the last
    EXPECT_FALSE(ScaleListContains(&shown_, 500.0, 0));

    s.MarkRedraw(0);
    view_.scale = 500.0;
    s.SetThresholdOn(1);
    EXPECT_EQ(s.thresholdActive, 1);
    EXPECT_TRUE(s.NeedsFullRedraw());
    EXPECT_EQ(s.UpdateScaleVisibility(), 1);
    EXPECT_EQ(std::vector<uint8_t>(s.inRange, s.inRange + 5), (std::vector<uint8_t>{1, 1, 0, 0, 1}));
    // Switching a slot on below the threshold tests its range at once.
    s.inRange[3] = 1;
    s.SetSlotVisible(3, 0);
    s.SetSlotVisible(3, 1);
    EXPECT_EQ(s.inRange[3], 0);

    // Above the threshold nothing is tested.
    view_.scale = 9000.0;
    EXPECT_EQ(s.UpdateScaleVisibility(), 0);
    EXPECT_EQ(s.thresholdActive, 0);
    s.MarkRedraw(0);
    s.SetThresholdOn(0);
    EXPECT_FALSE(s.NeedsRedraw());

    double rows[5] = {1, 2, 3, 4, 5};
    s.SetRowThresholds(rows);
    SetRow(3);
    EXPECT_EQ(*s.GetRowThreshold(), 4.0);
    SetRow(9);
    EXPECT_EQ(*s.GetRowThreshold(), 5.0);

    // The label cache asking for a scale zooms the view there.
    s.SetScale(2500.0);
    EXPECT_DOUBLE_EQ(view_.scale, 2500.0);
}

TEST_F(LayerState, EnablingFollowsListsItemTypesAndOverrides)
{
    CLayerState& s = MakeState();
    auto* cache = new FakeLabelCache();
    s.labelCache = cache;
    const struct {
        double scale;
        uint8_t o0, o3;
        std::vector<uint8_t> enabled;
    } cases[] = {
        {5000, 1, 1, {1, 1, 1, 0, 1}},   // slot 3's item type ends at 3000
        {2000, 1, 1, {1, 1, 1, 1, 1}},
        {500, 1, 1, {1, 1, 0, 0, 1}},
        {2000, 0, 1, {0, 1, 1, 1, 1}},   // forced off
        {500, 1, 2, {1, 1, 0, 1, 1}},    // forced on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        view_.scale = c.scale;
        s.overrides[0] = c.o0;
        s.overrides[3] = c.o3;
        s.UpdateScaleEnabling();
        EXPECT_EQ(std::vector<uint8_t>(s.enabled, s.enabled + 5), c.enabled);
        EXPECT_EQ(cache->taken, c.enabled);
    }
    // Below the threshold with the threshold on, kind 15 goes.
    s.thresholdActive = 1;
    s.HideKind15();
    EXPECT_EQ(s.enabled[4], 0);
}

TEST_F(LayerState, PrepareViewRunsTheUpdatesAndLeavesEveryOverrideAtOne)
{
    CLayerState& s = MakeState();
    auto* keys = new FakeNameKeys();
    s.nameKeys = keys;
    auto* cache = new FakeLabelCache();
    s.labelCache = cache;
    s.overrides[1] = 0;
    s.overrides[2] = 2;
    s.MarkRedraw(1);
    s.PrepareView({0, 0, 240, 320});
    EXPECT_EQ(keys->reads, 1);
    // The map data's keys and labels are by latitude, the view's plane by minus the latitude.
    EXPECT_EQ(keys->asked.x, 10.0);
    EXPECT_EQ(keys->asked.y, 50.0);
    EXPECT_EQ(cache->seen.minY, 49.0);
    EXPECT_EQ(cache->seen.maxY, 51.0);
    EXPECT_EQ(s.nameKeyCount, 5);
    EXPECT_EQ(s.nameKeyEntries[0], 3);
    EXPECT_EQ(s.enabled[1], 0);
    EXPECT_EQ(s.elevationShown, 1);
    EXPECT_EQ(std::vector<uint8_t>(s.overrides, s.overrides + 5), std::vector<uint8_t>(5, 1));
    EXPECT_FALSE(s.NeedsRedraw());

    // Scrolled: the updates run only when the label cache saw a change.
    s.MarkScrolled();
    s.PrepareView({0, 0, 240, 320});
    EXPECT_EQ(keys->reads, 1);
    cache->changed = true;
    cache->askScale = 1250.0;
    s.MarkScrolled();
    s.PrepareView({0, 0, 240, 320});
    EXPECT_EQ(keys->reads, 2);
    EXPECT_DOUBLE_EQ(view_.scale, 1250.0);
    EXPECT_FALSE(s.NeedsRedraw());
}

TEST_F(LayerState, AttributeFilterCountsFieldsAndValuesFromOne)
{
    CLayerState& s = MakeState();
    CAttrFilterTable& f = *s.filter;
    ASSERT_EQ(f.rowCount, 2u);
    // Slot 0's type uses table 0: fields 1 and 2 with 2 and 3 values.
    const struct {
        uint16_t slot;
        uint32_t field, value;
        bool allowed;
    } cases[] = {{0, 1, 1, true},  {0, 1, 2, true}, {0, 1, 3, false}, {0, 2, 3, true}, {0, 3, 1, false},
                 {0, 0, 1, false}, {0, 1, 0, false}, {2, 1, 1, true},  {2, 1, 2, false}, {5, 1, 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.slot << " " << c.field << " " << c.value);
        EXPECT_EQ(f.IsValueAllowed(c.slot, c.field, c.value), c.allowed);
    }
    s.MarkRedraw(0);
    EXPECT_EQ(f.SetValueFlag(0, 1, 2, 1), 1);   // unchanged
    EXPECT_FALSE(s.NeedsRedraw());
    EXPECT_EQ(f.SetValueFlag(0, 1, 2, 9), 1);
    EXPECT_EQ(f.SetValueFlag(0, 1, 2, 0), 1);
    EXPECT_TRUE(s.NeedsFullRedraw());
    EXPECT_FALSE(f.IsValueAllowed(0, 2, 3));
    EXPECT_EQ(f.GetValueFlag(0, 1, 2), 0);
    EXPECT_EQ(f.SetFieldFlag(0, 0, 0), 1);
    EXPECT_FALSE(f.IsValueAllowed(0, 1, 1));
    EXPECT_EQ(f.GetFieldFlag(0, 0), 0);
    EXPECT_EQ(f.SetFieldFlag(0, 2, 0), 0);
    EXPECT_EQ(f.GetValueFlag(7, 0, 0), 0);
    EXPECT_TRUE(f.IsValueAllowedAt(&cells_, 2, 7, 1, 1));
    EXPECT_FALSE(f.IsValueAllowedAt(&cells_, 2, 8, 1, 1));

    // A session clone shares the rows; a deep clone has its own.
    std::unique_ptr<CLayerState> clone(CLayerState::CloneForView(s));
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->filter->rows, f.rows);
    EXPECT_FALSE(clone->filter->IsValueAllowed(0, 1, 1));
    std::unique_ptr<CAttrFilterTable> deep(CAttrFilterTable::Clone(f, true, clone.get()));
    ASSERT_NE(deep, nullptr);
    EXPECT_NE(deep->rows, f.rows);
    deep->SetFieldFlag(0, 0, 1);
    EXPECT_TRUE(deep->IsValueAllowed(0, 1, 1));
    EXPECT_FALSE(f.IsValueAllowed(0, 1, 1));
    deep->Clear();
    EXPECT_EQ(deep->rows, nullptr);
    EXPECT_FALSE(deep->IsReady());
    // Texts of kind 16 follow the filter on their label layer and priority.
    EXPECT_EQ(CLayerState::IsTextFeatureAllowed(&s, {16, 2, 7, 1, 1}), 1);
    EXPECT_EQ(CLayerState::IsTextFeatureAllowed(&s, {16, 0, 7, 1, 1}), 0);
    EXPECT_EQ(CLayerState::IsTextFeatureAllowed(&s, {13, 0, 7, 1, 1}), 1);
    EXPECT_EQ(CLayerState::IsTextFeatureAllowed(nullptr, {16, 2, 7, 1, 1}), 0);
    CAttrFilterTable unbound(nullptr);
    EXPECT_EQ(CAttrFilterTable::Clone(unbound, false, clone.get()), nullptr);
}

TEST_F(LayerState, ClonesStartFromTheDefaultsWithAFullRedraw)
{
    CLayerState& s = MakeState();
    s.SetSlotVisible(1, 1);
    s.SetSlotVisible(0, 0);
    s.SetAllRowThresholds(1234.0);
    s.nameKeys = new FakeNameKeys();
    s.MarkRedraw(0);
    std::unique_ptr<CLayerState> clone(CLayerState::CloneForView(s));
    ASSERT_NE(clone, nullptr);
    EXPECT_TRUE(clone->IsClone());
    EXPECT_TRUE(clone->NeedsFullRedraw());
    EXPECT_EQ(std::vector<uint8_t>(clone->visible, clone->visible + 5), std::vector<uint8_t>(defaults_, defaults_ + 5));
    EXPECT_EQ(std::vector<uint8_t>(clone->overrides, clone->overrides + 5), std::vector<uint8_t>(5, 1));
    EXPECT_EQ(clone->rowThresholds[4], 1234.0);
    EXPECT_EQ(clone->nameKeys, s.nameKeys);
    clone->SetSlotVisible(3, 0);
    EXPECT_TRUE(s.IsSlotVisible(3));
    clone.reset();   // the shared name keys stay the source's
    EXPECT_NE(s.nameKeys, nullptr);

    // Memory running out on the way gives no clone and leaks nothing.
    for (int allowance = 0; allowance < 6; ++allowance) {
        Pool::allowance = allowance;
        std::unique_ptr<CLayerState> partial(CLayerState::CloneForView(s));
        Pool::allowance = -1;
        if (partial != nullptr)
            break;
    }
}

TEST_F(LayerState, GroupVisibility)
{
    CLayerState& s = MakeState();
    EXPECT_EQ(s.GetGroupVisibility("roads", 1, 1), 2);   // slot 1 off by default
    EXPECT_EQ(s.SetGroupVisible("roads", 1, 1), 1);
    EXPECT_EQ(s.IsGroupVisible("roads", 1), 1);
    s.enabled[0] = 0;
    s.enabled[1] = 1;
    EXPECT_EQ(s.GetGroupVisibility("roads", 0, 1), 2);
    s.enabled[1] = 0;
    EXPECT_EQ(s.GetGroupVisibility("roads", 0, 1), 0);
    EXPECT_EQ(s.SetGroupVisibleChecked("roads", 0, 0xFFFF), 1);
    EXPECT_EQ(s.GetGroupVisibility("roads", 1, 1), 0);
    EXPECT_EQ(s.GetGroupVisibility("roads", 1, 5), 0);   // no such class

    // The item-type runs hide slots 4 and 2 and read the name keys again.
    auto* keys = new FakeNameKeys();
    s.nameKeys = keys;
    s.HideItemTypeRanges();
    EXPECT_FALSE(s.IsSlotVisible(4));
    EXPECT_FALSE(s.IsSlotVisible(2));
    EXPECT_TRUE(s.IsSlotVisible(3));
    EXPECT_EQ(keys->reads, 1);
    s.HideItemTypeRanges();
    EXPECT_EQ(keys->reads, 1);

    // POI display follows the categories' slots.
    const uint16_t poi[2] = {2, 3};
    const LayerPoiCategory category{poi, 2};
    data_.poiCategories = &category;
    data_.poiCount = 1;
    s.filter->SetPoiDisplay(0);
    EXPECT_FALSE(s.IsSlotVisible(3));
    s.filter->SetPoiDisplay(1);
    EXPECT_TRUE(s.IsSlotVisible(2));
    s.MarkRedraw(0);
    s.filter->display = 0;
    s.filter->SetSlotVisibleIfShown(0, 3);
    EXPECT_TRUE(s.IsSlotVisible(3));
    s.filter->display = 1;
    s.filter->SetSlotVisibleIfShown(0, 3);
    EXPECT_FALSE(s.IsSlotVisible(3));
    EXPECT_TRUE(s.NeedsFullRedraw());
}

TEST_F(LayerState, KeyedItemsAndTheCurrentPair)
{
    CLayerState& s = MakeState();
    EXPECT_EQ(s.GetKeyedItemCount(42), 1);
    EXPECT_EQ(s.GetKeyedItemCount(41), 0);
    LayerKeyedItem out{};
    EXPECT_EQ(s.GetKeyedItem(42, 1, &out), 0);
    ASSERT_EQ(s.GetKeyedItem(42, 0, &out), 1);
    EXPECT_EQ(out.words[7], 8);
    EXPECT_EQ(out.values[1], 10);
    EXPECT_EQ(out.trailing[0], 2.5);
    EXPECT_EQ(out.trailing[1], 1.5);
    int32_t index = 0, value = 0;
    s.GetCurrentKeyedPair(&index, &value);
    EXPECT_EQ(std::make_pair(index, value), std::make_pair(80, 5));
    keyed_.currentIndex = 2;   // past the value list: no value is read
    s.GetCurrentKeyedPair(&index, &value);
    EXPECT_EQ(std::make_pair(index, value), std::make_pair(-1, 5));
    keyed_.currentIndex = 0xFFFF;
    s.GetCurrentKeyedPair(&index, &value);
    EXPECT_EQ(std::make_pair(index, value), std::make_pair(-1, 5));
    keyed_.currentValue = -1;
    s.GetCurrentKeyedPair(&index, &value);
    EXPECT_EQ(std::make_pair(index, value), std::make_pair(-1, -1));
}

TEST_F(LayerState, ElevationChangesMarkARedraw)
{
    CLayerState& s = MakeState();
    EXPECT_EQ(s.UpdateElevation(), 1);
    s.MarkRedraw(0);
    s.SetElevationWanted(1);
    EXPECT_FALSE(s.NeedsRedraw());
    view_.scale = 20000.0;
    EXPECT_TRUE(s.ElevationChanged());
    EXPECT_EQ(s.elevationShown, 1);
    s.SetElevationWanted(1);
    EXPECT_EQ(s.elevationShown, 0);
    EXPECT_TRUE(s.NeedsFullRedraw());
    s.SetDetail(3);
    EXPECT_EQ(s.detail, 3);
    s.elevation = nullptr;
    s.SetDetail(4);
    EXPECT_EQ(s.detail, 3);
}

TEST_F(LayerState, MapScaleLimitsComeFromTheLevelLists)
{
    CScaleList level;
    std::string text = "2 0 1000 1 40000 0";
    ASSERT_EQ(level.Parse(text.data()), 1);
    const CScaleList* levels[5] = {&level, &level, &level, &level, &level};
    data_.levels = levels;
    CLayerState& s = MakeState();
    s.ComputeMapScaleLimits();
    for (double limit : maps_[1].limits)
        EXPECT_EQ(limit, 40000.0);
    for (double limit : maps_[0].limits)
        EXPECT_EQ(limit, 0.0);   // the first map keeps its limits
    s.SetAllRowThresholds(10.0);
    s.ComputeKind15Limits();   // slot 4 (kind 15) lies in the second map: nothing
    EXPECT_EQ(s.rowThresholds[0], 10.0);
    slots_[0].kind = 15;
    s.ComputeKind15Limits();
    EXPECT_EQ(s.rowThresholds[0], 1000.0);
    level.Clear();
}

using ObjectListArray = cvnMapTesting::EnginePoolTest;

TEST_F(ObjectListArray, GrowingCopiesEveryListAndNoMemoryKeepsThem)
{
    CObjectListArray lists;
    ASSERT_EQ(lists.Reserve(CObjectListArray::kGrowthStep), 1);
    for (uint16_t i = 0; i < 25; ++i) {
        CUShortArray* list = lists.Add();
        ASSERT_NE(list, nullptr);
        for (uint16_t v = 0; v <= i; ++v)
            ASSERT_EQ(list->Append(static_cast<uint16_t>(i * 100 + v)), 1);
    }
    EXPECT_EQ(lists.Count(), 25u);
    EXPECT_EQ(lists.Capacity(), 30u);
    auto check = [&lists] {
        for (uint16_t i = 0; i < 25; ++i) {
            CUShortArray* list = lists.At(i);
            ASSERT_NE(list, nullptr);
            ASSERT_EQ(list->Length(), i + 1u);
            EXPECT_EQ((*list)[i], i * 100 + i);
        }
    };
    check();
    Pool::allowance = 0;
    EXPECT_EQ(lists.Reserve(100), 0);
    Pool::allowance = -1;
    EXPECT_EQ(lists.Capacity(), 30u);
    check();
    EXPECT_EQ(lists.Reserve(12), 1);   // never shrinks
    EXPECT_EQ(lists.At(25), nullptr);
    lists.Clear();
    EXPECT_EQ(lists.Count(), 0u);
}

using KindFlags = cvnMapTesting::EnginePoolTest;

TEST_F(KindFlags, MarksOnlyKnownKindsBelowPosition128)
{
    LayerKindFlags set;
    KindFlagsClear(set);
    KindFlagsMark(set, 12, 5);
    KindFlagsMark(set, 12, 128);
    KindFlagsMark(set, 14, 5);
    EXPECT_FALSE(KindFlagsIsFree(set, 12, 5));
    EXPECT_TRUE(KindFlagsIsFree(set, 11, 5));
    EXPECT_TRUE(KindFlagsIsFree(set, 12, 128));
    EXPECT_TRUE(KindFlagsIsFree(set, 14, 5));

    ASSERT_EQ(EngCreateKindFlagTable(2), 1);
    KindFlagTable* table = EngGetKindFlagTable();
    EXPECT_EQ(EngCreateKindFlagTable(9), 1);
    EXPECT_EQ(EngGetKindFlagTable(), table);
    KindFlagTable::Mark(table, 1, 13, 127);
    KindFlagTable::Mark(table, 1, 13, 128);
    KindFlagTable::Mark(table, 2, 13, 1);
    EXPECT_FALSE(KindFlagsIsFree(table->sets[1], 13, 127));
    EXPECT_TRUE(KindFlagsIsFree(table->sets[0], 13, 127));
    EngFreeKindFlagTable();
    EXPECT_EQ(EngGetKindFlagTable(), nullptr);
}

}  // namespace
