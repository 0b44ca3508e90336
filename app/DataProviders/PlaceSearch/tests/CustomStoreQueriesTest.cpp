// The queries over the user geodata store, run against a real store in a fresh device root:
// the category levels with their descent (also through parent loops in the data), the map
// objects query's store texts, limit and sorts, and the store object items.
#include "CQuery_EventsMngrImpl.h"
#include "CShapes.h"
#include "CustomCategoryQuery.h"
#include "CustomMapObjectsQuery.h"
#include "EventLoopWait.h"
#include "ObjectIcons.h"
#include "ProductConfig.h"
#include "QueryTestSupport.h"
#include "ResultGroups.h"
#include "SearchLocation.h"
#include "StoreObjectItems.h"
#include "UdoStoreFixture.h"
#include "UgdsCategories.h"
#include "UgdsSessionScope.h"
#include "UgdsStrips.h"
#include "cvnGeodesy.h"

#include <QImage>
#include <QMutex>
#include <QMutexLocker>
#include <QSignalSpy>
#include <QThread>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace ns_PlaceSearch;
using UserDataObjects::UdoID_t;

constexpr double kLocationLon = 8.0;
constexpr double kLocationLat = 47.0;

struct Placemark {
    std::string name;  // XML-escaped already
    double lat;
    double lon;
    std::string description;
};

std::string KmlOf(const std::vector<Placemark>& placemarks)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><kml xmlns=\"http://www.opengis.net/kml/2.2\">"
                       "<Document>";
    for (const Placemark& p : placemarks) {
        text += "<Placemark><name>" + p.name + "</name>";
        if (!p.description.empty())
            text += "<description>" + p.description + "</description>";
        text += "<Point><coordinates>" + QString::number(p.lon, 'f', 6).toStdString() + "," +
                QString::number(p.lat, 'f', 6).toStdString() + ",0</coordinates></Point></Placemark>";
    }
    return text + "</Document></kml>";
}

struct RecordedSearch {
    QString text;
    QThread* thread;
};

class StoreQueriesTest : public UgdsManagerTesting::UdoStoreTest {
protected:
    void SetUp() override
    {
        ProductConfig::ResetForTest();
        UdoStoreTest::SetUp();
        if (HasFatalFailure())
            return;
        // The map shows the files of the custom POI folder: their objects are the ones found.
        QStringList shown;
        for (const char* name : {"many", "lines", "names", "trails"})
            shown << QStringLiteral("\\HDD\\USR\\POI\\%1.kml").arg(QLatin1String(name));
        ASSERT_TRUE(M().SetSelectedFiles(shown));
        // Every store query text on its way to the store, with the thread that sent it.
        UserDataObjects::UdoServices services = UserDataObjects::Services();
        const auto search = services.search;
        services.search = [this, search](const QString& query, QVector<UdoID_t>& ids) {
            {
                QMutexLocker lock(&searchesMutex_);
                searches_.push_back({query, QThread::currentThread()});
            }
            return search(query, ids);
        };
        UserDataObjects::SetUdoServices(services);
        SetFixedSearchLocation(kLocationLon, kLocationLat);
        context_ = SearchContext_Ptr::create();
    }
    void TearDown() override
    {
        SetQueryWorker(nullptr);
        SetCategoryIconFileLookup({});
        ClearFixedSearchLocation();
        UdoStoreTest::TearDown();
        ProductConfig::ResetForTest();
    }

    std::vector<RecordedSearch> Searches()
    {
        QMutexLocker lock(&searchesMutex_);
        return searches_;
    }
    QString LastSearch()
    {
        QMutexLocker lock(&searchesMutex_);
        return searches_.empty() ? QString() : searches_.back().text;
    }

