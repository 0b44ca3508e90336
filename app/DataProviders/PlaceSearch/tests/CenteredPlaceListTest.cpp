// The centred place list: its search centre (mode, radius, reached radius), a new radius that
// makes a complete list search again, the two orders (one distance order with unknown distances
// last, as the merged view has it), the texts, the region test with its box, and the item
// object of a shown row.
#include "CenteredPlaceList.h"

#include "CQuery_EventsMngrImpl.h"
#include "CategoryNames.h"
#include "CenteredListFakes.h"
#include "FakePlaceEngine.h"
#include "MergedView.h"
#include "ProductConfig.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace ns_PlaceSearch;
using centredtest::ScriptedCentredList;

namespace {

struct CirclePoint {
    double centreLatitude;
    int azimuth;
    double latitude;
    double longitude;
};

const CirclePoint kCircle[] = {
#include "SearchCircleExpected.inc"
};

// A region with the box west, east, south, north.
class BoxRegion : public IPlaceRegion {
public:
    BoxRegion(double west, double east, double south, double north) : box{west, east, south, north} {}
    QByteArray GetName() const override { return "region"; }
    void GetBoundingBox(double out[4]) const override
    {
        for (int i = 0; i < 4; ++i)
            out[i] = box[i];
    }
    double box[4];
};

float DistanceOf(const cvnBCPlace* place)
{
    return static_cast<const cvnPlaceKind16*>(place)->GetDistance();
}

QList<float> Distances(const PlaceOutput& places)
{
    QList<float> out;
    for (int i = 0; i < places.GetCount(); ++i)
        out << DistanceOf(places.GetAt(i));
    return out;
}

class CenteredPlaceListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ProductConfig::ResetForTest();
        context = SearchContext_Ptr::create();
    }

    ScriptedCentredList& MakeList(const IPlaceRegion* region = nullptr)
    {
        list = std::make_unique<ScriptedCentredList>(SSourceQueryParams{CreateQueryParams(context), {nullptr, region}});
        return *list;
    }

    SearchContext_Ptr context;
    std::unique_ptr<ScriptedCentredList> list;
};

TEST_F(CenteredPlaceListTest, ANewListIsAutomaticWithoutRadiusRunsOnTheWorkerAndIsNotComplete)
{
    ScriptedCentredList& l = MakeList();
    EXPECT_EQ(l.GetMethod(), kLocationAutomatic);
    EXPECT_EQ(l.GetSearchMethod(), kLocationAutomatic) << "the query answers its centre's mode";
    EXPECT_EQ(l.RadiusKm(), 0.0f);
    EXPECT_EQ(l.GetReferenceDistance(), 0.0);
    EXPECT_EQ(l.GetPreferredRunMode(), CQuery::kWorkerThread);
    EXPECT_FALSE(l.IsComplete());
    EXPECT_FALSE(l.IsSearchComplete());
    EXPECT_EQ(l.HasSearchMethod(), 1);
    EXPECT_EQ(l.GetSearchMethodInterface(), static_cast<ISearchMethod*>(&l));
    EXPECT_EQ(l.GetQuery(), static_cast<IQuery*>(&l));
    EXPECT_TRUE(l.CreateChildQueries(0).isEmpty());

    QString text;
    l.GetInfoText(text);
    EXPECT_EQ(text, QStringLiteral("TODO"));
    l.GetCountText(text);
    EXPECT_EQ(text, QStringLiteral("0"));
}

TEST_F(CenteredPlaceListTest, ANewRadiusMakesACompleteListSearchAgainAndKeepsItsPlaces)
{
    ScriptedCentredList& l = MakeList();
    l.script = {{1.0f, 2.0f}, {1.0f, 2.0f, 3.0f}};
    ASSERT_EQ(l.DoSearch(), 1);
    EXPECT_TRUE(l.IsComplete());
    ASSERT_EQ(l.DoSearch(), 1);
    EXPECT_EQ(l.steps, 1) << "a complete list does not search";

    l.SetRadiusKm(5.0f);
    EXPECT_EQ(l.RadiusKm(), 5.0f);
    EXPECT_EQ(l.GetRadius(), 5);
    EXPECT_FALSE(l.IsSearchComplete()) << "a new radius waits for its search";
    ASSERT_EQ(l.DoSearch(), 1);
    EXPECT_EQ(l.steps, 2) << "the next search runs the step again";
    EXPECT_TRUE(l.IsSearchComplete());
    EXPECT_EQ(l.GetTotalCount(), 3) << "the held places stay; the new one joins them";

    ASSERT_EQ(l.DoSearch(), 1);
    EXPECT_EQ(l.steps, 2);
}

