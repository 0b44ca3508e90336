// The place map fixture read back through the map engine's and the place database's own
// readers: the POI table's categories, rows and names through the search cursor, the name
// group's category distribution through the name-group table, and the written map set.
#include "CPlaceMapWriter.h"
#include "CPlaceTableCategories.h"

#include "CCountingEnginePool.h"
#include "CDbSearchCursor.h"
#include "CFieldDiversityTable.h"
#include "CSemanticTypeTable.h"
#include "EngFileStream.h"
#include "CNameGroupTable.h"
#include "CStringPairArray.h"
#include "CStringPool.h"
#include "DbTestFixture.h"
#include "MainLayRecord.h"
#include "PooledDbTest.h"
#include "rdmEngDbCalls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <unistd.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using cvnPlaceTesting::CPlaceMapWriter;
using cvnPlaceTesting::FixturePlace;
using cvnPlaceTesting::PlaceMap;

const PlaceMap& Fixture()
{
    static const PlaceMap* map = new PlaceMap(CPlaceMapWriter::Generate(10000));
    return *map;
}

class PlaceMapFixtureTest : public cvnAddressTesting::PooledDbTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PooledDbTest::SetUp());
        const std::string path = WriteDatabase(cvnAddressTesting::CPoiTableWriter::Build(Contents()), "poi");
        ASSERT_EQ(EngDbCalls().OpenTask(&task_, nullptr), 0);
        ASSERT_EQ(EngDbCalls().Open(path.c_str(), "s", task_), 0);
        handle_.task = task_;
        pool_ = std::make_unique<CStringPool>();
        handle_.table.pool = pool_.get();
        reader_ = std::make_unique<MainLayRecord>(&handle_, 1);
        const int32_t files[kDbTableParts] = {0, 1, 2, 3, 4};
        const int32_t types[kDbTableParts] = {10000, 10001, 10002, 10003, 10004};
        const int32_t sets[kDbTableSets] = {20000, 20001, 20002};
        ASSERT_EQ(reader_->InitTable(0, files, types, sets), 1);
        reader_->SetNameGroup(&group_);
        cursor_.Attach(reader_.get());
        ASSERT_TRUE(cursor_.HasTable());
    }
    void TearDown() override
    {
        cursor_.Attach(nullptr);
        reader_.reset();
        pool_.reset();
        PooledDbTest::TearDown();
    }

    // The POI table the test reads.
    virtual cvnAddressTesting::PoiTableContents Contents() { return CPlaceMapWriter::PoiTable(Fixture()); }

    std::string NameOfRecord(uint32_t record)
    {
        CSearchSource source;
        char text[101] = {};
        if (!cursor_.ReadPositionRecord(record, &source) || !cursor_.ReadFieldText(source.nameId, text, sizeof text, 1)) {
            return "?";
        }
        return text;
    }

    std::unique_ptr<CStringPool> pool_;
    CNameGroupTable group_;
    CLayerHandleParts handle_;
    std::unique_ptr<MainLayRecord> reader_;
    CDbSearchCursor cursor_;
};

TEST_F(PlaceMapFixtureTest, TheTableDescribesTheCategories)
{
    const PlaceMap& map = Fixture();
    ASSERT_EQ(cursor_.GetFieldCount(), map.categories.size());
    EXPECT_EQ(cursor_.GetRecordCount(), map.places.size());
    for (uint32_t c = 0; c < map.categories.size(); ++c) {
        SCOPED_TRACE(map.categories[c].name);
        // Category index i has code i + 1, and so has subcategory index j of it.
        EXPECT_EQ(cursor_.GetFieldType(c), c + 1);
        ASSERT_EQ(cursor_.GetSubFieldCount(c), map.categories[c].subcategories.size());
        for (uint32_t s = 0; s < map.categories[c].subcategories.size(); ++s) {
            EXPECT_EQ(cursor_.GetSubFieldType(c, s), s + 1);
        }
        char name[32] = {};
        cursor_.GetFieldName(name, sizeof name, c, -1);
        EXPECT_EQ(std::string(name), map.categories[c].name);
    }
}

TEST_F(PlaceMapFixtureTest, EveryRowReadsBackItsName)
{
    const PlaceMap& map = Fixture();
    // Rows count from 1; a sample across the table, both ends included.
    for (uint32_t row : {1u, 2u, 777u, 5000u, 9999u, 10000u}) {
        SCOPED_TRACE(row);
        EXPECT_EQ(NameOfRecord(row), map.places[row - 1].name);
    }
}