    // Store edits as an import makes them: under the engine lock, in a write session.
    UGDS& Engine() { return *M().Store()->Engine(); }
    UdoID_t AddCategory(const char16_t* name, UdoID_t parent, uint16_t symbol = 0)
    {
        UgdsLock lock(Engine().Lock());
        UgdsSessionScope session(Engine());
        EXPECT_TRUE(session.Ok());
        const UdoID_t id = CAT_FindOrCreate(Engine(), name, parent, nullptr, 0, symbol);
        EXPECT_NE(id, 0u) << "category not made";
        return id;
    }
    // Damaged data: the category's parent word rewritten.
    void SetParent(UdoID_t id, UdoID_t parent)
    {
        UgdsLock lock(Engine().Lock());
        UgdsSessionScope session(Engine());
        CSmart_IDT_Entry entry(Engine(), id);
        ASSERT_TRUE(entry.Ok());
        entry.SetWord(3, parent);
        entry.MarkChanged();
    }

    static QString NameOf(const IItemList_Ptr& list, int index)
    {
        ISearchableObject_Ptr item;
        if (list)
            list->GetItem(item, index);
        QString name;
        if (item)
            item->GetName(name);
        return name;
    }
    static QStringList NamesOf(const IItemList_Ptr& list)
    {
        QStringList names;
        for (int i = 0; list && i < list->GetCount(); ++i)
            names << NameOf(list, i);
        return names;
    }
    static QString TitleOf(const IQuery_Ptr& query)
    {
        QString title;
        if (query)
            query->GetTitle(title);
        return title;
    }

    QString Nearest() const
    {
        return QStringLiteral("NEAREST(%1, %2)").arg(QString::number(kLocationLat, 'f', 6),
                                                    QString::number(kLocationLon, 'f', 6));
    }

    SearchContext_Ptr context_;
    QMutex searchesMutex_;
    std::vector<RecordedSearch> searches_;
};

// ---- map objects query ------------------------------------------------------------------

class MapObjectsQueryTest : public StoreQueriesTest {
protected:
    void BeforeInit() override
    {
        std::vector<Placemark> many;
        // 120 points: name order and distance order differ.
        for (int i = 0; i < 120; ++i) {
            const int ring = (i * 37) % 120;
            many.push_back({QStringLiteral("P%1").arg(i, 3, 10, QLatin1Char('0')).toStdString(),
                            kLocationLat + 0.001 * (ring + 1), kLocationLon, ""});
        }
        WriteHost("HDD/USR/POI/many.kml", KmlOf(many));
        // 120 short polylines likewise: the store reads their names and positions back.
        std::string lines = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><kml xmlns=\"http://www.opengis.net/kml/2.2\">"
                            "<Document>";
        for (int i = 0; i < 120; ++i) {
            const double lat = kLocationLat + 0.001 * ((i * 37) % 120 + 1);
            lines += "<Placemark><name>" + QStringLiteral("L%1").arg(i, 3, 10, QLatin1Char('0')).toStdString() +
                     "</name><LineString><coordinates>" + QString::number(kLocationLon, 'f', 6).toStdString() +
                     "," + QString::number(lat, 'f', 6).toStdString() + " " +
                     QString::number(kLocationLon + 0.0002, 'f', 6).toStdString() + "," +
                     QString::number(lat, 'f', 6).toStdString() + "</coordinates></LineString></Placemark>";
        }
        WriteHost("HDD/USR/POI/lines.kml", lines + "</Document></kml>");
        WriteHost("HDD/USR/POI/names.kml",
                  KmlOf({{"a&quot;),PARENT_CATEGORY_ID(1", 47.5, 8.5, ""},
                         {"a", 47.6, 8.5, ""},
                         {"ab", 47.7, 8.5, ""}}));
    }

    QueryParams Params() const { return CreateQueryParams(context_); }
};

