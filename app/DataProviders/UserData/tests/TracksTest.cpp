// Track objects, the editable track, the tracks' data provider with its throttle, the track
// list, and the sort-and-search and functions providers, over a real store.
#include "CTrackObjects.h"
#include "CTrackSSProvider.h"
#include "CTracksDataProvider.h"
#include "CTracksFuncProvider.h"
#include "ManualUiClock.h"
#include "UdoStoreFixture.h"
#include "UgdsApi.h"
#include "cvnHost.h"
#include "cvnHostDevice.h"
#include "cvnPVTData.h"
#include "cvnSavedSettingsComponent.h"
#include "testing/cvnHostTestRoot.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTranslator>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace UgdsManagerTesting;
using namespace Tracks;

TrackPoint PointAt(double latitude, double longitude, uint32_t time, int flags = 0)
{
    TrackPoint p;
    UgdsStorePoint_t units;
    p.lat = UgdsApi::LatToStoreUnits(units, latitude);
    p.lon = UgdsApi::LonToStoreUnits(units, longitude);
    p.time = time;
    p.flags = flags | (100 << 8);
    return p;
}

cvnPVTData_t Pvt(double latitude, double longitude, bool fix)
{
    cvnPVTData_t pvt;
    pvt.position.latitude = latitude;
    pvt.position.longitude = longitude;
    pvt.fixType = fix ? 0 : cvnPVTData_t::kNoFix;
    return pvt;
}

// A receiver of the track and list signals.
class Receiver : public QObject {
    Q_OBJECT

public:
    std::vector<unsigned> bits;
    std::vector<int> items;
    std::vector<QString> names;

public slots:
    void OnTrackUpdated(const Tracks::ITrackInfo* track, unsigned int changed)
    {
        (void)track;
        bits.push_back(changed);
    }
    void OnItemUpdated(int index) { items.push_back(index); }
    void OnSortModeChanged(QString name) { names.push_back(name); }
};

// The read side with its header open to the tests.
class HeaderProbe : public CTrackInfoImpl {
public:
    explicit HeaderProbe(UserDataObjects::UdoManagerBase* manager) : CTrackInfoImpl(manager, 0) {}
    void Set(uint32_t mask, const QString& text)
    {
        SetHeaderValue(mask, text);
        PrepareTexts();
    }
    QString Get(uint32_t mask) const { return HeaderValue(mask); }
};

class TracksTest : public UdoStoreTest {
protected:
    void BeforeInit() override
    {
        std::vector<SymbolRow> waypoints{{"Waypoint", "Waypoint", "", 9}};
        std::vector<SymbolRow> lines{{"ACTIVE TRACK LINE", "Line", "", 4},
                                     {"Blue Line", "Line", "", 26},
                                     {"Red Line", "Line", "", 27}};
        WriteHost("HDD/APP/usr_symbols.bin", SymbolFile({waypoints, lines}));
    }
    void SetUp() override
    {
        UdoStoreTest::SetUp();
        if (HasFatalFailure())
            return;
        TrackServices t;
        t.fixedPosition = [this]() { return fix_; };
        t.activeRouteSource = [this]() { return routeSource_; };
        t.hasActiveRoute = [this]() { return routeActive_; };
        t.stopActiveRoute = [this]() {
            ++stops_;
            routeActive_ = false;
            return true;
        };
        t.writeIntSetting = [this](uint32_t id, int value) { intWrites_.emplace_back(id, value); };
        SetTrackServices(t);
        provider_.reset(new CTracksDataProvider());
    }
    void TearDown() override
    {
        provider_.reset();
        SetTrackServices({});
        UdoStoreTest::TearDown();
    }

    UgdsApi& Store() { return *M().Store(); }
    CTracksDataProvider& P() { return *provider_; }

    // A saved track of points, its GPX text without any extension field.
    UdoID_t SavedTrack(const std::u16string& file, const char* name, const std::vector<TrackPoint>& points)
    {
        const std::string info = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<gpx version=\"1.1\" "
                                             "xmlns=\"http://www.topografix.com/GPX/1/1\">\r\n  <trk>\r\n    <name>") +
                                 name + "</name>\r\n</trk>\r\n</gpx>";
        std::vector<TrackPoint> copy = points;
        return Store().TRK_CreateTrack(file.c_str(), info.c_str(), info.size(), copy.data(),
                                       static_cast<uint32_t>(copy.size()), 0);
    }
    void AddActive(double latitude, double longitude)
    {
        ASSERT_EQ(Store().TRK_AddActivePoint(PointAt(latitude, longitude, time_ += 60)), 1);
    }
    // The delivery the throttle lets through.
    void DeliverAfterPause(const cvnPVTData_t& pvt)
    {
        clock_.Advance(3001);
        P().OnPosition(pvt);
    }

    cvnUICoreTesting::ManualUiClock clock_;
    std::unique_ptr<CTracksDataProvider> provider_;
    std::optional<UserDataObjects::UdoPosition> fix_;
    std::optional<UdoID_t> routeSource_;
    bool routeActive_ = false;
    int stops_ = 0;
    std::vector<std::pair<uint32_t, int>> intWrites_;
    uint32_t time_ = 1000000;
};

// ---- read side -------------------------------------------------------------------------------