TEST_F(CenteredPlaceListTest, InsideASearchOverANewRadiusOnlyTheMaximumCountCompletesTheList)
{
    context->resultLimit = 3;
    ScriptedCentredList& l = MakeList();
    l.script = {{1.0f}};
    ASSERT_EQ(l.DoSearch(), 1);
    ASSERT_TRUE(l.IsComplete());

    // What the step's own loop sees after each transfer.
    QList<bool> seen;
    l.onStep = [&seen](ScriptedCentredList& self) {
        self.TransferResults();
        seen << self.IsSearchComplete();
    };
    l.SetRadiusKm(2.0f);
    l.script = {{1.0f, 2.0f}};
    ASSERT_EQ(l.DoSearch(), 1);
    l.SetRadiusKm(3.0f);
    l.script = {{1.0f, 2.0f, 3.0f}};
    ASSERT_EQ(l.DoSearch(), 1);
    EXPECT_EQ(seen, (QList<bool>{false, true})) << "two of three places: the old completeness does not end the steps";
}

TEST_F(CenteredPlaceListTest, TheReachedRadiusIsKeptOnlyAroundTheCentreUnlessForced)
{
    struct Case {
        int mode;
        bool force;
        double stored;
    };
    const Case cases[] = {
        {kLocationByName, false, 0.0}, {kLocationAroundCentre, false, 3.0}, {kLocationAutomatic, false, 0.0},
        {kLocationByName, true, 3.0},  {kLocationAroundCentre, true, 3.0},  {kLocationAutomatic, true, 3.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " force " << c.force);
        ScriptedCentredList& l = MakeList();
        l.SetMethod(c.mode);
        l.SetReferenceDistance(3.0, c.force);
        EXPECT_EQ(l.GetReferenceDistance(), c.stored);
        l.SetReferenceDistance(0.0, true);
        EXPECT_EQ(l.GetReferenceDistance(), 0.0) << "forced 0.0 is always stored";
    }

    ScriptedCentredList& l = MakeList();
    l.SetMethod(kLocationAroundCentre);
    l.SetReferenceDistance(40.0, false);
    l.Clear(false);
    EXPECT_EQ(l.GetReferenceDistance(), 0.0) << "a clear forces the reached radius back";
}

TEST_F(CenteredPlaceListTest, TheMethodAndTheTextAnnounceTheSubtitle)
{
    ScriptedCentredList& bare = MakeList();
    bare.SetMethod(kLocationAroundCentre);   // no events object yet: nothing to emit, no crash
    EXPECT_EQ(bare.GetMethod(), kLocationAroundCentre);

    ScriptedCentredList& l = MakeList();
    QSignalSpy subtitle(l.GetEventsManager(), &CQuery_EventsMngrImpl::SubtitleUpdated);
    QSignalSpy changed(l.GetEventsManager(), &CQuery_EventsMngrImpl::ListChanged);
    l.SetMethod(kLocationByName);
    EXPECT_EQ(subtitle.count(), 1);
    EXPECT_EQ(changed.count(), 0);

    l.script = {{1.0f}};
    ASSERT_EQ(l.DoSearch(), 1);
    changed.clear();
    l.SetFilterText(QStringLiteral("Inn"));
    QString text;
    l.GetFilterText(text);
    EXPECT_EQ(text, QStringLiteral("Inn"));
    EXPECT_EQ(subtitle.count(), 2);
    ASSERT_GE(changed.count(), 1) << "the text resets the list";
    EXPECT_EQ(changed.last().at(0).toDouble(), 0.0);
    EXPECT_EQ(l.GetTotalCount(), 0);
    EXPECT_FALSE(l.IsComplete());
}

TEST_F(CenteredPlaceListTest, SortModesSwitchTheOrderAndAnnounceOnlyAChange)
{
    ScriptedCentredList& l = MakeList();
    l.SetMethod(kLocationAroundCentre);
    l.SetReferenceDistance(7.5, false);
    QSignalSpy changed(l.GetEventsManager(), &CQuery_EventsMngrImpl::ListChanged);

    l.SetSortMode(kSortByName);
    l.SetSortMode(kSortByName);
    ASSERT_EQ(changed.count(), 1) << "the second name order changes nothing";
    EXPECT_EQ(changed.at(0).at(0).toDouble(), 0.0);
    EXPECT_EQ(l.GetSortMode(), kSortByName);
    EXPECT_TRUE(l.IsListDirty());

    l.SetSortMode(kSortByDistance);
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed.at(1).at(0).toDouble(), 7.5) << "distance order announces the reached radius";

    l.SetSortMode(5);
    EXPECT_EQ(changed.count(), 2) << "another mode only stores the value";
    EXPECT_EQ(l.GetSortMode(), 5);

    // The comparator kept is the distance one.
    l.EngineOutput().Add(centredtest::MakePoint(1, 3.0f));
    l.EngineOutput().Add(centredtest::MakePoint(2, 1.0f));
    l.SetMethod(kLocationAutomatic);   // no radius limit on the transfer
    l.TransferResults();
    EXPECT_EQ(Distances(*l.MergeAndSort()), (QList<float>{1.0f, 3.0f}));
}

