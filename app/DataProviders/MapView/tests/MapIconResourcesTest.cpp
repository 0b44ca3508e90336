// The program's icon resources link: icon set names of the drawing-resource table of the moment
// and the map skin's symbol pictures, also as the object icon references reach them.
#include "MapIconResources.h"
#include "MapSkinFixture.h"

#include "DrawResourceTable.h"

#include "ObjectIconRef.h"
#include "cvnDrawResourceWriter.h"

#include <QImage>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace skinfixture;
namespace Writer = cvnDrawResourceWriter;

std::string DrawResources(const char* pinName)
{
    std::vector<Writer::Entry> tables[6];
    tables[0] = {{"Flag", "", "", 3}, {pinName, "", "Pin", 7}, {"Twin", "", "", 3}};
    tables[5] = {{"Fuel", "", "Fuel station", 12}};
    return Writer::Bytes(Writer::Lay(tables));
}

class IconResources : public MapSkinTest {
protected:
    void SetUp() override
    {
        MapSkinTest::SetUp();
        WriteHost("HDD/APP/draw_res.bin", DrawResources("pin"));
        ASSERT_TRUE(loaded_.Load("\\HDD\\APP\\draw_res.bin"));
    }
    void TearDown() override
    {
        SetIconResourcesLink(nullptr);
        MapSkinTest::TearDown();
    }

    DrawResourceTable loaded_;
    const DrawResourceTable* table_ = &loaded_;
    const ResourceManager* resources_ = nullptr;
    MapIconResources link_{[this] { return resources_; }, [this] { return table_; }};
};

TEST_F(IconResources, SetNamesAndSetsOfTheMapsDrawingResources)
{
    struct Case {
        bool userData;
        int table;
        int set;
        QByteArray name;
    };
    const Case names[] = {
        {false, 0, 3, "Flag"},  // the first record of the set
        {false, 0, 7, "pin"},   // the name, not the display name
        {false, 5, 12, "Fuel"},
        {false, 0, 12, ""},     // a set of another table
        {false, 0, 9, ""},
        {false, 0, 3 + 65536, ""},  // no set beyond 16 bits
        {false, 6, 3, ""},
        {false, -1, 3, ""},
        {true, 0, 3, ""},       // the user data's half is not here yet
    };
    for (const Case& c : names)
        EXPECT_EQ(link_.SetName(c.userData, c.table, c.set), c.name) << c.userData << " " << c.table << " " << c.set;

    const Case sets[] = {
        {false, 0, 3, "FLAG"}, {false, 0, 7, "Pin"},  {false, 5, 12, "fuel"}, {false, 0, 0, "Fuel"},
        {false, 0, 0, "Pi"},   {false, 0, 0, "Pins"}, {false, 0, 0, ""},      {false, 0, 0, QByteArray("pin\0", 4)},
        {false, 6, 0, "Flag"}, {true, 0, 0, "Flag"},
    };
    for (const Case& c : sets)
        EXPECT_EQ(link_.SetOfName(c.userData, c.table, c.name), c.set) << c.table << " " << c.name.constData();
}

// Each lookup asks for the table of the moment: none gives nothing, another its own names.
TEST_F(IconResources, NamesComeFromTheTableOfTheMoment)
{
    table_ = nullptr;
    EXPECT_EQ(link_.SetName(false, 0, 7), QByteArray()) << "no table";
    EXPECT_EQ(link_.SetOfName(false, 0, "pin"), 0);
    table_ = &loaded_;
    EXPECT_EQ(link_.SetName(false, 0, 7), QByteArray("pin"));
    WriteHost("HDD/APP/other.bin", DrawResources("needle"));
    DrawResourceTable other;
    ASSERT_TRUE(other.Load("\\HDD\\APP\\other.bin"));
    table_ = &other;
    EXPECT_EQ(link_.SetName(false, 0, 7), QByteArray("needle"));
    EXPECT_EQ(link_.SetOfName(false, 0, "pin"), 0);
    DrawResourceTable unloaded;
    table_ = &unloaded;
    EXPECT_EQ(link_.SetName(false, 0, 7), QByteArray()) << "a table that did not load names nothing";
}

// The pictures come from the resource manager's map skin of the moment.
TEST_F(IconResources, SymbolIconsOfTheMapSkin)
{
    EXPECT_TRUE(link_.SymbolIcon(kPointTable, kPinSymbol, 16, 16).isNull()) << "no resource manager";
    resources_ = &Manager();
    EXPECT_TRUE(link_.SymbolIcon(kPointTable, kPinSymbol, 16, 16).isNull()) << "no map skin yet";
    ASSERT_TRUE(Manager().LoadMapSkinForMode(true));

    const QImage keyed = link_.SymbolIcon(kPointTable, kPinSymbol, 20, 20).toImage();
    ASSERT_EQ(keyed.size(), QSize(16, 16)) << "the largest that fits";
    EXPECT_EQ(qAlpha(keyed.pixel(0, 0)), 0) << "the key colour is clear";
    EXPECT_EQ(keyed.pixel(15, 15), qRgba(0, 0, 248, 255));
    EXPECT_EQ(link_.SymbolIcon(kPointTable, kPinSymbol, 24, 24).size(), QSize(24, 24));
    const QImage alpha = link_.SymbolIcon(kPointTable, kPinSymbol, 40, 40).toImage();
    ASSERT_EQ(alpha.size(), QSize(32, 32));
    EXPECT_EQ(qAlpha(alpha.pixel(31, 31)), 0x7F);
    EXPECT_TRUE(link_.SymbolIcon(kPointTable, kPinSymbol, 8, 8).isNull());
    EXPECT_TRUE(link_.SymbolIcon(kPointTable, kPinSymbol + 1, 16, 16).isNull());
    EXPECT_TRUE(link_.SymbolIcon(kLineTable, kRoadSymbol, 16, 16).isNull()) << "a symbol without images";

    // A new map skin brings its own pictures, not the cached ones of the last.
    WriteHost("Skins/Town.msd", "skin");
    Manager().LoadMapSkinForMode(true);
    EXPECT_TRUE(link_.SymbolIcon(kPointTable, kPinSymbol, 16, 16).isNull());
}

// Object icon references name their sets through the installed link.
TEST_F(IconResources, ObjectIconReferencesThroughTheLink)
{
    resources_ = &Manager();
    ASSERT_TRUE(Manager().LoadMapSkinForMode(true));
    SetIconResourcesLink(&link_);

    EXPECT_EQ(ObjectIconRef(2, 12, 5).ToText(), QStringLiteral("POI|Fuel|5"));
    EXPECT_EQ(ObjectIconRef(1, 7, -1).ToText(), QStringLiteral("POINT|pin|65535"));
    EXPECT_EQ(ObjectIconRef(8, 3, 1).ToText(), QStringLiteral("WAYPOINT||1")) << "user data: no name yet";
    ObjectIconRef reference;
    ASSERT_TRUE(reference.FromText(QStringLiteral("POI|fuel|9")));
    EXPECT_EQ(reference.kind, 2u);
    EXPECT_EQ(reference.set, 12);
    EXPECT_EQ(reference.id, 9);
    EXPECT_FALSE(reference.FromText(QStringLiteral("POI|Flag|9"))) << "a set of another name table";

    // The picture of a point's set is the map skin's symbol of that number in its table.
    EXPECT_EQ(ObjectIconRef(1, kPinSymbol, -1).GetPixmap(16, 16).size(), QSize(16, 16));
    EXPECT_TRUE(ObjectIconRef(1, kPinSymbol + 1, -1).GetPixmap(16, 16).isNull());
}

}  // namespace