TEST_F(TracksTest, ActiveRowShowsNotAvailableFiguresAndTheActiveSymbol)
{
    CTrackInfoImpl row(&P(), kActiveTrackId, true);
    QString text;
    row.GetName(text);
    EXPECT_EQ(text, QStringLiteral("Active Track"));
    row.GetLengthText(text);
    EXPECT_EQ(text, QStringLiteral("N/A"));
    row.GetElevationChangeText(text);
    EXPECT_EQ(text, QStringLiteral("N/A"));
    row.GetCreationTimeText(text);
    EXPECT_EQ(text, QStringLiteral("N/A"));
    row.GetCreationDateText(text);
    EXPECT_EQ(text, QStringLiteral("N/A"));
    EXPECT_EQ(row.GetSymbolId(), 4);
    EXPECT_TRUE(row.IsActiveTrackEntry());
    EXPECT_EQ(row.GetKind(), 0x40);
}

// A track without a creation time yet (a new one, before it is given one) shows the current
// time, in the same form as a stored time.
TEST_F(TracksTest, CreationTimeTextWithAndWithoutATime)
{
    cvnHost::SetSystemTimeSource(&UgdsManagerTesting::FixedClock);
    UnitFormatter* formatter = P().Formatter();
    ASSERT_NE(formatter, nullptr);
    HeaderProbe probe(&P());
    QString text, date, time;
    probe.GetCreationTimeText(text);
    formatter->FormatNow(date, time);
    EXPECT_EQ(text, date + QStringLiteral("  ") + time);
    probe.Set(Header::kCreationTime, QStringLiteral("2023-02-03T04:05:06Z"));
    probe.GetCreationTimeText(text);
    EXPECT_EQ(text, formatter->FormatIsoTime(QStringLiteral("2023-02-03T04:05:06Z")));
    cvnHost::SetSystemTimeSource(nullptr);
}

// A language that translates every text, in every context.
class EveryTextTranslator : public QTranslator {
public:
    QString translate(const char*, const char* source, const char*, int) const override
    {
        return QStringLiteral("<%1>").arg(QLatin1String(source));
    }
    bool isEmpty() const override { return false; }
};

TEST_F(TracksTest, TheActiveRowsNotAvailableStaysTheSameWhateverTheLanguage)
{
    EveryTextTranslator language;
    QCoreApplication::installTranslator(&language);
    CTrackInfoImpl row(&P(), kActiveTrackId, true);
    QString text;
    using Getter = void (CTrackInfoImpl::*)(QString&);
    for (Getter get : {static_cast<Getter>(&CTrackInfoImpl::GetLengthText),
                       static_cast<Getter>(&CTrackInfoImpl::GetElevationChangeText),
                       static_cast<Getter>(&CTrackInfoImpl::GetCreationTimeText),
                       static_cast<Getter>(&CTrackInfoImpl::GetCreationDateText)}) {
        (row.*get)(text);
        EXPECT_EQ(text, QStringLiteral("N/A"));
    }
    QCoreApplication::removeTranslator(&language);
}

TEST_F(TracksTest, SymbolOfTheHeaderIsHexadecimalWithTheDefaultInPlaceOfNone)
{
    const struct {
        const char* sym1;
        uint16_t symbol;
    } cases[] = {{"1A", 26}, {"", 10}, {"0", 10}, {"zz", 10}, {"4", 4}, {"12345", 10}};
    for (const auto& c : cases) {
        HeaderProbe probe(&P());
        probe.Set(Header::kSym1, QString::fromLatin1(c.sym1));
        EXPECT_EQ(probe.GetSymbolId(), c.symbol) << c.sym1;
    }
}

TEST_F(TracksTest, CopyHeaderFromTakesNamePointsAndCornersButKeepsTheTargetsFigures)
{
    HeaderProbe source(&P());
    HeaderProbe target(&P());
    const std::map<uint32_t, QString> sourceFields{
        {Header::kName, "Walk 3"},        {Header::kNumOfPoints, "42"},  {Header::kMaxTime, "2024-05-01T10:00:00Z"},
        {Header::kMinTime, "2024-05-01T09:00:00Z"}, {Header::kMaxEle, "900"}, {Header::kMinEle, "400"},
        {Header::kMaxLat, "46.6"},        {Header::kMinLat, "46.4"},     {Header::kFirstLat, "46.4"},
        {Header::kLastLon, "7.3"},        {Header::kLength, "9999"},     {Header::kArea, "5000"},
        {Header::kSym1, "1B"},            {Header::kPerimeter, "300"},   {Header::kCreationTime, "2020-01-01T00:00:00Z"}};
    for (const auto& [mask, text] : sourceFields)
        source.Set(mask, text);
    target.Set(Header::kLength, "1234");
    target.Set(Header::kArea, "77");
    target.Set(Header::kSym1, "1A");
    target.Set(Header::kPerimeter, "55");
    target.Set(Header::kCreationTime, "2023-01-01T00:00:00Z");

    target.CopyHeaderFrom(&source);

    for (uint32_t mask : {Header::kName, Header::kNumOfPoints, Header::kMaxTime, Header::kMinTime, Header::kMaxEle,
                          Header::kMinEle, Header::kMaxLat, Header::kMinLat, Header::kFirstLat, Header::kLastLon})
        EXPECT_EQ(target.Get(mask), sourceFields.at(mask)) << std::hex << mask;
    EXPECT_EQ(target.Get(Header::kLength), QStringLiteral("1234"));
    EXPECT_EQ(target.Get(Header::kArea), QStringLiteral("77"));
    EXPECT_EQ(target.Get(Header::kSym1), QStringLiteral("1A"));
    EXPECT_EQ(target.Get(Header::kPerimeter), QStringLiteral("55"));
    EXPECT_EQ(target.Get(Header::kCreationTime), QStringLiteral("2023-01-01T00:00:00Z"));
    EXPECT_EQ(target.GetSymbolId(), 26);
}

