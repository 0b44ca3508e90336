// Track and route elevation profiles: distances against sphere references, segment breaks,
// moving time, speeds, route resampling on map elevations, and their texts.
#include "CElevationRetriever.h"
#include "CProfileGraphTexts.h"
#include "CProfileSampler.h"
#include "CRouteVerticalProfile.h"
#include "CTrackVerticalProfile.h"
#include "FakeUnitFormatter.h"
#include "IElevationSource.h"
#include "UgdsApi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

struct Fix {
    double lat;
    double lon;
    uint32_t time;
    double elevation;
    int32_t flags = 0;
};

int32_t ElevationWord(double metres, int32_t flags)
{
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int32_t>(metres * 256.0)) << 8) | flags;
}

QVector<TrackPoint> Track(const std::vector<Fix>& fixes)
{
    QVector<TrackPoint> points;
    for (const Fix& f : fixes) {
        TrackPoint p;
        UgdsStorePoint_t store;
        p.lat = UgdsApi::LatToStoreUnits(store, f.lat);
        p.lon = UgdsApi::LonToStoreUnits(store, f.lon);
        p.time = f.time;
        p.flags = ElevationWord(f.elevation, f.flags);
        points.append(p);
    }
    return points;
}

QVector<RoutePoint> Route(const std::vector<Fix>& fixes)
{
    QVector<RoutePoint> points;
    for (const Fix& f : fixes) {
        RoutePoint p;
        UgdsStorePoint_t store;
        p.lat = UgdsApi::LatToStoreUnits(store, f.lat);
        p.lon = UgdsApi::LonToStoreUnits(store, f.lon);
        p.ele = ElevationWord(f.elevation, 0);
        points.append(p);
    }
    return points;
}

// Two segments; a pause of 870 s between them (point 2 ends the first segment).
std::vector<Fix> TwoSegments()
{
    return {{47.000000, 8.000000, 1000, 400}, {47.001000, 8.000500, 1060, 410},
            {47.002500, 8.001500, 1130, 405, 8},  {47.010000, 8.010000, 2000, 500},
            {47.011000, 8.012000, 2100, 520}, {47.011500, 8.014000, 2180, 510}};
}

// GeodSolve -i -e 6366707.02 0 of the four legs (profile_references.sh).
constexpr double kLegMetres[] = {117.4028, 183.0984, 187.9129, 161.3998};

// The heights a fake map gives: 1 m per 0.001 degree of longitude, none in a band.
class FakeElevationSource : public IElevationSource {
public:
    uint16_t GetLevelCount() override { return 1; }
    int GetLevelInfo(int32_t, CElevationLevelInfo*) override { return 0; }
    uint32_t GetElevations(const double* points, int32_t count, int16_t* elevations) override
    {
        batches.push_back(count);
        for (int32_t i = 0; i < count; ++i) {
            const double lon = points[2 * i];
            const double lat = -points[2 * i + 1];
            latitudesSeen.push_back(lat);
            if (lon > 8.1 && lon < 8.11)
                elevations[i] = -16000;
            else if (lon >= 8.11 && lon < 8.111)
                elevations[i] = -15999;
            else
                elevations[i] = static_cast<int16_t>(std::lround(100 + (lon - 8.0) * 1000.0));
        }
        return fail ? kNoElevationData : kElevationsFilled;
    }
    double GetElevationValue(const double*) override { return 0.0; }
    IElevationProfile* CreateProfile() override { return nullptr; }

    std::vector<int32_t> batches;
    std::vector<double> latitudesSeen;
    bool fail = false;
};

}  // namespace

