// Shapes: the list settings' query texts, the kinds of type texts, objects of ids the store
// lacks, and deleting all custom points of interest.
#include "CShapes.h"
#include "UdoStoreFixture.h"
#include "UgdsObjects.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace UgdsManagerTesting;
using namespace Shapes;

TEST(ShapeQueries, SettingsBuildTheirQueryTexts)
{
    struct Case {
        int kind;
        int sort;
        UdoID_t parent;
        QString name;
        QString text;  // empty: refused
    };
    const Case cases[] = {
        {0, 2, 26, QString(), QStringLiteral("SEARCH(CUSTOM_POIS),SORT_BY(NAME),PARENT_CATEGORY_ID(26)")},
        {0, 2, 26, QStringLiteral("Inn"),
         QStringLiteral("SEARCH(CUSTOM_POIS),SORT_BY(NAME),PARENT_CATEGORY_ID(26)&NAME(\"Inn\")")},
        {1, 1, 0, QStringLiteral("Say \"x\""),
         QStringLiteral("SEARCH(POLYLINES),SORT_BY(NEAREST(%1, %2)),NAME(\"Say \\\"x\\\"\")")},
        {2, 2, 0, QString(), QStringLiteral("SEARCH(POLYGONS),SORT_BY(NAME)")},
        {3, 2, 0, QString(), QString()},
        {0, 3, 0, QString(), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        CShapesSSManager settings;
        settings.SetShapeKind(&c.kind);
        settings.SetSortKind(&c.sort);
        settings.SetParentCategory(c.parent);
        settings.SetNameFilter(c.name);
        QString built = QStringLiteral("stale");
        EXPECT_EQ(settings.BuildQuery(built), !c.text.isEmpty());
        EXPECT_EQ(built, c.text);
    }
    CShapesSSManager fresh;
    QString built;
    ASSERT_TRUE(fresh.BuildQuery(built));
    EXPECT_EQ(built, QStringLiteral("SEARCH(CUSTOM_POIS),SORT_BY(NAME),PARENT_CATEGORY_ID(26)"));
    EXPECT_TRUE(fresh.Parse(QStringLiteral("anything")));
    EXPECT_FALSE(fresh.GetSymbolList());
    EXPECT_FALSE(fresh.AddRecentSymbol(3));
}

TEST(ShapeKinds, TypeTextsCompareExactly)
{
    struct Row {
        const char* type;
        int kind;
    };
    for (const Row r : {Row{"point", 0}, Row{"polyline", 1}, Row{"polygon", 2}, Row{"Polygon", 3}, Row{"", 3},
                        Row{"polygon ", 3}})
        EXPECT_EQ(CShapeObject::KindOfType(QString::fromLatin1(r.type)), r.kind) << r.type;
}

class ShapesTest : public UdoStoreTest {};

TEST_F(ShapesTest, ObjectsOfMissingIdsAndTheManagersOperations)
{
    IShapesDataManagerPtr data;
    CreateShapesDataManager(data);
    ASSERT_TRUE(data);
    EXPECT_FALSE(data->GetObject(0));
    EXPECT_FALSE(data->CreateList(QString()));
    const UdoID_t id = UgdsIds::Make(UGDS_Object_e::Polygon, 5);
    IShapeObjectPtr missing = data->GetObject(id);
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->GetName(), QStringLiteral("Error! (ID:%1)").arg(id));
    EXPECT_EQ(missing->GetKind(), 0x10);
    EXPECT_EQ(missing->GetShapeKind(), 3);
    EXPECT_EQ(missing->GetLatitude(), 0.0);
    EXPECT_EQ(missing->GetCategoryId(), 0);
    EXPECT_FALSE(missing->GetPositionInfo());
    EXPECT_TRUE(missing->GetTimeText().isEmpty());
    EXPECT_EQ(missing->GetComment(), QStringLiteral("\n\n"));
    missing->CreateGotoRoute();
    ASSERT_EQ(gotoPoints_.size(), 1u);
    EXPECT_EQ(gotoPoints_[0].objectType, 2);
    EXPECT_EQ(gotoPoints_[0].storeId, static_cast<int32_t>(id));

    QSignalSpy edits(dynamic_cast<QObject*>(data.data()), SIGNAL(EditObjectNotify(UserDataObjects::UdoID_t)));
    EXPECT_EQ(data->EditObject(missing), missing);
    EXPECT_EQ(edits.count(), 1);
    EXPECT_EQ(data->CreateObject()->GetId(), 0u);
    QString text;
    data->GetSSManager()->QueryText()->BuildQuery(text);
    EXPECT_EQ(text, QStringLiteral("SEARCH(CUSTOM_POIS),SORT_BY(NAME),PARENT_CATEGORY_ID(26)"));
    EXPECT_EQ(data->GetSSManager(), data->GetSSManager());

    // Deleting all custom points of interest announces that kind only.
    QSignalSpy notices(&M(), &UserDataObjects::UgdsManager::ObjectChangeNotify);
    if (data->DeleteAll()) {
        for (const QList<QVariant>& n : notices)
            EXPECT_EQ(static_cast<uint32_t>(qvariant_cast<UGDS_Object_e>(n[0])), 0x10u);
    }
}

