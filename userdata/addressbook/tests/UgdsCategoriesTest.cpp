// The category tree (creation, counts up to the root, emptied categories removing themselves,
// the XML text) and the category-name list with its file.
#include "UgdsCategories.h"
#include "UgdsPathText.h"
#include "UgdsTestStore.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace {

using namespace UgdsTesting;
using UgdsManager::UgdsID_t;

constexpr uint32_t kCategoryCount = 240;

class CategoriesTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        paths_ = BuildMutablePaths(StandardPathKeys(), false);
        params_.mutablePaths = paths_.c_str();
        params_.mountedStorages = 1;
    }
    void TearDown() override
    {
        if (api_.Engine() && (Engine().Flags() & UGDS::kFlagSession))
            Engine().EndSession();
        StoreTest::TearDown();
    }
    struct Counts {
        uint32_t name;
        uint32_t parent;
        uint16_t firstSubs;
        int32_t firstItems;
        int32_t totalItems;
        uint16_t totalSubs;
        bool operator==(const Counts&) const = default;
    };
    Counts Read(UgdsID_t id)
    {
        CSmart_IDT_Entry entry(Engine(), id);
        EXPECT_TRUE(entry.Ok());
        Counts c{};
        if (!entry.Ok())
            return c;
        const uint8_t* e = entry.Data();
        c.name = entry.Word(0);
        c.parent = entry.Word(3);
        std::memcpy(&c.firstSubs, e + 18, 2);
        std::memcpy(&c.firstItems, e + 20, 4);
        std::memcpy(&c.totalItems, e + 24, 4);
        std::memcpy(&c.totalSubs, e + 28, 2);
        return c;
    }
    bool Live(UgdsID_t id) { return Read(id).name != 0; }

    std::u16string paths_;
};