// The groups of the fixture's categories as the map configuration hands them over.
void FillPairs(CStringPairArray& out, const std::vector<std::pair<std::string, std::string>>& entries)
{
    for (const auto& [key, value] : entries)
        ASSERT_EQ(out.Add(key.c_str(), value.c_str()), 1);
}

// A fixture place as the filters see it; its texts are its attributes' values.
PlaceFeatureFacts FactsOf(const FixturePlace& p)
{
    PlaceFeatureFacts f;
    f.isPlace = true;
    f.category = p.category;
    f.subcategory = p.subcategory;
    f.group = static_cast<int16_t>(p.group);
    f.context = &p;
    f.text = [](const void* context, int16_t attribute) -> const char* {
        const auto* place = static_cast<const FixturePlace*>(context);
        return attribute >= 0 && static_cast<size_t>(attribute) < place->texts.size()
                   ? place->texts[static_cast<size_t>(attribute)].c_str()
                   : nullptr;
    };
    return f;
}

class PlaceTableFiltersTest : public PlaceMapFixtureTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PlaceMapFixtureTest::SetUp());
        const PlaceMap& map = Fixture();
        ASSERT_TRUE(names_.ParseDefinition(CPlaceMapWriter::GroupDefinition(map).c_str(), used_, layers_, 2, 0, 0, true));
        ASSERT_TRUE(names_.ParseDistribution(CPlaceMapWriter::CategoryDistribution(map).c_str()));
        CStringPairArray categoryGroups;
        CStringPairArray subcategoryGroups;
        ASSERT_NO_FATAL_FAILURE(FillPairs(categoryGroups, CPlaceMapWriter::CategoryGroups(map)));
        ASSERT_NO_FATAL_FAILURE(FillPairs(subcategoryGroups, CPlaceMapWriter::SubcategoryGroups(map)));
        ASSERT_TRUE(names_.SetupBrands(categoryGroups, subcategoryGroups, nullptr, nullptr, 0));
        categories_ = std::make_unique<CPlaceTableCategories>(cursor_, &names_);
    }
    CNameGroupLayer layers_[2];
    uint8_t used_[2] = {};
    CNameGroupTable names_;
    std::unique_ptr<CPlaceTableCategories> categories_;
};

TEST_F(PlaceTableFiltersTest, TheTableAnswersCodesItemsAndAttributes)
{
    CPlaceTableCategories& source = *categories_;
    EXPECT_EQ(source.CategoryCount(), 4);
    EXPECT_EQ(source.SubcategoryCount(0), 3);
    EXPECT_EQ(source.SubcategoryCount(-1), 0);
    EXPECT_EQ(source.CategoryCode(2), 3);
    EXPECT_EQ(source.CategoryCode(4), 255) << "beyond the categories";
    EXPECT_EQ(source.SubcategoryCode(1, 1), 2);
    EXPECT_EQ(source.SubcategoryCode(1, 2), 255);
    // The distribution: FOOD and FUEL on the first place layer, the others on the second.
    EXPECT_EQ(source.ItemOfCategory(1), 0);
    EXPECT_EQ(source.ItemOfCategory(4), 1);
    EXPECT_EQ(source.ItemOfCategory(5), 0xFFFF);
    EXPECT_EQ(source.ItemOfCategory(0), 0xFFFF);
    std::vector<uint16_t> items;
    source.AllItems(items);
    EXPECT_EQ(items, (std::vector<uint16_t>{0, 1}));

    std::vector<std::string> names;
    ASSERT_TRUE(source.AttributeNames(0, 0, names));
    EXPECT_EQ(names, (std::vector<std::string>{"HOURS", "PHONE"}));
    EXPECT_FALSE(source.AttributeNames(0, 2, names)) << "BAR has no attributes";
    EXPECT_TRUE(names.empty());
    EXPECT_FALSE(source.AttributeNames(7, 0, names));

    // No diversity table: no place type names a pair.
    int16_t category = 9;
    int16_t sub = 9;
    EXPECT_EQ(PlaceCategoriesOfType(source, 3, &category, &sub), 1);
    EXPECT_EQ(PlaceCategoriesOfType(source, 0xFFFF, &category, &sub), 1);
    EXPECT_EQ(category, 9);

    // The groups of a pair are those the fixture put places of it in.
    for (int16_t c = 0; c < 4; ++c) {
        for (int16_t j = -1; j < source.SubcategoryCount(c); ++j) {
            SCOPED_TRACE(testing::Message() << c << "/" << j);
            std::vector<int16_t> expected;
            for (const cvnPlaceTesting::PlaceGroup& g : Fixture().groups)
                if (std::any_of(g.pairs.begin(), g.pairs.end(),
                                [&](const auto& p) { return p.first == c + 1 && (j < 0 || p.second == j + 1); }))
                    expected.push_back(static_cast<int16_t>(g.group));
            std::vector<int16_t> groups;
            ASSERT_TRUE(PlaceGroupsOfCategory(source, groups, c, j));
            EXPECT_EQ(groups, expected);
        }
    }
    std::vector<int16_t> all;
    ASSERT_TRUE(PlaceGroupsOfCategory(source, all, -1, -1));
    EXPECT_EQ(all.size(), Fixture().groups.size());
}

