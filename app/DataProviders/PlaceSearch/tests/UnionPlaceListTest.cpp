// The union list: its radius loop over the children (stops at the first step whose merge reaches
// the maximum, a failing child ends every later step), the comparator the sort modes pick, the
// sort-mode change, the empty union, the clear, children searched on the union's worker, and
// the centre's changes passed on to the children.
#include "UnionPlaceList.h"

#include "CQuery_EventsMngrImpl.h"
#include "ItemLists.h"
#include "MarineFakes.h"
#include "PlaceSearchFakes.h"
#include "ProductConfig.h"
#include "QueryTestSupport.h"
#include "SearchCentreUpdates.h"

#include "CCurrentPositionProvider.h"

#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace ns_PlaceSearch;
using placesearchtest::CountingMapObject;

namespace {

struct Place {
    QString name;
    double distance;
};

// A centred child: its search shows the places within its radius (whole kilometres, as the
// shared centre interface gives them) and announces a change when that grew.
class RadiusChild : public CListQuery, public ISearchMethod {
public:
    RadiusChild(const QueryParams& params, std::vector<Place> places, bool byName = false)
        : CListQuery(params), places(std::move(places))
    {
        std::sort(this->places.begin(), this->places.end(), [byName](const Place& a, const Place& b) {
            return byName ? a.name < b.name : a.distance < b.distance;
        });
    }
    ~RadiusChild() override { WaitForWorker(); }

    int IsObjectList() override { return 1; }
    int IsItemMapObject(int) override { return 1; }
    int GetCount() override { return shown; }
    int GetTotalCount() override { return shown; }
    void GetItemSources(QStringList& out, int index) override { out = {QStringLiteral("src%1").arg(index)}; }
    void SetFilterText(const QString&) override {}
    void GetCountText(QString& out) override { out = QString::number(shown); }
    void GetInfoText(QString& out) override { out.clear(); }
    int DoSearch() override
    {
        ++searches;
        threads.push_back(QThread::currentThread());
        if (searches == failAt)
            return 0;
        int within = 0;
        for (const Place& place : places)
            within += place.distance <= radius ? 1 : 0;
        if (within > shown) {
            shown = within;
            emit GetEventsManager()->ListChanged(radius);
        }
        return 1;
    }
    void AfterSearch() override { ++commits; }
    void ClearResults(int) override { shown = 0; }
    IItemList_Ptr GetItemView(bool refresh) override { return BuildItems(refresh); }
    // Every place the list holds; the union's radius cuts the shown ones.
    IItemList_Ptr BuildItems(bool) override
    {
        auto list = QSharedPointer<CObjectList>::create();
        for (const Place& place : places) {
            auto* object = new CountingMapObject(place.name, 0.0, 0.0);
            object->fixedDistance = place.distance;
            list->Append(ISearchableObject_Ptr(object));
        }
        return list;
    }
    QList<IQuery_Ptr> CreateChildQueries(int) override { return {}; }
    RegionNames_Ptr GetRegions() override { return {}; }
    // A place's details, as a list of the engine's places makes them: not its row.
    void GetMapObject(ISearchableMapObject_Ptr& out, int index) override
    {
        out.reset();
        if (index >= 0 && index < shown)
            out = ISearchableMapObject_Ptr(new CountingMapObject("details of " + places[size_t(index)].name, 0.0, 0.0));
    }
    int HasSearchMethod() override { return 1; }
    ISearchMethod* GetSearchMethodInterface() override { return this; }

    IQuery* GetQuery() override { return this; }
    int IsLimitReached() override { return 0; }
    void SetMethod(int mode) override { method = mode; }
    int GetMethod() override { return method; }
    void SetRadius(int km) override
    {
        radius = km;
        radii.push_back(km);
    }
    int GetRadius() override { return radius; }
    void SetReferenceDistance(double, bool) override {}
    double GetReferenceDistance() override { return 0.0; }
    int IsAreaWithinMap() override { return 1; }