TEST_F(MapObjectsQueryTest, StoreTextsSortByNearestWithTheCategoryAndNameFilters)
{
    GeoPosition3D location;
    location.latitude = kLocationLat;
    location.longitude = kLocationLon;
    struct Case {
        int method;
        UdoID_t category;
        QString filter;
        int kind;
        QString text;
    };
    const Case cases[] = {
        {2, 0, QString(), 3, QStringLiteral("SEARCH(CUSTOM_POIS),SORT_BY(%1)").arg(Nearest())},
        {2, 26, QStringLiteral("Lake"), 3,
         QStringLiteral("SEARCH(CUSTOM_POIS),SORT_BY(%1),PARENT_CATEGORY_ID(26)&NAME(\"Lake\")").arg(Nearest())},
        {1, 0, QStringLiteral("Lake"), 1, QStringLiteral("SEARCH(POLYLINES),SORT_BY(%1),NAME(\"Lake\")").arg(Nearest())},
        {2, 9, QString(), 2, QStringLiteral("SEARCH(POLYGONS),SORT_BY(%1),PARENT_CATEGORY_ID(9)").arg(Nearest())},
        {0, 0, QStringLiteral("%1 NEAREST(%1, %2)"), 0,
         QStringLiteral("SEARCH(CUSTOM_POIS),SORT_BY(NAME),NAME(\"%1 NEAREST(%1, %2)\")")},
        {2, 0, QStringLiteral("NEAREST(%1, %2)"), 0,
         QStringLiteral("SEARCH(CUSTOM_POIS),SORT_BY(") + Nearest() + QStringLiteral("),NAME(\"NEAREST(%1, %2)\")")},
        {2, 0, QString(), 7, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(CCustomMapObjectsQuery::BuildQueryText(c.method, c.category, c.filter, c.kind, location), c.text);
    }

    // The query itself: its method stays 2, so even an alphabetical request sorts by nearest.
    struct Run {
        UdoID_t category;
        QString filter;
        QString text;
    };
    for (const Run& r : {Run{0, QString(), QStringLiteral("SEARCH(CUSTOM_POIS),SORT_BY(%1)").arg(Nearest())},
                         Run{26, QStringLiteral("Lake"),
                             QStringLiteral("SEARCH(CUSTOM_POIS),SORT_BY(%1),PARENT_CATEGORY_ID(26)&NAME(\"Lake\")")
                                 .arg(Nearest())}}) {
        QueryParams params = Params();
        params.filterText = r.filter;
        CCustomMapObjectsQuery query(params, r.category, QStringLiteral("Mine"));
        query.SetSearchMethod(0);
        EXPECT_EQ(query.GetSearchMethod(), 2);
        EXPECT_EQ(query.Run(1, 0), 1);
        EXPECT_EQ(LastSearch(), r.text);
        EXPECT_EQ(query.ObjectKind(), CCustomMapObjectsQuery::kStoreDefaultKind);
    }
}

TEST_F(MapObjectsQueryTest, ATypedQuoteAndBracketStayInsideTheName)
{
    QVector<UdoID_t> named;
    ASSERT_TRUE(M().Search(QStringLiteral("SEARCH(CUSTOM_POIS),SORT_BY(NAME),NAME(\"a\"\")"), named));
    ASSERT_EQ(named.size(), 1) << "only one name begins with a quote after the a";

    QueryParams params = Params();
    params.filterText = QStringLiteral("a\"),PARENT_CATEGORY_ID(1");
    CCustomMapObjectsQuery query(params, 0, QString());
    ASSERT_EQ(query.Run(1, 0), 1);
    EXPECT_TRUE(LastSearch().endsWith(QStringLiteral(",NAME(\"a\\\"),PARENT_CATEGORY_ID(1\")"))) << LastSearch().toStdString();
    const IItemList_Ptr items = query.BuildItems(true);
    ASSERT_EQ(items->GetCount(), 1);
    ISearchableObject_Ptr item;
    items->GetItem(item, 0);
    auto* store = dynamic_cast<CStoreObjectItem*>(item.data());
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetStoreObject()->GetId(), named[0]);

    // The plain prefix finds all three of that file.
    CCustomMapObjectsQuery all(Params(), 0, QString());
    all.SetFilterText(QStringLiteral("a"));
    ASSERT_EQ(all.Run(1, 0), 1);
    EXPECT_EQ(all.BuildItems(true)->GetCount(), 3);
}