// The place groups come from the name group's table: which pairs a group holds and which
// categories it lists, as the fixture put its places; without a table no group is known.
TEST_F(PlaceTableFiltersTest, TheGroupsComeFromTheNameGroup)
{
    CPlaceTableCategories& source = *categories_;
    for (const cvnPlaceTesting::PlaceGroup& g : Fixture().groups) {
        const auto group = static_cast<int16_t>(g.group);
        SCOPED_TRACE(g.name);
        std::vector<int16_t> expectedCodes;
        for (int16_t code = 1; code <= 4; ++code) {
            const bool inCategory = std::any_of(g.pairs.begin(), g.pairs.end(), [&](const auto& p) { return p.first == code; });
            if (inCategory)
                expectedCodes.push_back(code);
            EXPECT_EQ(source.GroupHolds(group, code, -1), inCategory) << code;
            for (int16_t sub = 1; sub <= 3; ++sub) {
                const bool holds = std::any_of(g.pairs.begin(), g.pairs.end(),
                                               [&](const auto& p) { return p.first == code && p.second == sub; });
                EXPECT_EQ(source.GroupHolds(group, code, sub), holds) << code << "/" << sub;
            }
        }
        EXPECT_TRUE(source.GroupHolds(group, -1, -1)) << "some category holds every group";
        std::vector<int16_t> codes;
        ASSERT_TRUE(source.CategoriesOfGroup(group, codes));
        EXPECT_EQ(codes, expectedCodes);
    }
    EXPECT_FALSE(source.GroupHolds(9, -1, -1));
    EXPECT_FALSE(source.GroupHolds(0, 1, -1)) << "0 is no group";
    EXPECT_FALSE(source.GroupHolds(1, 5, -1)) << "no such category";
    std::vector<int16_t> groups{7};
    EXPECT_FALSE(source.GroupsOfPair(5, -1, groups));
    EXPECT_TRUE(groups.empty());

    CNameGroupLayer layers[2];
    uint8_t used[2] = {};
    CNameGroupTable bare;
    ASSERT_TRUE(bare.ParseDefinition(CPlaceMapWriter::GroupDefinition(Fixture()).c_str(), used, layers, 2, 0, 0, true));
    CPlaceTableCategories without(cursor_, &bare);
    CPlaceTableCategories none(cursor_, nullptr);
    for (CPlaceTableCategories* s : {&without, &none}) {
        EXPECT_FALSE(s->GroupHolds(1, 1, -1));
        std::vector<int16_t> codes;
        EXPECT_FALSE(s->CategoriesOfGroup(1, codes));
        EXPECT_FALSE(PlaceGroupsOfCategory(*s, groups, 0, -1));
        CPlaceCategoryFilter filter;
        EXPECT_FALSE(filter.SetSingleCategory(*s, 0, -1, 1)) << "no group holds the category";
        EXPECT_TRUE(filter.SetSingleCategory(*s, 0, -1, -2));
    }
}

// The fixture's places as a table keys them: each category's rows in one run.
const PlaceMap& SortedFixture()
{
    static const PlaceMap* map = [] {
        auto* sorted = new PlaceMap(Fixture());
        std::stable_sort(sorted->places.begin(), sorted->places.end(),
                         [](const FixturePlace& a, const FixturePlace& b) { return a.category < b.category; });
        return sorted;
    }();
    return *map;
}

