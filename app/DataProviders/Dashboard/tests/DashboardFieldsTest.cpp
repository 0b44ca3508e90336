// The dashboard field lists over the real settings store: the rows before any value, the byte
// images they load from and save to their binary settings, and when they are written.
#include "DashboardNavFieldsSettingsProvider.h"

#include "SettingsStoreFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using settingstest::Describe;
using settingstest::Int;
using settingstest::ProcessUntil;
using Provider = DashboardNavFieldsSettingsProvider;

uint32_t RowId(int row) { return Provider::kRowSettingIds[static_cast<std::size_t>(row)]; }

// The int32 values little-endian, built byte by byte.
std::string Image(const std::vector<int32_t>& values)
{
    std::string bytes;
    for (const int32_t v : values) {
        const auto bits = static_cast<uint32_t>(v);
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<char>((bits >> shift) & 0xFF));
    }
    return bytes;
}

cvnCSettingValue Binary(const std::vector<int32_t>& values) { return settingstest::Bytes(Image(values)); }

class DashboardNavFields : public settingstest::SettingsStoreTest {
protected:
    bool Stored(int row, const std::vector<int32_t>& values)
    {
        return Describe(store->GetValue(RowId(row))) == Describe(Binary(values));
    }
    bool Empty(int row) { return store->GetValue(RowId(row)).GetKind() == cvnCSettingValue::kEmpty; }
    // Until the settings file holds the row's values: only a save writes it this soon.
    bool Saved(int row, const std::vector<int32_t>& values)
    {
        return ProcessUntil([&] {
            const auto stored = settingstest::ReadSetting(settingstest::kSettingsFile, RowId(row));
            return stored && Describe(*stored) == Describe(Binary(values));
        });
    }
    // Sets the value, then waits until a marker value set after it reached row 1: the first
    // arrival has been handled by then.
    void SetAndSettle(Provider& provider, int row, const cvnCSettingValue& value)
    {
        ASSERT_EQ(store->SetValue(RowId(row), value), 0);
        const int marker = provider.GetFieldTypes(1).value(1) + 1;
        ASSERT_EQ(store->SetValue(RowId(1), Binary({2, 38, marker})), 0);
        ASSERT_TRUE(ProcessUntil([&] { return provider.GetFieldTypes(1).value(1) == marker; }));
    }
};

TEST_F(DashboardNavFields, RowsHoldTheDefaultsUntilTheirSettingArrives)
{
    StartStore();
    Provider provider;
    EXPECT_EQ(provider.GetFieldCount(0), 6);
    EXPECT_EQ(provider.GetFieldTypes(0), (QList<int>{38, 6, 26, 25, 24, 22}));
    for (int row = 1; row <= 4; ++row) {
        EXPECT_EQ(provider.GetFieldCount(row), 2) << row;
        EXPECT_EQ(provider.GetFieldTypes(row), (QList<int>{38, 6})) << row;
    }
    EXPECT_EQ(provider.GetFieldCount(5), 12);
    EXPECT_EQ(provider.GetFieldTypes(5), (QList<int>{38, 6, 26, 25, 24, 22, 12, 23, 22, 6, 0, 7}));
    for (const int row : {-1, 6}) {
        EXPECT_EQ(provider.GetFieldCount(row), -1) << row;
        EXPECT_TRUE(provider.GetFieldTypes(row).isEmpty()) << row;
    }

    // The creator's table; a short one leaves the positions beyond it at 0.
    Provider shortTable({5, 4, 3});
    EXPECT_EQ(shortTable.GetFieldTypes(0), (QList<int>{5, 4, 3, 0, 0, 0}));
}

TEST_F(DashboardNavFields, StoredBytesBecomeTheRow)
{
    // Bytes beyond the row are not read.
    StartStore({{RowId(0), Binary({3, 1, 2, 3, 4, 5, -2})}, {RowId(4), Binary({1, 17, 18, 99, 99})}});
    Provider provider;
    EXPECT_EQ(provider.GetFieldCount(0), 3);
    EXPECT_EQ(provider.GetFieldTypes(0), (QList<int>{1, 2, 3, 4, 5, -2}));
    EXPECT_EQ(provider.GetFieldCount(4), 1);
    EXPECT_EQ(provider.GetFieldTypes(4), (QList<int>{17, 18}));

    // A later change overwrites the row, an unsaved edit included.
    provider.SetFieldType(5, 12, 40);
    ASSERT_EQ(store->SetValue(RowId(5), Binary({12, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0x01020304})), 0);
    ASSERT_TRUE(ProcessUntil([&] { return provider.GetFieldTypes(5).value(11) == 0x01020304; }));
    EXPECT_EQ(provider.GetFieldTypes(5).value(0), 1);
}