    std::vector<Place> places;
    int method = 1;
    int radius = 0;
    int shown = 0;
    int searches = 0;
    int failAt = -1;
    int commits = 0;
    std::vector<int> radii;
    std::vector<QThread*> threads;
};
using RadiusChild_Ptr = QSharedPointer<RadiusChild>;

// count places at first, first + step, ...
std::vector<Place> Spaced(const QString& prefix, int count, double first, double step)
{
    std::vector<Place> places;
    for (int i = 0; i < count; ++i)
        places.push_back({prefix + QString::number(1000 + i), first + step * i});
    return places;
}

std::vector<double> Distances(CUnionPlaceList& list)
{
    std::vector<double> out;
    const CMergedView_Ptr view = list.MergedView();
    for (int i = 0; i < view->GetCount(); ++i) {
        ISearchableObject_Ptr item;
        view->GetItem(item, i);
        out.push_back(item && item->AsMapObject() ? item->AsMapObject()->GetDistance() : -2.0);
    }
    return out;
}

QStringList Names(CUnionPlaceList& list)
{
    QStringList out;
    const CMergedView_Ptr view = list.MergedView();
    for (int i = 0; i < view->GetCount(); ++i) {
        ISearchableObject_Ptr item;
        view->GetItem(item, i);
        QString name;
        if (item)
            item->GetName(name);
        out << name;
    }
    return out;
}

class UnionPlaceListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ProductConfig::ResetForTest();
        context = SearchContext_Ptr::create(7.5, 43.25);
        context->resultLimit = 50;
    }

    CUnionPlaceList_Ptr MakeUnion(const std::vector<RadiusChild_Ptr>& children, int locationMode = 1)
    {
        auto list = CUnionPlaceList_Ptr::create(CreateQueryParams(context), QStringLiteral("All"));
        for (const RadiusChild_Ptr& child : children)
            AddChild(*list, child);
        list->SetMethod(locationMode);
        // As a screen does: the children's changes reach the union through its events.
        list->ConnectListChanged(nullptr, nullptr, 0);
        list->ConnectQueryFailed(nullptr, nullptr, 0);
        return list;
    }

    SearchContext_Ptr context;
};

TEST_F(UnionPlaceListTest, TheRadiusLoopStopsAtTheFirstStepWhoseMergeReachesTheMaximum)
{
    // 40 places at 1..40 km and 40 at 1.5..40.5 km: 79 lie within 40 km, 39 within 20 km.
    const std::vector<int> upTo40 = {0, 0, 0, 0, 1, 2, 4, 7, 10, 20, 40};
    const std::vector<int> everyStep = {0, 0, 0, 0, 1, 2, 4, 7, 10, 20, 40, 70, 200, 500, 1000, 5000, 10000, 40000};
    struct Case {
        int maximum;
        std::vector<int> radii;
        int shown;
        double reached;
        double lastChange;
    } cases[] = {{50, upTo40, 50, 40.0, 40.0}, {200, everyStep, 80, 40000.0, 70.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maximum);
        context->resultLimit = c.maximum;
        auto a = RadiusChild_Ptr::create(CreateQueryParams(context), Spaced("A", 40, 1.0, 1.0));
        auto b = RadiusChild_Ptr::create(CreateQueryParams(context), Spaced("B", 40, 1.5, 1.0));
        auto list = MakeUnion({a, b});
        QSignalSpy changed(list->GetEventsManager(), &CQuery_EventsMngrImpl::ListChanged);
        QSignalSpy failed(list->GetEventsManager(), &CQuery_EventsMngrImpl::QueryFailed);

        EXPECT_EQ(list->DoSearch(), 1);
        EXPECT_EQ(a->radii, c.radii);
        EXPECT_EQ(b->radii, c.radii);
        EXPECT_EQ(a->searches, static_cast<int>(c.radii.size()));
        EXPECT_EQ(list->GetCount(), c.shown);
        EXPECT_DOUBLE_EQ(list->GetReferenceDistance(), c.reached);
        EXPECT_EQ(failed.count(), 0);
        // Distance order across both children, nearest first.
        const std::vector<double> distances = Distances(*list);
        EXPECT_TRUE(std::is_sorted(distances.begin(), distances.end()));
        ASSERT_GE(distances.size(), 3u);
        EXPECT_DOUBLE_EQ(distances[0], 1.0);
        EXPECT_DOUBLE_EQ(distances[1], 1.5);
        // One announcement per step that changed something, with that step's radius.
        ASSERT_FALSE(changed.isEmpty());
        EXPECT_DOUBLE_EQ(changed.last().at(0).toDouble(), c.lastChange);
        QString count;
        list->GetCountText(count);
        EXPECT_EQ(count, QString::number(c.shown));
    }
}

