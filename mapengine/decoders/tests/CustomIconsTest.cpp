// Style tables from numbered ini keys, custom icons from "cust_ico.ini" (both file forms),
// moved fields and the choice of an image variant.
#include "CCustomIcons.h"
#include "CIconTable.h"
#include "CIniFile.h"
#include "CMediaList.h"
#include "CMovedFields.h"
#include "CSemanticTypeTable.h"
#include "LegendColors.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "CBinaryIniWriter.h"
#include "CIniTextWriter.h"
#include "ConfigTestFixture.h"

using cvnMapTesting::CBinaryIniWriter;
using cvnMapTesting::CIniTextWriter;
using cvnMapTesting::IniContent;

namespace {

// Sorted by folded name, as the engine's creator hands them over.
const SemanticTypeEntry kPointTypes[] = {{"fuel", {0, 0}, 0x0231}, {"museum", {0, 0}, 0x0452}};
const SemanticTypeEntry kPlaceTypes[] = {{"hotel", {0, 0}, 0x0777}};

class IconFiles : public cvnConfigTesting::ConfigTest {
protected:
    void SetUp() override
    {
        ConfigTest::SetUp();
        types_.SetTable(kPointTypes, 2, 0);
        types_.SetTable(kPlaceTypes, 1, 5);
    }
    // Writes the configuration in the form asked for (".dat" beside a text file of other
    // content, so reading the wrong one shows) and returns the text file's device path.
    std::string WriteIni(const std::string& relative, const IniContent& content, bool binary)
    {
        if (!binary) {
            return WriteDevice(relative, CIniTextWriter::Build(content));
        }
        const std::string path = WriteDevice(relative, "[NOTHING]\r\n");
        WriteDevice(relative.substr(0, relative.size() - 4) + ".dat", CBinaryIniWriter::Build(content));
        return path;
    }

