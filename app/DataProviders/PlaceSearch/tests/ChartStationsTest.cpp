#include "ChartStations.h"
#include "HarmonicStations.h"
#include "MarineFakes.h"
#include "MarineObjectItems.h"
#include "CNavCurProfileImpl.h"
#include "CNavTideProfileImpl.h"
#include "ObjectProxies.h"

#include <QDateTime>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using ns_PlaceSearch::CChartStationLink;
using ns_PlaceSearch::GeoPosition3D;
using ns_PlaceSearch::IMarineChartObject_Ptr;
using ns_PlaceSearch::ISearchableMapObject_Ptr;
using tides::HarmonicConstituent;
using tides::HarmonicStation;

double Midnight(int year, int month, int day)
{
    return static_cast<double>(QDateTime(QDate(year, month, day), QTime(0, 0), Qt::UTC).toSecsSinceEpoch());
}

HarmonicStation Harbour()
{
    HarmonicStation s;
    s.kind = HarmonicStation::kTideKind;
    s.name = QStringLiteral("Hafen Øst");
    s.latitude = 47.5;
    s.longitude = 9.25;
    s.meanLevel = 1.9;
    s.constants = {{HarmonicConstituent::M2, 1.2, 100.0}, {HarmonicConstituent::S2, 0.4, 140.0},
                   {HarmonicConstituent::K1, 0.1, 190.0}, {HarmonicConstituent::O1, 0.07, 15.0},
                   {HarmonicConstituent::M4, 0.03, 230.0}};
    return s;
}

HarmonicStation Channel()
{
    HarmonicStation s;
    s.kind = HarmonicStation::kCurrentKind;
    s.name = QStringLiteral("Channel");
    s.latitude = 47.501;
    s.longitude = 9.251;
    s.meanLevel = 0.1;
    s.floodDirection = 70.0;
    s.ebbDirection = 250.0;
    s.constants = {{HarmonicConstituent::M2, 1.6, 130.0}, {HarmonicConstituent::S2, 0.5, 170.0}};
    return s;
}

TEST(HarmonicStationFile, KeepsEveryFieldToItsStep)
{
    const std::vector<HarmonicStation> read = tides::ReadStationFile(tides::WriteStationFile({Harbour(), Channel()}));
    ASSERT_EQ(read.size(), 2u);
    const HarmonicStation& h = read[0];
    EXPECT_EQ(h.kind, HarmonicStation::kTideKind);
    EXPECT_EQ(h.name, QStringLiteral("Hafen Øst"));
    EXPECT_DOUBLE_EQ(h.latitude, 47.5);
    EXPECT_DOUBLE_EQ(h.longitude, 9.25);
    EXPECT_DOUBLE_EQ(h.meanLevel, 1.9);
    ASSERT_EQ(h.constants.size(), 5u);
    EXPECT_EQ(h.constants[4].constituent, HarmonicConstituent::M4);
    EXPECT_DOUBLE_EQ(h.constants[0].amplitude, 1.2);
    EXPECT_DOUBLE_EQ(h.constants[3].phase, 15.0);
    EXPECT_EQ(read[1].kind, HarmonicStation::kCurrentKind);
    EXPECT_DOUBLE_EQ(read[1].floodDirection, 70.0);
    EXPECT_DOUBLE_EQ(read[1].ebbDirection, 250.0);
}

