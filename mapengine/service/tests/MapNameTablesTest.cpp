// The features' names a map's configuration carries, read as the views' place tables: keys
// that are not feature codes and empty names are left out, long names cut at a character,
// layers numbered from the map's first engine layer, texts decoded from UTF-8.
#include "CIniFile.h"
#include "CIniTextWriter.h"
#include "CMapNameTables.h"
#include "ConfigTestFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using cvnMapTesting::CIniTextWriter;
using cvnMapTesting::IniContent;
using cvnMapTesting::IniKey;

class MapNameTablesTest : public cvnConfigTesting::ConfigTest {
protected:
    // A map file with the sections, its layers from engine layer first.
    void Load(const IniContent& content, uint16_t first, uint16_t count)
    {
        const std::string path = WriteDevice("SDMMC/maps/names.ini", CIniTextWriter::Build(content));
        ASSERT_EQ(ini_.Open(path.c_str()), 1);
        tables_.AddMap(ini_, first, count);
    }
    std::string Read(uint16_t table, uint32_t record, size_t size = 300)
    {
        IPlaceTable* t = tables_.GetTable(table);
        if (t == nullptr)
            return "<no table>";
        std::vector<char> out(size, '?');
        return t->ReadField(record, out.data(), out.size()) == 1 ? std::string(out.data()) : "<none>";
    }
    CIniFile ini_;
    CMapNameTables tables_;
};

TEST_F(MapNameTablesTest, KeysAreFeatureCodesAndNamesAreCutAtACharacter)
{
    const std::string longName = std::string(254, 'a') + "\xC3\xA9" + "tail";   // é across byte 255
    Load(IniContent{{{"NAMES_L0",
                      {{"1", "Mill Street"},
                       {"4294967295", "Last"},
                       {"4294967296", "Too large"},
                       {"-3", "Negative"},
                       {"12x", "Trailing"},
                       {"x", "Not a number"},
                       {"7", ""},
                       {"8", longName}}},
                     {"NAMES_L2", {{"5", "Town Hall"}}},
                     {"NAMES_L9", {{"1", "Beyond the map's layers"}}}}},
         10, 4);
    struct Case {
        uint16_t table;
        uint32_t record;
        std::string name;
    };
    const Case cases[] = {
        {10, 1, "Mill Street"},
        {10, 4294967295u, "Last"},
        {10, 0, "<none>"},
        {10, 12, "<none>"},
        {10, 7, "<none>"},
        {10, 8, std::string(254, 'a')},
        {12, 5, "Town Hall"},
        {11, 1, "<no table>"},
        {0, 1, "<no table>"},
        {19, 1, "<no table>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Read(c.table, c.record), c.name) << c.table << " " << c.record;
    EXPECT_EQ(tables_.NameCount(), 4u);
    // The reader's room cuts the name; no room writes nothing.
    EXPECT_EQ(Read(10, 1, 5), "Mill");
    IPlaceTable* table = tables_.GetTable(10);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->ReadField(1, nullptr, 0), 0);
}

TEST_F(MapNameTablesTest, NamesDecodeFromUtf8)
{
    Load(IniContent{{{"NAMES_L0", {{"1", "Stra\xC3\x9F" "e \xF0\x9F\x8F\xA0"}, {"2", "bad \xC3 byte"}}}}}, 0, 1);
    IPlaceTable* table = tables_.GetTable(0);
    ASSERT_NE(table, nullptr);
    char text[64];
    char16_t wide[16];
    ASSERT_EQ(table->ReadField(1, text, sizeof text), 1);
    table->Collation()->DecodeString(text, wide, 16, 0);
    EXPECT_EQ(std::u16string(wide), u"Stra\u00DFe \U0001F3E0");
    ASSERT_EQ(table->ReadField(2, text, sizeof text), 1);
    table->Collation()->DecodeString(text, wide, 16, 0);
    EXPECT_EQ(std::u16string(wide), u"bad \uFFFD byte");
    // The wide room cuts the text, never half a pair.
    char16_t four[4];
    ASSERT_EQ(table->ReadField(1, text, sizeof text), 1);
    table->Collation()->DecodeString(text, four, 4, 0);
    EXPECT_EQ(std::u16string(four), u"Str");
    char16_t pair[9];
    table->Collation()->DecodeString(text, pair, 9, 0);
    EXPECT_EQ(std::u16string(pair), u"Stra\u00DFe ") << "the house's pair does not fit";
}

}  // namespace
