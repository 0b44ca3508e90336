// A client's map view: opening it over a session, its parts and view rectangle, the feature
// access's pick rectangle and place texts (8-bit and wide, over a place-table double), and the
// shared media entry behind copied handles.
#include "CDbCollationCodePage.h"
#include "CImageList.h"
#include "CLayerState.h"
#include "CMapContext.h"
#include "CMapData.h"
#include "CMapView.h"
#include "EnginePoolTest.h"
#include "IPlaceTables.h"
#include "SessionSetup.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// One table of texts by record; it writes what fits into the size it is given, as a table's
// field read does, and remembers that size.
class FakePlaceTable final : public IPlaceTable {
public:
    int ReadField(uint32_t record, char* out, size_t size) override
    {
        lastSize = size;
        if (record >= texts.size())
            return 0;
        const std::string& text = texts[record];
        const size_t n = text.size() < size - 1 ? text.size() : size - 1;
        std::memcpy(out, text.data(), n);
        out[n] = '\0';
        return 1;
    }
    IDbCollation* Collation() override { return &codePage; }
    uint8_t DescriptorKind() const override { return kind; }

    std::vector<std::string> texts;
    uint8_t kind = IPlaceTable::kNameTableKind;
    size_t lastSize = 0;
    CDbCollationCodePage codePage{kCollationCompositeKey};
};

// Table 0 only; names are rewritten to upper case.
class FakePlaces final : public IPlaceTables {
public:
    IPlaceTable* GetTable(uint16_t index) override { return index == 0 ? &table : nullptr; }
    void ConvertName(char* text, size_t, int32_t kind, IDbCollation*) override
    {
        lastKind = kind;
        for (char* c = text; *c != '\0'; ++c)
            *c = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
    }
    FakePlaceTable table;
    int32_t lastKind = -1;
};

class MapViewTest : public cvnMapTesting::EnginePoolTest {
protected:
    void SetUp() override
    {
        EnginePoolTest::SetUp();
        cvnSessionTesting::PointAtTables(data_, slots_, types_, maps_, itemTypes_, defaults_);
        engineState_ = cvnSessionTesting::ReadyLayerState(data_, engineView_);
        ASSERT_NE(engineState_, nullptr);
        set_ = cvnSessionTesting::SessionSetOn(node_, *engineState_, data_);
        sources_.places = &places_;
    }
    void TearDown() override
    {
        delete node_;
        engineState_.reset();
        EnginePoolTest::TearDown();
    }
    std::unique_ptr<CMapView> Open()
    {
        return std::unique_ptr<CMapView>(CMapView::Open(set_, {}, "Map", false, sources_));
    }

    LayerSlotRecord slots_[1] = {{"road", 1, 13, 0, 0, 0xFFFF, 0}};
    const uint16_t typeSlots_[1] = {0};
    LayerTypeRecord types_[1] = {{"all", 1, 0, 0, typeSlots_, 1}};
    LayerMapRecord maps_[1] = {{1, 0, 1, 0, {}}};
    LayerItemTypeTable itemTypes_{nullptr, 0, nullptr, 0, {{0, 0}, {0, 0}}};
    uint8_t defaults_[1] = {1};
    LayerStateMapData data_{};
    cvnSessionTesting::WideStateView engineView_;
    std::unique_ptr<CLayerState> engineState_;
    CMapListNode* node_ = new CMapListNode;
    MapSessionSet set_;
    FakePlaces places_;
    MapViewSources sources_;
};

