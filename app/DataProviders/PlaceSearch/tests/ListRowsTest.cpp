// The rows of the category levels and their presentation: the special rows, category and
// group rows by the context's name mode, source-group rows taking their symbol from the first
// place that has one, and the POI detail item with its "[ %1 ]" name and its own distance.
#include "ListRows.h"

#include "CPOIAddressData.h"
#include "CategoryNames.h"
#include "CategoryTestSupport.h"
#include "MapServiceLinks.h"
#include "ProductConfig.h"
#include "SymbolLinkFake.h"
#include "cvnCGenericOutput.h"
#include "cvnCManager.h"
#include "cvnDrawResourceWriter.h"
#include "cvnMapObjectPlaces.h"
#include "cvnNameListPlaces.h"
#include "cvnPlaceSection.h"
#include "testing/cvnHostTestRoot.h"

#include <QColor>
#include <QCoreApplication>
#include <QMap>
#include <QPair>
#include <QPixmapCache>
#include <QTranslator>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace ns_PlaceSearch;
namespace Writer = cvnDrawResourceWriter;

namespace {

constexpr uint16_t kRestaurant = 12;
constexpr uint16_t kBakery = 7;

// Table 5 names the categories of places of kinds 10 to 12.
std::string Resources()
{
    std::vector<Writer::Entry> tables[6];
    tables[0] = {{"Flag", "", "", 3}};
    tables[5] = {{"Restaurant", "", "", kRestaurant}, {"Bakery", "", "", kBakery}};
    return Writer::Bytes(Writer::Lay(tables));
}

using placesearchtest::SymbolLink;

class Region : public IPlaceRegion {
public:
    QByteArray GetName() const override { return "region"; }
    void GetBoundingBox(double out[4]) const override { out[0] = out[1] = out[2] = out[3] = 0.0; }
};

// Two regions: the rows' source is the second.
class Database : public IPlaceDatabase {
public:
    QByteArray GetPath() const override { return "/maps/poi.db"; }
    int GetKind() const override { return 0; }
    int GetRegionCount() const override { return 2; }
    const IPlaceRegion* GetRegion(int index) const override
    {
        return index == 0 ? &first : index == 1 ? &second : nullptr;
    }
    Region first;
    Region second;
};

cvnPlaceKind10* Category(const char16_t* name, uint16_t code, int16_t idFirst, int16_t idSecond)
{
    auto* place = new cvnPlaceKind10();
    place->SetText(name);
    place->SetValueType(code);
    place->SetCategoryIndex(idFirst);
    place->SetSubIndex(idSecond);
    return place;
}

QSharedPointer<cvnPlaceKind12> Poi(const char16_t* name, uint16_t code, float distance)
{
    auto place = QSharedPointer<cvnPlaceKind12>::create();
    place->SetName(name);
    place->SetValue(code);
    place->SetDistance(distance);
    place->SetPosition(11.25, 47.5);
    place->SetCategoryIndex(31);
    place->SetSubIndex(4);
    place->SetLastValue(900);
    return place;
}

QString NameOf(ISearchableObject& row)
{
    QString name;
    return row.GetName(name);
}

ObjectIconRef IconRefOf(IObjectCategories& side)
{
    ObjectIconRef ref(99, 99, 99);
    side.GetIconRef(ref);
    return ref;
}

void ExpectIconRef(const ObjectIconRef& ref, uint32_t kind, uint16_t set, int16_t id)
{
    EXPECT_EQ(ref.kind, kind);
    EXPECT_EQ(ref.set, set);
    EXPECT_EQ(ref.id, id);
}

class ListRowsTest : public placesearchtest::DrawResourcesTest {
protected:
    void SetUp() override
    {
        DrawResourcesTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(UseDrawResources(Resources()));
        context_ = SearchContext_Ptr::create();
        params_.params.context = context_;
        params_.source = SPlaceSource{&database_, database_.GetRegion(1)};
    }