TEST_F(MapObjectsQueryTest, ResultsStopAtTheLimitAndSortByDistanceOrName)
{
    CCustomMapObjectsQuery points(Params(), 0, QString());
    ASSERT_EQ(points.Run(1, 0), 1);
    EXPECT_EQ(points.BuildItems(true)->GetCount(), 50);

    CCustomMapObjectsQuery query(Params(), 0, QStringLiteral("All"), CCustomMapObjectsQuery::kPolylines);
    QSignalSpy changed(query.GetEventsManager(), &CQuery_EventsMngrImpl::ListChanged);
    ASSERT_EQ(query.Run(1, 0), 1);
    EXPECT_TRUE(LastSearch().startsWith(QStringLiteral("SEARCH(POLYLINES),SORT_BY(NEAREST("))) << LastSearch().toStdString();
    IItemList_Ptr items;
    query.GetItems(items, true);
    ASSERT_TRUE(items);
    EXPECT_EQ(items->GetCount(), 50) << "120 results, a result limit of 50";
    EXPECT_EQ(query.GetCount(), 50);
    EXPECT_EQ(query.GetSearchMethodInterface()->IsLimitReached(), 1);
    // The store gave the nearest 50 (by the middle of each line): the farthest kept is the 50th.
    QStringList nearest;
    for (int i = 0; i < 120; ++i)
        if ((i * 37) % 120 < 50)
            nearest << QStringLiteral("L%1").arg(i, 3, 10, QLatin1Char('0'));
    QStringList kept = NamesOf(items);
    kept.sort();
    EXPECT_EQ(kept, nearest);
    EXPECT_EQ(query.FarthestDistance(), 0.0) << "the store's order keeps it";

    // By distance: increasing, the farthest remembered.
    query.SetSortMode(0);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.takeFirst().at(0).toDouble(), 0.0);
    query.GetItems(items, true);
    ASSERT_EQ(items->GetCount(), 50);
    double previous = -1.0;
    for (int i = 0; i < items->GetCount(); ++i) {
        ISearchableMapObject_Ptr object;
        query.GetMapObject(object, i);
        ASSERT_TRUE(object);
        EXPECT_GE(object->GetDistance(), previous) << i;
        previous = object->GetDistance();
    }
    EXPECT_NEAR(previous, 5.56, 0.05) << "50 rings of 0.001 degrees north";
    EXPECT_DOUBLE_EQ(query.FarthestDistance(), previous);
    EXPECT_EQ(query.GetCurrentIndex(), 49);

    // By name: the change reports the farthest distance of the list it leaves.
    query.SetSortMode(1);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_DOUBLE_EQ(changed.takeFirst().at(0).toDouble(), previous);
    query.GetItems(items, true);
    QStringList names = NamesOf(items);
    ASSERT_EQ(names.size(), 50);
    QStringList sorted = names;
    sorted.sort();
    EXPECT_EQ(names, sorted);
    EXPECT_EQ(query.FarthestDistance(), 0.0);

    // The same mode again: nothing.
    query.SetSortMode(1);
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(MapObjectsQueryTest, TheSearchRunsOnTheWorkerAndNewResultsRebuildTheItems)
{
    placesearchtest::WorkerDouble worker;
    SetQueryWorker(&worker);
    placesearchtest::Recorder recorder;
    CCustomMapObjectsQuery query(Params(), 0, QString());
    EXPECT_EQ(query.GetPreferredRunMode(), 2);
    query.ConnectQueryDone(&recorder, SLOT(OnDone()), Qt::AutoConnection);
    query.Run(0, 0);
    ASSERT_TRUE(providertest::ProcessUntil([&] { return recorder.seen.contains(QStringLiteral("done")); }));
    query.WaitForWorker();
    const std::vector<RecordedSearch> searches = Searches();
    ASSERT_FALSE(searches.empty());
    EXPECT_EQ(searches.back().thread, worker.Thread());
    IItemList_Ptr items;
    query.GetItems(items, false);
    EXPECT_EQ(items->GetCount(), 50);

    // A second run whose screen asks without a refresh still sees the new results.
    SetQueryWorker(nullptr);
    ASSERT_EQ(query.Run(1, 0), 1);
    query.GetItems(items, false);
    EXPECT_EQ(items->GetCount(), 50);
    query.SetFilterText(QStringLiteral("P00"));
    ASSERT_EQ(query.Run(1, 0), 1);
    query.GetItems(items, false);
    EXPECT_EQ(items->GetCount(), 10);
    EXPECT_TRUE(recorder.allInOwnThread);
}