// Two layouts of the same places: each category in a run of its own (its range is its rows),
// and the generated order (a category's range spans the others' rows; its own count says so).
class PlaceTableCountsTest : public PlaceTableFiltersTest, public testing::WithParamInterface<bool> {
protected:
    bool Sorted() const { return GetParam(); }
    const PlaceMap& Places() const { return Sorted() ? SortedFixture() : Fixture(); }
    cvnAddressTesting::PoiTableContents Contents() override
    {
        cvnAddressTesting::PoiTableContents poi = CPlaceMapWriter::PoiTable(Places());
        for (size_t c = 0; c < poi.fields.size(); ++c) {
            poi.fields[c].rowCount = std::count_if(Places().places.begin(), Places().places.end(),
                                                   [&](const FixturePlace& p) { return p.category == c + 1; });
        }
        return poi;
    }
};

// The searchers' category answers over the real table: counts per category and subcategory
// as the places lie, names cut to their room, and nothing for indexes the table does not
// describe.
TEST_P(PlaceTableCountsTest, CountsAndNamesComeFromTheTable)
{
    CPlaceTableCategories& source = *categories_;
    const PlaceMap& map = Places();
    for (int16_t c = 0; c < source.CategoryCount(); ++c) {
        const cvnPlaceTesting::PlaceCategory& category = map.categories[static_cast<size_t>(c)];
        char name[101] = {};
        ASSERT_TRUE(source.CategoryName(c, -1, name, sizeof name));
        EXPECT_EQ(std::string(name), category.name);
        for (int16_t j = -1; j < source.SubcategoryCount(c); ++j) {
            SCOPED_TRACE(testing::Message() << c << "/" << j);
            const auto expected = std::count_if(map.places.begin(), map.places.end(), [&](const FixturePlace& p) {
                return p.category == c + 1 && (j < 0 || p.subcategory == j + 1);
            });
            EXPECT_GT(expected, 0);
            EXPECT_EQ(source.PlaceCount(c, j), expected);
            if (j >= 0) {
                ASSERT_TRUE(source.CategoryName(c, j, name, sizeof name));
                EXPECT_EQ(std::string(name), category.subcategories[static_cast<size_t>(j)].name);
            }
        }
    }
    char small[4] = {'x', 'x', 'x', 'x'};
    ASSERT_TRUE(source.CategoryName(2, -1, small, sizeof small));
    EXPECT_EQ(std::string(small), "LOD");

    struct Bad {
        int16_t category, subcategory;
    };
    for (const Bad& b : {Bad{4, -1}, Bad{-1, -1}, Bad{0, 3}, Bad{1, 2}, Bad{0, -2}}) {
        SCOPED_TRACE(testing::Message() << b.category << "/" << b.subcategory);
        EXPECT_EQ(source.PlaceCount(b.category, b.subcategory), 0);
        EXPECT_EQ(source.DisplayCode(b.category, b.subcategory), 0xFFFF);
        char name[8] = {'x'};
        EXPECT_FALSE(source.CategoryName(b.category, b.subcategory, name, sizeof name));
        EXPECT_EQ(name[0], '\0');
    }
    // Without the map's diversity table nothing has a display code.
    EXPECT_EQ(source.DisplayCode(0, -1), 0xFFFF);
    EXPECT_EQ(source.DisplayCode(0, 0), 0xFFFF);
}

INSTANTIATE_TEST_SUITE_P(Layouts, PlaceTableCountsTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "CategoryRuns" : "Interleaved"; });

// Display codes are the value types the map's field diversity table gives a field (sub-field
// 0 of its configuration) or one sub-field; a field listed with -1 gives every sub-field.
TEST_F(PlaceTableFiltersTest, DisplayCodesComeFromTheDiversityTable)
{
    struct Dictionary final : IDbDictionaryTables {
        CDbTable* table = nullptr;
        CDbTable* FindDictionaryTable(uint16_t) override { return table; }
    } dictionary;
    dictionary.table = cursor_.Table();
    static const SemanticTypeEntry kTypes[] = {{"cafe", {}, 701}, {"food", {}, 700}, {"lodging", {}, 702}};
    CSemanticTypeTable types;
    types.SetTable(kTypes, 3, CFieldDiversityTable::kSemanticNameTable);
    CFieldDiversityNames names;
    names.defaultSemanticCode = 0xFFFF;
    names.semanticTypes = &types;
    CFieldDiversityTable diversity;
    ASSERT_EQ(diversity.Load(0, &dictionary, "3 1 0 food 1 1 cafe 3 -1 lodging", true, names), 1);
    struct Source final : IFieldDiversitySource {
        const CFieldDiversityTable* table = nullptr;
        const CFieldDiversityTable* DiversityTable(uint16_t) override { return table; }
    } source;
    source.table = &diversity;
    CDbSearchCursorSet set(nullptr);
    set.SetDiversitySource(&source);
    cursor_.SetSet(&set);

    struct Case {
        int16_t category, subcategory;
        uint16_t code;
    };
    const Case cases[] = {
        {0, -1, 700}, {0, 0, 701}, {0, 1, 0xFFFF}, {1, -1, 0xFFFF}, {1, 0, 0xFFFF},
        {2, -1, 702}, {2, 0, 702},  {2, 1, 702},    {3, 2, 0xFFFF},  {0, 3, 0xFFFF},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(categories_->DisplayCode(c.category, c.subcategory), c.code) << c.category << "/" << c.subcategory;
    }
    cursor_.SetSet(nullptr);
}