    Database database_;
    SearchContext_Ptr context_;
    SSourceQueryParams params_;
};

TEST_F(ListRowsTest, SpecialRowsCarryTheirCommandAndNameAndStandForNoPlace)
{
    struct Case {
        std::shared_ptr<ISearchableObject> row;
        int command;
        const char* name;
    };
    const Case cases[] = {
        {std::make_shared<CSearchByNameRow>(CListQuery_Ptr(), 1), 1, "Search by Name"},
        {std::make_shared<CAllSubcategoriesRow>(CListQuery_Ptr()), 2, "All subcategories"},
        {std::make_shared<CTravelAgentRow>(CListQuery_Ptr()), 0x2000000, "Travel Agent"},
        {std::make_shared<CAaaRow>(CListQuery_Ptr()), 0x1000000, "AAA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.row->GetType(), 0);
        EXPECT_EQ(c.row->GetReservedValue(), c.command);
        EXPECT_EQ(NameOf(*c.row), QString::fromLatin1(c.name));
        EXPECT_EQ(c.row->AsMapObject(), nullptr);
        auto* side = dynamic_cast<IItemIconSource*>(c.row->GetCategories());
        ASSERT_NE(side, nullptr);
        ExpectIconRef(IconRefOf(*side), 0, 0, -1);
        EXPECT_EQ(side->GetMapRefs(), (QList<SMapRef>{SMapRef{-1, -1, 0}}));
    }
    // A screen drawing this row gets no image.
    QPixmap icon(4, 4);
    cases[1].row->GetIcon(icon, 32, 32);
    EXPECT_TRUE(icon.isNull());

    CSearchByNameRow fromContext(CListQuery_Ptr(), 1);
    CSearchByNameRow fromLevel(CListQuery_Ptr(), 0);
    EXPECT_EQ(fromContext.Flag(), 1);
    EXPECT_TRUE(fromContext.StartsFromContext());
    EXPECT_FALSE(fromLevel.StartsFromContext());
}

TEST_F(ListRowsTest, CategoryAndGroupRowsAreNamedByTheContextsNameMode)
{
    PlaceOutput output;
    output.Add(Category(u"Rosa's", kRestaurant, 3, 8));
    struct Case {
        uint8_t nameMode;
        QString expected;
    };
    for (const Case& c : {Case{0, QStringLiteral("Rosa's")}, Case{1, QStringLiteral("<Restaurant>")}}) {
        SCOPED_TRACE(c.nameMode);
        context_->codedIdentifiers = c.nameMode;
        CCategoryRow category(&output, 0, &params_);
        CGroupRow group(&output, 0, &params_);
        EXPECT_EQ(NameOf(category), c.expected);
        EXPECT_EQ(NameOf(group), c.expected);
    }
    // Beyond the output the row holds no place and shows nothing.
    CCategoryRow beyond(&output, 1, &params_);
    EXPECT_EQ(beyond.Place(), nullptr);
    EXPECT_TRUE(NameOf(beyond).isEmpty());
    EXPECT_EQ(beyond.GetMapRefs(), (QList<SMapRef>{SMapRef{-1, -1, 1}}));
    CGroupRow noParams(&output, 0, nullptr);
    EXPECT_EQ(NameOf(noParams), QStringLiteral("Rosa's"));
}

TEST_F(ListRowsTest, CategoryAndGroupRowsNameTheirSymbolAndMapRecord)
{
    PlaceOutput output;
    output.Add(Category(u"Rosa's", kRestaurant, 3, 8));
    CCategoryRow category(&output, 0, &params_);
    CGroupRow group(&output, 0, &params_);

    EXPECT_EQ(category.GetType(), 2);
    EXPECT_EQ(group.GetType(), 5);
    ExpectIconRef(IconRefOf(category), 5, kRestaurant, -1);
    ExpectIconRef(IconRefOf(group), 7, 0xFFFF, -1);
    // The region word is the source region's position in its database.
    EXPECT_EQ(category.GetMapRefs(), (QList<SMapRef>{SMapRef{3, 8, 1}}));
    EXPECT_EQ(group.GetMapRefs(), (QList<SMapRef>{SMapRef{-1, -1, 1}}));
    EXPECT_EQ(category.GetCategories(), static_cast<IObjectCategories*>(&category));
}

TEST_F(ListRowsTest, ASourceGroupRowTakesItsSymbolFromItsFirstPlaceThatIsNoGroup)
{
    CSourceGroupRow row(QStringLiteral("Food"), 4);
    EXPECT_EQ(row.GetType(), 1);
    EXPECT_EQ(NameOf(row), QStringLiteral("Food"));
    EXPECT_EQ(row.Number(), 4);
    ExpectIconRef(IconRefOf(row), 7, 0xFFFF, -1);
    EXPECT_TRUE(row.GetMapRefs().isEmpty());

    cvnPlaceKind15 groupEntry;
    std::unique_ptr<cvnPlaceKind10> bakery(Category(u"Crumbs", kBakery, 5, 6));
    const QSharedPointer<cvnPlaceKind12> diner = Poi(u"Diner", kRestaurant, 1.0f);
    const SPlaceSource first{&database_, database_.GetRegion(0)};
    const SPlaceSource second{&database_, database_.GetRegion(1)};

    row.AddReference({&first, &groupEntry, nullptr, 0});
    EXPECT_EQ(row.IconKind(), 7) << "a group entry gives no symbol";
    row.AddReference({&second, bakery.get(), nullptr, 1});
    row.AddReference({&first, diner.data(), bakery.get(), 2});
    EXPECT_EQ(row.IconKind(), 5);
    EXPECT_EQ(row.IconCategory(), kBakery) << "the first symbol stays";
    ExpectIconRef(IconRefOf(row), 5, kBakery, -1);
    EXPECT_EQ(row.GetMapRefs(), (QList<SMapRef>{SMapRef{-1, -1, 0}, SMapRef{5, 6, 1}, SMapRef{31, 4, 0}}));
    EXPECT_EQ(row.References().size(), 3);
}

TEST_F(ListRowsTest, APoiDetailItemShowsItsNameOrItsBracketedCategory)
{
    struct Case {
        const char16_t* name;
        uint16_t code;
        QString expected;
    };
    const Case cases[] = {
        {u"Rosa's", kRestaurant, QStringLiteral("Rosa's")},
        {u"", kRestaurant, QStringLiteral("[ <Restaurant> ]")},
        {u"", kBakery, QStringLiteral("[ <Bakery> ]")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        // The name mode does not apply to a single place.
        context_->codedIdentifiers = 1;
        CPOIDetailItem item(Poi(c.name, c.code, 2.5f), params_);
        EXPECT_EQ(NameOf(item), c.expected);
    }
}

TEST_F(ListRowsTest, APoiDetailItemIsAMapObjectOfItsPlacesOwnFigures)
{
    struct Case {
        float distance;
        double expected;
    };
    for (const Case c : {Case{2.5f, 2.5}, Case{-1.0f, -1.0}, Case{0.0f, 0.0}}) {
        SCOPED_TRACE(c.distance);
        CPOIDetailItem item(Poi(u"Rosa's", kRestaurant, c.distance), params_);
        EXPECT_EQ(item.GetDistance(), c.expected);
    }
    CPOIDetailItem item(Poi(u"Rosa's", kRestaurant, 2.5f), params_);
    EXPECT_EQ(item.GetType(), 4);
    EXPECT_EQ(item.IsMapObject(), 1);
    EXPECT_EQ(item.AsMapObject(), static_cast<ISearchableMapObject*>(&item));
    EXPECT_EQ(item.GetLongitude(), 11.25);
    EXPECT_EQ(item.GetLatitude(), 47.5);
    ExpectIconRef(IconRefOf(item), 5, kRestaurant, 900);
    EXPECT_EQ(item.GetMapRefs(), (QList<SMapRef>{SMapRef{31, 4, 1}}));
}

TEST_F(ListRowsTest, RowIconsAskForTheSymbolsTheirPlacesName)
{
    SymbolLink link;
    link.colours[{5, kRestaurant}] = Qt::blue;
    link.colours[{5, kBakery}] = Qt::green;
    link.colours[{6, 900}] = Qt::red;
    SetIconResourcesLink(&link);
    QPixmapCache::clear();

    PlaceOutput output;
    output.Add(Category(u"Rosa's", kRestaurant, 3, 8));
    std::unique_ptr<cvnPlaceKind10> bakery(Category(u"Crumbs", kBakery, 5, 6));
    CCategoryRow category(&output, 0, &params_);
    CGroupRow group(&output, 0, &params_);
    CSourceGroupRow sourceGroup(QStringLiteral("Food"), 1);
    CPOIDetailItem item(Poi(u"Rosa's", kRestaurant, 1.0f), params_);

    struct Case {
        const char* what;
        ISearchableObject* row;
        std::vector<QPair<int, int>> asks;
        QColor colour;  // invalid: not a symbol of the skin
    };
    const Case before[] = {
        {"category row: set 5 after no specific symbol", &category, {{6, 0xFFFF}, {5, kRestaurant}}, Qt::blue},
        {"group row: the coordinates icon", &group, {}, QColor()},
        {"source group without a symbol yet", &sourceGroup, {}, QColor()},
        {"POI detail item: its specific symbol", &item, {{6, 900}}, Qt::red},
    };
    auto check = [&link](const Case& c) {
        SCOPED_TRACE(c.what);
        link.asks.clear();
        QPixmap icon;
        c.row->GetIcon(icon, 24, 20);
        EXPECT_EQ(link.asks, c.asks);
        if (c.colour.isValid()) {
            ASSERT_EQ(icon.size(), QSize(24, 20));
            EXPECT_EQ(icon.toImage().pixelColor(0, 0), c.colour);
        }
    };
    for (const Case& c : before)
        check(c);
    const SPlaceSource source{&database_, database_.GetRegion(1)};
    sourceGroup.AddReference({&source, bakery.get(), nullptr, 0});
    check({"source group with its first place's symbol", &sourceGroup, {{5, kBakery}}, Qt::green});

    SetIconResourcesLink(nullptr);
    QPixmapCache::clear();
}

// The item is what a POI list hands to the flows: a destination or route point made from it
// keeps the symbol it shows and the address lines of its attributes.
TEST_F(ListRowsTest, APoiDetailItemMakesItsAddressDataFromItsPlace)
{
    InstallPOIAddressDataMaker();
    struct Case {
        const char* what;
        uint16_t iconId;
        std::vector<std::pair<const char16_t*, const char16_t*>> attributes;
        int expectedIconId;
        QString city;
        QString phone;
    };
    const Case cases[] = {
        {"with attributes and an own icon", 900, {{u"City", u"Bergen"}, {u"Phone", u"55 12"}, {u"Seats", u"40"}}, 900,
         QStringLiteral("Bergen"), QStringLiteral("55 12")},
        {"without attributes and icon", 0xFFFF, {}, 65535, QString(), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QSharedPointer<cvnPlaceKind12> place = Poi(u"Rosa's", kRestaurant, 2.5f);
        place->SetLastValue(c.iconId);
        for (const auto& [title, text] : c.attributes)
            place->AddSection(new cvnPlaceSection(title, text));
        CPOIDetailItem item(place, params_);
        IPOIAddressData_Ptr out;
        item.GetAddressData(out);
        const auto* data = dynamic_cast<const CPOIAddressData*>(out.data());
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->GetName(), QStringLiteral("Rosa's"));
        EXPECT_EQ(data->GetPosition2D(), std::make_pair(11.25, 47.5));
        EXPECT_EQ(data->GetIconKind(), 5);
        EXPECT_EQ(data->GetIconCategory(), kRestaurant);
        EXPECT_EQ(data->GetIconId(), c.expectedIconId);
        EXPECT_EQ(data->GetCity(), c.city);
        EXPECT_EQ(data->GetPhone(), c.phone);
        EXPECT_TRUE(data->GetAddress().isEmpty());
    }
    SetPOIAddressDataMaker({});
}

// The item shares its place: the list may drop the place while a flow still holds the item.
TEST_F(ListRowsTest, APoiDetailItemKeepsItsPlaceAfterTheListLetsItGo)
{
    QSharedPointer<cvnPlaceKind12> place = Poi(u"Rosa's", kRestaurant, 3.0f);
    auto item = QSharedPointer<CPOIDetailItem>::create(place, params_);
    place.reset();
    EXPECT_EQ(NameOf(*item), QStringLiteral("Rosa's"));
    EXPECT_EQ(item->GetDistance(), 3.0);
}

}  // namespace
