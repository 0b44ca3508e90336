// Object access of the user-data manager on a real store: what each request type reads and
// makes, what each write and deletion announces, imports one by one, and the bulk writes.
#include "UgdsManagerFixture.h"

#include "UGDS.h"
#include "UgdsQueryExec.h"
#include "UgdsRouteFormat.h"
#include "UgdsMediaPoints.h"
#include "UgdsTrackFormat.h"
#include "XmlTextTools.h"
#include "cvnCBoolData.h"
#include "cvnCManager.h"

#include <QSignalSpy>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace UgdsManagerTesting;
using UserDataObjects::UgdsManager;

constexpr uint32_t kAll = 0xFFFFFFFFu;

const QByteArray kWaypoint = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<gpx version=\"1.1\">"
                             "<wpt lat=\"48.5\" lon=\"11.25\"><name>Alpha</name><sym>Flag</sym></wpt></gpx>";
const QByteArray kGeocache =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<gpx version=\"1.1\"><wpt lat=\"48.6\" lon=\"11.3\">"
    "<name>GC12</name><type>Geocache|Traditional Cache</type><extensions><groundspeak:cache id=\"12\" "
    "xmlns:groundspeak=\"http://www.groundspeak.com/cache/1/0\"><groundspeak:name>Box</groundspeak:name>"
    "</groundspeak:cache></extensions></wpt></gpx>";
const QByteArray kAddress = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<cvnAddressBook version=\"1\">\r\n"
                            "<AbItem type=\"0\" active=\"1\"><name>Home</name></AbItem>\r\n</cvnAddressBook>";

using Notice = std::tuple<uint32_t, uint32_t, uint32_t>;

std::vector<Notice> Notices(QSignalSpy& spy)
{
    std::vector<Notice> out;
    for (const QList<QVariant>& args : spy)
        out.emplace_back(static_cast<uint32_t>(qvariant_cast<UGDS_Object_e>(args[0])), args[1].toUInt(),
                         args[2].toUInt());
    spy.clear();
    return out;
}

TrackPoint Point(double lat, double lon, uint32_t time)
{
    UgdsStorePoint_t store;
    TrackPoint p;
    p.lat = UgdsApi::LatToStoreUnits(store, lat);
    p.lon = UgdsApi::LonToStoreUnits(store, lon);
    p.time = time;
    p.flags = 100 << 8;
    return p;
}

class ObjectsTest : public ManagerTest {
protected:
    void SetUp() override
    {
        ManagerTest::SetUp();
        UgdsManager& manager = Make();
        ASSERT_TRUE(manager.Init(nullptr)) << manager.GetLastError();
        spy_ = std::make_unique<QSignalSpy>(manager_.get(), &UgdsManager::ObjectChangeNotify);
    }
    void TearDown() override
    {
        spy_.reset();
        ManagerTest::TearDown();
    }
    UgdsManager& M() { return *manager_; }
    UgdsApi& Store() { return *manager_->Store(); }

    UgdsManager::UgdsID_t NewTrack(const QString& name)
    {
        for (uint32_t i = 0; i < 3; ++i)
            EXPECT_EQ(Store().TRK_AddActivePoint(Point(48.0 + i * 0.01, 11.0, 1000000000 + 10 * i)), 1);
        std::unique_ptr<TrackRecord> record = CreateTrackRecord(2, nullptr);
        record->SetValue(0x2, name);
        return M().SaveActiveTrack(record.get(), name, 1);
    }
    UgdsManager::UgdsID_t NewRoute(const QString& name)
    {
        std::unique_ptr<RouteRecord> record = CreateRouteRecord(2, nullptr);
        record->SetValue(0x40, name);
        QVector<RoutePoint> points{RoutePointAt(48.1, 11.1, u"Start"), RoutePointAt(48.2, 11.2, u"End")};
        return M().CreateRouteFile(record.get(), &points);
    }