TEST_F(DashboardNavFields, UnreadableValuesLeaveTheRow)
{
    StartStore();
    Provider provider;
    const QList<int> defaults = provider.GetFieldTypes(0);
    const struct {
        const char* what;
        cvnCSettingValue value;
    } cases[] = {
        {"one byte short", settingstest::Bytes(Image({3, 1, 2, 3, 4, 5, 6}).substr(0, 27))},
        {"a count alone", Binary({3})},
        {"an integer", Int(3)},
        {"a text", settingstest::Text(u"3")},
        {"a count above the row's maximum", Binary({7, 1, 2, 3, 4, 5, 6})},
        {"a negative count", Binary({-1, 1, 2, 3, 4, 5, 6})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetAndSettle(provider, 0, c.value);
        EXPECT_EQ(provider.GetFieldCount(0), 6);
        EXPECT_EQ(provider.GetFieldTypes(0), defaults);
    }
}

TEST_F(DashboardNavFields, SaveRowWritesTheRowsBytesAndSaves)
{
    StartStore();
    Provider provider;
    provider.SetFieldCount(1, 1);
    provider.SetFieldType(1, 2, 7);
    provider.SetFieldType(1, 3, 9);   // beyond the row: nothing
    provider.SetFieldType(1, -1, 9);  // nothing
    provider.SetFieldType(6, 1, 9);   // no such row
    EXPECT_EQ(provider.GetFieldCount(1), 1);
    EXPECT_EQ(provider.GetFieldTypes(1), (QList<int>{38, 7}));

    provider.SaveRow(1);
    const cvnCSettingValue value = store->GetValue(RowId(1));
    ASSERT_EQ(value.GetKind(), cvnCSettingValue::kBinary);
    ASSERT_EQ(value.GetSize(), 12);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(value.GetBinary()), 12),
              std::string("\x01\0\0\0\x26\0\0\0\x07\0\0\0", 12));
    EXPECT_TRUE(Saved(1, {1, 38, 7}));

    // Position 0 is the count; negative values keep their two's-complement bytes.
    provider.SetFieldType(2, 0, 0);
    provider.SetFieldType(2, 1, -2);
    provider.SaveRow(2);
    EXPECT_TRUE(Saved(2, {0, -2, 6}));

    // A row that does not exist still asks for the save.
    ASSERT_EQ(store->SetValue(RowId(3), Binary({1, 2, 3})), 0);
    provider.SaveRow(-1);
    EXPECT_TRUE(Saved(3, {1, 2, 3}));
}

TEST_F(DashboardNavFields, DestructionSavesTheChangedRowsOnly)
{
    StartStore();
    auto provider = std::make_unique<Provider>();
    provider->SetFieldType(0, 1, 9);
    provider->SetFieldCount(5, 4);
    provider->SetFieldCount(7, 1);  // no such row: changes nothing
    // Edits stay in the provider while it lives.
    for (int row = 0; row < Provider::kRowCount; ++row)
        EXPECT_TRUE(Empty(row)) << row;

    provider.reset();
    EXPECT_TRUE(Saved(0, {6, 9, 6, 26, 25, 24, 22}));
    EXPECT_TRUE(Saved(5, {4, 38, 6, 26, 25, 24, 22, 12, 23, 22, 6, 0, 7}));
    for (int row = 1; row <= 4; ++row)
        EXPECT_TRUE(Empty(row)) << row;

    // Without edits nothing is written.
    ASSERT_EQ(store->SetValue(RowId(2), Binary({1, 2, 3})), 0);
    provider = std::make_unique<Provider>();
    ASSERT_TRUE(ProcessUntil([&] { return provider->GetFieldCount(2) == 1; }));
    provider.reset();
    EXPECT_TRUE(Stored(2, {1, 2, 3}));
    for (const int row : {1, 3, 4})
        EXPECT_TRUE(Empty(row)) << row;
}

}  // namespace