TEST_F(MapObjectsQueryTest, APositionChangeDropsThePositionsOfAFilledView)
{
    CCustomMapObjectsQuery query(Params(), 0, QString());
    QSignalSpy updated(query.GetEventsManager(), &CQuery_EventsMngrImpl::ListItemsUpdated);
    query.OnCurrentPositionChanged();
    EXPECT_EQ(updated.count(), 0) << "no view yet";
    ASSERT_EQ(query.Run(1, 0), 1);
    IItemList_Ptr items;
    query.GetItems(items, true);
    ASSERT_GT(items->GetCount(), 0);
    query.OnCurrentPositionChanged();
    EXPECT_EQ(updated.count(), 1);

    QStringList sources{QStringLiteral("x")};
    query.GetItemSources(sources, 0);
    EXPECT_TRUE(sources.isEmpty());
    EXPECT_TRUE(query.CreateChildQueries(0).isEmpty());
    EXPECT_TRUE(query.CreateChildQueries(-1).isEmpty());
}

// ---- store object items -----------------------------------------------------------------

class StoreObjectItemsTest : public StoreQueriesTest {
protected:
    void BeforeInit() override
    {
        // The store reads back the texts of its shapes (its custom points' texts not yet).
        WriteHost("HDD/USR/POI/trails.kml",
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?><kml xmlns=\"http://www.opengis.net/kml/2.2\">"
                  "<Document><Placemark><name>Trail</name><description>Steep &amp; long\n\nbest in autumn</description>"
                  "<LineString><coordinates>8.24,47.49 8.26,47.51</coordinates></LineString></Placemark>"
                  "</Document></kml>");
    }
};

TEST_F(StoreObjectItemsTest, ItemsAnswerForTheirStoreObjectAndOutliveTheirQuery)
{
    drawable_ = [](int, int, int) { return true; };
    ISearchableMapObject_Ptr item;
    {
        CCustomMapObjectsQuery query(CreateQueryParams(context_), 0, QString(), CCustomMapObjectsQuery::kPolylines);
        ASSERT_EQ(query.Run(1, 0), 1);
        const IItemList_Ptr items = query.BuildItems(false);
        ASSERT_EQ(items->GetCount(), 1);
        ISearchableObject_Ptr object;
        items->GetItem(object, 0);
        item = object.dynamicCast<ISearchableMapObject>();
        ASSERT_TRUE(item);
    }
    // The query and its data manager are gone: the object still reads through the manager.
    QString text;
    EXPECT_EQ(item->GetName(text), QStringLiteral("Trail"));
    item->GetDescription(text);
    EXPECT_EQ(text, QStringLiteral("Steep & long\n\nbest in autumn")) << "its empty line kept";
    auto* store = dynamic_cast<CStoreObjectItem*>(item.data());
    ASSERT_NE(store, nullptr);
    QPixmap icon;
    item->GetIcon(icon, 20, 18);
    EXPECT_EQ(icon.toImage(), store->GetStoreObject()->GetIcon(20, 18).toImage());
    EXPECT_EQ(item->GetType(), 11);
    EXPECT_EQ(item->IsMapObject(), 1);
    EXPECT_EQ(item->AsMapObject(), item.data());
    EXPECT_NEAR(item->GetLatitude(), 47.5, 1e-5);
    EXPECT_NEAR(item->GetLongitude(), 8.25, 1e-5);
    item->GetAttributeValue(text, QStringLiteral("phone"));
    EXPECT_TRUE(text.isEmpty());
    IMarineChartObject_Ptr marine;
    item->GetMarineObject(marine);
    EXPECT_FALSE(marine);
    QList<uint32_t> codes{1};
    ASSERT_NE(item->GetCategories(), nullptr);
    item->GetCategories()->GetCategoryCodes(codes);
    EXPECT_TRUE(codes.isEmpty());
    EXPECT_EQ(store->GetStoreObject()->GetName(), QStringLiteral("Trail"));
}

