// The address record of a chosen point of interest: the seven lines filled from attributes by
// name, the numbers and position it copies, its icon made once, and the maker that makes every
// result's address data one.
#include "CPOIAddressData.h"

#include "MapServiceLinks.h"
#include "ProductConfig.h"
#include "SymbolLinkFake.h"

#include <QColor>
#include <QImage>
#include <QPixmapCache>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace ns_PlaceSearch;

namespace {

struct Lines {
    QString address, city, settlement, state, country, zip, phone;
    bool operator==(const Lines&) const = default;
};

// Through the interface, as the receiving flows read the record.
Lines LinesOf(const IPOIAddressData& data)
{
    return {data.GetAddress(), data.GetCity(),    data.GetSettlement(), data.GetState(),
            data.GetCountry(), data.GetZipCode(), data.GetPhone()};
}

void PrintTo(const Lines& l, std::ostream* os)
{
    const QStringList all{l.address, l.city, l.settlement, l.state, l.country, l.zip, l.phone};
    *os << all.join(u'|').toStdString();
}

// Only one line set.
Lines Zip(const char* value)
{
    Lines lines;
    lines.zip = value;
    return lines;
}
Lines City(const char* value)
{
    Lines lines;
    lines.city = value;
    return lines;
}
Lines Phone(const char* value)
{
    Lines lines;
    lines.phone = value;
    return lines;
}

TEST(POIAddressData, AttributesFillTheLinesByName)
{
    ProductConfig::ResetForTest();
    using Attributes = std::vector<std::pair<const char16_t*, const char16_t*>>;
    struct Case {
        const char* what;
        Attributes attributes;
        Lines lines;
    };
    const Case cases[] = {
        {"no attributes", {}, {}},
        {"the eight names",
         {{u"Address", u"1 Quay St"}, {u"City", u"Bergen"}, {u"Settle", u"Nordnes"}, {u"State", u"Vestland"},
          {u"Country", u"Norway"}, {u"Phone", u"555"}, {u"Zip code", u"5003"}},
         {"1 Quay St", "Bergen", "Nordnes", "Vestland", "Norway", "5003", "555"}},
        {"ZIP fills the zip line", {{u"ZIP", u"5004"}}, Zip("5004")},
        {"the later of the same name wins", {{u"City", u"Oslo"}, {u"City", u"Bergen"}}, City("Bergen")},
        {"ZIP after Zip code wins", {{u"Zip code", u"1"}, {u"ZIP", u"2"}}, Zip("2")},
        {"Zip code after ZIP wins", {{u"ZIP", u"2"}, {u"Zip code", u"1"}}, Zip("1")},
        {"an unknown name is ignored", {{u"Fax", u"556"}, {u"Phone", u"555"}}, Phone("555")},
        {"a longer name that begins with one does not match",
         {{u"Settlement", u"Nordnes"}, {u"Addresses", u"x"}, {u"Zip codes", u"y"}, {u"Cit", u"z"}}, {}},
        {"an empty name matches nothing", {{u"", u"x"}}, {}},
        {"a later empty value clears the line", {{u"State", u"Vestland"}, {u"State", u""}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CPOIAddressData data(QStringLiteral("Harbour"), {5.32, 60.39, 12.0}, 5, 40, -1);
        for (const auto& [name, value] : c.attributes)
            data.SetField(name, value);
        EXPECT_EQ(LinesOf(data), c.lines);
        // The same through the interface that the result classes fill.
        CPOIAddressData viaInterface(QStringLiteral("Harbour"), {5.32, 60.39, 12.0}, 5, 40, -1);
        IPOIAddressData& record = viaInterface;
        for (const auto& [name, value] : c.attributes)
            record.AddAttribute(QString::fromUtf16(name), QString::fromUtf16(value));
        EXPECT_EQ(LinesOf(viaInterface), c.lines);
        EXPECT_EQ(data.GetName(), "Harbour");
    }
}

TEST(POIAddressData, KeepsItsNumbersAndPositionAsSixteenBitValues)
{
    ProductConfig::ResetForTest();
    struct Case {
        int kind, category, id;
        int readKind;
        uint16_t readCategory, readId;
    };
    const Case cases[] = {
        {5, 40, -1, 5, 40, 65535},       // no POI-specific icon
        {4, -1, 900, 4, 65535, 900},     // no category
        {-3, 70000, 65536, -3, 4464, 0}, // beyond 16 bits: the low half
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.category << " " << c.id);
        const CPOIAddressData data(QStringLiteral("Pier"), {-70.25, 43.66, GeoPosition3D::kNoAltitude}, c.kind,
                                   c.category, c.id);
        EXPECT_EQ(data.GetIconKind(), c.readKind);
        EXPECT_EQ(data.GetIconCategory(), c.readCategory);
        EXPECT_EQ(data.GetIconId(), c.readId);
        EXPECT_EQ(data.GetSymbolKind(), c.readKind);
        EXPECT_EQ(data.GetTypeCode(), c.readCategory);
        EXPECT_EQ(data.GetSpecificCode(), c.readId);
        const GeoPosition3D position = data.GetPosition();
        EXPECT_EQ(position.longitude, -70.25);
        EXPECT_EQ(position.latitude, 43.66);
        EXPECT_EQ(position.altitude, GeoPosition3D::kNoAltitude);
        EXPECT_EQ(data.GetPosition2D(), std::make_pair(-70.25, 43.66));
        EXPECT_EQ(LinesOf(data), Lines{});
    }
}

using SkinLink = placesearchtest::SymbolLink;

class POIAddressDataIconTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ProductConfig::ResetForTest();
        QPixmapCache::clear();
        link_.colours[{5, 40}] = Qt::blue;
        link_.colours[{6, 900}] = Qt::red;
        SetIconResourcesLink(&link_);
    }
    void TearDown() override
    {
        SetIconResourcesLink(nullptr);
        SetPOIAddressDataMaker({});
        ProductConfig::ResetForTest();
    }
    static QColor ColourOf(const QPixmap& icon) { return icon.toImage().pixelColor(0, 0); }

