#include "CPlaceCategoryFilter.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Three categories (codes 1-3) with two subcategories each; items 10, 11, 12 serve them;
// group 5 holds category 1, group 6 categories 2 and 3.
class FakeSource : public IPlaceCategorySource {
public:
    int16_t CategoryCount() override { return 3; }
    int16_t SubcategoryCount(int16_t) override { return 2; }
    int16_t CategoryCode(int16_t i) override { return i >= 0 && i < 3 ? int16_t(i + 1) : 255; }
    int16_t SubcategoryCode(int16_t i, int16_t j) override { return i >= 0 && i < 3 && j >= 0 && j < 2 ? int16_t(j + 1) : 255; }
    bool GroupHolds(int16_t group, int16_t code, int16_t) override
    {
        // Without a category, a group holds it when it holds any.
        return (group == 5 && (code == 1 || code == -1)) || (group == 6 && (code == 2 || code == 3 || code == -1));
    }
    uint16_t ItemOfCategory(int16_t code) override { return code >= 1 && code <= 3 ? uint16_t(9 + code) : 0xFFFF; }
    bool CategoriesOfGroup(int16_t group, std::vector<int16_t>& codes) override
    {
        if (group == 5)
            codes = {1};
        else if (group == 6)
            codes = {2, 3, 2};
        else
            return false;
        return true;
    }
    void AllItems(std::vector<uint16_t>& items) override { items = {10, 11, 12, 11}; }
    bool AttributeNames(int16_t i, int16_t j, std::vector<std::string>& names) override
    {
        if (i == 0)
            names = {"PHONE", "Cuisine"};
        else if (i == 1 && j == 1)
            names = {"STARS"};
        else
            names.clear();
        return i >= 0 && i < 3;
    }
};

struct FeatureTexts {
    std::map<int16_t, std::string> texts;
    static const char* Text(const void* context, int16_t attribute)
    {
        const auto& t = static_cast<const FeatureTexts*>(context)->texts;
        auto it = t.find(attribute);
        return it == t.end() ? nullptr : it->second.c_str();
    }
};

PlaceFeatureFacts Feature(int16_t code, int16_t sub, int16_t group, const FeatureTexts* texts = nullptr)
{
    PlaceFeatureFacts f;
    f.isPlace = true;
    f.category = code;
    f.subcategory = sub;
    f.group = group;
    if (texts != nullptr) {
        f.text = &FeatureTexts::Text;
        f.context = texts;
    }
    return f;
}

TEST(PlaceCategoryFilter, CategoriesAndGroups)
{
    FakeSource source;
    struct Case {
        const char* what;
        int16_t category, subcategory, group;
        bool accepted;
        std::vector<bool> keeps;   // of the features below
        std::vector<uint16_t> items;
    };
    const std::vector<PlaceFeatureFacts> features = {
        Feature(1, 1, 0), Feature(1, 2, 5), Feature(2, 1, 6), Feature(3, 2, 0), Feature(2, 2, 6),
    };
    const Case cases[] = {
        {"everything", -1, -1, -1, true, {true, true, true, true, true}, {10, 11, 12, 11}},
        {"one category, every subcategory", 0, -1, -1, true, {true, true, false, false, false}, {10}},
        {"one subcategory", 1, 1, -1, true, {false, false, false, false, true}, {11}},
        {"every place with a group", -1, -1, -2, true, {false, true, true, false, true}, {10, 11, 12, 11}},
        {"places without group", -1, -1, 0, true, {true, false, false, true, false}, {10, 11, 12, 11}},
        {"one group", -1, -1, 6, true, {false, false, true, false, true}, {11, 12}},
        {"group and category", 1, -1, 6, true, {false, false, true, false, true}, {11}},
        {"group not holding the category", 0, -1, 6, false, {}, {}},
    };
    for (const Case& c : cases) {
        CPlaceCategoryFilter filter;
        ASSERT_EQ(filter.SetSingleCategory(source, c.category, c.subcategory, c.group), c.accepted) << c.what;
        if (!c.accepted)
            continue;
        for (size_t i = 0; i < features.size(); ++i)
            EXPECT_EQ(filter.Test(features[i]), c.keeps[i]) << c.what << " feature " << i;
        std::vector<uint16_t> items;
        EXPECT_EQ(filter.ItemsToVisit(source, items), int(c.items.size())) << c.what;
        EXPECT_EQ(items, c.items) << c.what;
    }
    // A feature outside the place database never passes.
    CPlaceCategoryFilter all;
    PlaceFeatureFacts road = Feature(1, 1, 0);
    road.isPlace = false;
    EXPECT_FALSE(all.Test(road));
}