    // A GPX 1.1 file below the device root; its device path.
    QString WriteGpx(const std::string& hostPath, const std::string& body)
    {
        WriteHost(hostPath, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<gpx version=\"1.1\" creator=\"t\" "
                            "xmlns=\"http://www.topografix.com/GPX/1/1\">\r\n" +
                                body + "\r\n</gpx>\r\n");
        return QStringLiteral("\\") + QString::fromStdString(hostPath).replace(u'/', u'\\');
    }

    std::unique_ptr<QSignalSpy> spy_;
};

// --- request types ---

TEST_F(ObjectsTest, EachRequestTypeReadsItsTextAndMakesItsRecord)
{
    const UgdsManager::UgdsID_t waypoint = M().UpdateObject(0, UGDS_REC_WAYPOINT, kWaypoint, 0);
    ASSERT_NE(waypoint, 0u) << M().GetLastError();
    const UgdsManager::UgdsID_t cache = M().UpdateObject(0, UGDS_REC_GEOCACHE, kGeocache, 0);
    ASSERT_NE(cache, 0u) << M().GetLastError();
    EXPECT_EQ(UgdsIds::KindOf(cache), UGDS_Object_e::Geocache);
    const UgdsManager::UgdsID_t track = NewTrack(QStringLiteral("Morning"));
    ASSERT_NE(track, 0u) << M().GetLastError();
    const UgdsManager::UgdsID_t route = NewRoute(QStringLiteral("Tour"));
    ASSERT_NE(route, 0u) << M().GetLastError();
    const UgdsManager::UgdsID_t address = M().UpdateObject(0, UGDS_REC_ADDRESS_BOOK_ITEM, kAddress, 0);
    ASSERT_NE(address, 0u) << M().GetLastError();

    struct Row {
        const char* name;
        UgdsManager::UgdsID_t id;
        int type;
        int recordType;  // 0: no record
        uint32_t field;  // a field the record must hold
        QString value;
    };
    const Row rows[] = {
        {"waypoint", waypoint, 1, 1, 0x20, QStringLiteral("Alpha")},
        {"geocache", cache, 2, 2, 0x2000, QStringLiteral("Box")},
        {"shortPoint", waypoint, 14, 14, 0x4, QStringLiteral("Alpha")},
        {"mapPointText", waypoint, 16, 0, 0, QString()},
        {"trackHeader", track, 6, 6, 0x1, QStringLiteral("Morning")},
        {"track", track, 7, 7, 0x2, QStringLiteral("Morning")},
        {"routeHeader", route, 8, 8, 0x1, QStringLiteral("Tour")},
        {"route", route, 9, 9, 0x40, QStringLiteral("Tour")},
        {"routePoint", route, 15, 15, 0x20, QStringLiteral("End")},
        {"addressItem", address, 10, 10, 0x8, QStringLiteral("Home")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const int part = row.type == UGDS_REC_ROUTE_POINT ? 1 : 0;
        EXPECT_FALSE(M().ReadObjectText(row.id, row.type, nullptr, part).isEmpty());
        uint32_t mask = kAll;
        std::unique_ptr<UgdsXmlRecord> record = M().ReadObject(row.id, row.type, mask, nullptr, part);
        if (row.recordType == 0) {
            EXPECT_EQ(record, nullptr);
            continue;
        }
        ASSERT_TRUE(record);
        EXPECT_EQ(record->GetRecordType(), row.recordType);
        EXPECT_EQ(mask, record->GetSetMask());
        EXPECT_EQ(record->GetValue(row.field), row.value);
    }
    // The layout follows the version of the stored text (the head of the store's file).
    uint32_t mask = kAll;
    const int form = GpxFormOfText(UGDS_REC_WAYPOINT, M().ReadObjectText(waypoint, UGDS_REC_WAYPOINT));
    EXPECT_NE(form, 0);
    EXPECT_EQ(M().ReadObject(waypoint, UGDS_REC_WAYPOINT, mask)->GetGpxForm(), form);

    // Mask 0 reads nothing; ids and types without a text give nothing.
    uint32_t none = 0;
    EXPECT_EQ(M().ReadObject(waypoint, UGDS_REC_WAYPOINT, none), nullptr);
    EXPECT_EQ(none, 0u);
    for (int type : {0, 4, 5, 11, 12, 13, 19})
        EXPECT_TRUE(M().ReadObjectText(waypoint, type).isEmpty()) << "type " << type;
    EXPECT_TRUE(M().ReadObjectText(0, UGDS_REC_WAYPOINT).isEmpty());
    EXPECT_TRUE(M().ReadObjectText(UgdsIds::Make(UGDS_Object_e::Polyline, 5), UGDS_REC_KML_MAP_OBJECT).isEmpty());
    EXPECT_TRUE(M().ReadObjectText(UgdsIds::Make(UGDS_Object_e::Category, 5), UGDS_REC_CATEGORY).isEmpty());
    QByteArray data("stale");
    EXPECT_FALSE(M().ReadObjectData(UgdsIds::Make(UGDS_Object_e::Waypoint, 77), UGDS_REC_WAYPOINT, data));
    EXPECT_TRUE(data.isEmpty());

    std::unique_ptr<GeocacheSummaryRecord> summary = M().ReadGeocachesSummary(UGDS_Object_e::Geocache, kAll);
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->GetValue(0x1), QStringLiteral("1"));
    EXPECT_EQ(M().ReadGeocachesSummary(UGDS_Object_e::Waypoint, kAll), nullptr);
    EXPECT_EQ(M().ReadGeocachesSummary(UGDS_Object_e::Geocache, 0), nullptr);

    UgdsCellPoint info;
    EXPECT_TRUE(M().GetObjectShortInfo(waypoint, info));
    EXPECT_EQ(QString::fromUtf16(info.name), QStringLiteral("Alpha"));
    EXPECT_FALSE(M().GetObjectShortInfo(0, info));
    EXPECT_TRUE(M().GetObjectFilePath(UGDS_Object_e::Waypoint, waypoint).endsWith(QStringLiteral("new.gpx")));
    EXPECT_TRUE(M().GetObjectFilePath(UGDS_Object_e::Waypoint, 0).isNull());
    EXPECT_EQ(M().GetTrackPointCount(track), 3);
    EXPECT_FALSE(M().ActiveTrackHasPoints()) << "the save cleared the active track";
    EXPECT_EQ(M().GetIdTableWord(address), 0);
    QByteArray media;
    EXPECT_TRUE(M().ReadTrackInfoText(track, 1, media));
    EXPECT_FALSE(M().ReadTrackInfoText(0, 1, media));
    EXPECT_TRUE(media.isEmpty());
}