TEST_F(MapViewTest, AViewOwnsItsSessionAndItsPartsStandOnIt)
{
    std::unique_ptr<CMapView> view = Open();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetElevationSource(), nullptr);   // the map has no elevation data
    EXPECT_EQ(view->GetLayerAccess().Session(), &view->Session());
    EXPECT_EQ(view->GetTransform().Projection(), &view->Session().Projection());
    EXPECT_FALSE(view->GetElevationAccess().OwnsData());

    view->Session().GetLayerState()->redrawA = 0;
    view->SetViewRect({0, 0, 120, 160});
    const IntRect box = view->GetViewBox();
    EXPECT_EQ(box.right, 120);
    EXPECT_EQ(box.bottom, 160);
    EXPECT_NE(view->Session().GetLayerState()->redrawA, 0);

    // The pick rectangle swaps with the item list's clip box.
    IntRect previous{1, 1, 1, 1};
    view->GetFeatureAccess().SwapPickRect(&previous, {7, 8, 13, 14});
    EXPECT_EQ(previous.right, 0);
    view->GetFeatureAccess().SwapPickRect(&previous, {7, 8, 13, 14});
    EXPECT_EQ(previous.left, 7);
    EXPECT_EQ(previous.bottom, 14);
    EXPECT_EQ(view->GetFeatureAccess().GetItems(), nullptr);

    // A view goes with its session: the map's ring is empty again.
    view.reset();
    EXPECT_TRUE(CMapSetSessions::Of(node_)->IsRingEmpty(CMapSetSessions::kViewRing));
}

TEST_F(MapViewTest, NoSessionNoView)
{
    set_.layerState = nullptr;
    EXPECT_EQ(Open(), nullptr);
    set_.layerState = engineState_.get();
    for (int allowance = 0; allowance < 40; ++allowance) {
        Pool::allowance = allowance;
        std::unique_ptr<CMapView> view = Open();
        Pool::allowance = -1;
        if (view != nullptr)
            return;
    }
    FAIL() << "no view at any allowance";
}

TEST_F(MapViewTest, PlaceTextsCountOnlyWhenTheyStartWithAText)
{
    std::unique_ptr<CMapView> view = Open();
    ASSERT_NE(view, nullptr);
    CFeatureAccess& access = view->GetFeatureAccess();
    places_.table.texts = {"Main Street", "\x0e" "Hidden", "", "lower"};
    struct Case {
        uint32_t record;
        uint16_t table;
        int convert;
        uint8_t kind;
        int result;
        const char* text;
    } cases[] = {
        {0, 0, 0, 13, 1, "Main Street"},
        {1, 0, 0, 13, 0, ""},   // byte 14 starts no text
        {2, 0, 0, 13, 0, ""},
        {9, 0, 0, 13, 0, ""},   // no such record
        {0, 3, 0, 13, 0, ""},   // no such table
        {3, 0, 1, 13, 1, "LOWER"},
        {3, 0, 1, 12, 1, "lower"},   // only name tables are rewritten
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        places_.table.kind = c.kind;
        char out[32] = "junk";
        EXPECT_EQ(access.GetPlaceFieldText({c.record, c.table, 7}, out, sizeof out, c.convert), c.result);
        EXPECT_STREQ(out, c.text);
    }
    EXPECT_EQ(places_.lastKind, 7);
}

TEST_F(MapViewTest, WidePlaceTextsFitTheirCountAndRefuseCountsPastTheSixteenBitBuffer)
{
    std::unique_ptr<CMapView> view = Open();
    ASSERT_NE(view, nullptr);
    CFeatureAccess& access = view->GetFeatureAccess();
    places_.table.texts = {"Abcdefghijklmnop", "\x0e" "Hidden"};

    std::u16string out(16, u'x');
    ASSERT_EQ(access.GetPlaceFieldWideText({0, 0, 0}, out.data(), 10, 0), 1);
    EXPECT_EQ(access.WorkBufferSize(), 31);
    EXPECT_EQ(places_.table.lastSize, 31u);
    EXPECT_EQ(std::u16string(out.c_str()), u"Abcdefghi");

    EXPECT_EQ(access.GetPlaceFieldWideText({1, 0, 0}, out.data(), 10, 0), 0);
    EXPECT_EQ(out[0], u'\0');

    // 3 n + 1 no longer fits 16 bits: refused before the buffer or the table is touched.
    std::u16string big(21845, u'x');
    places_.table.lastSize = 0;
    EXPECT_EQ(access.GetPlaceFieldWideText({0, 0, 0}, big.data(), 21845, 0), 0);
    EXPECT_EQ(big[0], u'\0');
    EXPECT_EQ(places_.table.lastSize, 0u);
    EXPECT_EQ(access.WorkBufferSize(), 31);
    // The largest count still reads.
    ASSERT_EQ(access.GetPlaceFieldWideText({0, 0, 0}, big.data(), 21844, 0), 1);
    EXPECT_EQ(access.WorkBufferSize(), 65533);
    EXPECT_EQ(std::u16string(big.c_str()), u"Abcdefghijklmnop");
}