    SkinLink link_;
};

TEST_F(POIAddressDataIconTest, TheIconIsMadeOnceAtConstruction)
{
    struct Case {
        const char* what;
        int id;
        std::vector<QPair<int, int>> asks;
        QColor colour;
    };
    const Case cases[] = {
        // Without a specific icon the skin is not asked for one numbered 65535.
        {"the category icon of the set", -1, {{5, 40}}, Qt::blue},
        {"the specific icon", 900, {{6, 900}}, Qt::red},
        {"a specific icon the skin lacks: the category icon", 901, {{6, 901}, {5, 40}}, Qt::blue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        link_.asks.clear();
        const CPOIAddressData data(QStringLiteral("Dock"), {}, 5, 40, c.id);
        EXPECT_EQ(link_.asks, c.asks);
        const QPixmap icon = data.GetIcon();
        EXPECT_EQ(icon.size(), QSize(CPOIAddressData::kIconSide, CPOIAddressData::kIconSide));
        EXPECT_EQ(ColourOf(icon), c.colour);
        // A new skin later: the record keeps its icon and asks nothing.
        link_.asks.clear();
        link_.colours[{5, 40}] = Qt::green;
        link_.colours[{6, 900}] = Qt::green;
        EXPECT_EQ(ColourOf(data.GetIcon()), c.colour);
        EXPECT_TRUE(link_.asks.empty());
        link_.colours[{5, 40}] = Qt::blue;
        link_.colours[{6, 900}] = Qt::red;
    }
}

TEST_F(POIAddressDataIconTest, TheInstalledMakerMakesTheRecord)
{
    InstallPOIAddressDataMaker();
    const IPOIAddressData_Ptr made = MakePOIAddressData(QStringLiteral("Ferry"), {10.0, 59.9, 3.0}, 5, 40, -1);
    ASSERT_TRUE(made);
    const auto* data = dynamic_cast<const CPOIAddressData*>(made.data());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetName(), "Ferry");
    EXPECT_EQ(data->GetIconId(), 65535);
    EXPECT_EQ(data->GetPosition().altitude, 3.0);
    EXPECT_EQ(ColourOf(data->GetIcon()), QColor(Qt::blue));
    made->AddAttribute(QStringLiteral("Country"), QStringLiteral("Norway"));
    EXPECT_EQ(data->GetCountry(), "Norway");
    // What a receiving flow reads through the shared record.
    EXPECT_EQ(made->GetCountry(), "Norway");
    EXPECT_EQ(made->GetPosition2D(), std::make_pair(10.0, 59.9));
    EXPECT_EQ(ColourOf(made->GetIcon()), QColor(Qt::blue));
}

}  // namespace
