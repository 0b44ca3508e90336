// A map view's layer access over a session: the attribute table of an object's layer types,
// its fields and sub-fields, the switches of the session's attribute filter and the slots'
// scale ranges in the current scale-list row; the view's elevation access on a session
// without elevation.
#include "CAttrFilterTable.h"
#include "CElevationAccess.h"
#include "CLayerAccess.h"
#include "CLayerScaleRanges.h"
#include "CLayerState.h"
#include "CMapContext.h"
#include "CMapData.h"
#include "CMapSession.h"
#include "EngSettings.h"
#include "EnginePoolTest.h"
#include "IDbCollation.h"
#include "SessionSetup.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

class StubCollation final : public IDbCollation {
public:
    uint16_t CodePage() const override { return 1252; }
    int Compare(const char*, const char*, int) const override { return 0; }
    int CompareN(const char*, const char*, size_t, int) const override { return 0; }
    void FoldText(const char*, size_t, char*, size_t, size_t*, int, int) const override {}
    char FoldChar(char c, int, int) const override { return c; }
    void DecodeText(const char*, size_t, char16_t*, size_t) const override {}
    size_t DecodeString(const char*, char16_t*, size_t, uint32_t) const override { return 0; }
    int EncodeString(const char16_t*, char*, size_t) const override { return 0; }
    int EncodeText(const char16_t*, size_t, char*, size_t) const override { return 0; }
    int ConvertBySecondTable(const char*, char*, size_t) const override { return 0; }
};

struct FakeField {
    std::string name;
    uint8_t type;
    uint16_t valueType;
    std::vector<FakeField> subFields;
};

// A search cursor's table in plain vectors, answering out-of-range indexes as a table does.
class FakeTable final : public ILayerAttrTable {
public:
    bool IsUsable() override { return usable; }
    IDbCollation* KeyCollation() override { return collation; }
    uint32_t GetFieldCount() override { return static_cast<uint32_t>(fields.size()); }
    uint32_t GetSubFieldCount(uint32_t field) override
    {
        return field < fields.size() ? static_cast<uint32_t>(fields[field].subFields.size()) : 0;
    }
    void GetFieldName(char* out, size_t size, uint32_t field, int32_t subField) override
    {
        const FakeField* f = At(field, subField);
        const std::string name = f != nullptr ? f->name : "";
        const size_t n = name.size() < size - 1 ? name.size() : size - 1;
        name.copy(out, n);
        out[n] = '\0';
    }
    uint8_t GetFieldType(uint32_t field) override
    {
        const FakeField* f = At(field, -1);
        return f != nullptr ? f->type : 255;
    }
    uint8_t GetSubFieldType(uint32_t field, uint32_t subField) override
    {
        const FakeField* f = At(field, static_cast<int32_t>(subField));
        return f != nullptr ? f->type : 255;
    }
    uint16_t GetFieldValueType(uint32_t field, int32_t subField) override
    {
        const FakeField* f = At(field, subField);
        return f != nullptr ? f->valueType : 0xFFFF;
    }

    bool usable = true;
    IDbCollation* collation = nullptr;
    std::vector<FakeField> fields;

private:
    const FakeField* At(uint32_t field, int32_t subField) const
    {
        if (field >= fields.size()) {
            return nullptr;
        }
        if (subField < 0) {
            return &fields[field];
        }
        const auto& subs = fields[field].subFields;
        return static_cast<size_t>(subField) < subs.size() ? &subs[static_cast<size_t>(subField)] : nullptr;
    }
};

class FakeTables final : public ILayerAttrTables {
public:
    uint32_t TableCount() override { return static_cast<uint32_t>(tables.size()); }
    ILayerAttrTable* Table(uint32_t index) override { return index < tables.size() ? tables[index] : nullptr; }
    int32_t TableOfType(uint32_t type) override
    {
        auto found = tableOfType.find(type);
        return found != tableOfType.end() ? found->second : -1;
    }

    std::vector<ILayerAttrTable*> tables;
    std::map<uint32_t, int32_t> tableOfType;
};

