// The map-control table: parsing sub-map lines, the layer ranges it accepts, the choice of a
// sub-map for a view (exact, by centre, by fallback, with suggested scales), the layer masks
// and the choice over several map sets.
#include "CMapControl.h"
#include "CMapRecord.h"
#include "CScaleTable.h"
#include "CUShortMap.h"
#include "EngSettings.h"
#include "EnginePoolTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

CMapControlEntry Entry(MapBox box, double lowest, double highest, uint16_t first = 0, uint16_t last = 0)
{
    CMapControlEntry e;
    e.box = box;
    e.lowestScale = lowest;
    e.highestScale = highest;
    e.firstLayer = first;
    e.lastLayer = last;
    return e;
}

MapControlRequest View(MapBox box, double scale)
{
    return {box, scale};
}

class MapControl : public cvnMapTesting::EnginePoolTest {
protected:
    void SetUp() override
    {
        EnginePoolTest::SetUp();
        EngGetSetting(kEngSettingNoFallback, &savedNoFallback_);
        EngGetSetting(kEngSettingDetailIndex, &savedDetail_);
        SetNoFallback(0);
    }
    void TearDown() override
    {
        EngSetSetting(kEngSettingNoFallback, &savedNoFallback_);
        EngSetSetting(kEngSettingDetailIndex, &savedDetail_);
        MapControlLoadNoFallback();
        records_.clear();
        CScaleTable::Destroy();
        EnginePoolTest::TearDown();
    }
    static void SetNoFallback(int16_t value)
    {
        EngSetSetting(kEngSettingNoFallback, &value);
        MapControlLoadNoFallback();
    }
    // A map's information record: its first layer, layer count and map type.
    CMapRecord& Info(int16_t first, uint16_t count, int32_t kind = 1)
    {
        records_.push_back(std::make_unique<CMapRecord>());
        CMapRecord& r = *records_.back();
        r.layerTable.first = first;
        r.layerTable.count = count;
        r.kind = kind;
        return r;
    }
    // A record of the map with the entries.
    static CMapControl* Record(const CMapRecord& info, const std::vector<CMapControlEntry>& entries, int centre = 0)
    {
        auto* record = new CMapControl(&info);
        EXPECT_NE(record->Reserve(static_cast<uint16_t>(entries.size())), nullptr);
        for (const CMapControlEntry& e : entries) {
            EXPECT_EQ(record->AddEntry(e), 1);
        }
        record->screenCentre = centre;
        return record;
    }

    std::vector<std::unique_ptr<CMapRecord>> records_;
    int16_t savedNoFallback_ = 0;
    uint8_t savedDetail_ = 0;
};