// Two maps of layers 0-2 and 3-4; layer 4 is an area.
// The renderer's call: the values as magnitudes, the mode and switch words, the flag bytes.
TEST(MapViewDrawParams, AFreshRecordBecomesTheEngineWideOne)
{
    CMapView::SetDrawParams(-1.5, 30.0, -2.0, 40.0, 2, 1, 0x00ABCDEFu);
    EngDrawParams record = EngGetDrawParams();
    EXPECT_EQ(record.modeTwo, 1);
    EXPECT_EQ(record.modeZero, 0);
    EXPECT_EQ(record.switchOn, 1);
    EXPECT_EQ(record.first, 1.5);
    EXPECT_EQ(record.second, 30.0);
    EXPECT_EQ(record.third, 2.0);
    EXPECT_EQ(record.fourth, 40.0);
    // Each call starts afresh, so the kept values are always the record's first ones.
    EXPECT_EQ(record.keptSecond, 20.0);
    EXPECT_EQ(record.keptFourth, 10.0);
    const int32_t flags[6] = {0xEF, 1, 0xCD, 0xAB, 0, 0};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(record.flags[i], flags[i]) << i;

    CMapView::SetDrawParams(0.0, 20.0, 30.0, 10.0, 0, 0, 0xFF000000u);
    record = EngGetDrawParams();
    EXPECT_EQ(record.modeTwo, 0);
    EXPECT_EQ(record.modeZero, 1);
    EXPECT_EQ(record.switchOn, 0);
    EXPECT_EQ(record.second, 20.0);
    EXPECT_EQ(record.keptSecond, 20.0);
    EXPECT_EQ(record.flags[0], 0);   // the high byte is not one of the three
    EXPECT_EQ(record.flags[3], 0);
}

TEST_F(MapViewTest, AnExtraElevationAccessOwnsWhatItOpened)
{
    std::unique_ptr<CMapView> view = Open();
    ASSERT_NE(view, nullptr);
    // This map set has no engine to open elevation data: an owning access on nothing, which
    // answers as a session without elevation does.
    std::unique_ptr<CElevationAccess> access(view->CreateElevationAccess());
    ASSERT_NE(access, nullptr);
    EXPECT_TRUE(access->OwnsData());
    EXPECT_FALSE(access->IsValid());
    EXPECT_FALSE(view->GetElevationAccess().OwnsData());
}

class FakeMapList final : public CMapList {
public:
    CMapEntry* GetBaseMap() const override { return nullptr; }
    uint32_t GetTotalLayerCount() const override { return 5; }
    CMapEntry* FindByName(const char*) const override { return nullptr; }
    int32_t GetReserved() const override { return 0; }
    uint16_t GetCount() const override { return 2; }
    CMapEntry* GetAt(uint16_t) const override { return nullptr; }
    CMapInfoEntry* FindMapByIndex(uint32_t) const override { return nullptr; }
    CMapInfoEntry* FindMap(const uint16_t*) const override { return nullptr; }
    int32_t GetLanguage() const override { return 0; }
    uint16_t GetMapCount() const override { return 2; }
    void GetLayerInfo(CMapLayerInfo& out, uint16_t layer) const override
    {
        out = CMapLayerInfo{};
        if (layer < 5) {
            out.layer = static_cast<int16_t>(layer);
            out.geometryClass = layer == 4 ? 1 : 0;
        }
    }
    void GetMapInfo(CMapSummary& out, uint16_t number) const override
    {
        out = CMapSummary{};
        if (number == 0)
            out = {"base", 0, 0, 0, 0, 1, 10, 0, 3};
        else if (number == 1)
            out = {"topo", 0, 0, 0, 0, 6, 11, 3, 2};
    }
    void Install() override {}
};