TEST(TrackElevationSeries, DistancesMovingTimeAndBreaks)
{
    CTrackElevationSeries s(Track(TwoSegments()));
    ASSERT_EQ(s.GetCount(), 6);
    // x sums the sphere distances of the legs; nothing is added across the break.
    const double expected[] = {0, kLegMetres[0], kLegMetres[0] + kLegMetres[1], kLegMetres[0] + kLegMetres[1],
                               kLegMetres[0] + kLegMetres[1] + kLegMetres[2],
                               kLegMetres[0] + kLegMetres[1] + kLegMetres[2] + kLegMetres[3]};
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(s.GetX(i), expected[i], 0.3) << i;
    EXPECT_EQ(s.GetX(3), s.GetX(2));
    EXPECT_EQ(s.GetSegmentStarts(), (std::vector<int32_t>{0, 3}));
    EXPECT_EQ(s.CountSegmentBreaks(-1, -1), 1);
    EXPECT_TRUE(s.IsSegmentEnd(2));
    EXPECT_FALSE(s.IsSegmentEnd(3));
    // The 870 s pause between segments is not moving time.
    const int moving[] = {0, 60, 130, 130, 230, 310};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(s.GetMovingTime(i), moving[i]) << i;
    EXPECT_FLOAT_EQ(s.GetTotalAscent(), 10 + 95 + 20);
    EXPECT_FLOAT_EQ(s.GetTotalDescent(), -5 - 10);
    EXPECT_FLOAT_EQ(s.GetMinimum(), 400);
    EXPECT_FLOAT_EQ(s.GetMaximum(), 520);
    EXPECT_EQ(s.GetMovingTimeAt(s.GetX(1) + (s.GetX(2) - s.GetX(1)) / 2, 1, 2), 95u);
}

TEST(TrackElevationSeries, SpeedsAgreeWithGpsbabel)
{
    // gpsbabel -x track,speed of the same five points (profile_references.sh).
    const double reference[] = {0.0, 1.960226, 2.620387, 4.042229, 1.617082};
    CTrackElevationSeries s(Track({{47.000000, 8.000000, 0, 400},
                                   {47.001000, 8.000500, 60, 410},
                                   {47.002500, 8.001500, 130, 405},
                                   {47.004000, 8.003000, 180, 415},
                                   {47.004500, 8.005000, 280, 420}}));
    for (int i = 1; i < 5; ++i)
        EXPECT_NEAR(s.GetSpeed(i), reference[i], reference[i] * 0.01) << i;
}

TEST(TrackElevationSeries, SpeedOutsideThePointsIsZero)
{
    CTrackElevationSeries s(Track({{47.0, 8.0, 0, 0}, {47.001, 8.0, 10, 0}, {47.002, 8.0, 10, 0}}));
    struct Case {
        int index;
        bool moving;
    };
    for (const Case& c : {Case{-5, false}, Case{0, false}, Case{1, true}, Case{2, false}, Case{3, false},
                          Case{1000, false}}) {
        if (c.moving)
            EXPECT_GT(s.GetSpeed(c.index), 10.0f) << c.index;
        else
            EXPECT_EQ(s.GetSpeed(c.index), 0.0f) << c.index;
    }
    EXPECT_EQ(s.GetMovingTime(3), 0);
    EXPECT_EQ(s.GetTime(7), 0u);
}

TEST(TrackVerticalProfile, AverageSpeedOverEndFillersStaysInsideTheTrack)
{
    FakeUnitFormatter formatter;
    std::vector<Fix> fixes;
    for (int i = 0; i < 40; ++i)
        fixes.push_back({47.0 + i * 0.001, 8.0, static_cast<uint32_t>(i * 50), 400.0 + (i % 5)});
    CTrackVerticalProfile p(Track(fixes));
    p.SetGraphSize(QSize(20, 60));
    p.SetFillOutside(true);
    p.ShowAll();
    const int inUse = p.SamplesInUse();
    ASSERT_EQ(inUse, 60);
    ASSERT_EQ(p.GetSample(inUse - 1).kind, ProfileSample::kFillerAfter);
    // Two right fillers: both at the last x, no source sample between them, and the range's
    // brackets past the last point.
    p.SetViewMode(VerticalProfiles::evmZoom);
    p.SetMarkStart(inUse - 3);
    p.SetMarkEnd(inUse - 1);
    QString text;
    p.GetSpeedText(&text);
    const CTrackElevationSeries* s = p.TrackSeries();
    int first = 0;
    int last = 0;
    ASSERT_LT(s->GetInnerRange(s->LastX(), s->LastX(), &first, &last), 0);
    EXPECT_EQ(first, s->GetCount());
    EXPECT_EQ(text, formatter.FormatSpeed((0.0f + s->GetSpeed(last)) * 0.5f));
}