TEST_F(TracksTest, PointsComeFromTheStoreEvenWhenTheHeaderIsStale)
{
    for (int i = 0; i < 3; ++i)
        AddActive(46.5 + i * 0.001, 7.25);
    CTrackInfoImpl active(&P(), kActiveTrackId);
    QString count;
    active.GetPointCountText(count);
    ASSERT_EQ(count, QStringLiteral("3"));

    // Recording went on after the header was read.
    AddActive(46.504, 7.25);
    AddActive(46.505, 7.25);
    std::vector<TrackPoint> points;
    active.GetPoints(points);
    ASSERT_EQ(points.size(), 5u);
    EXPECT_EQ(points.back().time, time_);

    // The active track was emptied and holds fewer points than the header says: no zeroed
    // point (90 N, 180 W) is ever handed out.
    ASSERT_TRUE(P().ClearActiveTrack());
    AddActive(47.0, 8.0);
    active.GetPoints(points);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0].time, time_);
    EXPECT_NE(points[0].lat, 0u);
}

TEST_F(TracksTest, SavedTrackReadsItsHeaderAndPoints)
{
    const UdoID_t id = SavedTrack(u"T1.gpx", "T1", {PointAt(46.5, 7.25, 100), PointAt(46.51, 7.25, 200)});
    ASSERT_NE(id, 0u) << M().GetLastError();
    const ITrackInfo_Ptr track = P().GetObject(id);
    ASSERT_TRUE(track);
    QString text;
    track->GetName(text);
    EXPECT_EQ(text, QStringLiteral("T1"));
    track->GetPointCountText(text);
    EXPECT_EQ(text, QStringLiteral("2"));
    std::vector<TrackPoint> points;
    track->GetPoints(points);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[1].time, 200u);
    track->GetFilePath(text);
    EXPECT_TRUE(text.startsWith(QStringLiteral("\\HDD\\USR\\TRK\\"))) << text.toStdString();
    double minLat = 0, minLon = 0, maxLat = 0, maxLon = 0;
    ASSERT_TRUE(P().GetTrackBounds(id, minLat, minLon, maxLat, maxLon));
    EXPECT_NEAR(minLat, 46.5, 1e-5);
    EXPECT_NEAR(maxLat, 46.51, 1e-5);
    EXPECT_NEAR(minLon, 7.25, 1e-5);
    EXPECT_FALSE(P().GetTrackBounds(0x7FFF7, minLat, minLon, maxLat, maxLon));
}

// ---- editable track --------------------------------------------------------------------------

TEST_F(TracksTest, NewTrackTakesThePrefixAndDefaultsWithoutBeingModified)
{
    textSettings_[kTrackNamePrefix] = QStringLiteral("Walk");
    const ITrack_Ptr track = P().CreateNewTrack();
    ASSERT_TRUE(track);
    auto* object = dynamic_cast<CTrack*>(track.data());
    ASSERT_NE(object, nullptr);
    QString text;
    object->GetName(text);
    EXPECT_TRUE(text.startsWith(QStringLiteral("Walk"))) << text.toStdString();
    object->GetComment(text);
    EXPECT_EQ(text, QStringLiteral("From Active Track"));
    EXPECT_TRUE(object->IsVisible());
    EXPECT_FALSE(object->IsFavorite());
    EXPECT_FALSE(object->IsReversed());
    EXPECT_EQ(object->Gpx()->GetValue(Gpx::kTime2Find), QStringLiteral("0"));
    EXPECT_FALSE(track->IsModified());
    EXPECT_EQ(track->GetSymbolId(), 10);
}

TEST_F(TracksTest, SavingTheActiveTrackAsWalk12StoresThePrefixWalk)
{
    for (int i = 0; i < 3; ++i)
        AddActive(46.5 + i * 0.001, 7.25);
    const ITrack_Ptr track = P().CreateTrackCopy(kActiveTrackId);
    ASSERT_TRUE(track);
    track->SetCreationTimeNow();
    track->SetName(QStringLiteral("Walk 12 "));
    EXPECT_EQ(track->Save(), 1);
    EXPECT_EQ(textSettings_[kTrackNamePrefix], QStringLiteral("Walk"));
    auto* object = dynamic_cast<CTrack*>(track.data());
    ASSERT_NE(object->GetId(), 0u);
    const ITrackInfo_Ptr stored = P().GetObject(object->GetId());
    QString text;
    stored->GetPointCountText(text);
    EXPECT_EQ(text, QStringLiteral("3"));
    // With flags 0 the active track keeps its points.
    EXPECT_TRUE(P().ActiveTrackHasPoints());
}

TEST_F(TracksTest, AFailedSaveReturnsZeroAndKeepsThePrefix)
{
    textSettings_[kTrackNamePrefix] = QStringLiteral("Old");
    // A new track while the active track is empty: the store makes no track of it.
    const ITrack_Ptr fresh = P().CreateNewTrack();
    ASSERT_TRUE(fresh);
    fresh->SetName(QStringLiteral("Hike 4"));
    EXPECT_EQ(fresh->Save(), 0);
    EXPECT_EQ(dynamic_cast<CTrack*>(fresh.data())->GetId(), 0u);
    EXPECT_EQ(textSettings_[kTrackNamePrefix], QStringLiteral("Old"));

    // A stored track that went away under the editor.
    const UdoID_t id = SavedTrack(u"T2.gpx", "T2", {PointAt(46.5, 7.25, 100), PointAt(46.51, 7.25, 200)});
    ASSERT_NE(id, 0u);
    const ITrack_Ptr edit = P().EditObject(P().GetObject(id));
    ASSERT_TRUE(edit);
    ASSERT_TRUE(M().DeleteObjects(UGDS_Object_e::Track, &id, 1));
    edit->SetName(QStringLiteral("Renamed 7"));
    EXPECT_EQ(edit->Save(), 0);
    EXPECT_EQ(textSettings_[kTrackNamePrefix], QStringLiteral("Old"));
}

