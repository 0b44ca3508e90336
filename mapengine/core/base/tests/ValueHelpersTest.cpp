// Map-set file kinds and the tear-down of entry arrays.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "CMapSetEntryKind.h"
#include "EngArrayHelpers.h"

namespace {

TEST(CMapSetEntryKindTest, KindFromExtension)
{
    struct Case {
        const char* name;
        uint32_t kind;
        int iniFlag;
    };
    const Case cases[] = {
        {"MAP.INI", 1, 1}, {"a.poi", 3, 0},     {"x.trf", 5, 0},    {"ab.c", 0, 0},
        {"xini", 0, 0},    {"roads.Gdt", 10, 0}, {"m.imi", 2, 0},    {"m.cvi", 1, 0},
        {"m.dat", 1, 0},   {"m.lgt", 4, 0},     {"m.htr", 6, 0},    {"m.cic", 8, 0},
        {"m.tpo", 9, 0},   {"m.xyz", 0, 0},     {"m.in", 0, 0},     {nullptr, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name != nullptr ? c.name : "(null)");
        CMapSetEntryKind entry;
        entry.kind = 77;
        entry.iniFlag = 1;
        entry.SetKindFromName(c.name);
        EXPECT_EQ(entry.kind, c.kind);
        EXPECT_EQ(entry.iniFlag, c.iniFlag);
    }
}

// A reference-counted name as the named list holds it: a share count of 255 marks a buffer
// that is never shared.
struct SharedText {
    uint8_t shares;
    int freed = 0;
};

struct FakeName {
    SharedText* text;
    void Release()
    {
        if (text != nullptr && (text->shares == 255 || --text->shares == 0)) {
            ++text->freed;
        }
        text = nullptr;
    }
};

struct FakeNamedList {
    struct Entry {
        FakeName name;
        void* data;
    };
    static inline int storageFreed = 0;
    static void FreeItems(Entry* items)
    {
        ++storageFreed;
        std::free(items);
    }
    Entry* items = nullptr;
    uint32_t capacity = 0;
    uint32_t count = 0;
};

struct Entry {
    static inline std::vector<int> destroyed;
    explicit Entry(int id) : id(id) {}
    virtual ~Entry() { destroyed.push_back(id); }
    int id;
};

// The fakes count in statics: each test starts from zero, also when repeated in one process.
class EngArrayHelpersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FakeNamedList::storageFreed = 0;
        Entry::destroyed.clear();
    }
};

TEST_F(EngArrayHelpersTest, DestroyRefStringsReleasesEveryNameAndEmptiesTheList)
{
    SharedText once{255};
    SharedText twice{2};
    FakeNamedList list;
    list.capacity = 10;
    list.items = static_cast<FakeNamedList::Entry*>(std::malloc(list.capacity * sizeof(FakeNamedList::Entry)));
    ASSERT_NE(list.items, nullptr);
    list.items[0] = {{&twice}, nullptr};
    list.items[1] = {{&once}, nullptr};
    list.items[2] = {{&twice}, nullptr};
    list.count = 3;

    EngArrayDestroyRefStrings(list);
    EXPECT_EQ(once.freed, 1);
    EXPECT_EQ(twice.freed, 1);
    EXPECT_EQ(FakeNamedList::storageFreed, 1);
    EXPECT_EQ(list.items, nullptr);
    EXPECT_EQ(list.capacity, 0u);
    EXPECT_EQ(list.count, 0u);

    EngArrayDestroyRefStrings(list);
    EXPECT_EQ(FakeNamedList::storageFreed, 1);
}

struct EntryArray {
    Entry* items = nullptr;
    uint32_t capacity = 0;
    uint32_t count = 0;
};

TEST_F(EngArrayHelpersTest, DestroyEntriesRunsEveryDestructor)
{
    EntryArray array;
    array.capacity = 4;
    array.items = static_cast<Entry*>(std::malloc(array.capacity * sizeof(Entry)));
    ASSERT_NE(array.items, nullptr);
    for (int i = 0; i < 3; ++i) {
        new (&array.items[i]) Entry(i);
    }
    array.count = 3;

    EngArrayDestroyEntries(array);
    EXPECT_EQ(Entry::destroyed, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(array.items, nullptr);
    EXPECT_EQ(array.capacity, 0u);
    EXPECT_EQ(array.count, 0u);
}

}  // namespace