TEST_F(MapControl, ParseLineReadsScalesOrZoomLevels)
{
    const struct {
        const char* text;
        int zoom;
        double lowest, highest;
        MapBox box;
        uint16_t first, last;
    } cases[] = {
        {"12.5 -3 1 2 -10 -2 0 4", 0, 30.0, 0.0, {1, 2, 2, 10}, 0, 4},
        {"5000 120000 -180.5 180 -90 90 3 6", 0, 5000, 120000, {-180.5, 180, -90, 90}, 3, 6},
        {"", 0, 30.0, 0.0, {0, 0, 0, 0}, 0, 0},
        {"1 2 1 2 3 4 -1 70000", 0, 30.0, 2, {1, 2, -4, -3}, 0xFFFF, 70000 & 0xFFFF},
        // Built-in zoom row: level 7 is 5000, taken down to level 6 (3000); level 9 is 20000.
        {"7 9 0 1 0 1 0 0", 1, 3000, 20000, {0, 1, -1, 0}, 0, 0},
        // Below 1 is taken as 1 (50, down to 0); 300 is used as 44, beyond the row: its top.
        {"-2 300", 1, 0, CScaleTable::kTopScale, {0, 0, 0, 0}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string text = c.text;
        CMapControlEntry e;
        EXPECT_EQ(CMapControl::ParseLine(e, text.data(), c.zoom, 0), 1);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(e.lowestScale, c.lowest);
        EXPECT_EQ(e.highestScale, c.highest);
        EXPECT_EQ(e.box.minX, c.box.minX);
        EXPECT_EQ(e.box.maxX, c.box.maxX);
        EXPECT_EQ(e.box.minY, c.box.minY);
        EXPECT_EQ(e.box.maxY, c.box.maxY);
        EXPECT_EQ(e.firstLayer, c.first);
        EXPECT_EQ(e.lastLayer, c.last);
    }
}

TEST_F(MapControl, AddEntryTakesOnlyRangesOfTheMapsLayers)
{
    CMapControl noInfo;
    ASSERT_NE(noInfo.Reserve(1), nullptr);
    EXPECT_EQ(noInfo.AddEntry(Entry({0, 1, 0, 1}, 30, 100)), 0);

    const CMapRecord& info = Info(10, 8);
    CMapControl record(&info);
    ASSERT_NE(record.Reserve(4), nullptr);
    const struct {
        uint16_t first, last;
        int added;
    } cases[] = {
        {5, 2, 0}, {0, 8, 0}, {static_cast<uint16_t>(-5), 2, 0}, {0xFFFF, 0xFFFF, 0}, {0, 4, 1}, {3, 7, 1}, {7, 7, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.first << ".." << c.last);
        EXPECT_EQ(record.AddEntry(Entry({0, 1, 0, 1}, 30, 100, c.first, c.last)), c.added);
    }
    EXPECT_EQ(record.Count(), 3);
    EXPECT_EQ(record.AddEntry(Entry({0, 1, 0, 1}, 30, 100, 1, 1)), 1);
    EXPECT_EQ(record.AddEntry(Entry({0, 1, 0, 1}, 30, 100, 1, 1)), 0);   // full

    // The record's box grows with each entry; a type-2 map keeps it within its own bounds.
    CMapControl grown(&info);
    ASSERT_NE(grown.Reserve(2), nullptr);
    ASSERT_EQ(grown.AddEntry(Entry({2, 8, 2, 8}, 30, 100)), 1);
    ASSERT_EQ(grown.AddEntry(Entry({-4, 3, 5, 12}, 30, 100)), 1);
    EXPECT_EQ(grown.box.minX, -4);
    EXPECT_EQ(grown.box.maxX, 8);
    EXPECT_EQ(grown.box.minY, 2);
    EXPECT_EQ(grown.box.maxY, 12);
    CMapRecord& bounded = Info(0, 8, CMapRecord::kKindDetail);
    bounded.west = 0;
    bounded.east = 5;
    bounded.south = 0;
    bounded.north = 5;
    CMapControl clipped(&bounded);
    ASSERT_NE(clipped.Reserve(1), nullptr);
    ASSERT_EQ(clipped.AddEntry(Entry({2, 8, 2, 8}, 30, 100)), 1);
    EXPECT_EQ(clipped.box.minX, 2);
    EXPECT_EQ(clipped.box.maxX, 5);
    EXPECT_EQ(clipped.box.maxY, 5);
}

TEST_F(MapControl, FindEntryStopsAtTheFirstExactEntry)
{
    const CMapRecord& info = Info(0, 4);
    std::unique_ptr<CMapControl> record(
        Record(info, {Entry({0, 10, 0, 10}, 1000, 50000), Entry({0, 10, 0, 10}, 60000, 200000)}));
    const MapBox view{4, 6, 4, 6};
    const struct {
        double scale;
        uint16_t entry;
        int exact;
    } cases[] = {{20000, 0, 1}, {100000, 1, 1}, {500, 1, 0}, {300000, CMapControl::kNone, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        int exact = -1;
        EXPECT_EQ(record->FindEntry(View(view, c.scale), exact), c.entry);
        EXPECT_EQ(exact, c.exact);
    }
    int exact = -1;
    EXPECT_EQ(record->FindEntry(View({40, 60, 40, 60}, 20000), exact), CMapControl::kNone);
    CMapControl empty(&info);
    EXPECT_EQ(empty.FindEntry(View(view, 20000), exact), CMapControl::kNone);
}

TEST_F(MapControl, WithoutTheScreenCentreFlagAnEntryMustHoldTheWholeView)
{
    const CMapRecord& info = Info(0, 4);
    // The large entry does not show the view's scale; the small one holds the centre only.
    const CMapControlEntry large = Entry({0, 100, 0, 100}, 1e6, 2e6);
    const CMapControlEntry small = Entry({0, 4.5, 0, 4.5}, 500, 5000);
    const MapControlRequest view = View({3, 5, 3, 5}, 1000);
    int exact = -1;

    std::unique_ptr<CMapControl> centred(Record(info, {small, large}, 1));
    EXPECT_EQ(centred->FindEntry(view, exact), 0);
    EXPECT_EQ(exact, 1);
    std::unique_ptr<CMapControl> whole(Record(info, {small, large}, 0));
    EXPECT_EQ(whole->FindEntry(view, exact), 1);
    EXPECT_EQ(exact, 0);

    // Behind the large candidate, the second walk takes the small entry by its centre...
    std::unique_ptr<CMapControl> behind(Record(info, {large, small}, 0));
    EXPECT_EQ(behind->FindEntry(view, exact), 1);
    EXPECT_EQ(exact, 1);
    // ...unless fallback is off.
    SetNoFallback(1);
    EXPECT_EQ(behind->FindEntry(view, exact), 0);
    EXPECT_EQ(exact, 0);
}

TEST_F(MapControl, ZoomedBelowEveryEntryTheSmallestLowestScaleUnderTheCentreIsSuggested)
{
    const CMapRecord& info = Info(0, 4);
    CUShortMap list;
    ASSERT_EQ(list.Add(0, Record(info, {Entry({0, 10, 0, 10}, 1000, 50000), Entry({2, 8, 2, 8}, 2000, 20000),
                                        Entry({20, 30, 20, 30}, 100, 20000)})),
              1);
    const MapControlRequest view = View({4, 6, 4, 6}, 500);
    int suggest = -1;
    double scale = -1;
    int noFallback = -1;
    EXPECT_EQ(SelectMapControl(list, view, &suggest, &scale, &noFallback), 1);
    EXPECT_EQ(suggest, 1);
    EXPECT_EQ(scale, 1000.0);
    EXPECT_EQ(noFallback, 0);
    EXPECT_EQ(list.currentRecord, 0);
    EXPECT_EQ(list.currentEntry, 0);

    // Without fallback the candidate stays and no scale is suggested.
    SetNoFallback(1);
    EXPECT_EQ(SelectMapControl(list, view, &suggest, &scale, &noFallback), 1);
    EXPECT_EQ(suggest, 0);
    EXPECT_EQ(noFallback, 1);
    EXPECT_EQ(list.currentEntry, 1);
    EXPECT_EQ(SmallestCoveringScale(list, {5, 5}), 0.0);
    SetNoFallback(0);
    EXPECT_EQ(SmallestCoveringScale(list, {5, 5}), 1000.0);
    EXPECT_EQ(SmallestCoveringScale(list, {25, 25}), 100.0);
    EXPECT_EQ(SmallestCoveringScale(list, {0, 5}), 0.0);   // on an edge: outside
    EXPECT_EQ(SmallestCoveringScale(list, {50, 50}), 0.0);
}

TEST_F(MapControl, LayerMaskSwitchesOffOtherEntriesLayersOutsideTheChosenOne)
{
    const CMapRecord& info = Info(10, 8);
    std::unique_ptr<CMapControl> record(
        Record(info, {Entry({0, 1, 0, 1}, 30, 100, 0, 4), Entry({0, 1, 0, 1}, 30, 100, 3, 6)}));
    std::vector<uint8_t> flags(20, 1);
    record->ApplyLayerMask(flags.data(), 20, 1);
    std::vector<uint8_t> expected(20, 1);
    for (int layer = 10; layer <= 12; ++layer) {
        expected[layer] = 0;
    }
    EXPECT_EQ(flags, expected);
    EXPECT_EQ(record->appliedEntry, 1);

    std::fill(flags.begin(), flags.end(), 1);
    EXPECT_EQ(record->Apply(CMapControl::kNone, flags.data(), 20), 1);
    for (int layer = 0; layer < 20; ++layer) {
        EXPECT_EQ(flags[layer], layer >= 10 && layer <= 16 ? 0 : 1) << layer;
    }
    // Flags shorter than the map's layers are written only as far as they reach.
    std::vector<uint8_t> shortFlags(12, 1);
    record->ApplyLayerMask(shortFlags.data(), 12, CMapControl::kNone);
    EXPECT_EQ(shortFlags, (std::vector<uint8_t>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0}));

    CMapControl empty(&info);
    EXPECT_EQ(empty.Apply(0, flags.data(), 20), 0);
}

TEST_F(MapControl, SelectionOverMapSetsPrefersLaterOnesAndReportsChanges)
{
    const CMapRecord& base = Info(0, 4);
    CMapRecord& detail = Info(4, 4, CMapRecord::kKindDetail);
    const double detailStarts[CMapRecord::kDetailLevels] = {1000, 2000, 3000, 10000, 50000};
    detail.SetDetailScales(detailStarts);
    detail.west = -20;
    detail.east = 20;
    detail.south = -20;
    detail.north = 20;
    CUShortMap list;
    ASSERT_EQ(list.Add(7, Record(base, {Entry({0, 10, 0, 10}, 1000, 50000, 0, 1),
                                        Entry({0, 10, 0, 10}, 60000, 1e6, 2, 3)})),
              1);
    ASSERT_EQ(list.Add(9, Record(detail, {Entry({0, 10, 0, 10}, 30, 50000, 0, 3)})), 1);
    EXPECT_EQ(list.Find(9), list.At(1));
    EXPECT_EQ(list.Find(8), nullptr);

    // The detail map refuses 20000 at detail index 3 (its limit 10000): the base map is chosen.
    const uint8_t detailIndex = 3;
    EngSetSetting(kEngSettingDetailIndex, &detailIndex);
    const MapControlRequest view = View({4, 6, 4, 6}, 20000);
    int suggest = -1;
    double scale = -1;
    EXPECT_EQ(SelectMapControl(list, view, &suggest, &scale, nullptr), 1);
    EXPECT_EQ(list.currentRecord, 0);
    EXPECT_EQ(list.currentEntry, 0);
    EXPECT_EQ(suggest, 0);
    EXPECT_EQ(SelectMapControl(list, view, nullptr, nullptr, nullptr), 0);   // nothing changed

    std::vector<uint8_t> flags(8, 1);
    EXPECT_EQ(ApplyMapControl(list, flags.data(), 8), 1);
    EXPECT_EQ(flags, (std::vector<uint8_t>{1, 1, 0, 0, 0, 0, 0, 0}));

    // At detail index 4 (limit 50000) the later map set wins.
    const uint8_t finest = 4;
    EngSetSetting(kEngSettingDetailIndex, &finest);
    EXPECT_EQ(SelectMapControl(list, view, &suggest, &scale, nullptr), 1);
    EXPECT_EQ(list.currentRecord, 1);
    EXPECT_EQ(list.currentEntry, 0);

    // Clones share the entries and the choice; dropping them leaves the originals whole.
    std::unique_ptr<CUShortMap> clone(list.Clone());
    ASSERT_NE(clone, nullptr);
    ASSERT_EQ(clone->Count(), 2);
    EXPECT_EQ(clone->KeyAt(1), 9);
    EXPECT_EQ(clone->At(0)->Entries(), list.At(0)->Entries());
    EXPECT_EQ(clone->At(0)->IsBorrowed(), 1);
    EXPECT_EQ(clone->currentRecord, 1);
    clone.reset();
    EXPECT_EQ(list.At(0)->Count(), 2);
    EXPECT_EQ(list.At(0)->Entries()[1].lastLayer, 3);

    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.currentRecord, CUShortMap::kNone);
    EXPECT_EQ(SelectMapControl(list, view, &suggest, &scale, nullptr), 0);   // nothing to choose, nothing changed
}

TEST_F(MapControl, ALaterMapWithoutANearestEntryLeavesTheChoiceToAnEarlierOne)
{
    // The view reaches beyond the later map: its entry holds the clipped view but not the
    // view's centre, so it has no nearest entry and the earlier map is remembered.
    const CMapRecord& wide = Info(0, 2);
    const CMapRecord& narrow = Info(2, 2);
    CUShortMap list;
    ASSERT_EQ(list.Add(0, Record(wide, {Entry({0, 40, 0, 10}, 1000, 50000)})), 1);
    ASSERT_EQ(list.Add(1, Record(narrow, {Entry({0, 10, 0, 10}, 2000, 50000)})), 1);
    int suggest = -1;
    double scale = -1;
    EXPECT_EQ(SelectMapControl(list, View({8, 30, 4, 6}, 500), &suggest, &scale, nullptr), 1);
    EXPECT_EQ(list.currentRecord, 0);
    EXPECT_EQ(list.currentEntry, 0);
    EXPECT_EQ(suggest, 1);
    EXPECT_EQ(scale, 1000.0);
}

}  // namespace