TEST(HarmonicStationFile, RefusesWhatIsNoWholeStationFile)
{
    const QByteArray good = tides::WriteStationFile({Harbour(), Channel()});
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    QByteArray badKind = good;
    badKind[8] = 7;
    QByteArray badConstituent = good;
    badConstituent[8 + 120] = static_cast<char>(HarmonicConstituent::Count);
    QByteArray moreStations = good;
    moreStations[4] = 3;
    QByteArray moreConstants = good;
    moreConstants[9] = 100;
    QByteArray badLatitude = good;
    badLatitude[8 + 100 + 3] = 0x7F;
    const Case cases[] = {
        {"empty", QByteArray()},
        {"other magic", QByteArray("TDS2") + good.mid(4)},
        {"header cut", good.left(6)},
        {"station cut", good.left(60)},
        {"constants cut", good.left(good.size() - 1)},
        {"unknown kind", badKind},
        {"unknown constituent", badConstituent},
        {"more stations than written", moreStations},
        {"more constants than written", moreConstants},
        {"latitude beyond the pole", badLatitude},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(tides::ReadStationFile(c.bytes).empty()) << c.what;
}

// S2's argument is 30 degrees an hour of universal time, whatever the moon: with phase lag g
// its high waters are at g / 30 hours after midnight and twelve hours later, on every day.
TEST(HarmonicPrediction, SolarConstituentPeaksAtItsPhaseLagInSolarHours)
{
    HarmonicStation s;
    s.meanLevel = 2.0;
    s.constants = {{HarmonicConstituent::S2, 1.0, 60.0}};
    for (const double day : {Midnight(2009, 1, 5), Midnight(2027, 1, 2), Midnight(2031, 7, 19)}) {
        const tides::DayEvents events = tides::PredictDay(s, day);
        ASSERT_EQ(events.highs.size(), 2u);
        ASSERT_EQ(events.lows.size(), 2u);
        EXPECT_NEAR(events.highs[0].minute, 120.0, 0.5);
        EXPECT_NEAR(events.highs[1].minute, 840.0, 0.5);
        EXPECT_NEAR(events.lows[0].minute, 480.0, 0.5);
        EXPECT_NEAR(events.highs[0].value, 3.0, 1e-6);
        EXPECT_NEAR(events.lows[1].value, 1.0, 1e-6);
        EXPECT_TRUE(events.slacks.empty());
    }
}

// The lunar semidiurnal tide comes back each 12 h 25.2 min, its range set by the node's factor
// (about 0.96 to 1.04 of the amplitude).
TEST(HarmonicPrediction, LunarHighWatersFollowTheMoon)
{
    HarmonicStation s;
    s.constants = {{HarmonicConstituent::M2, 1.0, 0.0}};
    std::vector<double> highs;
    for (int d = 0; d < 3; ++d) {
        const double day = Midnight(2027, 1, 2 + d);
        for (const tides::StationEvent& e : tides::PredictDay(s, day).highs) {
            highs.push_back(day / 60.0 + e.minute);
            EXPECT_GT(e.value, 0.95);
            EXPECT_LT(e.value, 1.05);
        }
    }
    ASSERT_GE(highs.size(), 5u);
    for (size_t i = 1; i < highs.size(); ++i)
        EXPECT_NEAR(highs[i] - highs[i - 1], 360.0 / 28.9841042 * 60.0, 1.0);
}

// Every reported high and low is the turning point it claims; nothing between them is higher
// or lower.
TEST(HarmonicPrediction, HighsAndLowsAreTheDaysTurningPoints)
{
    const HarmonicStation s = Harbour();
    const double day = Midnight(2027, 1, 2);
    const tides::DayEvents events = tides::PredictDay(s, day);
    ASSERT_GE(events.highs.size(), 1u);
    ASSERT_GE(events.lows.size(), 1u);
    for (const tides::StationEvent& e : events.highs) {
        const double t = day + e.minute * 60.0;
        EXPECT_NEAR(tides::PredictAt(s, t), e.value, 1e-4);
        EXPECT_GE(e.value, tides::PredictAt(s, t - 600.0));
        EXPECT_GE(e.value, tides::PredictAt(s, t + 600.0));
    }
    for (const tides::StationEvent& e : events.lows) {
        const double t = day + e.minute * 60.0;
        EXPECT_LE(e.value, tides::PredictAt(s, t - 600.0));
        EXPECT_LE(e.value, tides::PredictAt(s, t + 600.0));
    }
    // Sampled every minute, the day's extremes are among the reported ones.
    double top = -1e9;
    double bottom = 1e9;
    for (int m = 30; m < 1410; ++m) {
        top = std::max(top, tides::PredictAt(s, day + m * 60.0));
        bottom = std::min(bottom, tides::PredictAt(s, day + m * 60.0));
    }
    double reportedTop = -1e9;
    double reportedBottom = 1e9;
    for (const tides::StationEvent& e : events.highs)
        reportedTop = std::max(reportedTop, e.value);
    for (const tides::StationEvent& e : events.lows)
        reportedBottom = std::min(reportedBottom, e.value);
    EXPECT_GE(reportedTop, top - 1e-6);
    EXPECT_LE(reportedBottom, bottom + 1e-6);
}

TEST(HarmonicPrediction, CurrentsTurnThroughSlackWater)
{
    const HarmonicStation s = Channel();
    const double day = Midnight(2027, 1, 2);
    const tides::DayEvents events = tides::PredictDay(s, day);
    ASSERT_GE(events.highs.size(), 1u);
    ASSERT_GE(events.lows.size(), 1u);
    ASSERT_GE(events.slacks.size(), 3u);
    for (const tides::StationEvent& e : events.highs)
        EXPECT_GT(e.value, 0.0);
    for (const tides::StationEvent& e : events.lows)
        EXPECT_LT(e.value, 0.0);
    for (const tides::StationEvent& e : events.slacks) {
        const double t = day + e.minute * 60.0;
        EXPECT_LT(std::abs(tides::PredictAt(s, t)), 0.01);
        EXPECT_LT(tides::PredictAt(s, t - 300.0) * tides::PredictAt(s, t + 300.0), 0.0);
    }
}

class ChartStationsTest : public ::testing::Test {
protected:
    ChartStationsTest()
    {
        HarmonicStation far = Harbour();
        far.name = QStringLiteral("Far Pier");
        far.latitude = 47.6;
        link.SetStations({far, Harbour(), Channel()});
    }

    static ISearchableMapObject_Ptr Item(const IMarineChartObject_Ptr& object)
    {
        return ISearchableMapObject_Ptr(new ns_PlaceSearch::CMarineObjectItem(object));
    }

    CChartStationLink link;
};

TEST_F(ChartStationsTest, SourceListsAGroupsStationsNearestFirstWithinTheRadius)
{
    const ns_PlaceSearch::MarineObjectSource_Ptr source = link.GetMarineObjectSource(50);
    ASSERT_TRUE(source);
    EXPECT_EQ(source->GetGroupNames(), (QStringList{source->GetTideGroupName(), source->GetCurrentGroupName()}));
    const GeoPosition3D centre{9.25, 47.499};
    EXPECT_EQ(source->Search(nullptr, source->GetTideGroupName(), centre, 1000), 0);
    QList<IMarineChartObject_Ptr> found;
    source->GetResults(found);
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0]->GetName(), QStringLiteral("Hafen Øst"));
    EXPECT_EQ(found[0]->GetKind(), HarmonicStation::kTideKind);
    EXPECT_EQ(source->Search(nullptr, source->GetTideGroupName(), centre, 20000),
              ns_PlaceSearch::MarineObjectSource::kSearchCompleteAll);
    source->GetResults(found);
    ASSERT_EQ(found.size(), 2);
    EXPECT_EQ(found[1]->GetName(), QStringLiteral("Far Pier"));
    // All groups.
    EXPECT_EQ(source->Search(nullptr, QString(), centre, 20000), ns_PlaceSearch::MarineObjectSource::kSearchCompleteAll);
    EXPECT_EQ(source->GetResultCount(), 3);
    source->ClearSearch();
    EXPECT_EQ(source->GetResultCount(), 0);
}