TEST(TrackVerticalProfile, TextsOfTheWholeTrackAndOfMarks)
{
    FakeUnitFormatter formatter;
    auto shared = CreateTrackVerticalProfile(Track(TwoSegments()));
    auto* p = dynamic_cast<CTrackVerticalProfile*>(shared.get());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->NetChangeTextOfSeries(), formatter.FormatElevation(110.0, false));
    p->SetGraphSize(QSize(60, 80));
    p->ShowAll();
    EXPECT_EQ(p->GetPolylines().size(), 2);
    QString text;
    p->GetElevationLabel(&text);
    EXPECT_EQ(text, QStringLiteral("Total Ascent:"));
    p->GetElevationText(&text);
    EXPECT_EQ(text, formatter.FormatElevation(125.0, false));
    p->GetTimeText(&text);
    EXPECT_EQ(text, formatter.FormatDuration(310));
    p->GetTotalDescentText(&text);
    EXPECT_EQ(text, formatter.FormatElevation(-15.0, false));
    EXPECT_FLOAT_EQ(p->SumAscent(), 125.0f);

    // Zoom mode with markers at both ends: the whole moving time and length.
    p->SetViewMode(VerticalProfiles::evmZoom);
    p->GetElevationLabel(&text);
    EXPECT_EQ(text, QStringLiteral("Net Change:"));
    p->SetMarkStart(0);
    p->SetMarkEnd(p->SamplesInUse() - 1);
    p->GetTimeText(&text);
    EXPECT_EQ(text, formatter.FormatDuration(310));
    p->GetDistanceText(&text);
    EXPECT_EQ(text, formatter.FormatDistanceText(p->Series()->LastX(), false));
    p->GetElevationText(&text);
    EXPECT_EQ(text, formatter.FormatElevation(110.0, false));

    // Zoomed in, the normal mode shows the net change of the visible range.
    p->SetMarkStart(5);
    p->SetMarkEnd(20);
    p->ZoomIn();
    p->SetViewMode(VerticalProfiles::evmNormal);
    p->GetElevationLabel(&text);
    EXPECT_EQ(text, QStringLiteral("Net Change:"));

    // Panning shows the speed at the cursor.
    p->SetViewMode(VerticalProfiles::evmPanning);
    p->SetCursorPos(3);
    p->GetCurrentSpeedText(&text);
    EXPECT_EQ(text, formatter.FormatSpeed(p->GetSpeedAtColumn(3)));

    // The graph's texts read the columns; outside them the cursor texts stay as they are.
    IGraphViewData* texts = p->GetGraphTexts();
    ASSERT_NE(texts, nullptr);
    EXPECT_EQ(texts, p->GetGraphTexts());
    QString first = QStringLiteral("a");
    QString second = QStringLiteral("b");
    texts->GetCursorTexts(-1, 0, first, second);
    EXPECT_EQ(first, QStringLiteral("a"));
    EXPECT_EQ(second, QStringLiteral("b"));
    EXPECT_TRUE(texts->GetStartText(100000).isEmpty());
    texts->GetCursorTexts(2, 0, first, second);
    EXPECT_EQ(second, formatter.FormatElevation(static_cast<float>(p->GetSample(2).y), false));
}

TEST(TrackVerticalProfile, EmptyTrackHasNoTexts)
{
    FakeUnitFormatter formatter;
    CTrackVerticalProfile p({});
    p.SetGraphSize(QSize(60, 80));
    p.ShowAll();
    QString text;
    p.GetDistanceText(&text);
    EXPECT_TRUE(text.isEmpty());
    EXPECT_TRUE(p.NetChangeTextOfSeries().isEmpty());
    EXPECT_TRUE(p.GetPolylines().isEmpty());
    EXPECT_EQ(p.GetTimeSpan(), 0);
}

TEST(RouteVerticalProfile, OwnPointsWithoutMapElevations)
{
    FakeUnitFormatter formatter;
    CRouteVerticalProfile p(Route({{47.0, 8.0, 0, 300}, {47.01, 8.0, 0, -1200}, {47.02, 8.0, 0, -999}}), nullptr);
    const CRouteElevationSeries* s = p.RouteSeries();
    ASSERT_EQ(s->GetCount(), 3);
    EXPECT_EQ(s->GetY(1), 0.0);  // below -1000 m: shown at 0
    EXPECT_EQ(s->GetY(2), -999.0);
    EXPECT_EQ(p.NetChangeTextOfSeries(), formatter.FormatElevation(-1299.0, false));
    EXPECT_NEAR(s->LastX(), 2 * 1111.2, 1.0);
}