TEST_F(CategoriesTest, TheTreeCountsUpToTheRootAndEmptiedCategoriesGo)
{
    ASSERT_TRUE(Open());
    ASSERT_EQ(Engine().StartSession(), 1);
    // The first category of an empty tree makes the root first.
    const UgdsID_t shops = CAT_FindOrCreate(Engine(), u"Shops", kUgdsRootCategory, nullptr, 1, 7);
    EXPECT_EQ(shops, 0x2Au);
    const UgdsID_t food = CAT_FindOrCreate(Engine(), u"Food", shops, nullptr, 0, 0);
    const UgdsID_t fuel = CAT_FindOrCreate(Engine(), u"Fuel", shops, nullptr, 0, 0);
    EXPECT_EQ(CAT_FindOrCreate(Engine(), u"food", shops, nullptr, 0, 0), food) << "found in language order";
    // The same name under another parent is another category.
    const UgdsID_t otherFood = CAT_FindOrCreate(Engine(), u"Food", kUgdsRootCategory, nullptr, 0, 0);
    EXPECT_NE(otherFood, food);
    EXPECT_EQ(Engine().AddU32(kCategoryCount), 5u);

    ASSERT_EQ(CAT_UpdateCounts(Engine(), food, 0, 2, true), 1);
    ASSERT_EQ(CAT_UpdateCounts(Engine(), fuel, 0, 1, true), 1);
    ASSERT_EQ(CAT_UpdateCounts(Engine(), otherFood, 0, 1, true), 1);
    EXPECT_EQ(Read(food), (Counts{Read(food).name, shops, 0, 2, 2, 0}));
    EXPECT_EQ(Read(shops), (Counts{Read(shops).name, kUgdsRootCategory, 2, 0, 3, 2}));
    EXPECT_EQ(Read(kUgdsRootCategory), (Counts{Read(kUgdsRootCategory).name, 0, 2, 0, 4, 4}));

    // The last item of Food takes Food; Shops keeps Fuel.
    ASSERT_EQ(CAT_UpdateCounts(Engine(), food, 0, -2, true), 1);
    EXPECT_FALSE(Live(food));
    EXPECT_EQ(Read(shops), (Counts{Read(shops).name, kUgdsRootCategory, 1, 0, 1, 1}));
    EXPECT_EQ(Read(kUgdsRootCategory), (Counts{Read(kUgdsRootCategory).name, 0, 2, 0, 2, 3}));
    // Fuel's last item empties Shops too; the root stays, also when it is empty.
    ASSERT_EQ(CAT_UpdateCounts(Engine(), fuel, 0, -1, true), 1);
    ASSERT_EQ(CAT_UpdateCounts(Engine(), otherFood, 0, -1, true), 1);
    EXPECT_FALSE(Live(fuel));
    EXPECT_FALSE(Live(shops));
    EXPECT_FALSE(Live(otherFood));
    EXPECT_EQ(Read(kUgdsRootCategory), (Counts{Read(kUgdsRootCategory).name, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Engine().AddU32(kCategoryCount), 1u);
    EXPECT_EQ(CAT_UpdateCounts(Engine(), 0, 0, 5, true), 1) << "category 0 changes nothing";
    // A removed name is free again: a new category, not the old one.
    const UgdsID_t again = CAT_FindOrCreate(Engine(), u"Shops", kUgdsRootCategory, nullptr, 0, 0);
    EXPECT_NE(again, shops);
    EXPECT_NE(again, 0u);
    ASSERT_EQ(Engine().EndSession(), 1);
}

TEST_F(CategoriesTest, TheTextIsEscapedAndNamesTheFile)
{
    ASSERT_TRUE(Open());
    ASSERT_EQ(Engine().StartSession(), 1);
    const UgdsID_t id = CAT_FindOrCreate(Engine(), u"Fish & <Chips>", kUgdsRootCategory, nullptr, 0, 3);
    ASSERT_NE(id, 0u);
    ASSERT_EQ(CAT_UpdateCounts(Engine(), id, 0, 1, true), 1);
    ASSERT_EQ(Engine().EndSession(), 1);
    const char* text = CAT_GetText(Engine(), id);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<category>\r\n    <id>42</id>\r\n"
                       "    <name>Fish &amp; &lt;Chips&gt;</name>\r\n    <parent_category_id>26</parent_category_id>\r\n"
                       "    <categories_on_first_level_inside>0</categories_on_first_level_inside>\r\n"
                       "    <categories_total_inside>0</categories_total_inside>\r\n"
                       "    <items_on_first_level_inside>1</items_on_first_level_inside>\r\n"
                       "    <items_total_inside>1</items_total_inside>\r\n    <mnemonic_id>3</mnemonic_id>\r\n"
                       "    <xml_file_name></xml_file_name>\r\n</category>");
    const char* root = CAT_GetText(Engine(), kUgdsRootCategory);
    ASSERT_NE(root, nullptr);
    EXPECT_NE(std::strstr(root, "<name>\\</name>"), nullptr);
    EXPECT_EQ(CAT_GetText(Engine(), 0x19), nullptr);
    EXPECT_EQ(Engine().LastError(), UGDS_ERR_WRONG_ID);
    EXPECT_EQ(CAT_GetText(Engine(), 0x5A), nullptr) << "no such category";
}

TEST_F(CategoriesTest, TheNameFileIsReadInPiecesOfHundredNineteen)
{
    const std::string longLine(150, 'x');
    WriteHost("HDD/USR/cats.txt", "Friends\n" + longLine + "\n\nWork\r\nK\xC3\xBC" "che");
    ASSERT_TRUE(Open());
    std::vector<std::u16string> names;
    CAT_Rewind(Engine());
    while (const char16_t* name = CAT_GetNext(Engine()))
        names.emplace_back(name);
    EXPECT_EQ(names, (std::vector<std::u16string>{u"Friends", std::u16string(119, u'x'), std::u16string(31, u'x'),
                                                  u"", u"Work", u"K\u00FCche"}));
    EXPECT_EQ(CAT_GetNext(Engine()), nullptr);
}

TEST_F(CategoriesTest, AddingDeletingAndDeletingAll)
{
    WriteHost("HDD/USR/cats.txt", "Friends\n");
    ASSERT_TRUE(Open());
    {
        // A listed name writes nothing.
        FileRecorder recorder("cats.txt");
        EXPECT_EQ(CAT_Add(Engine(), u"Friends"), 1);
        EXPECT_TRUE(recorder.Operations().empty());
    }
    EXPECT_EQ(CAT_Add(Engine(), u"K\u00FCche"), 1);
    EXPECT_EQ(ReadHost("HDD/USR/cats.txt"), "Friends\nK\xC3\xBC" "che\n");
    EXPECT_EQ(CAT_Delete(Engine(), u"Friends"), 1);
    EXPECT_EQ(ReadHost("HDD/USR/cats.txt"), "K\xC3\xBC" "che\n");
    EXPECT_EQ(CAT_Delete(Engine(), u"Nobody"), 1);
    {
        // A failed save keeps the name in memory and gives the write's result.
        FileRecorder recorder("cats.txt.tmp");
        recorder.FailAllWrites(112);
        EXPECT_EQ(CAT_Add(Engine(), u"Club"), 0);
    }
    EXPECT_EQ(ReadHost("HDD/USR/cats.txt"), "K\xC3\xBC" "che\n");
    CAT_Rewind(Engine());
    CAT_GetNext(Engine());
    ASSERT_NE(CAT_GetNext(Engine()), nullptr);

    EXPECT_EQ(CAT_DeleteAll(Engine()), 1);
    EXPECT_FALSE(std::filesystem::exists(Host("HDD/USR/cats.txt")));
    CAT_Rewind(Engine());
    EXPECT_EQ(CAT_GetNext(Engine()), nullptr);
    // Nothing to delete: 0, and the list stays.
    EXPECT_EQ(CAT_Add(Engine(), u"Club"), 1);
    std::filesystem::remove(Host("HDD/USR/cats.txt"));
    EXPECT_EQ(CAT_DeleteAll(Engine()), 0);
    CAT_Rewind(Engine());
    ASSERT_NE(CAT_GetNext(Engine()), nullptr);
}

TEST_F(CategoriesTest, NameListBeforeInitFails)
{
    ASSERT_EQ(api_.Create(), 1);
    EXPECT_EQ(CAT_Add(Engine(), u"x"), 0);
    EXPECT_EQ(Engine().LastError(), UGDS_ERR_NOT_INITIALISED);
    EXPECT_EQ(CAT_DeleteAll(Engine()), 0);
}

}  // namespace