// --- notices ---

TEST_F(ObjectsTest, WritesAnnounceTheirKindAndIds)
{
    const UgdsManager::UgdsID_t waypoint = M().UpdateObject(0, UGDS_REC_WAYPOINT, kWaypoint, 0);
    ASSERT_NE(waypoint, 0u);
    EXPECT_EQ(Notices(*spy_), (std::vector<Notice>{{0x1, 0, waypoint}}));

    EXPECT_EQ(M().UpdateObject(0, UGDS_REC_NEW_GEOCACHE, kGeocache, 0), 0u) << "type 3 only for an existing id";
    EXPECT_TRUE(Notices(*spy_).empty());
    const UgdsManager::UgdsID_t cache = M().UpdateObject(0, UGDS_REC_GEOCACHE, kGeocache, 0);
    ASSERT_NE(cache, 0u);
    EXPECT_EQ(Notices(*spy_), (std::vector<Notice>{{0x2, 0, cache}}));

    const UgdsManager::UgdsID_t track = NewTrack(QStringLiteral("T"));
    ASSERT_NE(track, 0u);
    EXPECT_EQ(Notices(*spy_), (std::vector<Notice>{{0x80, 0, track}}));
    QByteArray trackText = M().ReadObjectText(track, UGDS_REC_TRACK);
    EXPECT_EQ(M().UpdateObject(track, UGDS_REC_TRACK, trackText, 0), track) << "the id given, not a new one";
    EXPECT_EQ(M().UpdateObject(0, UGDS_REC_TRACK, trackText, 0), 0u);
    EXPECT_EQ(Notices(*spy_), (std::vector<Notice>{{0x80, track, track}}));

    const UgdsManager::UgdsID_t route = NewRoute(QStringLiteral("R"));
    ASSERT_NE(route, 0u);
    EXPECT_EQ(Notices(*spy_), (std::vector<Notice>{{0x100, 0, route}}));
    EXPECT_EQ(M().UpdateObject(route, UGDS_REC_ROUTE, M().ReadObjectText(route, UGDS_REC_ROUTE), 0), route);
    QVector<RoutePoint> points{RoutePointAt(48.3, 11.3, u"A"), RoutePointAt(48.4, 11.4, u"B"),
                               RoutePointAt(48.5, 11.5, u"C")};
    EXPECT_TRUE(M().WriteRoutePoints(route, points));
    EXPECT_EQ(Notices(*spy_), (std::vector<Notice>{{0x100, route, route}, {0x100, route, route}}));

    QVector<TrackPoint> trackPoints{Point(47.0, 10.0, 1000000500), Point(47.1, 10.0, 1000000510)};
    EXPECT_FALSE(M().ReplaceTrackPoints(UgdsManager::kActiveTrackId, trackPoints));
    EXPECT_TRUE(M().ReplaceTrackPoints(track, trackPoints));
    EXPECT_EQ(M().GetTrackPointCount(track), 2);
    EXPECT_EQ(Notices(*spy_), (std::vector<Notice>{{0x80, track, track}}));

    // Types that are only read are never written.
    for (int type : {6, 8, 14, 15, 17, 18, 0})
        EXPECT_EQ(M().UpdateObject(waypoint, type, kWaypoint, 0), 0u) << "type " << type;
    EXPECT_EQ(M().UpdateObject(waypoint, UGDS_REC_WAYPOINT, QByteArray(), 0), 0u);
    EXPECT_TRUE(Notices(*spy_).empty());

    // A record saved into the object's own text, through UpdateObject.
    uint32_t mask = kAll;
    std::unique_ptr<UgdsXmlRecord> record = M().ReadObject(waypoint, UGDS_REC_WAYPOINT, mask);
    ASSERT_TRUE(record);
    record->SetValue(0x20, QStringLiteral("Beta & Co"));
    uint32_t saveMask = 0x20;
    EXPECT_EQ(M().SaveRecord(waypoint, record.get(), saveMask), waypoint);
    EXPECT_EQ(saveMask, 0x20u);
    EXPECT_EQ(Notices(*spy_), (std::vector<Notice>{{0x1, waypoint, waypoint}}));
    uint32_t readMask = 0x20;
    EXPECT_EQ(M().ReadObject(waypoint, UGDS_REC_WAYPOINT, readMask)->GetValue(0x20), QStringLiteral("Beta & Co"));
    // An object whose text cannot be read is not made anew.
    uint32_t lostMask = 0x20;
    EXPECT_EQ(M().SaveRecord(UgdsIds::Make(UGDS_Object_e::Waypoint, 300), record.get(), lostMask), 0u);
    EXPECT_TRUE(Notices(*spy_).empty());
}