class TypeList final : public ILayerTypeProvider {
public:
    int GetLayerTypes(void* context, LayerTypeList* out) override
    {
        seenContext = context;
        out->count = static_cast<uint32_t>(types.size());
        out->types = types.data();
        out->offset = offset;
        return 1;
    }
    std::vector<uint16_t> types;
    uint16_t offset = 0;
    void* seenContext = nullptr;
};

class LayerAccessTest : public cvnMapTesting::EnginePoolTest {
protected:
    void SetUp() override
    {
        EnginePoolTest::SetUp();
        EngGetSetting(kEngSettingDetailIndex, &savedRow_);
        cvnSessionTesting::PointAtTables(data_, slots_, types_, maps_, itemTypes_, defaults_);
        engineState_ = cvnSessionTesting::ReadyLayerState(data_, engineView_);
        ASSERT_NE(engineState_, nullptr);
        // Attribute tables 0 (none) and 1: three record types of 2, 0 and 4 fields.
        ASSERT_EQ(CAttrFilterTable::Build(*engineState_->filter, &attrLayers_), 1);
        set_ = cvnSessionTesting::SessionSetOn(node_, *engineState_, data_);
        set_.layers = layers_;
        set_.layerCount = 2;
        session_ = CMapSession::Open(set_, {}, "Map", false);
        ASSERT_NE(session_, nullptr);

        attrTable_.collation = &collation_;
        attrTable_.fields = {{"CUISINE", 3, 7, {{"ITALIAN", 1, 8, {}}, {"THAI", 2, 9, {}}}},
                             {std::string(150, 'L') + "END", 4, 2, {}},
                             {"OPEN", 5, 1, {}}};
        unusable_.usable = false;
        tables_.tables = {&unusable_, &attrTable_};
        tables_.tableOfType = {{10, 0}, {12, 1}, {14, 5}};
    }
    void TearDown() override
    {
        EngSetSetting(kEngSettingDetailIndex, &savedRow_);
        delete node_;   // and the session on it
        engineState_.reset();
        EnginePoolTest::TearDown();
    }
    void ClearRedraw()
    {
        CLayerState* state = session_->GetLayerState();
        state->redrawA = 0;
        state->redrawB = 0;
    }

    uint8_t savedRow_ = 3;
    LayerSlotRecord slots_[2] = {{"poi", 1, 11, 0, 0, 0xFFFF, 0}, {"road", 1, 13, 0, 0, 0xFFFF, 0}};
    const uint16_t typeSlots_[2] = {0, 1};
    LayerTypeRecord types_[1] = {{"all", 1, 0, 0, typeSlots_, 2}};
    LayerMapRecord maps_[1] = {{1, 0, 2, 0, {}}};
    LayerItemTypeTable itemTypes_{nullptr, 0, nullptr, 0, {{0, 0}, {0, 0}}};
    uint8_t defaults_[2] = {1, 1};
    CLayerTableEntry layers_[2] = {{{0, 0}, 0, 0, 11}, {{0, 0}, 0, 0, 13}};
    const uint16_t fieldCounts_[3] = {2, 0, 4};
    const AttrRecordTable attrTable1_{fieldCounts_, 3};
    const AttrRecordTable* attrTables_[2] = {nullptr, &attrTable1_};
    const AttrLayerTable attrLayers_{attrTables_, 2};
    LayerStateMapData data_{};
    cvnSessionTesting::WideStateView engineView_;
    std::unique_ptr<CLayerState> engineState_;
    CMapListNode* node_ = new CMapListNode;
    MapSessionSet set_;
    CMapSession* session_ = nullptr;

    StubCollation collation_;
    FakeTable unusable_;
    FakeTable attrTable_;
    FakeTables tables_;
};

