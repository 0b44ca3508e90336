// Category-brand tables from the configuration's sections and brand names from their file.
#include "CBrandNamesWriter.h"
#include "CStringPairArray.h"
#include "DbBrandTables.h"
#include "SortOrderTestFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using cvnAddressTesting::BrandNamesFile;

namespace {

using Entries = std::vector<std::pair<const char*, const char*>>;

void Fill(CStringPairArray& array, const Entries& entries)
{
    for (const auto& [key, value] : entries) {
        ASSERT_EQ(array.Add(key, value), 1);
    }
}

bool Merge(CCategoryBrandTable& table, const Entries& categories, const Entries& subcategories)
{
    CStringPairArray a;
    CStringPairArray b;
    Fill(a, categories);
    Fill(b, subcategories);
    return table.Merge(a, b);
}

TEST(BrandList, ParsesAscendingListsAndRefusesBadIds)
{
    struct Case {
        const char* text;
        bool ok;
        CBrandList brands;
    };
    const Case cases[] = {
        {"3 9 2 9", true, {2, 9, 9}},
        {"0", true, {}},
        {"2 4 0", false, {}},
        {"3 1 2", false, {}},
        {"1 70000", false, {}},
        {"", false, {}},
        {"two 1 2", false, {}},
    };
    for (const Case& c : cases) {
        CBrandList list;
        EXPECT_EQ(ParseBrandList(c.text, list), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(list, c.brands) << c.text;
        }
    }
}

TEST(CategoryBrandTable, MergeRefusesBadEntriesAndEmptiesTheTable)
{
    struct Case {
        const char* what;
        Entries categories;
        Entries subcategories;
    };
    const Case cases[] = {
        {"category key 0", {{"4", "1 7"}, {"0", "1 3"}}, {}},
        {"subcategory of a missing category", {{"4", "1 7"}}, {{"5,1", "1 7"}}},
        {"subcategory key without comma", {{"4", "1 7"}}, {{"4", "1 7"}}},
        {"brand id 0", {{"4", "2 7 0"}}, {}},
        {"bad subcategory list", {{"4", "1 7"}}, {{"4,2", "2 7"}}},
    };
    for (const Case& c : cases) {
        CCategoryBrandTable table;
        EXPECT_FALSE(Merge(table, c.categories, c.subcategories)) << c.what;
        EXPECT_TRUE(table.Categories().empty()) << c.what;
        EXPECT_EQ(table.FindCategory(4), kDbNoPosition) << c.what;
    }
}

class CategoryBrandQueries : public ::testing::Test {
protected:
    // Category 4: 3, 5 with subcategory 1: 5, 9 (9 is not in 4's own list); category 8: 5, 7
    // with subcategory 2: 7.
    void SetUp() override
    {
        ASSERT_TRUE(Merge(table_, {{"8", "2 7 5"}, {"4", "2 3 5"}},
                          {{"4,1", "2 9 5"}, {"8,2", "1 7"}}));
    }
    CCategoryBrandTable table_;
};

TEST_F(CategoryBrandQueries, ListsAndUnions)
{
    CBrandList out;
    EXPECT_TRUE(table_.GetAllBrands(out));
    EXPECT_EQ(out, (CBrandList{3, 5, 7}));
    EXPECT_TRUE(table_.GetCategoryBrands(8, out));
    EXPECT_EQ(out, (CBrandList{5, 7}));
    EXPECT_FALSE(table_.GetCategoryBrands(9, out));
    EXPECT_TRUE(table_.GetSubcategoryBrands(4, 1, out));
    EXPECT_EQ(out, (CBrandList{5, 9}));
    EXPECT_TRUE(table_.GetSubcategoryBrands(4, kDbAnyCategory, out));
    EXPECT_EQ(out, (CBrandList{3, 5}));
    EXPECT_TRUE(table_.GetSubcategoryBrands(kDbAnyCategory, 1, out));
    EXPECT_EQ(out, (CBrandList{3, 5, 7}));
    EXPECT_FALSE(table_.GetSubcategoryBrands(4, 2, out));
    EXPECT_EQ(table_.Categories().front().id, 4) << "entries are sorted by id";
}

TEST_F(CategoryBrandQueries, HasBrand)
{
    struct Case {
        uint16_t brand;
        uint8_t category;
        uint8_t subcategory;
        bool has;
    };
    const Case cases[] = {
        {kDbAnyBrand, 77, 77, true},
        {3, 4, kDbAnyCategory, true},
        {9, 4, kDbAnyCategory, false},   // in the subcategory, not in the category's own list
        {9, 4, 1, true},
        {7, kDbAnyCategory, kDbAnyCategory, true},
        {9, kDbAnyCategory, kDbAnyCategory, false},
        {5, kDbAnyCategory, 1, true},    // the first category entry's subcategory
        {7, kDbAnyCategory, 2, false},   // 2 is a subcategory of 8, not of the first entry
        {3, 6, kDbAnyCategory, false},
        {5, 4, 3, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(table_.HasBrand(c.brand, c.category, c.subcategory), c.has)
            << c.brand << " " << int{c.category} << " " << int{c.subcategory};
    }
}

TEST_F(CategoryBrandQueries, CategoriesOfABrand)
{
    std::vector<uint8_t> categories;
    EXPECT_TRUE(table_.GetBrandCategories(5, categories));
    EXPECT_EQ(categories, (std::vector<uint8_t>{4, 8}));
    EXPECT_TRUE(table_.GetBrandCategories(kDbAnyBrand, categories));
    EXPECT_EQ(categories, (std::vector<uint8_t>{4, 8}));
    EXPECT_TRUE(table_.GetBrandCategories(9, categories));
    EXPECT_TRUE(categories.empty());

    std::vector<CCategoryPair> pairs;
    EXPECT_TRUE(table_.GetBrandCategoryPairs(7, pairs, kDbAnyCategory));
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_EQ(pairs[0].category, 8);
    EXPECT_EQ(pairs[0].subcategory, 2);
    EXPECT_TRUE(table_.GetBrandCategoryPairs(9, pairs, 4));
    EXPECT_TRUE(pairs.empty()) << "9 is not in category 4's own list";
    EXPECT_FALSE(table_.GetBrandCategoryPairs(7, pairs, 6));
}

TEST(CategoryBrandTable, EqualIdsStandSideBySideAndTheFirstAnswers)
{
    CCategoryBrandTable table;
    // 260 keeps its low 8 bits: a second category 4.
    ASSERT_TRUE(Merge(table, {{"4", "1 3"}, {"260", "1 6"}}, {{"4,1", "1 3"}}));
    ASSERT_EQ(table.Categories().size(), 2u);
    CBrandList out;
    EXPECT_TRUE(table.GetCategoryBrands(4, out));
    EXPECT_EQ(out, CBrandList{3});
    EXPECT_TRUE(table.HasBrand(6, kDbAnyCategory, kDbAnyCategory));
    EXPECT_TRUE(table.GetAllBrands(out));
    EXPECT_EQ(out, (CBrandList{3, 6}));
}

BrandNamesFile SampleFile()
{
    BrandNamesFile file;
    file.brandCount = 3;
    file.records = {{1, "SHELL", 4}, {3, "TEXACO"}, {9, "BEYOND", 2}, {0, "NONE"}};
    return file;
}

bool ParseFile(CBrandNames& names, const std::string& bytes)
{
    return names.Parse(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

TEST(BrandNames, ReadsRecordsAndIgnoresIdsAboveTheCount)
{
    CBrandNames names;
    ASSERT_TRUE(ParseFile(names, SampleFile().Pack()));
    EXPECT_EQ(names.Count(), 3);
    EXPECT_STREQ(names.GetName(1), "SHELL");
    EXPECT_STREQ(names.GetName(3), "TEXACO");
    EXPECT_STREQ(names.GetName(0), "NONE");
    EXPECT_STREQ(names.GetName(2), "");
    EXPECT_STREQ(names.GetName(9), "") << "the record of id 9 is beyond the count";
    EXPECT_EQ(names.GetClass(1), 4);
    EXPECT_EQ(names.GetClass(3), kDbNoClass);
    EXPECT_EQ(names.GetClass(5), 4) << "modulo count + 1";

    BrandNamesFile classless = SampleFile();
    for (auto& record : classless.records) {
        record.cls = kDbNoClass;
    }
    ASSERT_TRUE(ParseFile(names, classless.Pack()));
    EXPECT_EQ(names.GetClass(1), kDbNoClass);
}

TEST(BrandNames, VersionsAndMalformedHeaders)
{
    struct Case {
        const char* what;
        BrandNamesFile file;
        bool ok;
    };
    BrandNamesFile v00 = SampleFile();
    v00.version = "0.0";
    BrandNamesFile v02 = SampleFile();
    v02.version = "0.2";
    BrandNamesFile v10 = SampleFile();
    v10.version = "1.0";
    BrandNamesFile text = SampleFile();
    text.version = "abc";
    BrandNamesFile tag = SampleFile();
    tag.tag = "BRAND DATA ";
    BrandNamesFile zero = SampleFile();
    zero.brandCount = 0;
    BrandNamesFile shortRecords = SampleFile();
    shortRecords.declaredRecords = 5;
    const Case cases[] = {
        {"0.1", SampleFile(), true}, {"0.0", v00, true},      {"0.2", v02, false},
        {"1.0", v10, false},         {"text", text, false},   {"tag", tag, false},
        {"count 0", zero, false},    {"records past the end", shortRecords, false},
    };
    for (const Case& c : cases) {
        CBrandNames names;
        EXPECT_EQ(ParseFile(names, c.file.Pack()), c.ok) << c.what;
        if (!c.ok) {
            EXPECT_STREQ(names.GetName(1), "") << c.what;
        }
    }
    CBrandNames names;
    const std::string header = SampleFile().Pack().substr(0, 19);
    EXPECT_FALSE(ParseFile(names, header)) << "a header cut short";
}

TEST(BrandNames, AFullLengthNameStaysWithinItsRecord)
{
    BrandNamesFile file;
    file.brandCount = 2;
    const std::string full(42, 'N');
    // The next record's bytes follow the unterminated name directly.
    file.records = {{1, full, 7}, {2, "NEXT"}};
    CBrandNames names;
    ASSERT_TRUE(ParseFile(names, file.Pack()));
    EXPECT_EQ(std::string(names.GetName(1)), full);
    EXPECT_STREQ(names.GetName(2), "NEXT");
}

using BrandNamesFileTest = cvnAddressTesting::SortOrderFileTest;

TEST_F(BrandNamesFileTest, LoadsThroughTheEngineFiles)
{
    WriteHost("SDMMC/maps/brands.dat", SampleFile().Pack());
    CBrandNames names;
    ASSERT_TRUE(names.Load("\\SDMMC\\maps\\brands.dat"));
    EXPECT_STREQ(names.GetName(3), "TEXACO");
    EXPECT_EQ(names.FileName(), "\\SDMMC\\maps\\brands.dat");
    CBrandNames missing;
    EXPECT_FALSE(missing.Load("\\SDMMC\\maps\\none.dat"));
    EXPECT_FALSE(missing.Load(""));
}

}  // namespace