TEST_F(TracksTest, SettersEmitTheirBitOncePerReceiver)
{
    const UdoID_t id = SavedTrack(u"T3.gpx", "T3", {PointAt(46.5, 7.25, 100), PointAt(46.51, 7.25, 200)});
    ASSERT_NE(id, 0u);
    const ITrack_Ptr edit = P().EditObject(P().GetObject(id));
    ASSERT_TRUE(edit);
    auto* info = dynamic_cast<CTrack*>(edit.data());
    Receiver receiver;
    ASSERT_TRUE(info->ConnectTrackUpdated(&receiver, SLOT(OnTrackUpdated(const Tracks::ITrackInfo*, unsigned int))));
    ASSERT_TRUE(info->ConnectTrackUpdated(&receiver, SLOT(OnTrackUpdated(const Tracks::ITrackInfo*, unsigned int))));

    // The stored text has no visibility field: it counts as shown.
    edit->SetVisible(true);
    EXPECT_TRUE(receiver.bits.empty());
    EXPECT_FALSE(edit->IsModified());

    const struct {
        const char* what;
        std::function<void()> set;
        unsigned bit;
    } cases[] = {
        {"hide", [&] { edit->SetVisible(false); }, TrackUpdate::kVisibility},
        {"name", [&] { edit->SetName(QStringLiteral("Lake")); }, TrackUpdate::kName},
        {"description", [&] { edit->SetDescription(QStringLiteral("Loop")); }, TrackUpdate::kDescription},
        {"favourite, unchanged value", [&] { edit->SetFavorite(false); }, TrackUpdate::kFavorite},
        {"reversed", [&] { edit->SetReversed(true); }, TrackUpdate::kReversed},
        {"symbol", [&] { edit->SetSymbolById(26); }, TrackUpdate::kSymbol},
        {"media", [&] { edit->AddMedia(QStringLiteral("\\SDMMC\\a.jpg"), 1); }, TrackUpdate::kMedia},
    };
    for (const auto& c : cases) {
        receiver.bits.clear();
        c.set();
        EXPECT_EQ(receiver.bits, std::vector<unsigned>{c.bit}) << c.what;
    }
    EXPECT_TRUE(edit->IsModified());
    QString name;
    edit->GetSymbolName(name);
    EXPECT_EQ(name, QStringLiteral("Blue Line"));
    EXPECT_EQ(edit->GetSymbolId(), 26);
    EXPECT_EQ(info->Gpx()->GetValue(Gpx::kSym3), QStringLiteral("Blue Line2"));

    // A second reversed(true) is no change.
    receiver.bits.clear();
    edit->SetReversed(true);
    EXPECT_TRUE(receiver.bits.empty());

    ASSERT_EQ(edit->Save(), 1);
    const ITrack_Ptr again = P().EditObject(P().GetObject(id));
    ASSERT_TRUE(again);
    auto* reread = dynamic_cast<CTrack*>(again.data());
    QString text;
    reread->GetName(text);
    EXPECT_EQ(text, QStringLiteral("Lake"));
    EXPECT_FALSE(reread->IsVisible());
    EXPECT_TRUE(reread->IsReversed());
    EXPECT_TRUE(reread->HasMedia());
}

TEST_F(TracksTest, ActiveTrackObjectIsNamedAndStyledWithoutBeingModified)
{
    AddActive(46.5, 7.25);
    AddActive(46.501, 7.25);
    const ITrack_Ptr active = P().EditObject(P().GetActiveTrack());
    ASSERT_TRUE(active);
    auto* object = dynamic_cast<CTrack*>(active.data());
    QString text;
    object->GetName(text);
    EXPECT_EQ(text, QStringLiteral("Active Track"));
    active->GetSymbolName(text);
    EXPECT_EQ(text, QStringLiteral("ACTIVE TRACK LINE"));
    EXPECT_EQ(object->Gpx()->GetValue(Gpx::kSym2), QStringLiteral("ACTIVE TRACK LINE1"));
    EXPECT_FALSE(active->IsModified());
    EXPECT_EQ(active->GetSymbolId(), 4);
    // Its time to find comes from ATRACK_AVG_TIME_FIND.
    active->GetTimeToFindText(text);
    EXPECT_EQ(text, QStringLiteral("N/A"));
    textSettings_[kActiveTrackAvgTimeToFind] = QStringLiteral("90(2)");
    active->GetTimeToFindText(text);
    EXPECT_EQ(text, formatter_.FormatDuration(45));
}

TEST_F(TracksTest, ActiveTrackVisibilityIsSavedWithoutTouchingTheNamePrefix)
{
    textSettings_[kTrackNamePrefix] = QStringLiteral("Walk");
    // Without points there is no active track to show or hide.
    P().SetActiveTrackVisibility(false);
    EXPECT_FALSE(P().IsActiveTrackVisible());
    AddActive(46.5, 7.25);
    AddActive(46.501, 7.25);
    EXPECT_TRUE(P().IsActiveTrackVisible());
    P().SetActiveTrackVisibility(false);
    EXPECT_FALSE(P().IsActiveTrackVisible());
    P().SetActiveTrackVisibility(true);
    EXPECT_TRUE(P().IsActiveTrackVisible());
    EXPECT_EQ(textSettings_[kTrackNamePrefix], QStringLiteral("Walk"));
}

