// The address book's query texts, one-line addresses, distances and stop order.

#include "AbAddressFormat.h"
#include "AbSSProvider.h"
#include "AbStopOrder.h"
#include "ExactTourSolver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <optional>
#include <random>

using namespace AddressBook;

namespace {

QString Query(CAbSSProvider& provider)
{
    QString text = QStringLiteral("stale");
    const bool ok = provider.BuildQuery(text);
    EXPECT_EQ(ok, !text.isEmpty());
    return text;
}

}  // namespace

TEST(AbQueryTest, ListHeadsAndSortKeysAfterAReset)
{
    struct Case {
        int listKind;
        const char* expected;
    };
    const Case cases[] = {
        {0, "SEARCH(ADDRESSES),SORT_BY(NAME)"},
        {1, "SEARCH(PREV_DESTS),SORT_BY(DATE)"},
        {2, "SEARCH(DAILY_TRIPS),SORT_BY(NAME)"},
        {3, "SEARCH(LOGBOOK),SORT_BY(NAME)"},
        {4, ""},
        {-1, ""},
    };
    CAbSSProvider provider;
    EXPECT_EQ(Query(provider), QStringLiteral("SEARCH(ADDRESSES),SORT_BY(NAME)"));
    for (const Case& c : cases) {
        provider.SetNameFilter(QStringLiteral("x"));
        provider.SetListKind(c.listKind);
        EXPECT_EQ(Query(provider), QString::fromLatin1(c.expected)) << c.listKind;
    }

    const std::pair<int, const char*> sorts[] = {{2, "DATE"}, {3, "NAME"}, {4, "TYPE"}};
    for (const auto& [key, word] : sorts) {
        provider.SetListKind(3);
        provider.SetSortKey(key);
        EXPECT_EQ(Query(provider), QStringLiteral("SEARCH(LOGBOOK),SORT_BY(") + QLatin1String(word) + ')');
    }
    for (int key : {0, 5}) {
        provider.SetSortKey(key);
        EXPECT_EQ(Query(provider), QString()) << key;
        EXPECT_TRUE(provider.BuildQueryWithPosition().isNull());
    }
}