TEST_F(StoreObjectItemsTest, TheDistanceIsMeasuredOnceAndThePickedFormIsTheSameKind)
{
    Shapes::IShapesDataManagerPtr shapes;
    Shapes::CreateShapesDataManager(shapes);
    const Shapes::IShapeListPtr list = shapes->CreateList(QStringLiteral("SEARCH(POLYLINES),SORT_BY(NAME)"));
    ASSERT_EQ(list->Count(), 1);
    const Shapes::IShapeObjectPtr hut = list->GetItem(0);

    CStoreObjectItem item(hut, shapes);
    const double expected =
        cvnGeoInverse(kLocationLat, kLocationLon, hut->GetLatitude(), hut->GetLongitude(), nullptr, nullptr, 0) * 0.001;
    EXPECT_NEAR(item.GetDistance(), expected, 1e-9);
    SetFixedSearchLocation(0.0, 0.0);
    EXPECT_EQ(item.GetDistance(), expected) << "computed once";
    CStoreObjectItem moved(hut, shapes);
    EXPECT_GT(moved.GetDistance(), expected * 10);

    const ISearchableMapObject_Ptr picked = CreatePickedStoreObjectItem(hut, shapes);
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->GetType(), 11);
    IMarineChartObject_Ptr marine;
    picked->GetMarineObject(marine);
    EXPECT_FALSE(marine);
    EXPECT_NE(GetSharedPositionProvider(), nullptr) << "held by the picked item";
    EXPECT_FALSE(CreatePickedStoreObjectItem({}));
}

// ---- category query ---------------------------------------------------------------------

class CategoryQueryTest : public StoreQueriesTest {
protected:
    // A query of the level below the parent, run and built as a screen has it.
    QSharedPointer<CCustomCategoryQuery> Level(UdoID_t parent, const QString& title = QString())
    {
        auto query = QSharedPointer<CCustomCategoryQuery>::create(context_, parent, title);
        EXPECT_EQ(query->Run(1, 0), 1);
        IItemList_Ptr items;
        query->GetItems(items, true);
        return query;
    }
    static QStringList EntryNames(const QSharedPointer<CCustomCategoryQuery>& query)
    {
        return NamesOf(query->BuildItems(false));
    }
    // The one map objects query of a list, else null.
    static QSharedPointer<CCustomMapObjectsQuery> ObjectsQuery(const QList<IQuery_Ptr>& list)
    {
        return list.size() == 1 ? list.first().dynamicCast<CCustomMapObjectsQuery>()
                                : QSharedPointer<CCustomMapObjectsQuery>();
    }
};

TEST_F(CategoryQueryTest, EntriesAreTheCategoriesBelowTheParentByName)
{
    const UdoID_t trips = AddCategory(u"Trips", kUgdsRootCategory, 4);
    AddCategory(u"Walks", trips);
    AddCategory(u"Bikes", trips);
    AddCategory(u"Elsewhere", kUgdsRootCategory);

    const auto query = Level(trips, QStringLiteral("My trips"));
    EXPECT_EQ(LastSearch(), QStringLiteral("SEARCH (CATEGORIES), SORT_BY (NAME), PARENT_CATEGORY_ID(%1)").arg(trips));
    EXPECT_EQ(EntryNames(query), (QStringList{QStringLiteral("Bikes"), QStringLiteral("Walks")}));
    EXPECT_EQ(query->GetTotalCount(), 2);
    EXPECT_EQ(TitleOf(query), QStringLiteral("My trips"));
    EXPECT_EQ(query->IsObjectList(), 0);
    EXPECT_EQ(query->IsItemMapObject(0), 0);

    ISearchableObject_Ptr entry;
    query->BuildItems(false)->GetItem(entry, 0);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->GetType(), 10);
    EXPECT_EQ(entry->IsMapObject(), 0);
    EXPECT_EQ(entry->AsMapObject(), nullptr);
    ASSERT_NE(entry->GetCategories(), nullptr);
    ObjectIconRef ref;
    entry->GetCategories()->GetIconRef(ref);
    EXPECT_EQ(ref.id, ObjectIconRef().id);

    // An empty title keeps the default one.
    const auto root = Level(kUgdsRootCategory);
    EXPECT_EQ(TitleOf(root), TitleOf(QSharedPointer<CCustomCategoryQuery>::create(context_, 0, QString())));
    EXPECT_EQ(EntryNames(root), (QStringList{QStringLiteral("Elsewhere"), QStringLiteral("Trips")}));
}