TEST_F(UnionPlaceListTest, AFailingChildEndsEveryLaterStepButTheRadiiAreStillSet)
{
    context->resultLimit = 500;
    auto a = RadiusChild_Ptr::create(CreateQueryParams(context), Spaced("A", 5, 1.0, 1.0));
    auto b = RadiusChild_Ptr::create(CreateQueryParams(context), Spaced("B", 5, 1.0, 1.0));
    auto c = RadiusChild_Ptr::create(CreateQueryParams(context), Spaced("C", 5, 1.0, 1.0));
    b->failAt = 3;
    auto list = MakeUnion({a, b, c});
    QSignalSpy failed(list->GetEventsManager(), &CQuery_EventsMngrImpl::QueryFailed);
    QSignalSpy aborted(list->GetEventsManager(), &CQuery_EventsMngrImpl::QueryAborted);

    EXPECT_EQ(list->DoSearch(), 0);
    EXPECT_EQ(a->searches, 3);
    EXPECT_EQ(b->searches, 3);
    EXPECT_EQ(c->searches, 2);
    EXPECT_EQ(c->radii.size(), 18u);
    EXPECT_EQ(c->radii.back(), 40000);
    EXPECT_TRUE(list->IsFailed());
    EXPECT_EQ(list->IsLimitReached(), 0);
    EXPECT_EQ(failed.count(), 1);
    EXPECT_EQ(aborted.count(), 0);
}

TEST_F(UnionPlaceListTest, AnOutsideAbortStopsTheLoopAtTheNextStep)
{
    context->resultLimit = 500;
    // The first step already finds the place at 0 km; its announcement asks the union to stop.
    auto a = RadiusChild_Ptr::create(CreateQueryParams(context), Spaced("A", 5, 0.0, 1.0));
    auto list = MakeUnion({a});
    QSignalSpy aborted(list->GetEventsManager(), &CQuery_EventsMngrImpl::QueryAborted);
    QObject stopper;
    QObject::connect(
        list->GetEventsManager(), &CQuery_EventsMngrImpl::ListChanged, &stopper, [&]() { list->RequestAbort(); },
        Qt::DirectConnection);

    list->DoSearch();
    EXPECT_EQ(a->searches, 1);
    EXPECT_EQ(aborted.count(), 1);
}