// The track text and its media list are stored apart: a saved record writes both, and the
// store's callback gives each medium its point.
class RecordSource : public UserDataObjects::IRecordTextSource {
public:
    RecordSource(UgdsManager& manager, UgdsManager::UgdsID_t id) : m_manager(manager), m_id(id) {}
    QByteArray GetStoredText(int selector) override
    {
        QByteArray text;
        if (selector == UGDS_REC_MEDIA)
            m_manager.ReadTrackInfoText(m_id, 1, text);
        else
            m_manager.ReadObjectData(m_id, UGDS_REC_TRACK, text);
        return text;
    }

private:
    UgdsManager& m_manager;
    UgdsManager::UgdsID_t m_id;
};

TEST_F(ObjectsTest, ASavedTrackRecordStoresItsMediaList)
{
    const UgdsManager::UgdsID_t track = NewTrack(QStringLiteral("Media"));
    ASSERT_NE(track, 0u);
    spy_->clear();
    RecordSource source(M(), track);
    uint32_t mask = kAll;
    std::unique_ptr<UgdsXmlRecord> read = M().ReadObject(track, UGDS_REC_TRACK, mask);
    ASSERT_TRUE(read);
    std::unique_ptr<TrackRecord> record = CreateTrackRecord(read->GetGpxForm(), &source);
    ASSERT_NE(record->Parse(M().ReadObjectText(track, UGDS_REC_TRACK), kAll), 0u);
    ASSERT_EQ(AddOrUpdateMedia(record.get(), QStringLiteral("\\HDD\\USR\\IMG\\sun & sea.jpg"),
                               QStringLiteral("Picture"), true),
              0);
    // A picture named with the time of the track's second point belongs to that point.
    UgdsMediaTag tag;
    tag.time = 1000000010;
    char16_t name[260] = {};
    ASSERT_EQ(UgdsApi::MP_BuildName(tag, name), 1);
    const QString tagged = QStringLiteral("\\HDD\\USR\\IMG\\") + QString::fromUtf16(name) + QStringLiteral(".jpg");
    ASSERT_EQ(AddOrUpdateMedia(record.get(), tagged, QStringLiteral("Picture"), true), 1);
    record->SetValue(0x4, QStringLiteral("with a picture"));
    uint32_t saveMask = 0x4;
    EXPECT_EQ(M().SaveRecord(track, record.get(), saveMask), track);
    EXPECT_EQ(Notices(*spy_), (std::vector<Notice>{{0x80, track, track}}));

    QByteArray media;
    ASSERT_TRUE(M().ReadTrackInfoText(track, 1, media));
    std::unique_ptr<MediaList> list = ParseMediaList(media, kAll);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 2u) << media.constData();
    EXPECT_EQ((*list)[0]->GetValue(0x1), QStringLiteral("\\HDD\\USR\\IMG\\sun & sea.jpg"));
    EXPECT_TRUE((*list)[0]->GetValue(0x4).isEmpty()) << "no point of the track matches it";
    EXPECT_EQ((*list)[1]->GetValue(0x4), QStringLiteral("1")) << "the store's callback names the medium's point";
    uint32_t descMask = 0x4;
    EXPECT_EQ(M().ReadObject(track, UGDS_REC_TRACK, descMask)->GetValue(0x4), QStringLiteral("with a picture"));
    const QString file = M().GetObjectFilePath(UGDS_Object_e::Track, track);
    ASSERT_FALSE(file.isEmpty());
    const XmlTextTools::ToolResult lint =
        XmlTextTools::LintFile(QString::fromStdString(Host(file.mid(1).replace(u'\\', u'/').toStdString())));
    EXPECT_EQ(lint.exitCode, 0) << lint.output.constData();
}