TEST_F(TracksTest, SavedTrackStatisticsUseTheTracksOwnLengthAndCount)
{
    const UdoID_t one = SavedTrack(u"One.gpx", "One", {PointAt(46.5, 7.25, 100)});
    ASSERT_NE(one, 0u);
    std::unique_ptr<ITrackStatistics> single(P().CreateTrackStatistics(P().GetObject(one)));
    EXPECT_EQ(single->GetMovingTime(), QStringLiteral("---"));
    EXPECT_EQ(single->GetSegmentCount(), QStringLiteral("1"));
    EXPECT_TRUE(single->GetPointCount().isEmpty());
    EXPECT_TRUE(single->GetDistanceTraveled().isEmpty());
    EXPECT_TRUE(single->GetStartPosition().positionText.isEmpty());

    const UdoID_t id = SavedTrack(u"Two.gpx", "Two",
                                  {PointAt(46.5, 7.25, 100), PointAt(46.5009, 7.25, 200), PointAt(46.5018, 7.25, 300)});
    ASSERT_NE(id, 0u);
    const ITrackInfo_Ptr track = P().GetObject(id);
    std::unique_ptr<ITrackStatistics> statistics(P().CreateTrackStatistics(track));
    QString length;
    track->GetLengthText(length);
    EXPECT_EQ(statistics->GetDistanceTraveled(), length);
    EXPECT_EQ(statistics->GetPointCount(), QStringLiteral("3"));
    EXPECT_EQ(statistics->GetMovingTime(), formatter_.FormatDuration(200));
    EXPECT_EQ(statistics->GetSegmentCount(), QStringLiteral("1"));
    EXPECT_FALSE(statistics->GetEndPosition().positionText.isEmpty());
    EXPECT_EQ(statistics->GetReservedText(), QStringLiteral("Not Impl"));
}

TEST_F(TracksTest, EditingATrackThatCannotBeReadGivesNothing)
{
    EXPECT_FALSE(P().GetObject(0));
    EXPECT_FALSE(P().EditObject(ITrackInfo_Ptr()));
    // An id of the track kind that the store does not hold: the read side is still given out.
    const ITrackInfo_Ptr missing = P().GetObject(0x7FFF7);
    ASSERT_TRUE(missing);
    QString text;
    missing->GetName(text);
    EXPECT_TRUE(text.isEmpty());
    missing->GetAreaText(text);
    EXPECT_EQ(text, QStringLiteral(" ----- "));
    std::vector<TrackPoint> points;
    missing->GetPoints(points);
    EXPECT_TRUE(points.empty());
    EXPECT_FALSE(P().EditObject(missing));
    EXPECT_FALSE(P().CreateTrackCopy(0x7FFF7));
}

// ---- provider ----------------------------------------------------------------------------------

TEST_F(TracksTest, PositionsPassAtMostOncePer3000ms)
{
    QSignalSpy passed(&P(), SIGNAL(sigActiveTrackUpdated(const cvnDGeodeticPos3D_t&)));
    // Right after construction nothing passes.
    P().OnPosition(Pvt(46.5, 7.25, true));
    EXPECT_EQ(passed.count(), 0);

    DeliverAfterPause(Pvt(46.6, 7.3, true));
    clock_.Advance(1000);
    P().OnPosition(Pvt(46.7, 7.4, true));
    ASSERT_EQ(passed.count(), 1);
    EXPECT_DOUBLE_EQ(passed[0][0].value<cvnDGeodeticPos3D_t>().latitude, 46.6);
    // The second one is kept, not passed.
    EXPECT_DOUBLE_EQ(P().LastPosition().latitude, 46.7);

    clock_.Advance(2000);  // exactly 3000 ms after the pass
    P().OnPosition(Pvt(46.8, 7.4, true));
    EXPECT_EQ(passed.count(), 1);
    clock_.Advance(1);
    P().OnPosition(Pvt(46.9, 7.4, true));
    EXPECT_EQ(passed.count(), 2);
}

TEST_F(TracksTest, ANoFixDeliveryLeavesTheActiveTracksAreaAsWithTheLastFix)
{
    // About 1 km square, three corners recorded; the reference point closes it.
    AddActive(45.0, 7.0);
    AddActive(45.0, 7.0127);
    AddActive(45.009, 7.0127);
    const ITrack_Ptr follower = P().CreateNewTrack();
    ASSERT_TRUE(follower);
    auto* object = dynamic_cast<CTrack*>(follower.data());
    object->FollowActiveTrack(true);
    Receiver receiver;
    object->ConnectTrackUpdated(&receiver, SLOT(OnTrackUpdated(const Tracks::ITrackInfo*, unsigned int)));

    DeliverAfterPause(Pvt(45.009, 7.0, true));
    ASSERT_EQ(receiver.bits, std::vector<unsigned>{TrackUpdate::kHeader});
    ASSERT_NE(object->HeaderRecord(), nullptr);
    const double withFix = object->HeaderRecord()->GetValue(Header::kArea).toDouble();
    EXPECT_GT(withFix, 900000.0);

    DeliverAfterPause(Pvt(0.0, 0.0, false));
    ASSERT_EQ(receiver.bits.size(), 2u);
    EXPECT_DOUBLE_EQ(object->HeaderRecord()->GetValue(Header::kArea).toDouble(), withFix);

    // Unfollowed, nothing more arrives.
    object->FollowActiveTrack(false);
    DeliverAfterPause(Pvt(45.009, 7.0, true));
    EXPECT_EQ(receiver.bits.size(), 2u);
}

