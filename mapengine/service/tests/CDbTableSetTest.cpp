// Keyed text tables found by table key, their texts by item key.
#include "CDbTableSet.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// A key index of key texts to entries, each entry's record holding a text position.
class TextTable final : public IKeyedTextTable {
public:
    uint32_t FindKey(const char* text, uint32_t& entry) override
    {
        asked.push_back(text);
        uint32_t matches = 0;
        for (uint32_t i = 0; i < keys.size(); ++i) {
            if (keys[i] == text) {
                if (matches++ == 0) {
                    entry = i;
                }
            }
        }
        return matches;
    }
    int ReadEntry(uint32_t entry, int32_t& position) override
    {
        if (entry >= positions.size() || positions[entry] == kUnreadable) {
            return 0;
        }
        position = positions[entry];
        return 1;
    }
    int ReadText(int32_t position, char* out, uint32_t size) override
    {
        const auto it = texts.find(position);
        if (it == texts.end()) {
            return 0;
        }
        std::strncpy(out, it->second.c_str(), size);   // may leave no zero; the handle adds it
        return 1;
    }
    uint32_t DescriptorWord(uint32_t index) const override { return index == 0 ? 0x11 : 0x22; }

    static constexpr int32_t kUnreadable = -7;
    std::vector<std::string> keys;
    std::vector<int32_t> positions;
    std::map<int32_t, std::string> texts;
    std::vector<std::string> asked;
};

// Table positions by table key.
void FillKeys(CKeyRecord& keys, std::initializer_list<uint16_t> positions)
{
    for (uint16_t p : positions) {
        EXPECT_NE(keys.entries.Append(CKeyRecordEntry{p, 0}), nullptr);
    }
}

TEST(DbTableSetTest, TablesByKeyThroughTheKeyRecord)
{
    TextTable a;
    TextTable b;
    IKeyedTextTable* tables[] = {&a, &b};
    // Key 0 -> table 1, key 1 -> table 0, key 2 -> a position past the tables, key 3 -> a
    // table the descriptor has no record for.
    CKeyRecord keys;
    FillKeys(keys, {1, 0, 5, 2});
    const CDbTableSetDescriptor descriptor{3, tables, 2, &keys};
    const std::unique_ptr<CDbTableSet> set(new CDbTableSet(&descriptor));
    ASSERT_EQ(set->Count(), 3u);
    ASSERT_NE(set->GetTable(0), nullptr);
    EXPECT_EQ(set->GetTable(0)->table, &b);
    EXPECT_EQ(set->GetTable(1)->table, &a);
    EXPECT_EQ(set->GetTable(2), nullptr);
    ASSERT_NE(set->GetTable(3), nullptr);
    EXPECT_EQ(set->GetTable(3)->table, nullptr);
    EXPECT_EQ(set->GetTable(3)->Seek(1), CDbTextTableHandle::kNoText);
    // Past the key record's entries.
    EXPECT_EQ(set->GetTable(4), nullptr);
    EXPECT_EQ(set->GetTablePosition(4), CKeyRecord::kNoTable);
    EXPECT_EQ(set->GetTablePosition(0), 1);
}

TEST(DbTableSetTest, DescriptorsWithoutTables)
{
    const CDbTableSet none(nullptr);
    const CDbTableSetDescriptor empty{};
    const CDbTableSet noTables(&empty);
    CKeyRecord keys;
    FillKeys(keys, {0});
    const CDbTableSetDescriptor keysOnly{0, nullptr, 0, &keys};
    const CDbTableSet noHandles(&keysOnly);
    for (uint32_t key : {0u, 1u, 0xFFFFu}) {
        EXPECT_EQ(none.GetTable(key), nullptr);
        EXPECT_EQ(noTables.GetTable(key), nullptr);
        EXPECT_EQ(noHandles.GetTable(key), nullptr);
    }
    EXPECT_EQ(none.GetTablePosition(0), CKeyRecord::kNoTable);
}

TEST(DbTableSetTest, SeekNeedsExactlyOneReadableEntry)
{
    TextTable t;
    t.keys = {"0000ABCD", "00000010", "00000010", "FFFFFFFF"};
    t.positions = {40, 50, 60, TextTable::kUnreadable};
    CDbTextTableHandle handle;
    handle.table = &t;
    EXPECT_EQ(handle.Seek(0xABCD), 40);
    EXPECT_EQ(t.asked.back(), "0000ABCD");   // eight upper-case digits
    EXPECT_EQ(handle.Seek(0x10), CDbTextTableHandle::kNoText);           // ambiguous
    EXPECT_EQ(handle.Seek(0x11), CDbTextTableHandle::kNoText);           // absent
    EXPECT_EQ(handle.Seek(0xFFFFFFFFu), CDbTextTableHandle::kNoText);    // record unreadable
}

TEST(DbTableSetTest, TextsAreCutToTheRoom)
{
    TextTable t;
    t.texts[40] = "Main Street";
    CDbTextTableHandle handle;
    handle.table = &t;
    char out[400];
    ASSERT_NE(handle.GetText(40, out, sizeof out), 0);
    EXPECT_STREQ(out, "Main Street");
    char small[5];
    ASSERT_NE(handle.GetText(40, small, sizeof small), 0);
    EXPECT_STREQ(small, "Main");
    EXPECT_EQ(handle.GetText(41, out, sizeof out), 0);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(handle.GetText(40, out, 0), 0);
    EXPECT_EQ(handle.GetAttributeA(), 0x11u);
    EXPECT_EQ(handle.GetAttributeB(), 0x22u);
    CDbTextTableHandle unbound;
    EXPECT_EQ(unbound.GetText(40, out, sizeof out), 0);
    EXPECT_EQ(unbound.GetAttributeA(), 0u);
}

}  // namespace
