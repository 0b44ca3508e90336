// Name groups: definitions in base and added maps, additional fields, category distributions,
// item values and semantic types, brand tables and names, search-group lists.
#include "CBrandNamesWriter.h"
#include "CNameGroupTable.h"
#include "CNameList.h"
#include "CStringPairArray.h"
#include "CStringPool.h"
#include "DbSemanticTypes.h"
#include "EngAllocators.h"
#include "EnginePoolTest.h"
#include "SortOrderTestFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Eight layers of a map: 0-3 name address table 2, 4-7 table -1; columns 10 + layer; kinds
// 20 + layer.
class NameGroupTest : public cvnMapTesting::EnginePoolTest {
protected:
    void SetUp() override
    {
        EnginePoolTest::SetUp();
        // Pooled names need the engine's allocators.
        const EngAllocatorConfig pool{kEngAllocatorPool, nullptr, 0, nullptr, nullptr, nullptr, nullptr};
        ASSERT_EQ(EngCreateAllocators(pool, pool), 1);
        for (uint32_t i = 0; i < kLayers; ++i) {
            layers_[i].tableIndex = i < 4 ? int16_t{2} : int16_t{-1};
            layers_[i].column = static_cast<uint16_t>(10 + i);
            layers_[i].kind = static_cast<uint8_t>(20 + i);
        }
    }
    void TearDown() override
    {
        EngFreeAllocators();
        EnginePoolTest::TearDown();
    }
    bool Define(CNameGroupTable& group, const std::string& text, uint16_t number = 7, uint16_t base = 0,
                bool extra = false)
    {
        return group.ParseDefinition(text.c_str(), used_, layers_, kLayers, number, base, extra);
    }

    static constexpr uint32_t kLayers = 8;
    CNameGroupLayer layers_[kLayers];
    uint8_t used_[kLayers] = {};
};

TEST_F(NameGroupTest, DefinitionsInBaseAndAddedMaps)
{
    struct Case {
        uint16_t map;
        bool extra;
        const char* text;
        const char* name;
    };
    const Case cases[] = {
        {1, false, "12_STREETS 2 1 (1 2) 2 ()", "STREETS"},
        {0, false, "12_STREETS 2 1 (1 2) 2 ()", "12_STREETS"},
        {1, true, "12_STREETS 2 1(1 2) 2()", "12_STREETS"},
        {1, false, "12STREETS 2 1 (1 2) 2 ()", "12STREETS"},
        {1, false, "12_ 2 1 (1 2) 2 ()", "12_"},   // nothing would be left of the name
    };
    CStringPool pool;
    for (const Case& c : cases) {
        std::fill(std::begin(used_), std::end(used_), 0);
        CNameGroupTable group;
        group.SetNamePool(&pool);
        group.mapNumber = c.map;
        ASSERT_TRUE(Define(group, c.text, 7, 100, c.extra)) << c.text;
        EXPECT_STREQ(group.Name(), c.name) << c.text;
        EXPECT_EQ(group.Name(), pool.Intern(c.name)) << "the name is pooled";
        ASSERT_EQ(group.MemberCount(), 2);
        EXPECT_EQ(group.MemberLayer(0), 101) << "offset by the map's first layer";
        EXPECT_EQ(group.MemberLayer(1), 102);
        EXPECT_EQ(group.MemberColumn(1), 12);
        EXPECT_EQ(group.tableIndex, 2);
        EXPECT_EQ(group.dbNumber, -1);
        ASSERT_EQ(group.Items().size(), 2u);
        EXPECT_EQ(group.Items()[0].member, 0);
        EXPECT_EQ(group.Items()[1].value, 2);
        EXPECT_EQ(group.Items()[1].semType, CNameGroupTable::kNone);
        EXPECT_EQ(used_[1], 1);
        EXPECT_EQ(used_[2], 1);
        EXPECT_EQ(layers_[2].nameGroup, 7);
    }
}