TEST_F(TracksTest, DeletingATrackStopsOnlyARouteMadeFromIt)
{
    const UdoID_t a = SavedTrack(u"A.gpx", "A", {PointAt(46.5, 7.25, 100), PointAt(46.51, 7.25, 200)});
    const UdoID_t b = SavedTrack(u"B.gpx", "B", {PointAt(46.5, 7.26, 100), PointAt(46.51, 7.26, 200)});
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    routeActive_ = true;
    routeSource_ = b;
    EXPECT_TRUE(P().DeleteTrack(a));
    EXPECT_EQ(stops_, 0);
    EXPECT_TRUE(P().DeleteTrack(b));
    EXPECT_EQ(stops_, 1);

    // Emptying the active track never stops a route.
    AddActive(46.5, 7.25);
    routeActive_ = true;
    routeSource_ = kActiveTrackId;
    EXPECT_TRUE(P().DeleteTrack(kActiveTrackId));
    EXPECT_EQ(stops_, 1);
    EXPECT_FALSE(P().ActiveTrackHasPoints());
    EXPECT_FALSE(P().GetActiveTrack());
    EXPECT_FALSE(P().IsActiveTrackVisible());
    // DeleteAll stops a route made from any track.
    EXPECT_TRUE(P().DeleteAll());
    EXPECT_EQ(stops_, 2);
    EXPECT_FALSE(P().CreateList(QStringLiteral("SEARCH(TRACKS), SORT_BY(NAME)")));
    EXPECT_FALSE(P().CreateTrackList(QString()));
}

// ---- list --------------------------------------------------------------------------------------

class TrackListTest : public TracksTest {
protected:
    void SetUp() override
    {
        TracksTest::SetUp();
        UserDataObjects::UdoServices s = UserDataObjects::Services();
        s.search = [this](const QString&, QVector<UdoID_t>& ids) {
            ++searches_;
            ids = found_;
            return true;
        };
        UserDataObjects::SetUdoServices(s);
    }
    // Ids of the store's track kind that need no stored track (sequence 1 is the active track).
    static UdoID_t TrackId(uint32_t n) { return ((n + 1) << 4) | 7u; }

    QVector<UdoID_t> found_;
};

TEST_F(TrackListTest, TheActiveTrackIsAnExtraFirstRowUnlessTheResultStartsWithIt)
{
    found_ = {TrackId(2), TrackId(3)};
    const ITrackInfoList_Ptr handle = P().CreateTrackList(QStringLiteral("SEARCH(TRACKS), SORT_BY(NAME)"));
    ASSERT_TRUE(handle);
    CTrackList* list = static_cast<CTrackInfoList*>(handle.data())->List();
    EXPECT_EQ(handle->Count(), 3);
    const ITrackInfo_Ptr row0 = handle->GetItem(0);
    ASSERT_TRUE(row0);
    EXPECT_TRUE(row0->IsActiveTrackEntry());
    EXPECT_EQ(handle->GetItem(1)->GetId(), TrackId(2));
    EXPECT_EQ(handle->GetItem(2)->GetId(), TrackId(3));
    EXPECT_FALSE(handle->GetItem(3));
    EXPECT_FALSE(handle->GetItem(-1));
    EXPECT_EQ(list->GetID(0), TrackId(2));

    found_ = {kActiveTrackId, TrackId(2)};
    list->SetQuery(QStringLiteral("SEARCH(TRACKS), SORT_BY(DATE)"));
    EXPECT_EQ(handle->Count(), 2);
    EXPECT_FALSE(handle->GetItem(0)->IsActiveTrackEntry());
    EXPECT_EQ(handle->GetItem(0)->GetId(), kActiveTrackId);

    // The active track emptied: it leaves the results and comes back as the extra row.
    emit P().ObjectChangeNotify(kActiveTrackId, 0);
    EXPECT_EQ(handle->Count(), 2);
    EXPECT_TRUE(handle->GetItem(0)->IsActiveTrackEntry());
    EXPECT_EQ(handle->GetItem(1)->GetId(), TrackId(2));
}

TEST_F(TrackListTest, SixteenRowsAreKeptAndTheSeventeenthEvictsTheOldest)
{
    for (uint32_t n = 1; n <= 17; ++n)
        found_.push_back(TrackId(n));
    const ITrackInfoList_Ptr handle = P().CreateTrackList(QStringLiteral("SEARCH(TRACKS), SORT_BY(NAME)"));
    CTrackList* list = static_cast<CTrackInfoList*>(handle.data())->List();
    const ITrackInfo* first = handle->GetItem(1).data();
    EXPECT_EQ(handle->GetItem(1).data(), first);
    for (int row = 2; row <= 17; ++row)
        handle->GetItem(row);
    EXPECT_FALSE(list->IsCached(TrackId(1)));
    for (uint32_t n = 2; n <= 17; ++n)
        EXPECT_TRUE(list->IsCached(TrackId(n))) << n;
    EXPECT_TRUE(handle->GetItem(1));
    EXPECT_TRUE(list->IsCached(TrackId(1)));
    EXPECT_FALSE(list->IsCached(TrackId(2)));
}