TEST_F(CategoryQueryTest, TheIconIsTheSymbolsFileOrTheDefault)
{
    const UdoID_t parent = AddCategory(u"Icons", kUgdsRootCategory);
    AddCategory(u"A drawn", parent, 7);
    AddCategory(u"B missing file", parent, 8);
    AddCategory(u"C unknown", parent, 9);
    AddCategory(u"D huge", parent, 10);
    QImage green(12, 10, QImage::Format_ARGB32);
    green.fill(Qt::green);
    const QString drawn = QString::fromStdString(Host("green.png"));
    ASSERT_TRUE(green.save(drawn));
    QImage huge(CCategoryEntry::kMaxIconSide + 1, 4, QImage::Format_ARGB32);
    huge.fill(Qt::blue);
    const QString hugePath = QString::fromStdString(Host("huge.png"));
    ASSERT_TRUE(huge.save(hugePath));
    SetCategoryIconFileLookup([&](int symbol) {
        switch (symbol) {
        case 7: return drawn;
        case 8: return QString::fromStdString(Host("none.png"));
        case 10: return hugePath;
        default: return QString();
        }
    });

    const auto query = Level(parent);
    const IItemList_Ptr entries = query->BuildItems(false);
    ASSERT_EQ(entries->GetCount(), 4);
    const QImage fallback = GetDefaultObjectIcon().toImage();
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(NameOf(entries, i).toStdString());
        ISearchableObject_Ptr entry;
        entries->GetItem(entry, i);
        QPixmap icon;
        entry->GetIcon(icon, 16, 16);
        if (i == 0) {
            ASSERT_EQ(icon.size(), QSize(12, 10));
            EXPECT_EQ(icon.toImage().pixelColor(3, 3), QColor(Qt::green));
        } else {
            EXPECT_EQ(icon.toImage(), fallback);
        }
    }
}