TEST_F(ObjectsTest, DeletionsAnnounceWhatTheStoreDeleted)
{
    const UgdsManager::UgdsID_t a = M().UpdateObject(0, UGDS_REC_WAYPOINT, kWaypoint, 0);
    const UgdsManager::UgdsID_t b = M().UpdateObject(0, UGDS_REC_WAYPOINT, kWaypoint, 0);
    const UgdsManager::UgdsID_t t1 = NewTrack(QStringLiteral("One"));
    const UgdsManager::UgdsID_t t2 = NewTrack(QStringLiteral("Two"));
    ASSERT_TRUE(a && b && t1 && t2);
    spy_->clear();

    const UgdsManager::UgdsID_t tracks[] = {t1, t2};
    EXPECT_FALSE(M().DeleteObjects(UGDS_Object_e::Track, tracks, 2));
    EXPECT_EQ(M().GetTrackPointCount(t1), 3) << "nothing deleted";
    EXPECT_FALSE(M().DeleteObjects(UGDS_Object_e::Track, nullptr, 1));
    EXPECT_FALSE(M().DeleteObjects(UGDS_Object_e::CustomPoi, &a, 1));
    EXPECT_TRUE(Notices(*spy_).empty());

    EXPECT_TRUE(M().DeleteObjects(UGDS_Object_e::Track, &t1, 1));
    const UgdsManager::UgdsID_t points[] = {a, b};
    EXPECT_TRUE(M().DeleteObjects(UGDS_Object_e::Waypoint, points, 2));
    EXPECT_FALSE(M().DeleteObjects(UGDS_Object_e::Waypoint, &a, 1)) << "already gone";
    EXPECT_EQ(Notices(*spy_), (std::vector<Notice>{{0x80, t1, 0}, {0x1, 0, 0}}));

    EXPECT_TRUE(M().DeleteAllOfKind(UGDS_Object_e::Track, 0));
    EXPECT_EQ(Notices(*spy_), (std::vector<Notice>{{0x80, 0, 0}}));
    EXPECT_EQ(M().GetTrackPointCount(t2), 0);

    // Geocache favourites are the only ones the store clears; others give -1 and no notice.
    EXPECT_EQ(M().ClearAllFavorites(UGDS_Object_e::Waypoint), -1);
    EXPECT_EQ(M().ClearAllFavorites(UGDS_Object_e::Geocache), 0);
    EXPECT_TRUE(Notices(*spy_).empty());
}