TEST_F(LayerAccessTest, TheFirstListedTypeWithAUsableTableIsBound)
{
    CLayerAccess access(session_, &tables_, nullptr);
    CLayerRef& ref = access.GetLayerRef();
    EXPECT_FALSE(ref.IsBound());

    // Type 9 + 1 has an unusable table, 13 + 1 one past the tables, 11 + 1 the table wanted.
    TypeList object;
    object.types = {9, 13, 11, 9};
    object.offset = 1;
    int context = 0;
    ref.Bind(&object, &context);
    EXPECT_EQ(object.seenContext, &context);
    ASSERT_TRUE(ref.IsBound());
    EXPECT_EQ(ref.TableIndex(), 1);
    EXPECT_EQ(ref.Codec().GetCollation(), &collation_);
    EXPECT_EQ(ref.GetItemCount(), 3u);
    EXPECT_EQ(ref.GetItemCountAt(0), 2u);
    EXPECT_EQ(ref.GetItemCountAt(7), 0u);

    // A null object changes nothing; an object without a usable table unbinds.
    ref.Bind(nullptr, nullptr);
    EXPECT_TRUE(ref.IsBound());
    TypeList none;
    none.types = {10, 14, 99};
    ref.Bind(&none, nullptr);
    EXPECT_FALSE(ref.IsBound());
    EXPECT_EQ(ref.GetItemCount(), 0u);
    EXPECT_EQ(ref.GetItemCountAt(0), 0u);
    LayerFieldInfo info;
    EXPECT_EQ(ref.GetItemName(0, &info), 0);
    EXPECT_EQ(ref.GetItemNameAt(0, 0, &info), 0);
    EXPECT_FALSE(ref.IsFieldEnabled(0));
    EXPECT_FALSE(ref.IsValueEnabled(0, 0));
}

TEST_F(LayerAccessTest, FieldInformationIsCutTo100CharactersAndOutOfRangeIsTheTables)
{
    CLayerAccess access(session_, &tables_, nullptr);
    CLayerRef& ref = access.GetLayerRef();
    TypeList object;
    object.types = {12};
    ref.Bind(&object, nullptr);
    ASSERT_TRUE(ref.IsBound());

    LayerFieldInfo info;
    ASSERT_EQ(ref.GetItemName(0, &info), 1);
    EXPECT_STREQ(info.name, "CUISINE");
    EXPECT_EQ(info.type, 3);
    EXPECT_EQ(info.valueType, 7);
    ASSERT_EQ(ref.GetItemNameAt(0, 1, &info), 1);
    EXPECT_STREQ(info.name, "THAI");
    EXPECT_EQ(info.type, 2);
    EXPECT_EQ(info.valueType, 9);

    // 153 characters in the table: the first 100 are kept, terminated.
    ASSERT_EQ(ref.GetItemName(1, &info), 1);
    EXPECT_EQ(std::string(info.name), std::string(100, 'L'));
    EXPECT_EQ(info.type, 4);

    ASSERT_EQ(ref.GetItemName(9, &info), 1);
    EXPECT_STREQ(info.name, "");
    EXPECT_EQ(info.type, 255);
    ASSERT_EQ(ref.GetItemNameAt(0, 5, &info), 1);
    EXPECT_EQ(info.type, 255);
}

TEST_F(LayerAccessTest, SwitchesAreTheSessionFiltersAndOnlyAChangeMarksARedraw)
{
    CLayerAccess access(session_, &tables_, nullptr);
    CLayerRef& ref = access.GetLayerRef();
    CLayerState* state = session_->GetLayerState();
    ASSERT_NE(state, nullptr);
    // Unbound: setting changes nothing.
    ClearRedraw();
    ref.SetFieldEnabled(0, 0);
    EXPECT_FALSE(state->NeedsRedraw());
    EXPECT_EQ(state->filter->GetFieldFlag(1, 0), 1);

    TypeList object;
    object.types = {12};
    ref.Bind(&object, nullptr);
    EXPECT_TRUE(ref.IsFieldEnabled(0));
    ref.SetFieldEnabled(0, 1);   // as it is
    EXPECT_FALSE(state->NeedsRedraw());
    ref.SetFieldEnabled(0, 0);
    EXPECT_TRUE(state->NeedsRedraw());
    EXPECT_FALSE(ref.IsFieldEnabled(0));
    EXPECT_TRUE(ref.IsFieldEnabled(2));

    ClearRedraw();
    EXPECT_TRUE(ref.IsValueEnabled(2, 3));
    ref.SetValueEnabled(2, 3, 1);
    EXPECT_FALSE(state->NeedsRedraw());
    ref.SetValueEnabled(2, 3, 0);
    EXPECT_TRUE(state->NeedsRedraw());
    EXPECT_FALSE(ref.IsValueEnabled(2, 3));
    EXPECT_TRUE(ref.IsValueEnabled(2, 2));
    // Out of range the filter answers off and takes nothing.
    EXPECT_FALSE(ref.IsValueEnabled(2, 4));
    EXPECT_FALSE(ref.IsFieldEnabled(3));
    ref.SetValueEnabled(2, 4, 1);
    EXPECT_FALSE(ref.IsValueEnabled(2, 4));
}