TEST_F(NameGroupTest, RefusedDefinitionsLeaveAnEmptyGroupAndMarkNothing)
{
    CNameGroupTable first;
    ASSERT_TRUE(Define(first, "CITIES 1 0 (4)"));
    const char* const refused[] = {
        "STREETS 2 1 (1) 0 (2)",   // layer 0 is already used by CITIES
        "STREETS 2 1 (1) 1 (2)",   // the same layer twice
        "STREETS 2 1 (1) 4 (2)",   // layer 4 names another address table
        "STREETS 9 1 (1)",         // more members than layers
        "STREETS 1 8 (1)",         // no such layer
        "STREETS 1 1 1",           // a member without its list
        "STREETS 1 1 (1 2",        // an open list
        "STREETS 1 1 (1 x)",       // a value that is no number
        "STREETS 1 1 (70000)",     // a value beyond 16 bits
        "STREETS",                 // no member count
    };
    for (const char* text : refused) {
        layers_[1].nameGroup = 0xFFFF;
        CNameGroupTable group;
        EXPECT_FALSE(Define(group, text, 9)) << text;
        EXPECT_EQ(group.MemberCount(), 0) << text;
        EXPECT_TRUE(group.Items().empty()) << text;
        EXPECT_EQ(group.tableIndex, -1) << text;
        EXPECT_EQ(used_[1], 0) << text;
        EXPECT_EQ(layers_[1].nameGroup, 0xFFFF) << text;
    }
    CNameGroupTable empty;
    EXPECT_TRUE(Define(empty, "NOTHING 0")) << "an empty group is valid";
    CNameGroupTable unnamed;
    EXPECT_FALSE(Define(unnamed, ""));
    EXPECT_STREQ(unnamed.Name(), "not_defined");
}

TEST_F(NameGroupTest, AtMost255ItemsAndTheNextIsRefusedUnwritten)
{
    auto values = [](uint32_t n) {
        std::string list;
        for (uint32_t i = 0; i < n; ++i) {
            list += ' ' + std::to_string(i);
        }
        return list;
    };
    CNameGroupTable full;
    ASSERT_TRUE(Define(full, "FULL 2 1 (" + values(200) + ") 2 (" + values(55) + ")"));
    EXPECT_EQ(full.Items().size(), 255u);
    EXPECT_EQ(full.Items()[254].member, 1);
    std::fill(std::begin(used_), std::end(used_), 0);
    CNameGroupTable over;
    EXPECT_FALSE(Define(over, "OVER 2 1 (" + values(200) + ") 2 (" + values(56) + ")"));
    EXPECT_TRUE(over.Items().empty());
    std::fill(std::begin(used_), std::end(used_), 0);
    CNameGroupTable far;
    EXPECT_FALSE(Define(far, "FAR 1 1 (" + values(5000) + ")")) << "a long list cannot overrun the scratch area";
}

TEST_F(NameGroupTest, AdditionalFields)
{
    CNameList registry;
    ASSERT_NE(registry.Add("PHONE"), CNameList::kNone);
    CNameGroupTable group;
    EXPECT_TRUE(group.ParseAddFields("2 !WEB SITE! !PHONE!", registry));
    EXPECT_EQ(group.AdditionalFields(), (std::vector<uint16_t>{1, 0}));
    EXPECT_STREQ(registry.At(1), "WEB SITE");
    for (const char* bad : {"2 !WEB! PHONE!", "1 !!", "2 !WEB!", "1 !OPEN", "x !A!"}) {
        EXPECT_FALSE(group.ParseAddFields(bad, registry)) << bad;
        EXPECT_TRUE(group.AdditionalFields().empty()) << bad;
    }
}

TEST_F(NameGroupTest, DistributionsAcceptedAndRefused)
{
    struct Case {
        const char* text;
        bool ok;
        std::vector<uint16_t> mapped;   // GetMappedIndex of categories 0..4
    };
    const uint16_t none = CNameGroupTable::kNone;
    const Case cases[] = {
        {"3 0 (1 3) 1 (2)", true, {0, 0, 1, 0, 0}},
        {"3 0 (1) 1 (2)", false, {0, 0, 1, none, 0}},      // category 3 is left unassigned
        {"3 0 (1 3) 1 (2 3)", false, {0, 0, 1, 0, 0}},      // category 3 twice
        {"3 0 (1 4) 1 (2)", false, {0, 0, none, none, 0}},  // a code beyond n
        {"3 0 (1 2 3) 0 ()", false, {0, 0, 0, 0, 0}},       // the last position is not the last member
        {"3 0 (1 2) 5 (3)", false, {0, 0, 0, none, 0}},     // no member 5
    };
    for (const Case& c : cases) {
        std::fill(std::begin(used_), std::end(used_), 0);
        CNameGroupTable group;
        ASSERT_TRUE(Define(group, "POI 2 4 () 5 ()", 3, 100));
        EXPECT_EQ(group.ParseDistribution(c.text), c.ok) << c.text;
        EXPECT_TRUE(group.HasIndexMap());
        EXPECT_EQ(group.GetDistributionSize(), 3) << c.text;
        for (uint16_t category = 0; category < c.mapped.size(); ++category) {
            EXPECT_EQ(group.GetMappedIndex(category), c.mapped[category]) << c.text << " category " << category;
        }
        // Categories without a position fall to the first member.
        EXPECT_EQ(group.GetValue(2), c.mapped[2] == 1 ? 105 : 104) << c.text;
        EXPECT_EQ(group.GetValueColumn(2), c.mapped[2] == 1 ? 15 : 14) << c.text;
    }
}