TEST_F(ChartStationsTest, TheLinkReadsItsOwnStationsDaysOnly)
{
    const ns_PlaceSearch::MarineObjectSource_Ptr source = link.GetMarineObjectSource(50);
    ASSERT_TRUE(source);
    source->Search(nullptr, QString(), GeoPosition3D{9.25, 47.5}, 500);
    QList<IMarineChartObject_Ptr> found;
    source->GetResults(found);
    ASSERT_EQ(found.size(), 2);
    // A list made before the stations change keeps its stations' constants.
    link.SetStations({});
    EXPECT_FALSE(link.GetMarineObjectSource(50));

    TideCurrentStationInfo tide;
    ASSERT_TRUE(link.GetStationInfo(Item(found[0]), tide));
    EXPECT_EQ(tide.name, QStringLiteral("Hafen Øst"));
    ASSERT_TRUE(tide.tides);
    EXPECT_FALSE(tide.currents);
    cvnHost::SystemTime date;
    date.year = 2027;
    date.month = 1;
    date.day = 2;
    std::vector<TideEvent> lows;
    std::vector<TideEvent> highs;
    tide.tides->GetEvents(date, lows, highs);
    const tides::DayEvents expected = tides::PredictDay(Harbour(), Midnight(2027, 1, 2));
    ASSERT_EQ(highs.size(), expected.highs.size());
    EXPECT_EQ(highs[0].time, std::lround(expected.highs[0].minute));
    EXPECT_DOUBLE_EQ(highs[0].height, expected.highs[0].value);

    TideCurrentStationInfo current;
    ASSERT_TRUE(link.GetStationInfo(Item(found[1]), current));
    ASSERT_TRUE(current.currents);
    std::vector<CurrentEvent> floods;
    std::vector<CurrentEvent> ebbs;
    std::vector<CurrentEvent> slacks;
    current.currents->GetEvents(date, floods, ebbs, slacks);
    ASSERT_FALSE(ebbs.empty());
    EXPECT_GT(ebbs[0].speed, 0.0);
    EXPECT_DOUBLE_EQ(ebbs[0].direction, 250.0);
    EXPECT_FALSE(slacks.empty());

    // The profiles' predictor: signed speeds with their direction, a sample count by the day.
    const INavFeatureDetailedInfo_Ptr info = found[1]->GetDetailedInfo();
    ASSERT_TRUE(info);
    EXPECT_FALSE(info->GetTidePredictor());
    const auto predictor = info->GetCurrentPredictor();
    ASSERT_TRUE(predictor);
    cvnHost::SystemTime end = date;
    end.day = 4;
    std::vector<StationPrediction> samples;
    predictor->Predict(date, end, 100, samples);
    ASSERT_EQ(samples.size(), 200u);
    for (const StationPrediction& p : samples)
        EXPECT_DOUBLE_EQ(p.direction, p.value < 0.0 ? 250.0 : 70.0);
    predictor->Predict(end, date, 100, samples);
    EXPECT_TRUE(samples.empty());

    TideCurrentStationInfo none;
    auto foreign = QSharedPointer<placesearchtest::FakeMarineObject>::create(QStringLiteral("Pier"), 47.5, 9.25);
    foreign->kind = HarmonicStation::kTideKind;
    EXPECT_FALSE(link.GetStationInfo(Item(foreign), none));
    EXPECT_FALSE(link.GetStationInfo({}, none));
}

