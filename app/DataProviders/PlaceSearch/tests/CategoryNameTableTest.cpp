// The name interning table: keys by place kind, the "NOSUB" rule, numbering and clearing, the
// two name modes (mode 1 over a written drawing-resource file), its place as the category name
// cache the resource clearing empties, and threads interning at once.
#include "CategoryNameTable.h"

#include "CategoryNames.h"
#include "CategoryTestSupport.h"
#include "PlaceSearchHelper.h"
#include "ProductConfig.h"
#include "SearchFrontLinks.h"
#include "cvnCManager.h"
#include "cvnDrawResourceWriter.h"
#include "cvnMapObjectPlaces.h"
#include "cvnNameListPlaces.h"
#include "testing/cvnHostTestRoot.h"

#include <QCoreApplication>
#include <QSet>
#include <QTranslator>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace ns_PlaceSearch;
namespace Writer = cvnDrawResourceWriter;

namespace {

std::unique_ptr<cvnBCPlace> Category(const char16_t* name, int32_t code = 0)
{
    auto place = std::make_unique<cvnPlaceKind10>();
    place->SetText(name);
    place->SetValueType(code);
    return place;
}

std::unique_ptr<cvnBCPlace> Group(const char16_t* name)
{
    auto place = std::make_unique<cvnPlaceKind15>();
    place->SetName(name);
    return place;
}

std::unique_ptr<cvnBCPlace> Member(const char16_t* name)
{
    auto place = std::make_unique<cvnPlaceKind16>();
    place->SetName(name);
    return place;
}

TEST(CategoryNameTable, KeysByKindAndTheNoSubRule)
{
    ProductConfig::ResetForTest();
    CNameTable table;
    const auto parking = Category(u"Parking");
    const auto parkingGroup = Group(u"Parking");
    const auto subParking = Category(u"Parking");  // a subcategory of the same name
    const auto noSub = Category(u"NOSUB");
    const auto noSubLower = Category(u"nosub");  // equal by the sorting table
    const auto fuel = Category(u"Fuel");
    const auto member = Member(u"Parking");
    struct Case {
        const char* what;
        const cvnBCPlace* place;
        const cvnBCPlace* parent;
        SNameEntry entry;
    };
    // In this order: a new key numbers as the count so far.
    const Case cases[] = {
        {"a category", parking.get(), nullptr, {"Parking", 0}},
        {"a group of the same name", parkingGroup.get(), nullptr, {"Parking", 1}},
        {"a subcategory of the same name", subParking.get(), parking.get(), {"Parking", 0}},
        {"NOSUB under Parking", noSub.get(), parking.get(), {"Parking", 0}},
        {"NOSUB in other case under Parking", noSubLower.get(), parking.get(), {"Parking", 0}},
        {"NOSUB without a parent", noSub.get(), nullptr, {"NOSUB", 2}},
        {"NOSUB under another category", noSub.get(), fuel.get(), {"Fuel", 3}},
        {"a place of another kind", member.get(), nullptr, {"Parking", 4}},
        {"the group again", parkingGroup.get(), fuel.get(), {"Parking", 1}},
        {"no place", nullptr, nullptr, {"", 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SNameEntry entry = table.EntryForPlace(c.place, c.parent);
        EXPECT_EQ(entry.text, c.entry.text);
        EXPECT_EQ(entry.number, c.entry.number);
    }
    EXPECT_EQ(table.Count(), 6);
    // Names given as text are category keys.
    EXPECT_EQ(table.EntryForCategoryName(QStringLiteral("Parking")), 0);
    EXPECT_EQ(table.EntryForCategoryName(QStringLiteral("Fuel")), 3);
    EXPECT_EQ(table.Lookup(QStringLiteral("uParking")), (SNameEntry{"Parking", 4}));
    EXPECT_EQ(table.Lookup(QStringLiteral("gParking")), (SNameEntry{"Parking", 1}));
    EXPECT_EQ(table.Count(), 6);
}

TEST(CategoryNameTable, NumberingStartsAgainAfterClear)
{
    CNameTable table;
    EXPECT_EQ(table.EntryForCategoryName(QStringLiteral("Bank")), 0);
    EXPECT_EQ(table.EntryForCategoryName(QStringLiteral("Cafe")), 1);
    // An entry taken before the clear stays as it was.
    const SNameEntry kept = table.Lookup(QStringLiteral("cCafe"));
    table.Clear();
    EXPECT_EQ(table.Count(), 0);
    EXPECT_EQ(table.EntryForCategoryName(QStringLiteral("Cafe")), 0);
    EXPECT_EQ(table.Lookup(QStringLiteral("cBank")), (SNameEntry{"Bank", 1}));
    EXPECT_EQ(kept, (SNameEntry{"Cafe", 1}));
}

TEST(CategoryNameTable, IsTheCacheThatTheResourceClearingEmpties)
{
    ProductConfig::ResetForTest();
    CNameTable::Install();
    ASSERT_EQ(GetCategoryNameCache(), &CNameTable::Instance());
    CNameTable::Instance().Clear();
    GetCategoryNameCache()->EntryForCategoryName(QStringLiteral("Museum"));
    ASSERT_EQ(CNameTable::Instance().Count(), 1);
    PlaceSearch_Helper::Instance().ClearResources();
    EXPECT_EQ(CNameTable::Instance().Count(), 0);
    SetCategoryNameCache(nullptr);
}

TEST(CategoryNameTable, ADestroyedTableIsNoLongerTheCache)
{
    {
        CNameTable table;
        SetCategoryNameCache(&table);
    }
    EXPECT_EQ(GetCategoryNameCache(), nullptr);
}

// The worker, the interface thread and the nearby provider's thread intern at once: every key
// ends with one number, the numbers are 0 to count - 1, and each thread was given the same
// number for the same key.
TEST(CategoryNameTable, ThreadsInterningAtOnceAgreeOnEveryNumber)
{
    CNameTable table;
    constexpr int kNames = 400;
    constexpr int kThreads = 3;
    std::vector<std::vector<int>> seen(kThreads, std::vector<int>(kNames, -1));
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&table, &seen, t] {
            for (int i = 0; i < kNames; ++i) {
                // Each thread in its own order, over the same names (steps prime to the count).
                constexpr int kSteps[kThreads] = {1, 3, 7};
                const int name = (i * kSteps[t] + 37 * t) % kNames;
                const SNameEntry entry = table.Lookup(QStringLiteral("cName %1").arg(name));
                if (entry.text != QStringLiteral("Name %1").arg(name))
                    return;
                seen[t][name] = entry.number;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    ASSERT_EQ(table.Count(), kNames);
    QSet<int> numbers;
    for (int name = 0; name < kNames; ++name) {
        SCOPED_TRACE(name);
        const int number = table.EntryForCategoryName(QStringLiteral("Name %1").arg(name));
        for (int t = 0; t < kThreads; ++t)
            EXPECT_EQ(seen[t][name], number);
        numbers.insert(number);
    }
    EXPECT_EQ(numbers.size(), kNames);
    EXPECT_EQ(*std::min_element(numbers.begin(), numbers.end()), 0);
    EXPECT_EQ(*std::max_element(numbers.begin(), numbers.end()), kNames - 1);
}

// A clear that meets lookups leaves a table whose every entry is the one of its key.
TEST(CategoryNameTable, AClearAmongLookupsLeavesAConsistentTable)
{
    CNameTable table;
    constexpr int kNames = 200;
    std::thread clearing([&table] {
        for (int i = 0; i < 50; ++i)
            table.Clear();
    });
    std::thread interning([&table] {
        for (int round = 0; round < 5; ++round) {
            for (int name = 0; name < kNames; ++name)
                table.EntryForCategoryName(QStringLiteral("Name %1").arg(name));
        }
    });
    clearing.join();
    interning.join();
    const int count = table.Count();
    for (int name = 0; name < kNames; ++name) {
        const SNameEntry entry = table.Lookup(QStringLiteral("cName %1").arg(name));
        EXPECT_EQ(entry.text, QStringLiteral("Name %1").arg(name));
        EXPECT_LT(entry.number, std::max(count, kNames));
    }
}

class CategoryNameModeTest : public placesearchtest::DrawResourcesTest {
protected:
    void SetUp() override
    {
        DrawResourcesTest::SetUp();
        std::vector<Writer::Entry> tables[6];
        tables[5] = {{"Restaurant", "", "", 12}, {"Parking", "", "", 30}};
        ASSERT_NO_FATAL_FAILURE(UseDrawResources(Writer::Bytes(Writer::Lay(tables))));
    }
};

TEST_F(CategoryNameModeTest, ModeOneReadsTheTranslatedResourceNamesModeZeroTheOwnNames)
{
    CNameTable table;
    const auto diner = Category(u"Joe's Diner", 12);
    const auto noSub = Category(u"NOSUB", 99);
    const auto parking = Category(u"Car park", 30);
    const auto unknown = Category(u"Somewhere", 77);
    struct Case {
        const char* what;
        uint8_t mode;
        const cvnBCPlace* place;
        const cvnBCPlace* parent;
        QString text;
    };
    const Case cases[] = {
        {"own name", CNameTable::kOwnNames, diner.get(), nullptr, "Joe's Diner"},
        {"resource name", CNameTable::kCategoryNames, diner.get(), nullptr, "<Restaurant>"},
        {"a code the resources lack", CNameTable::kCategoryNames, unknown.get(), nullptr, ""},
        // The rule reads the own name; a code-named NOSUB is not one by mode 1.
        {"own NOSUB takes the parent's own name", CNameTable::kOwnNames, noSub.get(), parking.get(), "Car park"},
        {"NOSUB's code has no resource name", CNameTable::kCategoryNames, noSub.get(), parking.get(), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        table.SetNameMode(c.mode);
        EXPECT_EQ(table.EntryForPlace(c.place, c.parent).text, c.text);
    }
    EXPECT_EQ(table.NameMode(), CNameTable::kCategoryNames);
}

}  // namespace