TEST_F(CenteredPlaceListTest, UnknownDistancesSortLastAsInTheMergedView)
{
    // The merged view merges its sources in one pass, assuming each is in its own order: the
    // list's distance order must be that order, unknown distances (-1.0) after every known one.
    ScriptedCentredList& l = MakeList();
    l.SetSortMode(kSortByDistance);
    const QList<float> distances = {-1.0f, 2.0f, -1.0f, 0.5f, 10.0f, 0.0f};
    for (int i = 0; i < distances.size(); ++i)
        l.EngineOutput().Add(centredtest::MakePoint(i, distances[i]));
    l.TransferResults();
    const QList<float> sorted = Distances(*l.MergeAndSort());
    EXPECT_EQ(sorted, (QList<float>{0.0f, 0.5f, 2.0f, 10.0f, -1.0f, -1.0f}));
    for (int i = 1; i < sorted.size(); ++i)
        EXPECT_LE(DistanceSortKey(sorted[i - 1]), DistanceSortKey(sorted[i])) << "in the merged view's key order";
}

TEST_F(CenteredPlaceListTest, NameOrderGoesThroughTheSortingTable)
{
    ScriptedCentredList& l = MakeList();
    l.SetSortMode(kSortByName);
    const char16_t* names[] = {u"oak", u"Birch", u"ash", u"Cedar"};
    for (int i = 0; i < 4; ++i) {
        cvnPlaceKind16* point = centredtest::MakePoint(i, 1.0f);
        point->SetName(names[i]);
        l.EngineOutput().Add(point);
    }
    l.TransferResults();
    QSharedPointer<PlaceOutput> main = l.MergeAndSort();
    QStringList order;
    for (int i = 0; i < main->GetCount(); ++i)
        order << GetPlaceName(*main->GetAt(i));
    EXPECT_EQ(order, (QStringList{"ash", "Birch", "Cedar", "oak"})) << "case folded, not by code units";
}

TEST_F(CenteredPlaceListTest, TheLimitIsTheContextsMaximumCount)
{
    context->resultLimit = 2;
    ScriptedCentredList& l = MakeList();
    l.EngineOutput().Add(centredtest::MakePoint(1, 1.0f));
    l.TransferResults();
    EXPECT_EQ(l.IsLimitReached(), 0);
    l.EngineOutput().Add(centredtest::MakePoint(1, 1.0f));
    l.EngineOutput().Add(centredtest::MakePoint(2, 2.0f));
    l.TransferResults();
    EXPECT_EQ(l.IsLimitReached(), 1) << "pending places count";
}