// The lists show a caching proxy of each item: through it a station still shows its chart
// object, by which a list opens the station's tide or current flow.
TEST_F(ChartStationsTest, AListsProxyOfAStationLendsItsChartObject)
{
    const ns_PlaceSearch::MarineObjectSource_Ptr source = link.GetMarineObjectSource(50);
    ASSERT_TRUE(source);
    source->Search(nullptr, source->GetCurrentGroupName(), GeoPosition3D{9.25, 47.5}, 500);
    QList<IMarineChartObject_Ptr> found;
    source->GetResults(found);
    ASSERT_EQ(found.size(), 1);
    const ISearchableMapObject_Ptr item = Item(found[0]);
    ns_PlaceSearch::CMapObjectProxy proxy(item);
    IMarineChartObject_Ptr shown;
    proxy.GetMarineObject(shown);
    ASSERT_EQ(shown.data(), found[0].data());
    EXPECT_EQ(shown->GetKind(), HarmonicStation::kCurrentKind);
    EXPECT_EQ(proxy.GetType(), ns_PlaceSearch::CMarineObjectItem::kType);
}

// The station screens' curves: two weeks of heights or speeds from the station's predictor.
TEST_F(ChartStationsTest, TheProfilesDrawEachStationsCurve)
{
    const ns_PlaceSearch::MarineObjectSource_Ptr source = link.GetMarineObjectSource(50);
    ASSERT_TRUE(source);
    source->Search(nullptr, QString(), GeoPosition3D{9.25, 47.5}, 500);
    QList<IMarineChartObject_Ptr> found;
    source->GetResults(found);
    ASSERT_EQ(found.size(), 2);
    std::unique_ptr<INavTideProfile> tide(CreateNavTideProfile(found[0]->GetDetailedInfo()));
    std::unique_ptr<INavCurrentProfile> current(CreateNavCurrentProfile(found[1]->GetDetailedInfo()));
    ASSERT_TRUE(tide);
    ASSERT_TRUE(current);
    tide->SetDate(QDateTime(QDate(2027, 1, 2), QTime(12, 0), Qt::UTC));
    current->SetDate(QDateTime(QDate(2027, 1, 2), QTime(12, 0), Qt::UTC));
    for (IVerticalProfile* profile : {static_cast<IVerticalProfile*>(tide.get()), static_cast<IVerticalProfile*>(current.get())}) {
        // As the station screens show it: three minutes a column, the chosen time in the middle.
        profile->SetGraphSize(QSize(200, 104));
        const double t = static_cast<double>(QDateTime(QDate(2027, 1, 2), QTime(12, 0), Qt::UTC).toSecsSinceEpoch());
        profile->ShowFrom(t - 100 * 180.0, 180.0);
        EXPECT_FALSE(profile->GetPolylines().isEmpty());
        profile->ShowAll();
        EXPECT_FALSE(profile->GetPolylines().isEmpty());
    }
}

}  // namespace