// The navigation-information side of the bus: keeps the commands it is sent.
class CommandSink : public cvnBCComponent {
public:
    void ProcessData(cvnData* item) override
    {
        auto* command = dynamic_cast<cvnCBoolData*>(item);
        cvnCBoolValue_t value(0xFF);
        if (command != nullptr)
            command->GetValue(value);
        received.emplace_back(item->GetDataID(), value.m_value);
    }
    std::vector<std::pair<uint32_t, uint8_t>> received;
};

class BusOfTest : public cvnCManager {
public:
    int InitPlatform(const char16_t*) override { return 0; }
    int OnSetSavedSettingsPath(int) override { return 0; }
    int ShutdownPlatform() override { return 0; }
    int Configure() override { return 0; }
};

void KeepSink(cvnBCComponent*) {}

TEST_F(ObjectsTest, ClearingTheActiveTrackStopsARunningRecording)
{
    BusOfTest bus;
    CommandSink sink;
    ASSERT_EQ(cvnCManager::RegisterComponent(0x04000000, &sink, &KeepSink), 0);
    const UgdsManager::UgdsID_t active = UgdsManager::kActiveTrackId;
    ASSERT_EQ(Store().TRK_AddActivePoint(Point(48.0, 11.0, 1000000000)), 1);
    EXPECT_TRUE(M().DeleteObjects(UGDS_Object_e::Track, &active, 1));
    EXPECT_TRUE(sink.received.empty()) << "recording is off: nothing to stop";

    settings_[UgdsManager::kTrackRecordingStarted] = 1;
    settings_[UgdsManager::kTrackRecordingPaused] = 0;
    ASSERT_EQ(Store().TRK_AddActivePoint(Point(48.0, 11.0, 1000000100)), 1);
    EXPECT_TRUE(M().DeleteObjects(UGDS_Object_e::Track, &active, 1));
    EXPECT_EQ(sink.received, (std::vector<std::pair<uint32_t, uint8_t>>{{0x04002002u, 0}}));
    EXPECT_FALSE(M().ActiveTrackHasPoints());
    EXPECT_EQ(Notices(*spy_), (std::vector<Notice>{{0x80, active, 0}, {0x80, active, 0}}));
    bus.Shutdown();
}