TEST(AbQueryTest, FilterPrecedenceAndJoining)
{
    struct Case {
        const char* what;
        std::function<void(CAbSSProvider&)> set;
        const char* tail;
    };
    const auto all = [](CAbSSProvider& p) {
        p.SetNameFilter(QStringLiteral("Joe"));
        p.SetCategoryFilter(QStringLiteral("Work"));
        p.SetMdlsOnly(true);
        p.SetHomePhoneFilter(QStringLiteral("H:1"));
        p.SetWorkPhoneFilter(QStringLiteral("W:2"));
        p.SetMobilePhoneFilter(QStringLiteral("M:3"));
        p.SetDriverNameFilter(QStringLiteral("Ann"));
    };
    const Case cases[] = {
        {"name first", all, ",NAME(\"Joe\")"},
        {"category over mdls",
         [&](CAbSSProvider& p) {
             all(p);
             p.SetNameFilter({});
         },
         ",CATEGORY(\"Work\")"},
        {"mdls over phones",
         [&](CAbSSProvider& p) {
             all(p);
             p.SetNameFilter({});
             p.SetCategoryFilter({});
         },
         ",MDLS_ONLY"},
        {"home phone over work and mobile",
         [&](CAbSSProvider& p) {
             all(p);
             p.SetNameFilter({});
             p.SetCategoryFilter({});
             p.SetMdlsOnly(false);
         },
         ",PHONE(\"H:1\")"},
        {"work over mobile",
         [](CAbSSProvider& p) {
             p.SetWorkPhoneFilter(QStringLiteral("W:2"));
             p.SetMobilePhoneFilter(QStringLiteral("M:3"));
             p.SetDriverNameFilter(QStringLiteral("Ann"));
         },
         ",PHONE(\"W:2\")"},
        {"mobile over driver",
         [](CAbSSProvider& p) {
             p.SetMobilePhoneFilter(QStringLiteral("M:3"));
             p.SetDriverNameFilter(QStringLiteral("Ann"));
         },
         ",PHONE(\"M:3\")"},
        {"driver alone", [](CAbSSProvider& p) { p.SetDriverNameFilter(QStringLiteral("Ann")); },
         ",DRIVER_NAME(\"Ann\")"},
        {"flags and times joined with &",
         [](CAbSSProvider& p) {
             p.SetNameFilter(QStringLiteral("Joe"));
             p.SetHomeFirst(true);
             p.SetTimeRange(QStringLiteral("2020-01-01"), QStringLiteral("2021-01-01"));
         },
         ",NAME(\"Joe\")&HOME_FIRST&TIME_BEGIN(2020-01-01)&TIME_END(2021-01-01)"},
        {"a time alone opens with a comma",
         [](CAbSSProvider& p) { p.SetTimeRange({}, QStringLiteral("2021")); }, ",TIME_END(2021)"},
        {"quotes escaped, %1 kept",
         [](CAbSSProvider& p) { p.SetNameFilter(QStringLiteral("Say \"hi\" %1")); },
         ",NAME(\"Say \\\"hi\\\" %1\")"},
    };
    for (const Case& c : cases) {
        CAbSSProvider provider;
        provider.SetListKind(0);
        c.set(provider);
        EXPECT_EQ(Query(provider), QStringLiteral("SEARCH(ADDRESSES),SORT_BY(NAME)") + QString::fromUtf8(c.tail))
            << c.what;
    }

    CAbSSProvider provider;
    provider.SetListKind(1);
    provider.SetNameFilter(QStringLiteral("Joe"));
    provider.SetHomeFirst(true);
    EXPECT_EQ(Query(provider), QStringLiteral("SEARCH(PREV_DESTS),SORT_BY(DATE),NAME(\"Joe\")&HOME_FIRST"));
    provider.Reset();
    EXPECT_EQ(Query(provider), QStringLiteral("SEARCH(PREV_DESTS),SORT_BY(DATE)"));
}

TEST(AbQueryTest, NearestTakesTheCurrentPositionAndLeavesANameAlone)
{
    UserDataObjects::UdoServices s;
    s.currentPosition = [](UserDataObjects::UdoPosition& p) {
        p.latitude = 47.5;
        p.longitude = -8.25;
        return true;
    };
    UserDataObjects::SetUdoServices(s);
    CAbSSProvider provider;
    provider.SetSortKey(AbSortNearest);
    provider.SetNameFilter(QStringLiteral("NEAREST(%1, %2)"));
    EXPECT_EQ(provider.BuildQueryWithPosition(),
              QStringLiteral("SEARCH(ADDRESSES),SORT_BY(NEAREST(47.500000, -8.250000)),NAME(\"NEAREST(%1, %2)\")"));
    provider.SetSortKey(AbSortName);
    EXPECT_EQ(provider.BuildQueryWithPosition(), QStringLiteral("SEARCH(ADDRESSES),SORT_BY(NAME),NAME(\"NEAREST(%1, %2)\")"));
    UserDataObjects::SetUdoServices({});
}

TEST(AbQueryTest, PushedFiltersComeBackAndAnEmptyPopChangesNothing)
{
    CAbSSProvider provider;
    provider.PopFilter();  // nothing pushed yet
    EXPECT_EQ(Query(provider), QStringLiteral("SEARCH(ADDRESSES),SORT_BY(NAME)"));

    provider.SetListKind(3);
    provider.SetDriverNameFilter(QStringLiteral("Ann"));
    provider.PushFilter();
    provider.Reset();
    provider.SetMobilePhoneFilter(QStringLiteral("M:1"));
    provider.PushFilter();
    provider.SetListKind(1);
    EXPECT_EQ(provider.SavedCount(), 2u);

    provider.PopFilter();
    EXPECT_EQ(Query(provider), QStringLiteral("SEARCH(LOGBOOK),SORT_BY(NAME),PHONE(\"M:1\")"));
    provider.PopFilter();
    EXPECT_EQ(Query(provider), QStringLiteral("SEARCH(LOGBOOK),SORT_BY(NAME),DRIVER_NAME(\"Ann\")"));
    provider.PopFilter();
    provider.PopFilter();
    EXPECT_EQ(provider.SavedCount(), 0u);
    EXPECT_EQ(Query(provider), QStringLiteral("SEARCH(LOGBOOK),SORT_BY(NAME),DRIVER_NAME(\"Ann\")"));
}