TEST_F(UnionPlaceListTest, SortModeTwoFollowsTheLocationMode)
{
    // Names run against the distances: A3 is nearest, A1 farthest.
    const std::vector<Place> first = {{"Ash", 3.0}, {"Elm", 2.0}, {"Oak", 1.0}};
    const std::vector<Place> second = {{"Bay", 2.5}, {"Fir", 1.5}, {"Yew", 0.5}};
    struct Case {
        int locationMode;
        bool childrenByName;
        QStringList expected;
    } cases[] = {
        {0, true, {"Ash", "Bay", "Elm", "Fir", "Oak", "Yew"}},
        {1, false, {"Yew", "Oak", "Fir", "Elm", "Bay", "Ash"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locationMode);
        auto a = RadiusChild_Ptr::create(CreateQueryParams(context), first, c.childrenByName);
        auto b = RadiusChild_Ptr::create(CreateQueryParams(context), second, c.childrenByName);
        auto list = MakeUnion({a, b}, c.locationMode);
        list->DoSearch();
        EXPECT_EQ(Names(*list), c.expected);
    }
}

TEST_F(UnionPlaceListTest, ANewSortModeResortsAndAnnouncesTheSameModeDoesNothing)
{
    auto a = RadiusChild_Ptr::create(CreateQueryParams(context), std::vector<Place>{{"Oak", 1.0}, {"Ash", 3.0}});
    auto b = RadiusChild_Ptr::create(CreateQueryParams(context), std::vector<Place>{{"Elm", 2.0}});
    auto list = MakeUnion({a, b});
    list->DoSearch();
    ASSERT_EQ(Names(*list), (QStringList{"Oak", "Elm", "Ash"}));
    QSignalSpy changed(list->GetEventsManager(), &CQuery_EventsMngrImpl::ListChanged);
    const int rebuilds = list->RebuildCount();

    list->SetSortMode(2);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(list->RebuildCount(), rebuilds);

    list->SetSortMode(1);
    EXPECT_EQ(Names(*list), (QStringList{"Ash", "Elm", "Oak"}));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_DOUBLE_EQ(changed.at(0).at(0).toDouble(), list->GetReferenceDistance());
    EXPECT_TRUE(list->IsListDirty());

    list->SetSortMode(0);
    EXPECT_EQ(Names(*list), (QStringList{"Oak", "Elm", "Ash"}));
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(UnionPlaceListTest, AnEmptyUnionEndsAtOnceAndAClearEmptiesTheView)
{
    auto empty = MakeUnion({});
    EXPECT_EQ(empty->DoSearch(), 1);
    EXPECT_EQ(empty->GetCount(), 0);
    EXPECT_EQ(empty->ChildCount(), 0);

    auto a = RadiusChild_Ptr::create(CreateQueryParams(context), Spaced("A", 5, 1.0, 1.0));
    auto list = MakeUnion({a});
    list->DoSearch();
    ASSERT_EQ(list->GetCount(), 5);
    ASSERT_GT(list->GetReferenceDistance(), 0.0);
    list->ClearResults(0);
    EXPECT_EQ(list->GetCount(), 0);
    EXPECT_DOUBLE_EQ(list->GetReferenceDistance(), 0.0);
    EXPECT_EQ(a->shown, 0);
}

TEST_F(UnionPlaceListTest, RowsAnswerWithTheItemObjectAndTheSourcesOfTheirChild)
{
    auto a = RadiusChild_Ptr::create(CreateQueryParams(context), std::vector<Place>{{"Oak", 1.0}, {"Ash", 3.0}});
    auto b = RadiusChild_Ptr::create(CreateQueryParams(context), std::vector<Place>{{"Elm", 2.0}});
    auto list = MakeUnion({a, b});
    list->DoSearch();
    ISearchableMapObject_Ptr object;
    QString name;
    for (const auto& [row, expected] : {std::pair{0, "details of Oak"}, std::pair{1, "details of Elm"},
                                        std::pair{2, "details of Ash"}}) {
        SCOPED_TRACE(row);
        list->GetMapObject(object, row);
        ASSERT_TRUE(object);
        EXPECT_EQ(object->GetName(name), QLatin1String(expected));
    }
    QStringList sources;
    list->GetItemSources(sources, 2);  // Ash, row 1 of the first child
    EXPECT_EQ(sources, QStringList{"src1"});
    list->GetItemSources(sources, 3);
    EXPECT_TRUE(sources.isEmpty());
    list->GetMapObject(object, 3);
    EXPECT_FALSE(object);
    QString info;
    list->GetInfoText(info);
    EXPECT_EQ(info, QStringLiteral("TODO"));
}

// A name search of the category root lists the chart's station groups among the places: a
// group's row opens its stations, a place's row opens nothing.
TEST_F(UnionPlaceListTest, AStationGroupAmongThePlacesOpensItsStations)
{
    auto places = RadiusChild_Ptr::create(CreateQueryParams(context), std::vector<Place>{{"North Pumps", 1.0}});
    auto source = QSharedPointer<placesearchtest::FakeMarineSource>::create();
    source->groups = {QStringLiteral("Tide Stations"), QStringLiteral("Current Stations")};
    auto groups = QSharedPointer<CMarineGroupQuery>::create(CreateQueryParams(context), source, QString());
    auto list = CUnionPlaceList_Ptr::create(CreateQueryParams(context), QStringLiteral("All"));
    AddChild(*list, places);
    AddChild(*list, groups);
    // By name, as a search by name's first pass runs.
    list->SetMethod(0);
    list->SetSortMode(1);
    ASSERT_EQ(list->DoSearch(), 1);
    const QStringList names = Names(*list);
    ASSERT_EQ(names, (QStringList{"Current Stations", "North Pumps", "Tide Stations"}));
    for (int row : {0, 2}) {
        SCOPED_TRACE(names[row].toStdString());
        EXPECT_EQ(list->IsItemMapObject(row), 0);
        const QList<IQuery_Ptr> opened = list->CreateChildQueries(row);
        ASSERT_EQ(opened.size(), 1);
        auto* stations = dynamic_cast<CMarineObjectQuery*>(opened.first().data());
        ASSERT_NE(stations, nullptr);
        EXPECT_EQ(stations->GroupName(), names[row]);
    }
    EXPECT_EQ(list->IsItemMapObject(1), 1);
    EXPECT_TRUE(list->CreateChildQueries(1).isEmpty());
    EXPECT_EQ(list->IsItemMapObject(3), 1) << "beyond the view";
    EXPECT_TRUE(list->CreateChildQueries(3).isEmpty());
}

TEST_F(UnionPlaceListTest, ChildrenAreSearchedOnTheWorkerThatRunsTheUnion)
{
    placesearchtest::WorkerDouble worker;
    SetQueryWorker(&worker);
    auto a = RadiusChild_Ptr::create(CreateQueryParams(context), Spaced("A", 60, 1.0, 1.0));
    auto list = MakeUnion({a});
    // The signals come from the worker: a spy would count them there while this thread reads,
    // so they are queued to a receiver of this thread and counted here.
    QObject receiver;
    int changed = 0;
    int stopped = 0;
    QObject::connect(list->GetEventsManager(), &CQuery_EventsMngrImpl::ListChanged, &receiver,
                     [&changed] { ++changed; }, Qt::QueuedConnection);
    QObject::connect(list->GetEventsManager(), &CQuery_EventsMngrImpl::ThreadStopped, &receiver,
                     [&stopped] { ++stopped; }, Qt::QueuedConnection);
    EXPECT_EQ(list->GetPreferredRunMode(), CQuery::kWorkerThread);
    list->Run(CQuery::kPreferredMode, 0);
    QTRY_COMPARE(stopped, 1);
    worker.WaitUntilIdle();
    SetQueryWorker(nullptr);

    ASSERT_FALSE(a->threads.empty());
    for (QThread* thread : a->threads)
        EXPECT_NE(thread, QThread::currentThread());
    EXPECT_EQ(list->GetCount(), 50);
    // The child alone holds more than the maximum: the union's centre is full.
    EXPECT_EQ(a->shown, 60);
    EXPECT_EQ(list->IsLimitReached(), 1);
    EXPECT_EQ(a->commits, 1);
    EXPECT_GT(changed, 0);
}

TEST_F(UnionPlaceListTest, TheCentresModeAndMovesReachEveryChild)
{
    auto a = RadiusChild_Ptr::create(CreateQueryParams(context), Spaced("A", 5, 1.0, 1.0));
    auto b = RadiusChild_Ptr::create(CreateQueryParams(context), Spaced("B", 5, 1.5, 1.0));
    auto list = MakeUnion({a, b}, 2);
    QSignalSpy subtitle(list->GetEventsManager(), &CQuery_EventsMngrImpl::SubtitleUpdated);

    list->SetMethod(1);
    EXPECT_EQ(list->GetMethod(), 1);
    EXPECT_EQ(a->method, 1);
    EXPECT_EQ(b->method, 1);
    EXPECT_EQ(subtitle.count(), 1);

    ASSERT_EQ(list->DoSearch(), 1);
    ASSERT_EQ(list->GetCount(), 10);
    ASSERT_GT(a->shown, 0);
    GeoPosition moved;
    moved.longitude = 8.0;
    moved.latitude = 44.0;
    MoveLevelCenter(*list, moved);
    // Automatic again, nothing shown, every child to be searched again.
    EXPECT_EQ(list->GetMethod(), 2);
    EXPECT_EQ(list->GetCount(), 0);
    EXPECT_DOUBLE_EQ(list->GetReferenceDistance(), 0.0);
    EXPECT_EQ(a->shown, 0);
    EXPECT_EQ(b->shown, 0);
    EXPECT_EQ(subtitle.count(), 2);
}

// The slot the position provider drives: the screen's cached rows load their items again (their
// distances changed), announced only when the view has rows.
TEST_F(UnionPlaceListTest, APositionChangeReloadsTheShownRows)
{
    auto a = RadiusChild_Ptr::create(CreateQueryParams(context), std::vector<Place>{{"Oak", 1.0}, {"Ash", 3.0}});
    auto list = MakeUnion({a});
    QSignalSpy updated(list->GetEventsManager(), &CQuery_EventsMngrImpl::ListItemsUpdated);
    list->GetEventsManager()->OnCurrentPositionChanged();
    EXPECT_EQ(updated.count(), 0) << "no view yet";

    IItemList_Ptr view;
    list->GetItems(view, true);
    list->GetEventsManager()->OnCurrentPositionChanged();
    EXPECT_EQ(updated.count(), 0) << "a view without rows";

    ASSERT_EQ(list->DoSearch(), 1);
    list->GetItems(view, true);
    auto rows = view.dynamicCast<CRefreshableListView>();
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->GetCount(), 2);
    ISearchableObject_Ptr row;
    rows->GetItem(row, 1);
    ASSERT_TRUE(rows->IsRowLoaded(1));
    list->GetEventsManager()->OnCurrentPositionChanged();
    EXPECT_EQ(updated.count(), 1);
    EXPECT_FALSE(rows->IsRowLoaded(1)) << "the row loads its item again when read";
    rows->GetItem(row, 1);
    ASSERT_TRUE(row);
    QString name;
    EXPECT_EQ(row->GetName(name), QStringLiteral("Ash"));
}

}  // namespace