TEST_F(TrackListTest, ActiveTrackUpdatesRequeryOnlyWhenTheExtraRowHasPoints)
{
    found_ = {TrackId(2)};
    const ITrackInfoList_Ptr handle = P().CreateTrackList(QStringLiteral("SEARCH(TRACKS), SORT_BY(NAME)"));
    Receiver receiver;
    handle->ConnectItemUpdated(&receiver, SLOT(OnItemUpdated(int)));
    handle->ConnectItemUpdated(&receiver, SLOT(OnItemUpdated(int)));
    ASSERT_EQ(handle->Count(), 2);
    const int before = searches_;

    DeliverAfterPause(Pvt(46.5, 7.25, true));  // the active track has no points
    EXPECT_EQ(receiver.items, std::vector<int>{0});
    EXPECT_EQ(handle->Count(), 2);
    EXPECT_EQ(searches_, before);

    AddActive(46.5, 7.25);
    QSignalSpy changed(static_cast<CTrackInfoList*>(handle.data())->List(), SIGNAL(ListChangeNotify()));
    DeliverAfterPause(Pvt(46.5, 7.25, true));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(receiver.items.size(), 1u);
    handle->Count();
    EXPECT_EQ(searches_, before + 1);
}

// ---- sort and search ---------------------------------------------------------------------------

TEST_F(TracksTest, SortOrderSettingLoadsOnlyTheFourModesAndTwoSwitchValues)
{
    CTrackSSProviderImpl provider;
    textSettings_[kTrackSortOrder] = QStringLiteral("2;1");
    provider.SetNameFilter(QStringLiteral("Lake"));
    ASSERT_TRUE(provider.LoadFromSettings());
    int mode = 0;
    bool favourites = false;
    QString filter;
    provider.GetSortMode(mode);
    provider.GetFavoritesOnly(favourites);
    provider.GetNameFilter(filter);
    EXPECT_EQ(mode, 2);
    EXPECT_TRUE(favourites);
    EXPECT_TRUE(filter.isEmpty());
    EXPECT_FALSE(provider.IsChanged());

    for (const char* text : {"3", "x;0", "5;0", "1;2", "0;0", "-1;0", "2;-1", ""}) {
        textSettings_[kTrackSortOrder] = QString::fromLatin1(text);
        EXPECT_FALSE(provider.LoadFromSettings()) << text;
        provider.GetSortMode(mode);
        provider.GetFavoritesOnly(favourites);
        EXPECT_EQ(mode, 2) << text;
        EXPECT_TRUE(favourites) << text;
    }
    textSettings_.erase(kTrackSortOrder);
    EXPECT_FALSE(provider.LoadFromSettings());

    provider.SetSortMode(3);
    provider.SetFavoritesOnly(false);
    ASSERT_TRUE(provider.SaveToSettings());
    EXPECT_EQ(textSettings_[kTrackSortOrder], QStringLiteral("3;0"));
}

// The sort order through the program's own settings wire, not a test double: a store that
// refuses the value must not be reported as having kept it.
class TrackSortStoreTest : public cvnHostTesting::DeviceRootTest {
protected:
    void SetUp() override
    {
        DeviceRootTest::SetUp();
        UserDataObjects::SetUdoServices({});
    }
    void TearDown() override
    {
        cvnSavedSettingsComponent::DestroyInstance();
        DeviceRootTest::TearDown();
    }
    std::u16string Stored(uint32_t id)
    {
        const cvnCSettingValue value = cvnSavedSettingsComponent::Instance()->GetValue(id);
        return value.GetText() != nullptr ? std::u16string(value.GetText()) : std::u16string();
    }
};

TEST_F(TrackSortStoreTest, SavingReportsWhetherTheSettingsStoreTookTheValue)
{
    CTrackSSProviderImpl provider;
    provider.SetSortMode(2);
    provider.SetFavoritesOnly(true);
    // Not started yet: the store refuses every value.
    EXPECT_FALSE(provider.SaveToSettings());
    EXPECT_FALSE(UserDataObjects::Services().writeTextSetting(kTrackSortOrder, QStringLiteral("4;0"), false));

    std::filesystem::create_directories(Host("App"));
    ASSERT_EQ(cvnSavedSettingsComponent::Instance()->SetSettingsPath("\\App\\settings.xml", nullptr, nullptr), 0);
    ASSERT_TRUE(provider.SaveToSettings());
    EXPECT_EQ(Stored(kTrackSortOrder), u"2;1");
    // Outside the settings range the store refuses again.
    EXPECT_FALSE(UserDataObjects::Services().writeTextSetting(0x1C000001, QStringLiteral("x"), false));
}