TEST_F(CategoryQueryTest, SingleLevelsAreSkippedAndALeafOpensItsObjects)
{
    const UdoID_t top = AddCategory(u"Top", kUgdsRootCategory);
    const UdoID_t single = AddCategory(u"Single", top);
    const UdoID_t again = AddCategory(u"Again", single);
    for (const char16_t* name : {u"X", u"Y", u"Z"})
        AddCategory(name, again);
    const UdoID_t leaf = AddCategory(u"Leaf", kUgdsRootCategory);

    const auto root = Level(kUgdsRootCategory);
    ASSERT_EQ(EntryNames(root), (QStringList{QStringLiteral("Leaf"), QStringLiteral("Top")}));

    // Top has one subcategory, which has one with three: that last level is opened.
    const QList<IQuery_Ptr> opened = root->CreateChildQueries(1);
    ASSERT_EQ(opened.size(), 1);
    auto* level = dynamic_cast<CCustomCategoryQuery*>(opened.first().data());
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->ParentCategory(), again);
    EXPECT_EQ(NamesOf(level->BuildItems(false)),
              (QStringList{QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z")}));

    // A category without subcategories: its map objects, titled with its name.
    QSharedPointer<CCustomMapObjectsQuery> objects = ObjectsQuery(root->CreateChildQueries(0));
    ASSERT_NE(objects, nullptr);
    EXPECT_EQ(objects->Category(), leaf);
    QString title;
    objects->GetTitle(title);
    EXPECT_EQ(title, QStringLiteral("Leaf"));

    for (const int index : {2, -1, 100})
        EXPECT_TRUE(root->CreateChildQueries(index).isEmpty()) << index;
}

TEST_F(CategoryQueryTest, ParentLoopsInTheDataEndTheDescent)
{
    // A category that is its own parent lists itself below itself.
    const UdoID_t self = AddCategory(u"Self", kUgdsRootCategory);
    SetParent(self, self);
    const auto selfLevel = Level(self);
    ASSERT_EQ(EntryNames(selfLevel), QStringList{QStringLiteral("Self")});
    QSharedPointer<CCustomMapObjectsQuery> objects = ObjectsQuery(selfLevel->CreateChildQueries(0));
    ASSERT_NE(objects, nullptr);
    EXPECT_EQ(objects->Category(), self);

    // A -> B -> A: below A is B alone, below B is A alone.
    const UdoID_t a = AddCategory(u"A", kUgdsRootCategory);
    const UdoID_t b = AddCategory(u"B", a);
    SetParent(a, b);
    const auto levelA = Level(a);
    ASSERT_EQ(EntryNames(levelA), QStringList{QStringLiteral("B")});
    objects = ObjectsQuery(levelA->CreateChildQueries(0));
    ASSERT_NE(objects, nullptr);
    EXPECT_EQ(objects->Category(), a) << "the repeat's own objects";
    QString title;
    objects->GetTitle(title);
    EXPECT_EQ(title, QStringLiteral("A"));

    // A chain of single levels deeper than 64 stops after 64 skipped levels.
    UdoID_t parent = AddCategory(u"Deep", kUgdsRootCategory);
    const UdoID_t deep = parent;
    std::vector<UdoID_t> chain;
    for (int i = 1; i <= 70; ++i) {
        parent = AddCategory(QStringLiteral("D%1").arg(i).toStdU16String().c_str(), parent);
        chain.push_back(parent);
    }
    objects = ObjectsQuery(Level(deep)->CreateChildQueries(0));
    ASSERT_NE(objects, nullptr);
    EXPECT_EQ(objects->Category(), chain[CCustomCategoryQuery::kMaxSkippedLevels]);
}

TEST_F(CategoryQueryTest, ClearedResultsLeaveAHeldViewReadable)
{
    const UdoID_t parent = AddCategory(u"Twelve", kUgdsRootCategory);
    for (int i = 0; i < 12; ++i)
        AddCategory(QStringLiteral("C%1").arg(i, 2, 10, QLatin1Char('0')).toStdU16String().c_str(), parent);
    const auto query = Level(parent);
    QString text;
    query->GetCountText(text);
    EXPECT_EQ(text, QStringLiteral("12"));
    EXPECT_EQ(query->GetCount(), 12);
    IItemList_Ptr view;
    query->GetItems(view, false);
    ASSERT_EQ(view->GetCount(), 12);

    query->ClearResults(1);
    EXPECT_EQ(query->GetCount(), 0);
    EXPECT_EQ(query->GetTotalCount(), 0);
    EXPECT_EQ(query->HeldRecordCount(), 0);
    query->GetCountText(text);
    EXPECT_EQ(text, QStringLiteral("0"));
    // Rows the view never showed before are read from the records it shares.
    EXPECT_EQ(NameOf(view, 11), QStringLiteral("C11"));
    EXPECT_EQ(NameOf(view, 0), QStringLiteral("C00"));

    // The next run reads them again.
    ASSERT_EQ(query->Run(1, 0), 1);
    EXPECT_EQ(query->GetTotalCount(), 12);
    query->GetItems(view, true);
    EXPECT_EQ(view->GetCount(), 12);
}

TEST_F(CategoryQueryTest, TheGroupHoldsTheThreeObjectKinds)
{
    const auto query = Level(kUgdsRootCategory);
    ASSERT_EQ(query->HasQueryGroup(), 1);
    EXPECT_EQ(query->GetQueryGroup()->GetQuery(), query.data());
    const IQuery_Ptr group = CreateGroupQuery(*query);
    auto* list = dynamic_cast<CQueryGroupList*>(group.data());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(TitleOf(group), QStringLiteral("KmlMap objects"));
    ASSERT_EQ(list->ChildCount(), 3);
    for (int kind = 0; kind < 3; ++kind) {
        auto* objects = dynamic_cast<CCustomMapObjectsQuery*>(list->Children()[kind].data());
        ASSERT_NE(objects, nullptr);
        EXPECT_EQ(objects->ObjectKind(), kind);
        EXPECT_EQ(objects->Category(), 0u);
        EXPECT_EQ(TitleOf(list->Children()[kind]), QStringLiteral("KmlMap objects"));
    }
}

}  // namespace