// The group names are the name group's brand names, by brand number; the group list is its
// category-brand table.
TEST_F(PlaceTableFiltersTest, GroupNamesAreTheBrandNames)
{
    EXPECT_TRUE(categories_->HasGroups());
    EXPECT_EQ(categories_->GroupString(1), nullptr) << "the fixture's group has no brand names";

    // The brand-names file: its header (tag, version, brand count, record count, a reserved
    // word) and records of 46 bytes (id, 42-byte name, class, reserved).
    std::string file = std::string("BRAND INFO 0.1") + '\3' + '\0' + '\2' + '\0' + '\0' + '\0';
    for (const auto& [id, name] : {std::pair<char, std::string>{1, "ACME FUEL"}, {3, "CAFE CHAIN"}}) {
        std::string record(46, '\0');
        record[0] = id;
        record.replace(2, name.size(), name);
        record[44] = '\xFF';
        file += record;
    }
    WriteHost("SDMMC/maps/brands.dat", file);
    EngSetFileHooks(&table_);
    CNameGroupLayer layers[2];
    uint8_t used[2] = {};
    CNameGroupTable named;
    ASSERT_TRUE(named.ParseDefinition(CPlaceMapWriter::GroupDefinition(Fixture()).c_str(), used, layers, 2, 0, 0, true));
    CStringPairArray nothing;
    const bool loaded = named.SetupBrands(nothing, nothing, "\\SDMMC\\maps\\brands.dat", nullptr, 0);
    EngSetFileHooks(nullptr);
    ASSERT_TRUE(loaded);

    CPlaceTableCategories source(cursor_, &named);
    EXPECT_FALSE(source.HasGroups()) << "brand names without a category-brand table";
    struct Case {
        int index;
        const char* name;   // null: none
    };
    for (const Case& c : {Case{1, "ACME FUEL"}, Case{2, ""}, Case{3, "CAFE CHAIN"}, Case{0, ""}, Case{4, nullptr},
                          Case{-1, nullptr}, Case{70000, nullptr}}) {
        const char* name = source.GroupString(c.index);
        if (c.name == nullptr) {
            EXPECT_EQ(name, nullptr) << c.index;
        } else {
            ASSERT_NE(name, nullptr) << c.index;
            EXPECT_STREQ(name, c.name) << c.index;
        }
    }
    CPlaceTableCategories none(cursor_, nullptr);
    EXPECT_FALSE(none.HasGroups());
    EXPECT_EQ(none.GroupString(1), nullptr);
}