TEST(RouteVerticalProfile, ResamplesOnTheMapInBatches)
{
    FakeUnitFormatter formatter;
    FakeElevationSource* source = nullptr;
    CElevationRetriever retriever(nullptr, [&source]() {
        auto s = std::make_unique<FakeElevationSource>();
        source = s.get();
        return s;
    });
    ASSERT_TRUE(retriever.IsReady());
    // 33 336 m and 22 224 m of planar length: under 90 km, so the 30 m step.
    CRouteVerticalProfile p(Route({{47.0, 8.0, 0, 5}, {47.0, 8.3, 0, 6}, {47.2, 8.3, 0, 7}}), &retriever);
    const CRouteElevationSeries* s = p.RouteSeries();
    EXPECT_DOUBLE_EQ(s->PlannedStep(), 30.0);
    EXPECT_EQ(s->PlannedMaximumParts(), 1111);
    ASSERT_NE(source, nullptr);
    int queried = 0;
    for (int32_t n : source->batches) {
        EXPECT_LE(n, CRouteElevationSeries::kBatch);
        queried += n;
    }
    EXPECT_EQ(source->batches.front(), CRouteElevationSeries::kBatch);
    EXPECT_GT(source->batches.size(), 5u);
    // The map's latitudes went out negated and come back as given.
    for (double lat : source->latitudesSeen)
        EXPECT_TRUE(lat >= 46.99 && lat <= 47.21) << lat;
    // Positions in the no-data band are dropped; -15999 still counts as data.
    int dropped = 0;
    bool sawLowest = false;
    for (int i = 0; i < s->GetCount(); ++i) {
        ProfilePointInfo info;
        ASSERT_TRUE(s->GetSampleInfo(i, &info));
        EXPECT_FALSE(info.longitude > 8.1 + 1e-6 && info.longitude < 8.11 - 1e-6) << info.longitude;
        if (info.elevation == -15999.0f)
            sawLowest = true;
    }
    dropped = queried - s->GetCount();
    EXPECT_GT(dropped, 30);
    EXPECT_TRUE(sawLowest);
    EXPECT_DOUBLE_EQ(s->GetY(0), 100.0);
    EXPECT_DOUBLE_EQ(s->GetY(s->GetCount() - 1), 400.0);
}

TEST(RouteVerticalProfile, FailedQueryKeepsRoutePointsAtZero)
{
    FakeUnitFormatter formatter;
    CElevationRetriever retriever(nullptr, []() {
        auto s = std::make_unique<FakeElevationSource>();
        s->fail = true;
        return s;
    });
    CRouteVerticalProfile p(Route({{47.0, 8.0, 0, 5}, {47.0, 8.01, 0, 6}}), &retriever);
    const CRouteElevationSeries* s = p.RouteSeries();
    ASSERT_EQ(s->GetCount(), 2);
    EXPECT_EQ(s->GetY(0), 0.0);
    EXPECT_EQ(s->GetY(1), 0.0);
    // Without a source at all the route's own points are used.
    CElevationRetriever none(nullptr, ElevationSourceMaker());
    CRouteVerticalProfile own(Route({{47.0, 8.0, 0, 5}, {47.0, 8.01, 0, 6}}), &none);
    EXPECT_EQ(own.RouteSeries()->GetY(1), 6.0);
}

TEST(RouteVerticalProfile, TotalAscentOnlyAtFullExtent)
{
    FakeUnitFormatter formatter;
    std::vector<Fix> fixes;
    for (int i = 0; i < 30; ++i)
        fixes.push_back({47.0 + i * 0.001, 8.0, 0, (i % 2) ? 20.0 : 10.0});
    CRouteVerticalProfile p(Route(fixes), nullptr);
    p.SetGraphSize(QSize(40, 60));
    p.ShowAll();
    QString label;
    QString text;
    p.GetElevationLabel(&label);
    p.GetElevationText(&text);
    EXPECT_EQ(label, QStringLiteral("Total Ascent:"));
    EXPECT_EQ(text, formatter.FormatElevation(150.0, false));
    p.SetMarkStart(4);
    p.SetMarkEnd(30);
    p.ZoomIn();
    p.GetElevationLabel(&label);
    EXPECT_EQ(label, QStringLiteral("Net Change:"));
    p.ZoomOut();
    p.ZoomOut();
    p.ZoomOut();
    p.GetElevationLabel(&label);
    EXPECT_EQ(label, QStringLiteral("Total Ascent:"));
    p.SetViewMode(VerticalProfiles::evmPanning);
    p.GetElevationLabel(&label);
    EXPECT_EQ(label, QStringLiteral("Net Change:"));
}