TEST_F(CenteredPlaceListTest, TheRegionTestOverlapsTheSearchBoxWithTheRegion)
{
    struct Case {
        const char* what;
        float radius;
        double latitude;
        bool withRegion;
        BoxRegion region;
        bool inside;
    };
    const Case cases[] = {
        {"no radius, region far away", 0.0f, 0.0, true, {100.0, 101.0, 40.0, 41.0}, true},
        {"no region", 10.0f, 0.0, false, {100.0, 101.0, 40.0, 41.0}, true},
        {"region far away", 10.0f, 0.0, true, {100.0, 101.0, 40.0, 41.0}, false},
        {"region around the centre", 10.0f, 0.0, true, {-1.0, 1.0, -1.0, 1.0}, true},
        {"region 0.08 degrees east, reached by 10 km", 10.0f, 0.0, true, {0.08, 1.0, -1.0, 1.0}, true},
        {"region 0.1 degrees east, beyond 10 km", 10.0f, 0.0, true, {0.1, 1.0, -1.0, 1.0}, false},
        {"region north of the circle", 10.0f, 0.0, true, {-1.0, 1.0, 0.1, 1.0}, false},
        {"edges stored crossed", 10.0f, 0.0, true, {1.0, -1.0, 1.0, -1.0}, true},
        {"latitude 86: every longitude", 10.0f, 86.0, true, {170.0, 171.0, 85.0, 87.0}, true},
        {"latitude 80: not", 10.0f, 80.0, true, {170.0, 171.0, 79.0, 81.0}, false},
        {"latitude -86: every longitude", 10.0f, -86.0, true, {-171.0, -170.0, -87.0, -85.0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        context->referenceLongitude = 0.0;
        context->referenceLatitude = c.latitude;
        ScriptedCentredList& l = MakeList(c.withRegion ? &c.region : nullptr);
        l.SetRadiusKm(c.radius);
        EXPECT_EQ(l.IsInRegion(), c.inside);
        EXPECT_EQ(l.IsAreaWithinMap(), c.inside ? 1 : 0);
    }
}

TEST_F(CenteredPlaceListTest, TheSearchBoxHoldsTheHundredKilometreCircle)
{
    // Points of the circle on the project's sphere, as GeodSolve gives them.
    for (const double centre : {0.0, 60.0}) {
        SCOPED_TRACE(testing::Message() << "centre latitude " << centre);
        const GeoBoundingBox box = SearchCircleBox(0.0, centre, 100.0);
        double widest = 0.0;
        double northmost = -90.0;
        for (const CirclePoint& point : kCircle) {
            if (point.centreLatitude != centre)
                continue;
            SCOPED_TRACE(testing::Message() << "azimuth " << point.azimuth);
            EXPECT_LE(point.longitude, box.east + 1e-9);
            EXPECT_GE(point.longitude, box.west - 1e-9);
            EXPECT_LE(point.latitude, box.north + 1e-9);
            EXPECT_GE(point.latitude, box.south - 1e-9);
            widest = std::max(widest, std::fabs(point.longitude));
            northmost = std::max(northmost, point.latitude);
        }
        EXPECT_NEAR(box.north, northmost, 1e-9) << "exact in latitude";
        EXPECT_NEAR(box.north - centre, 0.899928005759539, 1e-12);
        EXPECT_LT(box.east - widest, 1e-3) << "no wider than the circle needs";
    }
    const GeoBoundingBox polar = SearchCircleBox(10.0, 86.0, 1.0);
    EXPECT_EQ(polar.west, 10.0 - 180.0);
    EXPECT_EQ(polar.east, 10.0 + 180.0);
    const GeoBoundingBox overThePole = SearchCircleBox(0.0, 84.0, 1000.0);
    EXPECT_EQ(overThePole.east, 180.0) << "a circle that reaches over the pole takes every longitude";
}

TEST_F(CenteredPlaceListTest, AShownRowBecomesAnItemObjectOfItsPlace)
{
    ScriptedCentredList& l = MakeList();
    l.script = {{1.0f, 2.0f, 3.0f}};
    ASSERT_EQ(l.DoSearch(), 1);
    l.AfterSearch();
    IItemList_Ptr view;
    l.GetItems(view, true);
    ASSERT_TRUE(view);
    EXPECT_EQ(view, IItemList_Ptr(l.RefreshableView()));
    ASSERT_EQ(view->GetCount(), 3);

    ISearchableMapObject_Ptr object;
    l.GetMapObject(object, 1);
    ASSERT_EQ(l.objectsMadeFor.size(), 1);
    EXPECT_EQ(DistanceOf(l.objectsMadeFor.at(0)), 2.0f);
    EXPECT_EQ(l.GetCurrentIndex(), 1);

    l.GetMapObject(object, 3);
    l.GetMapObject(object, -1);
    EXPECT_EQ(l.objectsMadeFor.size(), 1) << "no object outside the list";

    l.closedRow = 2;
    l.GetMapObject(object, 2);
    EXPECT_EQ(l.objectsMadeFor.size(), 1) << "a row that cannot be opened makes none";
    EXPECT_EQ(l.GetCurrentIndex(), -1) << "and leaves the current index";
}

TEST_F(CenteredPlaceListTest, APositionChangeReloadsTheShownRows)
{
    ScriptedCentredList& l = MakeList();
    QSignalSpy updated(l.GetEventsManager(), &CQuery_EventsMngrImpl::ListItemsUpdated);
    l.OnCurrentPositionChanged();
    EXPECT_EQ(updated.count(), 0) << "no view yet";

    l.script = {{1.0f, 2.0f}};
    ASSERT_EQ(l.DoSearch(), 1);
    IItemList_Ptr view;
    l.GetItems(view, true);
    ISearchableObject_Ptr row;
    view->GetItem(row, 0);
    ASSERT_EQ(l.rows->loads.value(0), 1);
    l.OnCurrentPositionChanged();
    EXPECT_EQ(updated.count(), 1);
    view->GetItem(row, 0);
    EXPECT_EQ(l.rows->loads.value(0), 2) << "the row loads its item again";
}

}  // namespace