// The filters over the fixture's ten thousand places: each keeps exactly the places its rule
// names, and reads only the layers serving its categories.
TEST_F(PlaceTableFiltersTest, FiltersKeepTheirPlaces)
{
    struct Case {
        const char* what;
        int16_t category, subcategory, group;
        bool (*keeps)(const FixturePlace&);
        std::vector<uint16_t> items;
    };
    const Case cases[] = {
        {"everything", -1, -1, -1, [](const FixturePlace&) { return true; }, {0, 1}},
        {"every place with a group", -1, -1, -2, [](const FixturePlace& p) { return p.group != 0; }, {0, 1}},
        {"places without group", -1, -1, 0, [](const FixturePlace& p) { return p.group == 0; }, {0, 1}},
        {"one category, every subcategory", 2, -1, -1, [](const FixturePlace& p) { return p.category == 3; }, {1}},
        {"one subcategory", 0, 1, -1, [](const FixturePlace& p) { return p.category == 1 && p.subcategory == 2; }, {0}},
        {"one group", -1, -1, 2, [](const FixturePlace& p) { return p.group == 2; }, {0, 1}},
        {"a category in a group", 3, -1, 1,
         [](const FixturePlace& p) { return p.category == 4 && p.group == 1; }, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CPlaceCategoryFilter filter;
        ASSERT_TRUE(filter.SetSingleCategory(*categories_, c.category, c.subcategory, c.group));
        size_t kept = 0;
        size_t expected = 0;
        for (const FixturePlace& p : Fixture().places) {
            const bool keeps = c.keeps(p);
            expected += keeps ? 1 : 0;
            const bool passed = filter.Test(FactsOf(p));
            kept += passed ? 1 : 0;
            ASSERT_EQ(passed, keeps) << p.name;
        }
        EXPECT_EQ(kept, expected);
        EXPECT_GT(kept, 0u);
        std::vector<uint16_t> items;
        filter.ItemsToVisit(*categories_, items);
        EXPECT_EQ(items, c.items);
    }
    // A group that holds no place of the category is refused.
    CPlaceCategoryFilter filter;
    EXPECT_FALSE(filter.SetSingleCategory(*categories_, 0, 0, 9));
}

TEST_F(PlaceTableFiltersTest, AttributeTexts)
{
    // Places whose PHONE text holds "phone 4" (no-case), over every category.
    PlaceAttributeText wanted[1];
    std::snprintf(wanted[0].name, sizeof wanted[0].name, "PHONE");
    std::snprintf(wanted[0].text, sizeof wanted[0].text, "phone 4");
    CPlaceCategoryFilter filter;
    ASSERT_TRUE(filter.SetSingleCategory(*categories_, -1, -1, -1));
    ASSERT_TRUE(filter.SetAttributeTexts(*categories_, DbNoCaseCollation(), wanted, 1));
    // CAFE, PIZZA and HOTEL name a PHONE attribute.
    EXPECT_EQ(filter.AttributeEntries(), 3u);
    size_t kept = 0;
    for (const FixturePlace& p : Fixture().places) {
        bool expected = false;
        for (const std::string& t : p.texts)
            expected = expected || t.rfind("PHONE 4", 0) == 0;
        const bool passed = filter.Test(FactsOf(p));
        ASSERT_EQ(passed, expected) << p.name;
        kept += passed ? 1 : 0;
    }
    EXPECT_GT(kept, 0u);

    // An attribute no subcategory has leaves no entry: nothing passes.
    std::snprintf(wanted[0].name, sizeof wanted[0].name, "NOSUCH");
    ASSERT_TRUE(filter.SetAttributeTexts(*categories_, DbNoCaseCollation(), wanted, 1));
    EXPECT_EQ(filter.AttributeEntries(), 0u);
    for (const FixturePlace& p : Fixture().places)
        ASSERT_FALSE(filter.Test(FactsOf(p)));
}

TEST(PlaceMapFixture, TheDistributionPutsEachCategoryOnItsLayer)
{
    const PlaceMap& map = Fixture();
    CNameGroupLayer layers[2];
    uint8_t used[2] = {};
    CNameGroupTable group;
    ASSERT_TRUE(group.ParseDefinition(CPlaceMapWriter::GroupDefinition(map).c_str(), used, layers, 2, 0, 0, true));
    ASSERT_TRUE(group.ParseDistribution(CPlaceMapWriter::CategoryDistribution(map).c_str()))
        << CPlaceMapWriter::CategoryDistribution(map);
    EXPECT_EQ(group.GetDistributionSize(), map.categories.size());
    // Every place lies on the layer that serves its category.
    size_t onLayer[2] = {};
    for (const FixturePlace& p : map.places) {
        ASSERT_EQ(group.GetValue(p.category), p.layer) << int(p.category);
        ++onLayer[p.layer];
    }
    EXPECT_GT(onLayer[0], 0u);
    EXPECT_GT(onLayer[1], 0u);
}

TEST(PlaceMapFixture, TheLayersHoldEveryPlaceOnce)
{
    const PlaceMap map = CPlaceMapWriter::Generate(200, 2);
    const std::vector<cvnMapTesting::MapSetLayer> layers = CPlaceMapWriter::PlaceLayers(map);
    ASSERT_EQ(layers.size(), 2u);
    size_t items = 0;
    for (uint16_t l = 0; l < 2; ++l) {
        EXPECT_EQ(layers[l].header.recordKind, 16);
        const cvnMapTesting::BlockContent block = CPlaceMapWriter::LayerBlock(map, l);
        EXPECT_EQ(layers[l].cacheRecordCount, block.itemCount);
        EXPECT_EQ(layers[l].cells, cvnMapTesting::CItemBlockWriter::Content(block));
        items += block.items.size();
    }
    EXPECT_EQ(items, map.places.size());
}

}  // namespace