TEST_F(MapViewTest, ItemTypesAndMapsAreDescribedByTheMapList)
{
    FakeMapList maps;
    sources_.mapList = &maps;
    std::unique_ptr<CMapView> view = Open();
    ASSERT_NE(view, nullptr);
    const CFeatureAccess& access = view->GetFeatureAccess();
    EXPECT_EQ(access.GetItemTypeCount(), 5);
    struct Case {
        uint16_t itemType;
        int32_t itemClass;
        int16_t mapIndex;
    } cases[] = {{0, 0, 0}, {2, 0, 0}, {3, 0, 1}, {4, 1, 1}, {5, 5, -1}, {0xFFFF, 5, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.itemType);
        const MapItemTypeInfo info = access.GetItemTypeInfo(c.itemType);
        EXPECT_EQ(info.itemClass, c.itemClass);
        EXPECT_EQ(info.mapIndex, c.mapIndex);
        const MapItemTypeInfo direct = CFeatureAccess::ItemTypeInfoIn(&maps, c.itemType);
        EXPECT_EQ(direct.itemClass, c.itemClass);
        EXPECT_EQ(direct.mapIndex, c.mapIndex);
        // Without a view and no map set open: nothing found.
        EXPECT_EQ(CLayerWalkAccess::GetItemTypeInfo(c.itemType).itemClass, CMapLayerInfo::kNoClass);
        EXPECT_EQ(CLayerWalkAccess::GetItemTypeInfo(c.itemType).mapIndex, -1);
    }
    EXPECT_EQ(access.GetMapInfo(1).mapType, 6);
    EXPECT_EQ(CFeatureAccess::MapInfoIn(&maps, 1).mapType, 6);
    EXPECT_EQ(access.GetMapInfo(2).mapNumber, -1);
    EXPECT_EQ(CLayerWalkAccess::GetMapInfo(1).mapNumber, -1);
    EXPECT_EQ(CLayerWalkAccess::GetItemTypeCount(), 0);
}

// Layer 1 has three codes, layer 0 none.
class FakeLayerCodes final : public IMapLayerCodes {
public:
    const uint16_t* GetLayerCodes(uint16_t layer, uint16_t* count) const override
    {
        *count = layer == 1 ? 3 : 0;
        return layer == 1 ? codes : nullptr;
    }
    const uint16_t codes[3] = {3, 5, 7};
};

TEST_F(MapViewTest, LayerCodesComeFromTheMapConfiguration)
{
    std::unique_ptr<CMapView> view = Open();
    ASSERT_NE(view, nullptr);
    uint16_t count = 9;
    EXPECT_EQ(view->GetFeatureAccess().GetLayerCodes(1, &count), nullptr);   // no configuration
    EXPECT_EQ(count, 0);
    view.reset();

    FakeLayerCodes codes;
    sources_.layerCodes = &codes;
    view = Open();
    ASSERT_NE(view, nullptr);
    const uint16_t* got = view->GetFeatureAccess().GetLayerCodes(1, &count);
    ASSERT_NE(got, nullptr);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(got[2], 7);
    count = 9;
    EXPECT_EQ(view->GetFeatureAccess().GetLayerCodes(0, &count), nullptr);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(view->GetFeatureAccess().GetLayerCodes(200, nullptr), nullptr);
}

// An entry that tells when it goes.
class CountedEntry final : public CMediaList {
public:
    explicit CountedEntry(int& live) : m_live(live) { ++m_live; }
    ~CountedEntry() override { --m_live; }
    uint32_t GetListValue() const override { return 0; }
    uint32_t GetCount() const override { return 2; }
    const char* GetName(uint32_t) const override { return ""; }
    const char* GetText(uint32_t) const override { return ""; }
    uint32_t GetCategory(uint32_t) const override { return 255; }
    std::unique_ptr<CMediaItem> OpenItem(uint32_t) const override { return nullptr; }
    int Load(const CImageFile&, uint32_t) override { return 0; }

private:
    int& m_live;
};

TEST(MediaEntryHandle, TheLastCopyDestroysTheEntry)
{
    int live = 0;
    auto first = std::make_unique<CMediaEntryHandle>(std::make_unique<CountedEntry>(live));
    auto second = std::make_unique<CMediaEntryHandle>(*first);
    first->SetTag(5);
    EXPECT_EQ(second->GetTag(), 5);   // one shared entry
    first.reset();
    EXPECT_EQ(live, 1);
    EXPECT_EQ(second->GetItemCount(), 2u);
    second.reset();
    EXPECT_EQ(live, 0);
}

}  // namespace