TEST_F(NameGroupTest, ValuesAndCategoriesOfMemberLayers)
{
    CNameGroupTable streets;
    ASSERT_TRUE(Define(streets, "STREETS 2 1 (4 6) 2 (9)", 1, 100));
    EXPECT_FALSE(streets.HasIndexMap());
    EXPECT_EQ(streets.GetMappedIndex(1), CNameGroupTable::kNone);
    EXPECT_EQ(streets.GetValue(2), 102) << "item 2 belongs to member 1";
    EXPECT_EQ(streets.GetValue(3), 101) << "beyond the items: the first member";
    std::vector<uint16_t> values;
    EXPECT_TRUE(streets.GetItemValues(101, values));
    EXPECT_EQ(values, (std::vector<uint16_t>{4, 6}));
    EXPECT_FALSE(streets.GetItemValues(1, values)) << "member layers are engine layers";
    std::vector<uint16_t> categories;
    EXPECT_FALSE(streets.GetLayerCategories(101, categories));

    CNameGroupTable poi;
    ASSERT_TRUE(Define(poi, "POI 2 4 () 5 ()", 2, 100));
    ASSERT_TRUE(poi.ParseDistribution("3 0 (3 1) 1 (2)"));
    EXPECT_TRUE(poi.GetLayerCategories(104, categories));
    EXPECT_EQ(categories, (std::vector<uint16_t>{1, 3}));
    EXPECT_FALSE(poi.GetItemValues(104, values));

    CNameGroupTable sized;
    std::fill(std::begin(used_), std::end(used_), 0);
    ASSERT_TRUE(Define(sized, "POI 2 4 () 5 ()", 2, 100));
    ASSERT_TRUE(sized.ParseDistribution(""));
    sized.SetDistributionSize(6);
    EXPECT_EQ(sized.GetDistributionSize(), 6);
    EXPECT_EQ(sized.GetValue(6), 104);
}

TEST_F(NameGroupTest, ItemsResolveToSemanticTypes)
{
    CNameGroupTable group;
    ASSERT_TRUE(Define(group, "STREETS 2 1 (4 6) 2 (4)", 1, 0));
    CSemTypeSet types;
    types.Init(2);
    ASSERT_TRUE(types.SetType("!Main roads! 1 21 4", 0));   // kind of layer 1
    ASSERT_TRUE(types.SetType("!Lanes! 1 22 4", 1));        // kind of layer 2
    types.BuildIndex();
    group.ResolveItemTypes(&types, layers_, kLayers);
    ASSERT_EQ(group.Items().size(), 3u);
    EXPECT_EQ(group.Items()[0].semType, 0);
    EXPECT_STREQ(group.Items()[0].semTypeName, "Main roads");
    EXPECT_EQ(group.Items()[1].semType, CNameGroupTable::kNone);
    EXPECT_EQ(group.Items()[2].semType, 1);
    group.ResolveItemTypes(nullptr, layers_, kLayers);
    EXPECT_EQ(group.Items()[0].semType, CNameGroupTable::kNone);
}

TEST(SearchGroupList, KeepsGroupsWithATableAndAppendsTheDistributionGroup)
{
    CNameGroupTable groups[5];
    groups[1].tableIndex = 3;
    groups[2].tableIndex = -1;
    groups[3].tableIndex = 4;
    groups[4].ParseDistribution("");
    const CNameGroupTable* all[6] = {nullptr, &groups[0], &groups[1], &groups[2], &groups[3], &groups[4]};
    // The map's groups are all[1 .. 6): local numbers 0-4.
    CSearchGroupList list;
    list.Parse("4 1 2 3 9", all, 1, 5);
    EXPECT_EQ(list.count, 3);
    EXPECT_EQ(list.groups, (std::vector<uint16_t>{1, 3, 4})) << "group 2 (table -1) and 9 are left out";
    EXPECT_EQ(list.firstGroup, 1);

    CNameGroupTable tableless[2];
    const CNameGroupTable* none[2] = {&tableless[0], &tableless[1]};
    list.Parse("2 0 1", none, 0, 2);
    EXPECT_EQ(list.count, -1);
    list.Parse("", none, 0, 2);
    EXPECT_EQ(list.count, -1);
    list.Init(3, 4);
    EXPECT_EQ(list.count, 3);
    EXPECT_EQ(list.groups, (std::vector<uint16_t>{0, 0, 0}));
}