// Custom points of interest and shapes the store reads from its folder at the start.
class StoredShapesTest : public UdoStoreTest {
protected:
    void BeforeInit() override
    {
        WriteHost("HDD/USR/POI/huts.kml",
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?><kml xmlns=\"http://www.opengis.net/kml/2.2\">"
                  "<Document><Placemark><name>Hut</name><description>Open in summer</description>"
                  "<Point><coordinates>8.25,47.5,1450</coordinates></Point></Placemark>"
                  "<Placemark><name>Trail</name><LineString><coordinates>8,47 8.1,47.1</coordinates></LineString>"
                  "</Placemark></Document></kml>");
    }
};

TEST_F(StoredShapesTest, ShapesReadFromTheStoreAndDeleteAllKeepsTheLines)
{
    IShapesDataManagerPtr data;
    CreateShapesDataManager(data);
    // The store lists the shapes of the files the map shows.
    ASSERT_TRUE(M().SetSelectedFiles({QStringLiteral("\\HDD\\USR\\POI\\huts.kml")}));
    IShapeListPtr lines = data->CreateList(QStringLiteral("SEARCH(POLYLINES),SORT_BY(NAME)"));
    ASSERT_EQ(lines->Count(), 1);
    const IShapeObjectPtr trail = lines->GetItem(0);
    EXPECT_EQ(trail->GetName(), QStringLiteral("Trail"));
    EXPECT_EQ(trail->GetShapeKind(), 1);
    EXPECT_EQ(trail->GetKind(), 0x10);
    EXPECT_EQ(lines->GetItem(0), trail);  // cached
    trail->LoadFull();
    EXPECT_EQ(trail->GetName(), QStringLiteral("Trail"));

    double minLat = 0, minLon = 0, maxLat = 0, maxLon = 0;
    ASSERT_TRUE(data->GetBoundingBox(lines, 0, 1, &minLat, &minLon, &maxLat, &maxLon));
    EXPECT_DOUBLE_EQ(minLat, 46.5);  // the current position, south-west of the trail
    EXPECT_DOUBLE_EQ(minLon, 7.25);
    EXPECT_DOUBLE_EQ(maxLat, std::max(46.5, trail->GetLatitude()));
    EXPECT_DOUBLE_EQ(maxLon, std::max(7.25, trail->GetLongitude()));

    // Deleting all custom points of interest leaves the polyline.
    data->DeleteAll();
    lines->SetQuery(QStringLiteral("SEARCH(POLYLINES),SORT_BY(NAME)"));
    ASSERT_EQ(lines->Count(), 1);
    EXPECT_EQ(lines->GetItem(0)->GetName(), QStringLiteral("Trail"));
}
}  // namespace