TEST_F(TracksTest, QueryAndDisplayTextsFollowTheState)
{
    CTrackSSProviderImpl provider;
    Receiver receiver;
    ASSERT_TRUE(provider.ConnectSortModeName(&receiver, SLOT(OnSortModeChanged(QString))));
    EXPECT_EQ(receiver.names, std::vector<QString>{QStringLiteral("Name")});
    EXPECT_TRUE(provider.IsShowingAll());
    EXPECT_FALSE(provider.IsChanged());

    const struct {
        std::function<void()> change;
        const char* query;
        const char* display;
    } cases[] = {
        {[] {}, "SEARCH(TRACKS), SORT_BY(NAME)", "Name"},
        {[&] { provider.SetNameFilter(QStringLiteral("Lake %1 \"x\"")); },
         "SEARCH(TRACKS), SORT_BY(NAME), NAME(\"Lake %1 \"x\"\")", "Name"},
        {[&] { provider.SetFavoritesOnly(true); }, "SEARCH(TRACKS), SORT_BY(NAME), FROM_FAVORITES_LIST",
         "Favorites-Name"},
        {[&] { provider.SetNameFilter(QString()); }, "SEARCH(TRACKS), SORT_BY(NAME), FROM_FAVORITES_LIST",
         "Favorites-Name"},
        {[&] { provider.SortByDate(); }, "SEARCH(TRACKS), SORT_BY(DATE), FROM_FAVORITES_LIST",
         "Favorites-Date Created"},
        {[&] { provider.SetNameFilter(QStringLiteral("Lake")); }, "SEARCH(TRACKS), SORT_BY(DATE), NAME(\"Lake\")",
         "Date Created"},
        {[&] { provider.SortByColor(); }, "SEARCH(TRACKS), SORT_BY(TYPE), NAME(\"Lake\")", "Color"},
        {[&] { provider.SortByNearest(); }, "SEARCH(TRACKS), SORT_BY(NEAREST(46.5, 7.25)), NAME(\"Lake\")",
         "Nearest"},
        {[&] { provider.ShowAllRecords(); }, "SEARCH(TRACKS), SORT_BY(NEAREST(46.5, 7.25))", "Nearest"},
    };
    for (const auto& c : cases) {
        c.change();
        EXPECT_EQ(provider.GetQuery().toStdString(), c.query);
        EXPECT_EQ(provider.GetSortModeName().toStdString(), c.display);
    }
    EXPECT_TRUE(provider.IsChanged());
    EXPECT_TRUE(provider.IsShowingAll());
    EXPECT_EQ(receiver.names.back(), QStringLiteral("Nearest"));
}

// ---- functions -----------------------------------------------------------------------------------

TEST_F(TracksTest, TracksVisibilityGoesToTheCurrentSettingsAndTheActiveProfile)
{
    CTracksFuncProviderImpl functions;
    functions.OnSetting(kActiveProfile, 3);
    functions.SetTracksVisible(true);
    const std::vector<std::pair<uint32_t, int>> expected{{0x1B001116u, 2}, {0x1B000C16u, 2}};
    EXPECT_EQ(intWrites_, expected);
    // The cached value follows the bus, not the write.
    EXPECT_FALSE(functions.AreTracksVisible());
    for (const auto& [value, visible] : std::vector<std::pair<int, bool>>{{1, true}, {2, true}, {0, false}}) {
        functions.OnSetting(kShowTracks, value);
        EXPECT_EQ(functions.AreTracksVisible(), visible) << value;
    }
    functions.OnSetting(kActiveProfile, -1);
    EXPECT_EQ(functions.ActiveProfile(), 0);
    EXPECT_EQ(functions.GoTo(RouteManager::IRoutePtr()), 0);
    routeActive_ = true;
    EXPECT_EQ(functions.IsNavigating(), 1);
    EXPECT_EQ(functions.StopNavigation(), 1);
    EXPECT_EQ(functions.IsNavigating(), 0);
}

// ---- signatures ---------------------------------------------------------------------------------

TEST_F(TracksTest, LiteralSignaturesResolveAgainstTheirClasses)
{
    const struct {
        const QMetaObject* meta;
        const char* signature;
    } cases[] = {
        {&CTrackInfoImpl::staticMetaObject, "sigTrackUpdated(const Tracks::ITrackInfo *, unsigned int)"},
        {&CTrackInfoImpl::staticMetaObject, "OnActiveTrackUpdated(const cvnDGeodeticPos3D_t &)"},
        {&CTracksDataProvider::staticMetaObject, "InvokeConnectToActiveTrackUpdated(const QObject*,const char*)"},
        {&CTracksDataProvider::staticMetaObject, "InvokeDisconnectToActiveTrackUpdated(const QObject*,const char*)"},
        {&CTracksDataProvider::staticMetaObject, "sigActiveTrackUpdated(const cvnDGeodeticPos3D_t &)"},
        {&CTracksDataProvider::staticMetaObject,
         "sigInternalListUpdateSig(int, const cvnDGeodeticPos3D_t&, bool)"},
        {&CTracksDataProvider::staticMetaObject, "SetActiveTrackVisiblity(bool)"},
        {&CTracksDataProvider::staticMetaObject, "DeleteTrack(UserDataObjects::UdoID_t)"},
        {&CTrackList::staticMetaObject, "OnItemUpdated(int, const cvnDGeodeticPos3D_t&, bool)"},
        {&CTrackList::staticMetaObject, "sigItemUpdated(int)"},
        {&CTrack::staticMetaObject, "OnSetName(const QString &)"},
        {&CTrack::staticMetaObject, "OnSetSymbolID(unsigned short)"},
        {&CTrack::staticMetaObject, "OnTogleIsVisible()"},
        {&CTrack::staticMetaObject, "OnSetFavoriteStatus(bool )"},
        {&CTrack::staticMetaObject, "OnTogleIsFavorite()"},
        {&CTrack::staticMetaObject, "OnTogleIsReversed()"},
        {&CTrackSSProviderImpl::staticMetaObject, "sigChanged(const Tracks::ITrackSSProvider*)"},
        {&CTrackSSProviderImpl::staticMetaObject, "SetSortByColor()"},
    };
    for (const auto& c : cases)
        EXPECT_GE(c.meta->indexOfMethod(QMetaObject::normalizedSignature(c.signature).constData()), 0)
            << c.signature;
    EXPECT_TRUE(QMetaType::fromName("cvnDGeodeticPos3D_t").isValid());
    EXPECT_TRUE(QMetaType::fromName("const Tracks::ITrackInfo*").isValid());
}

}  // namespace

#include "TracksTest.moc"