class NameGroupBrandTest : public cvnAddressTesting::SortOrderFileTest {
protected:
    void WriteBrands(const std::string& name)
    {
        cvnAddressTesting::BrandNamesFile file;
        file.brandCount = 9;
        file.records = {{3, "ZETA"}, {5, "ALPHA", 6}, {7, "mike"}};
        WriteHost("SDMMC/maps/" + name, file.Pack());
    }
    static void Fill(CStringPairArray& array, std::initializer_list<std::pair<const char*, const char*>> entries)
    {
        for (const auto& [key, value] : entries) {
            array.Add(key, value);
        }
    }
};

TEST_F(NameGroupBrandTest, BrandTablesAndNamesSharedBetweenGroups)
{
    WriteBrands("brands.dat");
    CStringPairArray categories;
    CStringPairArray subcategories;
    Fill(categories, {{"4", "3 3 5 7"}, {"6", "1 9"}});
    Fill(subcategories, {{"4,1", "1 5"}});
    const char* file = "\\SDMMC\\maps\\brands.dat";

    CNameGroupTable first;
    first.ParseDistribution("");
    ASSERT_TRUE(first.SetupBrands(categories, subcategories, file, nullptr, 0));
    CBrandList brands;
    EXPECT_TRUE(first.GetCategoryBrands(4, brands, false));
    EXPECT_EQ(brands, (CBrandList{3, 5, 7}));
    EXPECT_TRUE(first.GetCategoryBrands(4, brands, true));
    EXPECT_EQ(brands, (CBrandList{5, 7, 3})) << "ALPHA, mike, ZETA under NO_CASE";
    EXPECT_TRUE(first.GetAllBrands(brands, true));
    EXPECT_EQ(brands, (CBrandList{9, 5, 7, 3})) << "a brand without a name sorts as an empty name";
    EXPECT_TRUE(first.GetSubcategoryBrands(4, 1, brands, true));
    EXPECT_EQ(brands, CBrandList{5});
    EXPECT_TRUE(first.HasBrand(5, 4, 1));
    EXPECT_STREQ(first.GetBrandName(5), "ALPHA");
    EXPECT_EQ(first.GetBrandClass(5), 6);

    const CNameGroupTable* earlier[1] = {&first};
    CStringPairArray nothing;
    CNameGroupTable second;
    ASSERT_TRUE(second.SetupBrands(nothing, nothing, file, earlier, 1));
    EXPECT_EQ(second.BrandNames(), first.BrandNames()) << "the same file's names are shared";
    EXPECT_FALSE(second.GetCategoryBrands(4, brands, false)) << "no table of its own";
    EXPECT_FALSE(second.HasBrand(5, 4, kDbAnyCategory));
    EXPECT_STREQ(second.GetBrandName(7), "mike");

    WriteBrands("other.dat");
    CNameGroupTable third;
    ASSERT_TRUE(third.SetupBrands(nothing, nothing, "\\SDMMC\\maps\\other.dat", earlier, 1));
    EXPECT_NE(third.BrandNames(), first.BrandNames());

    CNameGroupTable bare;
    EXPECT_EQ(bare.GetBrandName(5), nullptr);
    EXPECT_EQ(bare.GetBrandClass(5), kDbNoClass);
}

TEST_F(NameGroupBrandTest, FailuresOfTheTableOrTheFile)
{
    CStringPairArray bad;
    Fill(bad, {{"0", "1 3"}});
    CStringPairArray nothing;
    CNameGroupTable group;
    EXPECT_FALSE(group.SetupBrands(bad, nothing, nullptr, nullptr, 0));
    EXPECT_TRUE(group.SetupBrands(nothing, nothing, nullptr, nullptr, 0)) << "no lists, no file";
    EXPECT_FALSE(group.SetupBrands(bad, nothing, "\\SDMMC\\maps\\brands.dat", nullptr, 0))
        << "a failed table reads no names";
    EXPECT_EQ(group.BrandNames(), nullptr);
    EXPECT_FALSE(group.SetupBrands(nothing, nothing, "\\SDMMC\\maps\\missing.dat", nullptr, 0));
    EXPECT_EQ(group.GetBrandName(1), nullptr);
}

}  // namespace