TEST_F(LayerAccessTest, ScaleRangesAreReadAndWrittenInTheCurrentRow)
{
    CLayerAccess without(session_, &tables_, nullptr);
    double from = -1.0;
    double to = -1.0;
    EXPECT_EQ(without.GetLayerInfo(0, &from, &to), 0);
    EXPECT_EQ(without.SetDisplayRange(0, 1.0, 2.0), 0);
    EXPECT_EQ(from, -1.0);

    CLayerScaleRanges scales(2);
    for (uint16_t layer = 0; layer < 2; ++layer) {
        ASSERT_EQ(scales.LayerList(layer)->CreateRows(5), 1);
        ASSERT_EQ(scales.LabelList(layer)->CreateRows(5), 1);
    }
    scales.enabled = 1;
    CLayerAccess access(session_, &tables_, &scales);
    const uint8_t row = 2;
    EngSetSetting(kEngSettingDetailIndex, &row);
    ASSERT_EQ(access.SetDisplayRange(1, 1000.0, 20000.0), 1);
    ASSERT_EQ(access.SetScaleRanges(1, 1000.0, 3000.0, 5000.0, 8000.0), 1);
    ASSERT_EQ(access.GetLayerInfo(1, &from, &to), 1);
    EXPECT_EQ(from, 1000.0);
    EXPECT_EQ(to, 20000.0);   // kept by the second write
    double f1 = 0, t1 = 0, f2 = 0, t2 = 0;
    ASSERT_EQ(access.GetScaleRanges(1, &f1, &t1, &f2, &t2), 1);
    EXPECT_EQ(f1, 1000.0);
    EXPECT_EQ(t1, 3000.0);
    EXPECT_EQ(f2, 5000.0);
    EXPECT_EQ(t2, 8000.0);
    EXPECT_EQ(access.GetLayerInfo(2, &from, &to), 0);   // slot out of range
    EXPECT_EQ(access.SetScaleRanges(2, 1, 2, 3, 4), 0);

    // Another row holds its own ranges.
    const uint8_t other = 0;
    EngSetSetting(kEngSettingDetailIndex, &other);
    ASSERT_EQ(access.GetLayerInfo(1, &from, &to), 1);
    EXPECT_NE(to, 20000.0);
}

TEST_F(LayerAccessTest, AnElevationAccessOnASessionWithoutElevationAnswersNeutrally)
{
    ASSERT_EQ(session_->GetElevation(), nullptr);
    CElevationAccess access(session_);
    EXPECT_FALSE(access.IsValid());
    EXPECT_FALSE(access.OwnsData());
    EXPECT_EQ(access.GetLevelCount(), 0);
    EXPECT_EQ(access.GetCurrentLevelIndex(), CElevationAccess::kNoIndex);
    EXPECT_EQ(access.HasLevelForScale(session_->CurrentScale()), 0);
    ElevationCacheSettings cache;
    cache.windowWidth = 10;
    EXPECT_EQ(access.GetCacheParams(&cache), 0);
    EXPECT_EQ(cache.windowWidth, 0);
    // The detail value goes to a layer state only when it shows elevation.
    const int32_t before = session_->GetLayerState()->detail;
    access.SetDetail(before + 3);
    EXPECT_EQ(session_->GetLayerState()->detail, before);
}

}  // namespace