TEST_F(ObjectsTest, DeleteAllReportsTheStoresFailure)
{
    ASSERT_NE(M().UpdateObject(0, UGDS_REC_WAYPOINT, kWaypoint, 0), 0u);
    spy_->clear();
    // A store that is shut down fails every deletion: that must not come back as done.
    Store().DeInit();
    EXPECT_FALSE(M().DeleteAllOfKind(UGDS_Object_e::Waypoint, 0));
    EXPECT_FALSE(M().DeleteAllOfKind(UGDS_Object_e::Route, 0));
    EXPECT_TRUE(Notices(*spy_).empty());
}

TEST_F(ObjectsTest, NamesAndSelection)
{
    EXPECT_EQ(M().MakeUniqueName(UGDS_Object_e::Waypoint, QString()), QStringLiteral("WP1"));
    EXPECT_EQ(M().MakeUniqueName(UGDS_Object_e::Route, QStringLiteral("Trip ")), QStringLiteral("Trip 1"));
    QByteArray named = kWaypoint;
    named.replace("Alpha", "WP1");
    ASSERT_NE(M().UpdateObject(0, UGDS_REC_WAYPOINT, named, 0), 0u);
    EXPECT_EQ(M().MakeUniqueName(UGDS_Object_e::Waypoint, QString()), QStringLiteral("WP2"));
    EXPECT_TRUE(M().SetSelectedFiles({QStringLiteral("new.gpx")}));
    EXPECT_TRUE(M().SetSelectedFiles({}));
}

// --- imports ---

TEST_F(ObjectsTest, ImportFilesEmptiesTheImportedEntriesAndCountsThem)
{
    QStringList paths{
        WriteGpx("HDD/in/a.gpx", "<wpt lat=\"1\" lon=\"2\"><name>A</name></wpt>"),
        QStringLiteral("\\HDD\\in\\missing.gpx"),
        WriteGpx("HDD/in/c.gpx",
                 "<trk><name>C</name><trkseg><trkpt lat=\"1\" lon=\"2\"/><trkpt lat=\"1.1\" lon=\"2\"/></trkseg></trk>"),
    };
    EXPECT_EQ(M().ImportFiles(paths), 2);
    EXPECT_EQ(paths, (QStringList{QString(), QStringLiteral("\\HDD\\in\\missing.gpx"), QString()}));
    EXPECT_EQ(Notices(*spy_), (std::vector<Notice>{{0x1, 0, 0}, {0x2, 0, 0}, {0x80, 0, 0}}));
    EXPECT_FALSE(M().ImportFile(QString(), nullptr, 0x183));
}

TEST_F(ObjectsTest, AFileOfGeocachesAloneStillAnnouncesGeocaches)
{
    const QString path = WriteGpx(
        "HDD/in/caches.gpx",
        "<wpt lat=\"3\" lon=\"4\"><name>GC1</name><type>Geocache|Traditional Cache</type><groundspeak:cache id=\"1\" "
        "xmlns:groundspeak=\"http://www.groundspeak.com/cache/1/0\"><groundspeak:name>C</groundspeak:name>"
        "</groundspeak:cache></wpt>");
    ImportStatistics statistics;
    ASSERT_TRUE(M().ImportFile(path, &statistics, 0x183));
    EXPECT_EQ(statistics.waypoints, 0u);
    EXPECT_EQ(statistics.geocaches, 1u);
    EXPECT_EQ(Notices(*spy_), (std::vector<Notice>{{0x2, 0, 0}}));
}

}  // namespace