TEST(AbAddressFormatTest, OneLineAddresses)
{
    struct Case {
        AbAddressParts parts;
        const char* coordinates;
        const char* expected;
    };
    const Case cases[] = {
        {{"IL", "Springfield", "Main", "0", "627"}, "", "Main, Springfield, IL 627"},
        {{"IL", "Springfield", "Main", "12", "627"}, "", "12 Main, Springfield, IL 627"},
        {{"", "Springfield", "Main", "", "627"}, "", "Main, Springfield 627"},
        {{"IL", "Springfield", "", "12", "627"}, "", "Springfield, IL 627"},
        {{"IL", "", "Main", "12", "627"}, "", "627"},
        {{"", "", "Main", "", ""}, "", ""},
        {{"", "", "Main", "", ""}, "N 47.5 E 8.25", "N 47.5 E 8.25"},
        {{"IL", "Springfield", "Main", "5", ""}, "N 1 E 2", "5 Main, Springfield, IL "},
        {{"", "", "", "", ""}, "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatAddressLine(c.parts, QString::fromUtf8(c.coordinates)), QString::fromUtf8(c.expected))
            << c.expected;
}

TEST(AbStopOrderTest, DistancesOnBothSidesOfTheFlatLimit)
{
    constexpr double r = 6366707.02;
    constexpr double deg = 0.017453292519943295;
    // One degree of latitude, and one of longitude at 60 degrees (half as long).
    EXPECT_NEAR(GeoDistance(10 * deg, 5 * deg, 11 * deg, 5 * deg), r * deg, 0.05);
    EXPECT_NEAR(GeoDistance(60 * deg, 5 * deg, 60 * deg, 6 * deg), r * deg * 0.5, 5.0);
    // A quarter of the equator, by the law of cosines.
    EXPECT_NEAR(GeoDistance(0, 0, 0, 90 * deg), r * M_PI / 2, 1.0);
    EXPECT_NEAR(GeoDistance(0, 0, 0, 180 * deg), r * M_PI, 1.0);
    EXPECT_EQ(GeoDistance(0.3, 0.2, 0.3, 0.2), 0.0f);
    // The two forms meet near the limit.
    const float flat = GeoDistance(0, 0, 0.1745, 0);
    const float sphere = GeoDistance(0, 0, 0.1746, 0);
    EXPECT_NEAR(sphere - flat, 0.0001 * r, 1.0);
    EXPECT_EQ(StopCost({47.0, 8.0}, {47.0, 8.0}), 0);
    EXPECT_EQ(StopCost({0.0, 0.0}, {1.0, 0.0}), int32_t(GeoDistance(0, 0, deg, 0)));
}

namespace {

using AddressBookTesting::ExactTourSolver;

int64_t PathCost(const StopPoint& current, const std::vector<StopPoint>& stops, const std::vector<int>& order)
{
    int64_t cost = 0;
    StopPoint at = current;
    for (int i : order) {
        cost += StopCost(at, stops[size_t(i)]);
        at = stops[size_t(i)];
    }
    return cost;
}

int64_t BruteForceBest(const StopPoint& current, const std::vector<StopPoint>& stops, int movable)
{
    std::vector<int> order(static_cast<size_t>(movable));
    std::iota(order.begin(), order.end(), 0);
    int64_t best = std::numeric_limits<int64_t>::max();
    do {
        best = std::min(best, PathCost(current, stops, order));
    } while (std::next_permutation(order.begin(), order.end()));
    return best;
}

}  // namespace

TEST(AbStopOrderTest, TheOrderIsAsShortAsABruteForceOverTheSameCosts)
{
    std::mt19937 random(140);
    std::uniform_real_distribution<double> lat(46.0, 48.0), lon(7.0, 10.0);
    for (int round = 0; round < 24; ++round) {
        const bool keepLast = round % 2 == 1;
        const int movable = 2 + round % 6;  // with the current position at most 8 points
        std::vector<StopPoint> stops;
        for (int i = 0; i < movable + (keepLast ? 1 : 0); ++i)
            stops.push_back({lat(random), lon(random)});
        const StopPoint current{lat(random), lon(random)};

        ExactTourSolver solver;
        const auto order = OrderStops(current, stops, keepLast, &solver);
        ASSERT_TRUE(order) << round;
        ASSERT_EQ(order->size(), stops.size());
        if (keepLast) {
            EXPECT_EQ(order->back(), movable);
        }
        std::vector<int> sorted = *order;
        std::sort(sorted.begin(), sorted.end());
        for (size_t i = 0; i < sorted.size(); ++i)
            EXPECT_EQ(sorted[i], int(i));
        // The kept last stop is not part of the solver's problem: an open path over the others.
        const std::vector<int> moved(order->begin(), order->begin() + movable);
        EXPECT_EQ(PathCost(current, stops, moved), BruteForceBest(current, stops, movable)) << round;

        // The solver saw the current position as point 0, every point flagged, no fixed end.
        ASSERT_TRUE(solver.matrix);
        EXPECT_EQ(solver.matrix->size, movable + 1);
        EXPECT_EQ(solver.startPoint, 0);
        EXPECT_EQ(solver.endPoint, -1);
        for (int i = 0; i <= movable; ++i) {
            EXPECT_EQ(solver.matrix->flags[size_t(i)], 1);
            const StopPoint a = i == 0 ? current : stops[size_t(i - 1)];
            for (int j = 0; j <= movable; ++j) {
                const StopPoint b = j == 0 ? current : stops[size_t(j - 1)];
                EXPECT_EQ(solver.matrix->Cost(i, j), i == j ? 0 : StopCost(a, b));
            }
        }
    }
}

TEST(AbStopOrderTest, FewStopsAndUnusableSolverAnswers)
{
    const StopPoint here{47.0, 8.0};
    const std::vector<StopPoint> one{{47.1, 8.1}};
    const std::vector<StopPoint> three{{47.3, 8.0}, {47.1, 8.0}, {47.2, 8.0}};

    EXPECT_FALSE(OrderStops(here, {}, false, nullptr));
    EXPECT_FALSE(OrderStops(here, one, true, nullptr));
    EXPECT_EQ(OrderStops(here, one, false, nullptr), std::vector<int>{0});
    EXPECT_EQ(OrderStops(here, {one[0], one[0]}, true, nullptr), (std::vector<int>{0, 1}));
    EXPECT_FALSE(OrderStops(here, three, false, nullptr));

    ExactTourSolver solver;
    EXPECT_EQ(OrderStops(here, three, false, &solver), (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(OrderStops(here, three, true, &solver), (std::vector<int>{1, 0, 2}));

    const TourOrder bad[] = {{0, 1, 1, 2}, {0, 1, 9}, {0, 2}, {}};
    for (const TourOrder& answer : bad) {
        solver.fixedOrder = answer;
        EXPECT_FALSE(OrderStops(here, three, false, &solver)) << answer.size();
    }
    solver.fixedOrder = TourOrder{0, 3, 1, 2};
    EXPECT_EQ(OrderStops(here, three, false, &solver), (std::vector<int>{2, 0, 1}));
    solver.failSolve = 111;
    EXPECT_FALSE(OrderStops(here, three, false, &solver));
}