    CSemanticTypeTable types_;
};

class IconFileForms : public IconFiles, public ::testing::WithParamInterface<bool> {};

INSTANTIATE_TEST_SUITE_P(TextAndDat, IconFileForms, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Dat" : "Text"; });

TEST_P(IconFileForms, PointTableTakesSemanticNamesAndStopsAtTheFirstMissingKey)
{
    // ATTR2POINT2 without ATTR2POINT1: never read. An index past the table is dropped.
    const IniContent content = {{{"MAP",
                                  {{"ATTR2POINT", "3 5 Museum 1024 1023 17"},
                                   {"ATTR2POINT2", "1 7 99"},
                                   {"ATTR2LINE", "2 4 RED 12 6 NoSuchColour fuel"}}}}};
    CIniFile ini;
    ASSERT_EQ(ini.Open(WriteIni("SDMMC/maps/legend.ini", content, GetParam()).c_str()), 1);
    CIconTable points(&types_);
    points.Load(ini, "MAP", "ATTR2POINT", true);
    EXPECT_EQ(points.First(), 5);
    EXPECT_EQ(points.Last(), 1023);
    uint32_t colour = 0;
    uint16_t colour4 = 0;
    EXPECT_EQ(points.Find(5, 0xAAAA, &colour, &colour4), 0x0452);
    EXPECT_EQ(colour, 0xFFFFFFFFu);
    EXPECT_EQ(colour4, 7);
    EXPECT_EQ(points.Find(1023, 0xAAAA, nullptr, nullptr), 17);
    EXPECT_EQ(points.Find(7, 0xAAAA, nullptr, nullptr), 0xAAAA);
    EXPECT_EQ(points.Find(6, 0xAAAA, nullptr, nullptr), 0xAAAA);   // inside the range, empty
    EXPECT_EQ(points.Find(4, 0xAAAA, nullptr, nullptr), 0xAAAA);

    CIconTable lines(&types_);
    lines.Load(ini, "MAP", "ATTR2LINE", false);
    EXPECT_EQ(lines.Find(4, 0, &colour, &colour4), 12);
    EXPECT_EQ(colour, LegendColorFromName("RED"));
    EXPECT_EQ(colour4, LegendColor4BitFromName("RED"));
    EXPECT_EQ(lines.Find(6, 0, &colour, nullptr), 0x0231);
    EXPECT_EQ(colour, LegendColorFromName("NoSuchColour"));

    // A missing key empties the table.
    lines.Load(ini, "MAP", "ATTR2AREA", false);
    EXPECT_EQ(lines.First(), IIconTable::kEmptyFirst);
    EXPECT_EQ(lines.Find(4, 3, nullptr, nullptr), 3);
}

TEST_F(IconFiles, SetWidensTheRangeAgainAfterCompacting)
{
    CIconTable table(nullptr);
    EXPECT_EQ(table.Find(0, 9, nullptr, nullptr), 9);
    LegendStyleEntry entry;
    entry.style = 40;
    ASSERT_EQ(table.Set(entry, 10), 1);
    table.Compact();
    entry.style = 41;
    ASSERT_EQ(table.Set(entry, 2), 1);
    EXPECT_EQ(table.Set(entry, 1024), 0);
    table.Compact();
    EXPECT_EQ(table.First(), 2);
    EXPECT_EQ(table.Last(), 10);
    EXPECT_EQ(table.Find(10, 0, nullptr, nullptr), 40);
    EXPECT_EQ(table.Find(2, 0, nullptr, nullptr), 41);
    EXPECT_EQ(table.Find(5, 0, nullptr, nullptr), 0);
}

// Three record types of 2, 4 and 1 entries; entry 2 of type 2 and entry 1 of type 3 are
// hotels.
class FakeTypes : public ICustomIconTypes {
public:
    bool HasTypes(uint32_t mapIndex) override { return mapIndex == 4; }
    uint32_t TypeCount() override { return 3; }
    uint32_t EntryCount(uint32_t type) override { return counts[type]; }
    uint16_t EntryCode(uint32_t type, uint32_t entry) override
    {
        return (type == 1 && entry == 1) || (type == 2 && entry == 0) ? 0x0777 : 0;
    }
    uint32_t counts[3] = {2, 4, 1};
};

class FakeImages : public ICustomIconImages {
public:
    int32_t LoadIconSet(CIniFile& file, uint32_t mapIndex) override
    {
        char first[64];
        file.GetString("MULTIMEDIA_DATA", "0", "", first, sizeof first);
        iconSets.push_back(first);
        loadedFor = mapIndex;
        return slot;
    }
    int32_t ParseImage(const char* token) override { return token[0] == '\0' ? -1 : std::atoi(token); }
    CSharedImage* GetImage(uint32_t mapIndex, int32_t reference) override
    {
        asked.push_back({mapIndex, reference});
        return reinterpret_cast<CSharedImage*>(static_cast<uintptr_t>(reference + 1));
    }
    std::vector<std::string> iconSets;
    std::vector<std::pair<uint32_t, int32_t>> asked;
    uint32_t loadedFor = 0;
    int32_t slot = 3;
};

TEST_P(IconFileForms, CustomIconsComeFromTheFileTheMapNames)
{
    WriteIni("SDMMC/maps/icons.ini",
             {{{"CUSTOM_ICONS", {{"ASSOC", "4 3 255 12 1 2 5 1 9 6 4 1 7"}, {"SYM_ASSOC", "2 Hotel 20 Nothing 21"}}},
               {"MULTIMEDIA_DATA", {{"0", "icons.mmf"}}}}},
             GetParam());
    CIniFile mapIni;
    ASSERT_EQ(mapIni.Open(WriteIni("SDMMC/maps/map.ini", {{{"CUSTOM_ICONS", {{"EXT_INIFILE", "icons.ini"}}}}}, false)
                              .c_str()),
              1);
    FakeTypes types;
    FakeImages images;
    CCustomIcons icons;
    ASSERT_EQ(icons.Load(mapIni, &types, 4, &images, &types_), 1);
    EXPECT_EQ(images.iconSets, std::vector<std::string>{"icons.mmf"});
    const int32_t offset = 3 * 0x400000;
    // Type 3's default from entry 255; type 1 entry 9 lies past its entries and is ignored.
    EXPECT_EQ(icons.Lookup(3, 255, false), 12 + offset);
    EXPECT_EQ(icons.Lookup(3, 1, false), 20 + offset);   // symbolic: the hotel entry
    EXPECT_EQ(icons.Lookup(1, 2, false), 5 + offset);
    EXPECT_EQ(icons.Lookup(1, 1, false), -1);
    EXPECT_EQ(icons.Lookup(2, 2, false), 20 + offset);
    EXPECT_EQ(icons.Lookup(2, 4, false), -1);             // "6 4 1" names type 6: ignored
    EXPECT_EQ(icons.Lookup(4, 1, false), -1);
    EXPECT_EQ(icons.Lookup(0, 1, false), -1);
    // Raw indexes are 0-based; an entry past the type's falls back on the default.
    EXPECT_EQ(icons.Lookup(0, 1, true), 5 + offset);
    EXPECT_EQ(icons.Lookup(2, 7, true), 12 + offset);
    EXPECT_EQ(icons.GetImage(1, 2, false), reinterpret_cast<CSharedImage*>(static_cast<uintptr_t>(5 + offset + 1)));
    EXPECT_EQ(icons.GetImage(1, 1, false), nullptr);
    EXPECT_EQ(CCustomIcons::GetImageForFeature({4, 1, 2}, &icons), icons.GetImage(1, 2, false));
    EXPECT_EQ(CCustomIcons::GetImageForFeature({5, 1, 2}, &icons), nullptr);
}

TEST_F(IconFiles, WithoutTheIconFileTheMapsOwnKeysServe)
{
    CIniFile mapIni;
    ASSERT_EQ(mapIni.Open(WriteDevice("SDMMC/maps/map.ini",
                                      CIniTextWriter::Build({{{"CUSTOM_ICONS", {{"SYM_ASSOC", "1 hotel 8"}}},
                                                              {"LAYERS", {{"POI_CUSTOMICON", "1 1 1 4"}}}}}))
                              .c_str()),
              1);
    FakeTypes types;
    FakeImages images;
    CCustomIcons icons;
    ASSERT_EQ(icons.Load(mapIni, &types, 4, &images, &types_), 1);
    EXPECT_TRUE(images.iconSets.empty());
    EXPECT_EQ(icons.Lookup(1, 1, false), 4);
    EXPECT_EQ(icons.Lookup(3, 1, false), 8);

    // No record types for the map; an icon set slot past the reference's bits.
    EXPECT_EQ(icons.Load(mapIni, &types, 5, &images, &types_), 0);
    EXPECT_EQ(icons.Lookup(1, 1, false), -1);
    WriteDevice("SDMMC/maps/cust_ico.ini",
                CIniTextWriter::Build({{{"CUSTOM_ICONS", {{"ASSOC", "1 1 1 4"}}}, {"MULTIMEDIA_DATA", {{"0", "a"}}}}}));
    images.slot = 256;
    EXPECT_EQ(icons.Load(mapIni, &types, 4, &images, &types_), 0);
    EXPECT_EQ(icons.Lookup(1, 1, false), 4);
}

TEST(MovedFieldsTest, TriplesApplyToTypesAndFieldsWithWildcards)
{
    const uint32_t fields[] = {3, 2, 4};
    CMovedFields moved;
    ASSERT_EQ(moved.Load(fields, 3, "4 -1 2 7 3 -1 -5 2 1 9 9 1 1"), 1);
    for (uint32_t t = 0; t < 3; ++t) {
        EXPECT_EQ(moved.Get(t, 1), t == 2 ? -5 : 7) << t;
    }
    EXPECT_EQ(moved.Get(1, 0), 9);
    EXPECT_EQ(moved.Get(2, 3), -5);
    EXPECT_EQ(moved.Get(0, 0), 0);
    EXPECT_EQ(moved.Get(0, 2), 0);
    EXPECT_EQ(moved.Get(3, 0), 0);
    EXPECT_EQ(moved.Get(0, 3), 0);
    ASSERT_EQ(moved.Load(fields, 3, ""), 1);
    EXPECT_EQ(moved.Get(1, 0), 0);
    EXPECT_EQ(moved.TypeCount(), 3u);
}

class NamedItems : public CMediaList {
public:
    explicit NamedItems(std::vector<std::string> names) : names_(std::move(names)) {}
    uint32_t GetListValue() const override { return 0; }
    uint32_t GetCount() const override { return static_cast<uint32_t>(names_.size()); }
    const char* GetName(uint32_t index) const override { return index < names_.size() ? names_[index].c_str() : nullptr; }
    const char* GetText(uint32_t) const override { return ""; }
    uint32_t GetCategory(uint32_t) const override { return kMediaAnyCategory; }
    std::unique_ptr<CMediaItem> OpenItem(uint32_t) const override { return nullptr; }
    int Load(const CImageFile&, uint32_t) override { return 0; }

private:
    std::vector<std::string> names_;
};

TEST(ImageVariantTest, SizesAndLightsAreTriedInTheirOrder)
{
    struct Case {
        std::vector<std::string> names;
        uint32_t size;
        uint32_t light;
        uint32_t index;
    };
    const Case cases[] = {
        {{"sd_icon", "ln_icon"}, 1, 1, 1},          // medium has none; large next, night first
        {{"sd", "sn", "md"}, 0, 1, 1},
        {{"ld", "sd"}, 2, 1, 0},                    // large day before medium and small
        {{"md", "ln", "sd"}, 0, 0, 2},
        {{"md", "ln"}, 0, 0, 0},                    // small has none; medium day next
        {{"m", "s", "xd"}, 0, 0, 0},                // no name fits
        {{}, 1, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindImageVariant(NamedItems(c.names), c.size, c.light), c.index)
            << c.names.size() << " " << c.size << " " << c.light;
    }
}

} // namespace