TEST(PlaceCategoryFilter, SeveralPairsAndGroups)
{
    FakeSource source;
    CPlaceCategoryFilter filter;
    filter.AddPair(3, 2);
    filter.AddPair(1, -1);
    filter.AddPair(2, 1);
    filter.AddGroup(6);
    filter.AddGroup(5);
    EXPECT_TRUE(filter.Test(Feature(1, 2, 5)));
    EXPECT_TRUE(filter.Test(Feature(2, 1, 6)));
    EXPECT_FALSE(filter.Test(Feature(2, 2, 6)));
    EXPECT_TRUE(filter.Test(Feature(3, 2, 6)));
    EXPECT_FALSE(filter.Test(Feature(3, 2, 7)));
    std::vector<uint16_t> items;
    EXPECT_EQ(filter.ItemsToVisit(source, items), 3);
    EXPECT_EQ(items, (std::vector<uint16_t>{10, 11, 12}));
}

TEST(PlaceCategoryFilter, AttributeTexts)
{
    FakeSource source;
    const CDbCollation& collation = DbNoCaseCollation();
    PlaceAttributeText wanted[2];
    std::snprintf(wanted[0].name, sizeof wanted[0].name, "%s", "cuisine");
    std::snprintf(wanted[0].text, sizeof wanted[0].text, "%s", "PIZZA");
    std::snprintf(wanted[1].name, sizeof wanted[1].name, "%s", "stars");

    CPlaceCategoryFilter filter;
    ASSERT_TRUE(filter.SetSingleCategory(source, -1, -1, -1));
    EXPECT_TRUE(filter.SetAttributeTexts(source, collation, wanted, 2));
    // Category 1's two subcategories know "Cuisine", subcategory 2 of category 2 "STARS".
    EXPECT_EQ(filter.AttributeEntries(), 3u);
    FeatureTexts pizza{{{1, "Best pizza in town"}}};
    FeatureTexts sushi{{{1, "Sushi"}}};
    EXPECT_TRUE(filter.Test(Feature(1, 2, 0, &pizza)));
    EXPECT_FALSE(filter.Test(Feature(1, 2, 0, &sushi)));
    EXPECT_FALSE(filter.Test(Feature(1, 2, 0)));          // no text at all
    EXPECT_TRUE(filter.Test(Feature(2, 2, 0)));           // an empty wanted text always occurs
    EXPECT_FALSE(filter.Test(Feature(3, 1, 0, &pizza)));  // no map entry

    // Names that no category knows leave no entry: every feature fails.
    PlaceAttributeText none;
    std::snprintf(none.name, sizeof none.name, "%s", "PARKING");
    EXPECT_TRUE(filter.SetAttributeTexts(source, collation, &none, 1));
    EXPECT_EQ(filter.AttributeEntries(), 0u);
    EXPECT_FALSE(filter.Test(Feature(1, 1, 0, &pizza)));
    // The filter over one subcategory covers only it.
    ASSERT_TRUE(filter.SetSingleCategory(source, 0, 0, -1));
    EXPECT_TRUE(filter.SetAttributeTexts(source, collation, wanted, 2));
    EXPECT_EQ(filter.AttributeEntries(), 1u);
    // No list: no attribute filter.
    EXPECT_TRUE(filter.SetAttributeTexts(source, collation, nullptr, 0));
    EXPECT_TRUE(filter.Test(Feature(1, 1, 0)));
}

}  // namespace
