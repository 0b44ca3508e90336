#include "UgdsSelfTest.h"

#include "AppEnvironment.h"
#include "CGeocacheImpl.h"
#include "CTrackObjects.h"
#include "CWaypoint.h"
#include "ExecMessageBoxFlow.h"
#include "GeoBoundingBox.h"
#include "GeocacheInterfaces.h"
#include "ProgressScreenEx.h"
#include "SystemManager.h"
#include "UIFlowMngr.h"
#include "UdoFramework.h"
#include "UgdsPointRecord.h"
#include "UgdsRecords.h"
#include "UgdsRouteFormat.h"
#include "UgdsTrackFormat.h"
#include "UnitFormatter.h"
#include "cvnHostFile.h"

#include <QCoreApplication>
#include <QTime>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>

namespace UserDataObjects {

namespace {

uint32_t g_randomState = 1;

// Field masks of the GPX 1.1 records the test writes: the objects' own, and the route's.
using Wpt = Waypoints::CWaypoint;
using Gc = Geocaches::CGeocacheImpl;
namespace Trk = Tracks::Gpx;
namespace Rte {
constexpr uint32_t kVersion = 0x1;
constexpr uint32_t kName = 0x40;
constexpr uint32_t kNamespace = 0x100;
constexpr uint32_t kTime = 0x400;
}  // namespace Rte

constexpr int kGpx11 = 2;
constexpr uint32_t kAllFields = 0xFFFFFFFF;
// The short info's favourite bit.
constexpr uint32_t kFavouriteFlag = 0x2;
constexpr unsigned short kInformationBox = 16;
constexpr uint32_t kTrackTimeWord = 123456789;

// The walk's constants: degrees per metre (latitude, longitude at about 60 degrees) and the
// random scales of turn, step and jitter.
constexpr double kTurnScale = 3.0518509475997195e-08;
constexpr double kStepScale = 3.051850947599719e-05;
constexpr double kLatPerMetre = 8.990503780381972e-06;
constexpr double kLonPerMetre = 1.7981007560763945e-05;
constexpr double kLatJitter = 5.4875354963115166e-11;
constexpr double kLonJitter = 1.0975070992623033e-10;

constexpr std::array<double, 28> kMapScales = {
    3.0,         3.0,         8.0,         15.0,        30.48,       60.96,       91.44,
    152.4,       243.84,      396.8496,    793.6992,    1190.5488,   1587.3984,   2381.0976,
    3174.7968,   4762.1952,   7936.992,    12699.1872,  19238.976,   31747.968,   63495.936,
    126991.872,  190487.808,  317479.68,   793699.2,    1269918.72,  1904878.08,  3174796.8,
};

QString Number(double value, int decimals) { return QString::number(value, 'f', decimals); }

QString Percent(double value) { return QStringLiteral("%1 %").arg(Number(value, 3)); }

void Log(const QString& text) { UgdsSelfTest::StoreTestLog(false, text); }
void LogStamped(const QString& text) { UgdsSelfTest::StoreTestLog(true, text); }

QString OkOrFail(bool ok) { return ok ? QStringLiteral("OK\r\n") : QStringLiteral("FAIL!\r\n"); }

QWidget* ParentOr(QWidget* parent) { return parent != nullptr ? parent : GetTopVisibleFlow(); }

}  // namespace

void SelfTestSeed(uint32_t seed) { g_randomState = seed; }

int SelfTestRand()
{
    g_randomState = g_randomState * 1103515245u + 12345u;
    return static_cast<int>((g_randomState / 65536u) % 32768u);
}

int SelfTestRandomIndex(int random, int count)
{
    if (count <= 1)
        return 0;
    // In floating point: the integer quotient random / 32767 is 0 below the maximum, which
    // would pick the first id every time. Over count equal parts, so that the last id is as
    // likely as any other (scaled to count - 1 it would need the very maximum).
    const int index = static_cast<int>(static_cast<double>(random) / (kSelfTestRandMax + 1.0) * count);
    return std::clamp(index, 0, count - 1);
}

// --- log ---

QString UgdsSelfTest::LogPath()
{
    static const QString path = AppDirectory() + QStringLiteral("//UgdsTest.log");
    return path;
}

void UgdsSelfTest::StoreTestLog(bool timestamp, const QString& text)
{
    FILE* file = cvnHost::OpenStream(LogPath().toStdU16String(), u"ab");
    if (file == nullptr)
        return;
    QString line;
    if (timestamp)
        line = QTime::currentTime().toString(QStringLiteral("hh:mm:ss:zzz")) + QStringLiteral(" | ");
    line += text;
    const QByteArray bytes = line.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), file);
    std::fclose(file);
}

// --- random objects ---

double UgdsSelfTest::RandomLatitude() { return SelfTestRand() * (180.0 / kSelfTestRandMax) - 90.0; }

double UgdsSelfTest::RandomLongitude() { return SelfTestRand() * (360.0 / kSelfTestRandMax) - 180.0; }

int UgdsSelfTest::RandomStepScale() { return 10 + SelfTestRand() * 400 / kSelfTestRandMax; }

QVector<TrackPoint> UgdsSelfTest::RandomTrackWalk(int scale, int count)
{
    QVector<TrackPoint> points;
    if (count <= 0)
        return points;
    points.resize(count);
    double latitude = RandomLatitude();
    double longitude = RandomLongitude();
    double turn = 0.0;
    double carry = 0.0;
    double heading = 0.001;
    const double a = scale;
    for (int k = 0; k < count; ++k) {
        if (SelfTestRand() * 1000 / kSelfTestRandMax < 900) {
            turn -= SelfTestRand() * kTurnScale;
            turn += SelfTestRand() * kTurnScale;
        }
        const double f = turn + carry;
        heading += f;
        turn *= 0.9;
        carry = f * 0.9;
        double m = SelfTestRand() * kStepScale;
        if (SelfTestRand() & 1)
            m = -m;
        const double w = (1.0 + m) * a;
        latitude += std::cos(heading) * w * kLatPerMetre;
        longitude += std::sin(heading) * w * kLonPerMetre;
        double dy = SelfTestRand() * a * kLatJitter;
        if (SelfTestRand() & 1)
            dy = -dy;
        double dx = SelfTestRand() * a * kLonJitter;
        if (SelfTestRand() & 1)
            dx = -dx;
        UgdsStorePoint_t store;
        TrackPoint& p = points[k];
        p.lat = UgdsApi::LatToStoreUnits(store, latitude + dy);
        p.lon = UgdsApi::LonToStoreUnits(store, longitude + dx);
        p.time = kTrackTimeWord;
        const int elevation = count - 1 - k;
        const bool segmentEnd = SelfTestRand() * 2000 / kSelfTestRandMax < 100 && elevation % 2 == 0;
        p.flags = static_cast<int32_t>(static_cast<uint32_t>(elevation) << 8) |
                  (segmentEnd ? TrackFlags::kSegmentEnd : 0);
    }
    return points;
}

// --- the run ---

UgdsSelfTest::UgdsSelfTest(UgdsManager* manager, QWidget* parent) : m_manager(manager), m_parent(parent) {}

UgdsSelfTest::~UgdsSelfTest() { DeletePopup(); }

bool UgdsSelfTest::MakePopup(const QString& headline, const QString& text)
{
    DeletePopup();
    if (m_parent == nullptr)
        return false;
    m_popup = new ProgressScreenEx(m_parent);
    m_popup->SetHeadline(headline);
    m_popup->SetText(text);
    m_popup->show();
    QCoreApplication::processEvents();
    return true;
}

void UgdsSelfTest::DeletePopup()
{
    delete m_popup;
    m_popup = nullptr;
}

bool UgdsSelfTest::Live() const { return m_popup != nullptr && !m_popup->IsAborted() && m_popup->isVisible(); }

void UgdsSelfTest::Pump()
{
    if (m_popup != nullptr && m_popup->isVisible())
        m_popup->repaint();
    QCoreApplication::processEvents();
}

void UgdsSelfTest::ShowProgress(int progress)
{
    if (m_popup != nullptr)
        m_popup->OnProgressChange(progress);
    Pump();
}

void UgdsSelfTest::ShowStep(const QString& item, int progress)
{
    if (m_popup != nullptr)
        m_popup->SetText(item);
    ShowProgress(progress);
}

bool UgdsSelfTest::PickEach(const char* item, const char* query, int size,
                           const std::function<void(QVector<UgdsID_t>& ids, int done, int count)>& one)
{
    if (!Live())
        return false;
    ShowStep(QString::fromLatin1(item), 0);
    QVector<UgdsID_t> ids;
    CountQuery(QString::fromLatin1(query), ids);
    Log(QStringLiteral("\r\n"));
    if (!ids.isEmpty()) {
        const int n = std::min(size, static_cast<int>(ids.size()));
        for (int done = 0; done < n && Live(); ++done) {
            one(ids, done, n);
            ShowProgress((done + 1) * 100 / n);
        }
    }
    Log(QStringLiteral("\r\n"));
    return true;
}

int UgdsSelfTest::CountQuery(const QString& query)
{
    QVector<UgdsID_t> ids;
    return CountQuery(query, ids);
}

int UgdsSelfTest::CountQuery(const QString& query, QVector<UgdsID_t>& ids)
{
    LogStamped(query + QStringLiteral(" : "));
    ids.clear();
    if (m_manager == nullptr || !m_manager->Search(query, ids)) {
        ids.clear();
        Log(QStringLiteral("FAIL!"));
        return -1;
    }
    Log(QString::number(ids.size()));
    return static_cast<int>(ids.size());
}

StoreStatistics UgdsSelfTest::CollectStatistics()
{
    LogStamped(QStringLiteral("Collecting statistics...\r\n"));
    struct Kind {
        const char* label;
        const char* query;
        int StoreStatistics::*count;
    };
    const Kind kinds[] = {
        {"   Waypoints: ", "SEARCH(Waypoints),SORT_BY(NAME)", &StoreStatistics::waypoints},
        {"   Geocaches: ", "SEARCH(Geocaches),SORT_BY(NAME)", &StoreStatistics::geocaches},
        {"   Tracks: ", "SEARCH(Tracks),SORT_BY(NAME)", &StoreStatistics::tracks},
        {"   Routes: ", "SEARCH(Routes),SORT_BY(NAME)", &StoreStatistics::routes},
    };
    StoreStatistics statistics;
    for (const Kind& kind : kinds) {
        Log(QString::fromLatin1(kind.label));
        QVector<UgdsID_t> ids;
        if (m_manager != nullptr && m_manager->Search(QString::fromLatin1(kind.query), ids)) {
            statistics.*kind.count = static_cast<int>(ids.size());
            Log(QString::number(ids.size()) + QStringLiteral("\r\n"));
        } else {
            Log(QStringLiteral(" FAIL!\r\n"));
        }
    }
    Log(QStringLiteral("\r\n"));
    if (SystemManager::IsSdCardPresent()) {
        Log(QStringLiteral("SD Card inserted.\r\n"));
        if (m_manager != nullptr && m_manager->UsesSdCard())
            Log(QStringLiteral("SD Card is used as UGDS storage.\r\n"));
        Log(QStringLiteral("\r\n"));
    }
    m_last = statistics;
    return statistics;
}

// --- objects ---

UgdsSelfTest::UgdsID_t UgdsSelfTest::InsertWaypoint(const QString& name, bool log)
{
    std::unique_ptr<WaypointRecord> record = CreateWaypointRecord(kGpx11, nullptr);
    if (!record || !record->IsValid())
        return 0;
    const double latitude = RandomLatitude();
    const double longitude = RandomLongitude();
    record->SetValue(Wpt::kVersion, QStringLiteral("1.1"));
    record->SetValue(Wpt::kNamespace, CvnExtNamespace());
    record->SetValue(Wpt::kName, name);
    record->SetValue(Wpt::kLat, FixedText(latitude, 12));
    record->SetValue(Wpt::kLon, FixedText(longitude, 12));
    record->SetValue(Wpt::kEle, QStringLiteral("0"));
    record->SetValue(Wpt::kTime, UnitFormatter::FormatIsoNow());
    record->SetValue(Wpt::kType, QStringLiteral("Waypoint"));
    if (log) {
        LogStamped(QStringLiteral("Inserting Waypoint \"%1\" (%2, %3)...")
                       .arg(name, record->GetValue(Wpt::kLat), record->GetValue(Wpt::kLon)));
    }
    uint32_t mask = record->GetSetMask();
    return m_manager->SaveRecord(0, record.get(), mask);
}

UgdsSelfTest::UgdsID_t UgdsSelfTest::InsertGeocache(const QString& code, const QString& cacheName, bool forFill,
                                                    bool log)
{
    std::unique_ptr<GeocacheRecord> record = CreateGeocacheRecord(kGpx11, nullptr);
    if (!record || !record->IsValid())
        return 0;
    const double latitude = RandomLatitude();
    const double longitude = RandomLongitude();
    record->SetValue(Gc::kVersion, QStringLiteral("1.1"));
    record->SetValue(Gc::kCvnNamespace, CvnExtNamespace());
    record->SetValue(Gc::kCacheNamespace, GroundspeakCacheNamespace());
    record->SetValue(Gc::kCode, code);
    record->SetValue(Gc::kName, cacheName);
    record->SetValue(Gc::kSym, QStringLiteral("Geocache"));
    record->SetValue(Gc::kContainer, forFill ? QStringLiteral("Regular") : QStringLiteral("Small"));
    record->SetValue(Gc::kDifficulty, forFill ? QStringLiteral("2") : QStringLiteral("1.5"));
    record->SetValue(Gc::kTerrain, forFill ? QStringLiteral("2") : QStringLiteral("2.5"));
    record->SetValue(Gc::kCacheType, QStringLiteral("Traditional Cache"));
    record->SetValue(Gc::kEle, QStringLiteral("0"));
    record->SetValue(Gc::kLat, FixedText(latitude, 12));
    record->SetValue(Gc::kLon, FixedText(longitude, 12));
    record->SetValue(Gc::kTime, UnitFormatter::FormatIsoNow());
    if (log) {
        LogStamped(QStringLiteral("Inserting Geocache %1 (\"%2\") (%3, %4)...")
                       .arg(code, cacheName, record->GetValue(Gc::kLat), record->GetValue(Gc::kLon)));
    }
    uint32_t mask = record->GetSetMask();
    return m_manager->SaveRecord(0, record.get(), mask);
}

UgdsSelfTest::UgdsID_t UgdsSelfTest::InsertTrack(const QString& name, int points, bool log)
{
    std::unique_ptr<TrackRecord> record = CreateTrackRecord(kGpx11, nullptr);
    if (!record || !record->IsValid() || m_manager->Store() == nullptr)
        return 0;
    record->SetValue(Trk::kVersion, QStringLiteral("1.1"));
    record->SetValue(Trk::kNamespace, CvnExtNamespace());
    record->SetValue(Trk::kName, name);
    record->SetValue(Trk::kFavorite, QStringLiteral("0"));
    record->SetValue(Trk::kReverse, QStringLiteral("0"));
    record->SetValue(Trk::kVisibility, QStringLiteral("1"));
    record->SetValue(Trk::kTime2Find, QStringLiteral("0"));
    record->SetValue(Trk::kSym1, QStringLiteral("DARK_BLUE_TRACK"));
    record->SetValue(Trk::kSym2, QStringLiteral("DARK_BLUE_TRACK1"));
    record->SetValue(Trk::kSym3, QStringLiteral("DARK_BLUE_TRACK2"));
    QVector<TrackPoint> walk = RandomTrackWalk(RandomStepScale(), points);
    if (log)
        LogStamped(QStringLiteral("Inserting Track \"%1\" (%2 points)...").arg(name).arg(walk.size()));
    QByteArray text;
    if (walk.isEmpty() || record->Write(text, record->GetSetMask(), true, false, false) == 0)
        return 0;
    const std::u16string file = (name + QStringLiteral(".gpx")).toStdU16String();
    const uint32_t id = m_manager->Store()->TRK_CreateTrack(file.c_str(), text.constData(),
                                                            static_cast<size_t>(text.size()), walk.data(),
                                                            static_cast<uint32_t>(walk.size()), 0);
    if (id != 0)
        emit m_manager->ObjectChangeNotify(UGDS_Object_e::Track, 0, id);
    return id;
}

UgdsSelfTest::UgdsID_t UgdsSelfTest::InsertRoute(const QString& name, int points, bool log)
{
    std::unique_ptr<RouteRecord> record = CreateRouteRecord(kGpx11, nullptr);
    if (!record || !record->IsValid())
        return 0;
    record->SetValue(Rte::kVersion, QStringLiteral("1.1"));
    record->SetValue(Rte::kNamespace, CvnExtNamespace());
    record->SetValue(Rte::kName, name);
    record->SetValue(Rte::kTime, UnitFormatter::FormatIsoNow());
    QVector<RoutePoint> list(std::max(points, 0));
    for (int i = 0; i < list.size(); ++i) {
        RoutePoint& p = list[i];
        UgdsStorePoint_t store;
        p.lat = UgdsApi::LatToStoreUnits(store, RandomLatitude());
        p.lon = UgdsApi::LonToStoreUnits(store, RandomLongitude());
        const std::u16string pointName = QStringLiteral("Route Point %1").arg(i).toStdU16String();
        std::copy_n(pointName.begin(), std::min(pointName.size(), std::size(p.name) - 1), p.name);
        p.sym = 1;
    }
    if (log)
        LogStamped(QStringLiteral("Inserting Route \"%1\" (%2 points)...").arg(name).arg(list.size()));
    return m_manager->CreateRouteFile(record.get(), &list);
}

// --- the tests ---

void UgdsSelfTest::DeleteTest()
{
    if (!Live())
        return;
    m_popup->SetHeadline(QStringLiteral("Delete Test"));
    Log(QStringLiteral("\r\n"));
    struct Kind {
        const char* item;
        const char* query;
        UGDS_Object_e kind;
        int size;
        const char* removing;
    };
    const Kind kinds[] = {
        {"Waypoints", "SEARCH(Waypoints),SORT_BY(TYPE)", UGDS_Object_e::Waypoint, m_sizes.waypoints,
         "   Index = %1; ID = %2 : Removing... "},
        {"Geocaches", "SEARCH(Geocaches),SORT_BY(TYPE)", UGDS_Object_e::Geocache, m_sizes.geocaches,
         "   Index = %1; ID = %2 : Removing... "},
        {"Tracks", "SEARCH(Tracks),SORT_BY(TYPE)", UGDS_Object_e::Track, m_sizes.tracks,
         "   Index = %1; ID = %2 : Removing...  "},
        {"Routes", "SEARCH(Routes),SORT_BY(NAME)", UGDS_Object_e::Route, m_sizes.routes,
         "   Index = %1; ID = %2 : Removing...  "},
    };
    for (const Kind& kind : kinds) {
        const bool live = PickEach(kind.item, kind.query, kind.size, [&](QVector<UgdsID_t>& ids, int done, int n) {
            const int left = n - done;
            const int index =
                left == ids.size() ? 0 : SelfTestRandomIndex(SelfTestRand(), static_cast<int>(ids.size()));
            const UgdsID_t id = ids.takeAt(index);
            LogStamped(QString::fromLatin1(kind.removing).arg(index).arg(id));
            if (kind.kind == UGDS_Object_e::Track && id == UgdsManager::kActiveTrackId)
                Log(QStringLiteral("SKIPPED (Active Track)\r\n"));
            else
                Log(OkOrFail(m_manager->DeleteObjects(kind.kind, &id, 1)));
        });
        if (!live)
            return;
    }
}

void UgdsSelfTest::InsertTest()
{
    if (!Live())
        return;
    m_popup->SetHeadline(QStringLiteral("Insert Test"));
    Log(QStringLiteral("\r\n"));
    const auto finish = [](UgdsID_t id) {
        Log(id != 0 ? QStringLiteral("OK (ID = %1)\r\n").arg(id) : QStringLiteral("FAIL!\r\n"));
    };

    const auto run = [this](const char* item, int size, const std::function<void()>& one) {
        if (!Live())
            return;
        ShowStep(QString::fromLatin1(item), 0);
        LogStamped(QString::fromLatin1(item) + QStringLiteral("\r\n"));
        for (int done = 0; done < size && Live(); ++done) {
            one();
            ShowProgress((done + 1) * 100 / size);
        }
        Log(QStringLiteral("\r\n"));
    };
    run("Waypoints", m_sizes.waypoints,
        [&] { finish(InsertWaypoint(m_manager->MakeUniqueName(UGDS_Object_e::Waypoint, QString()), true)); });
    run("Geocaches", m_sizes.geocaches, [&] {
        const QString code = m_manager->MakeUniqueName(UGDS_Object_e::Geocache, QStringLiteral("CV"));
        finish(InsertGeocache(code, QStringLiteral("NewGC") + code.mid(2), false, true));
    });
    run("Tracks", m_sizes.tracks, [&] {
        finish(InsertTrack(m_manager->MakeUniqueName(UGDS_Object_e::Track, QString()),
                           m_manager->GetMaxPointCount(UGDS_Object_e::Track), true));
    });
    run("Routes", m_sizes.routes, [&] {
        finish(InsertRoute(m_manager->MakeUniqueName(UGDS_Object_e::Route, QString()),
                           m_manager->GetMaxPointCount(UGDS_Object_e::Route), true));
    });
}

void UgdsSelfTest::QueryTest()
{
    if (!Live())
        return;
    m_popup->SetHeadline(QStringLiteral("Sorting test"));
    Log(QStringLiteral("\r\n"));
    struct Kind {
        const char* item;
        int progress;
        int StoreStatistics::*expected;
        std::vector<const char*> queries;
    };
    const Kind kinds[] = {
        {"Waypoints",
         0,
         &StoreStatistics::waypoints,
         {"SEARCH(Waypoints),SORT_BY(NEAREST(%1, %2))", "SEARCH(Waypoints),SORT_BY(DATE)",
          "SEARCH(Waypoints),SORT_BY(TYPE)", "SEARCH(Waypoints),SORT_BY(NAME)"}},
        {"Geocaches",
         25,
         &StoreStatistics::geocaches,
         {"SEARCH(Geocaches),SORT_BY(NEAREST(%1, %2))", "SEARCH(Geocaches),SORT_BY(DATE)",
          "SEARCH(Geocaches),SORT_BY(TYPE)", "SEARCH(Geocaches),SORT_BY(NAME)", "SEARCH(Geocaches),SORT_BY(GC_ID)"}},
        {"Tracks",
         50,
         &StoreStatistics::tracks,
         {"SEARCH(Tracks),SORT_BY(NEAREST(%1, %2))", "SEARCH(Tracks),SORT_BY(DATE)", "SEARCH(Tracks),SORT_BY(TYPE)",
          "SEARCH(Tracks),SORT_BY(NAME)"}},
        {"Routes",
         75,
         &StoreStatistics::routes,
         {"SEARCH(Routes),SORT_BY(NEAREST(%1, %2))", "SEARCH(Routes),SORT_BY(DATE)", "SEARCH(Routes),SORT_BY(NAME)"}},
    };
    const StoreStatistics expected = m_last;
    for (const Kind& kind : kinds) {
        if (!Live())
            return;
        ShowStep(QString::fromLatin1(kind.item), kind.progress);
        for (const char* format : kind.queries) {
            QString query = QString::fromLatin1(format);
            if (query.contains(QStringLiteral("%1"))) {
                const double latitude = RandomLatitude();
                const double longitude = RandomLongitude();
                query = query.arg(Number(latitude, 6), Number(longitude, 6));
            }
            const int count = CountQuery(query);
            Log(count == expected.*kind.expected ? QStringLiteral(" - OK\r\n") : QStringLiteral(" - Error!\r\n"));
            Pump();
        }
        Log(QStringLiteral("\r\n"));
    }
    ShowStep(QStringLiteral("Done"), 100);
}

bool UgdsSelfTest::ModifyWaypoint(UgdsID_t& id)
{
    uint32_t mask = kAllFields;
    std::unique_ptr<UgdsXmlRecord> record = m_manager->ReadObject(id, UGDS_REC_WAYPOINT, mask);
    UgdsCellPoint info;
    if (!record || !m_manager->GetObjectShortInfo(id, info))
        return false;
    Log(QStringLiteral("OK; Modification..."));
    const bool favourite = (info.flags & kFavouriteFlag) == 0;
    record->SetValue(Wpt::kFavorite, favourite ? QStringLiteral("1") : QStringLiteral("0"));
    record->SetValue(Wpt::kLat, QString::number(RandomLatitude(), 'g', 6));
    record->SetValue(Wpt::kLon, QString::number(RandomLongitude(), 'g', 6));
    record->SetValue(Wpt::kName, m_manager->MakeUniqueName(UGDS_Object_e::Waypoint, QString()));
    uint32_t saveMask = record->GetSetMask();
    const UgdsID_t stored = m_manager->SaveRecord(id, record.get(), saveMask);
    if (stored == 0)
        return false;
    id = stored;
    Log(QStringLiteral("OK (new ID: %1); Reading...").arg(stored));
    mask = kAllFields;
    record = m_manager->ReadObject(stored, UGDS_REC_WAYPOINT, mask);
    if (!record)
        return false;
    Log(QStringLiteral("OK; Checking..."));
    UgdsCellPoint after;
    if (!m_manager->GetObjectShortInfo(stored, after))
        return false;
    const QString shortName =
        QString::fromUtf16(after.name, static_cast<qsizetype>(std::find(std::begin(after.name), std::end(after.name),
                                                                        u'\0') - std::begin(after.name)));
    return shortName == record->GetValue(Wpt::kName) && ((after.flags & kFavouriteFlag) != 0) == favourite;
}

bool UgdsSelfTest::ModifyGeocache(UgdsID_t& id)
{
    Geocaches::IGeocachesDataManagerPtr manager;
    Geocaches::CreateGeocachesDataManager(manager);
    if (!manager)
        return false;
    Geocaches::IGeocachePtr cache = manager->GetObject(id);
    if (cache)
        cache = manager->EditObject(cache);
    // The cache's own text must read. The text of the device's changes (type 3) exists only
    // after a change of an imported cache, so its absence is no failure: read, not required.
    QByteArray text;
    if (!cache || !m_manager->ReadObjectData(id, UGDS_REC_GEOCACHE, text) || cache->GetSymbolId() == 0)
        return false;
    m_manager->ReadObjectData(id, UGDS_REC_NEW_GEOCACHE, text);
    Log(QStringLiteral("OK; Modification..."));
    cache->ClearFavorite();
    if (cache->IsUserCreated()) {
        cache->SetName(m_manager->MakeUniqueName(UGDS_Object_e::Geocache, QStringLiteral("NewGC")));
        cache->SetPosition(RandomLatitude(), RandomLongitude(), 0.0);
    }
    // What the saved cache must read back: the state after the changes. (Compared with the
    // state before them, a cleared mark or a new name would fail every sound cache.)
    const bool favourite = cache->IsFavorite();
    const QString name = cache->GetName();
    if (cache->Save(false) != 0 || cache->GetId() == 0)
        return false;
    id = cache->GetId();
    Log(QStringLiteral("OK (new ID: %1); Reading...").arg(id));
    const Geocaches::IGeocachePtr again = manager->GetObject(id);
    if (!again || again->GetSymbolId() == 0)
        return false;
    Log(QStringLiteral("OK; Checking..."));
    return again->IsFavorite() == favourite && again->GetName() == name;
}

bool UgdsSelfTest::ModifyTrack(UgdsID_t id)
{
    QByteArray header;
    if (!m_manager->ReadObjectData(id, UGDS_REC_TRACK_HEADER, header))
        return false;
    QVector<TrackPoint> points;
    if (!m_manager->ReadTrackPoints(id, points))
        return false;
    Log(QStringLiteral("OK; Modification..."));
    QVector<TrackPoint> walk = RandomTrackWalk(RandomStepScale(), static_cast<int>(points.size()));
    if (!m_manager->ReplaceTrackPoints(id, walk))
        return false;
    Log(QStringLiteral("OK; Reading..."));
    return m_manager->ReadTrackPoints(id, points) && m_manager->ReadObjectData(id, UGDS_REC_TRACK_HEADER, header);
}

bool UgdsSelfTest::ModifyRoute(UgdsID_t id)
{
    QByteArray text;
    if (!m_manager->ReadObjectData(id, UGDS_REC_ROUTE_HEADER, text) ||
        !m_manager->ReadObjectData(id, UGDS_REC_ROUTE, text))
        return false;
    QVector<RoutePoint> points;
    if (!m_manager->ReadRoutePoints(id, points))
        return false;
    Log(QStringLiteral("OK; Modification..."));
    for (RoutePoint& p : points) {
        UgdsStorePoint_t store;
        p.lat = UgdsApi::LatToStoreUnits(store, RandomLatitude());
        p.lon = UgdsApi::LonToStoreUnits(store, RandomLongitude());
    }
    if (!m_manager->WriteRoutePoints(id, points))
        return false;
    Log(QStringLiteral("OK; Reading..."));
    return m_manager->ReadRoutePoints(id, points) && m_manager->ReadObjectData(id, UGDS_REC_ROUTE_HEADER, text);
}

void UgdsSelfTest::AccessModifyTest()
{
    if (!Live())
        return;
    m_popup->SetHeadline(QStringLiteral("Access/Modification"));
    Log(QStringLiteral("\r\n"));
    struct Kind {
        const char* item;
        const char* query;
        int size;
        int which;
    };
    const Kind kinds[] = {
        {"Waypoints", "SEARCH(Waypoints),SORT_BY(TYPE)", m_sizes.waypoints, 0},
        {"Geocaches", "SEARCH(Geocaches),SORT_BY(TYPE)", m_sizes.geocaches, 1},
        {"Tracks", "SEARCH(Tracks),SORT_BY(TYPE)", m_sizes.tracks, 2},
        {"Routes", "SEARCH(Routes),SORT_BY(NAME)", m_sizes.routes, 3},
    };
    for (const Kind& kind : kinds) {
        const bool live = PickEach(kind.item, kind.query, kind.size, [&](QVector<UgdsID_t>& ids, int done, int) {
            const int index =
                kind.size == ids.size() ? done : SelfTestRandomIndex(SelfTestRand(), static_cast<int>(ids.size()));
            UgdsID_t& id = ids[index];
            LogStamped(QStringLiteral("   Index = %1; ID = %2 : Reading...").arg(index).arg(id));
            switch (kind.which) {
            case 0: Log(OkOrFail(ModifyWaypoint(id))); break;
            case 1: Log(OkOrFail(ModifyGeocache(id))); break;
            case 2:
                if (id == UgdsManager::kActiveTrackId) {
                    QByteArray text;
                    const bool read = m_manager->ReadObjectData(id, UGDS_REC_TRACK_HEADER, text) &&
                                      m_manager->ReadObjectData(id, UGDS_REC_TRACK, text);
                    Log(read ? QStringLiteral("OK --- Active track\r\n") : QStringLiteral("FAIL!\r\n"));
                } else {
                    Log(OkOrFail(ModifyTrack(id)));
                }
                break;
            default: Log(OkOrFail(ModifyRoute(id))); break;
            }
        });
        if (!live)
            return;
    }
}

void UgdsSelfTest::MapSearchTest(int repetitions)
{
    if (!Live())
        return;
    UgdsApi* store = m_manager->Store();
    m_popup->SetHeadline(QStringLiteral("Map search"));
    ShowStep(QStringLiteral("0 / %1").arg(repetitions), 0);
    Log(QStringLiteral("\r\n"));
    const int scales = static_cast<int>(kMapScales.size());
    for (int r = 0; r < repetitions && Live(); ++r) {
        const double lat1 = RandomLatitude();
        const double lon1 = RandomLongitude();
        const double lat2 = RandomLatitude();
        const double lon2 = RandomLongitude();
        GeoBoundingBox box(lon1, lat1, lon2, lat2);
        box.Normalize();
        if (r == repetitions - 1)
            box = GeoBoundingBox(-180.0, 90.0, 180.0, -90.0);
        LogStamped(QStringLiteral("Bounding Box: [(%1, %2); (%3, %4)]\r\n")
                       .arg(Number(box.west, 6), Number(box.north, 6), Number(box.east, 6), Number(box.south, 6)));
        for (int s = 0; s < scales && Live(); ++s) {
            const double scale = kMapScales[static_cast<size_t>(s)];
            LogStamped(QStringLiteral("   Scale [%1] -").arg(Number(scale, 6)));
            Log(QStringLiteral(" Points: "));
            if (store != nullptr && store->CP_BeginSearch(box.west, box.north, box.east, box.south, scale, 0) != 0) {
                int points = 0;
                while (store->CP_GetNext() != nullptr)
                    ++points;
                store->CP_EndSearch();
                Log(QStringLiteral("%1;").arg(points));
            } else {
                Log(QStringLiteral(" FAIL!"));
            }
            Log(QStringLiteral(" Tracks: "));
            if (store != nullptr && store->TRK_BeginSearchPassive(box.west, box.north, box.east, box.south, 0, 0, 0, 0,
                                                                  scale, true, 0, false) == 1) {
                int tracks = 0;
                while (tracks < m_last.tracks && store->TRK_GetNextTrackPassive(nullptr, nullptr, nullptr) != 0) {
                    const uint32_t* run = nullptr;
                    uint16_t style = 0;
                    while (store->TRK_GetNextBlockPassive(&run, &style) > 0 && run != nullptr)
                        run = nullptr;
                    ++tracks;
                    const double overall =
                        (r * scales + s + static_cast<double>(tracks) / std::max(m_last.tracks, 1)) * 100.0 /
                        (static_cast<double>(repetitions) * scales);
                    m_popup->SetText(Percent(overall));
                    ShowProgress(static_cast<int>(overall));
                }
                store->TRK_EndSearchPassive();
                Log(QStringLiteral("%1;").arg(tracks));
            } else {
                Log(QStringLiteral(" FAIL!"));
            }
            Log(QStringLiteral(" Routes: "));
            if (store != nullptr && store->RTE_BeginSearch(box.west, box.north, box.east, box.south, 0, 0, 0, 0, 0, 0,
                                                           0, 0, scale, 1, 0, 0) == 1) {
                int routes = 0;
                const uint32_t* run = nullptr;
                uint32_t colour = 0;
                while (store->RTE_GetNextRoute(&run, &colour) > 0)
                    ++routes;
                store->RTE_EndSearch();
                Log(QStringLiteral("%1;").arg(routes));
            } else {
                Log(QStringLiteral(" FAIL!"));
            }
            Log(QStringLiteral("\r\n"));
            m_popup->SetText(Percent((s + 1) * 100.0 / scales));
            Pump();
        }
        Log(QStringLiteral("\r\n"));
        ShowProgress((r + 1) * 100 / repetitions);
    }
}

bool UgdsSelfTest::RunStoreTest(int passes, bool ask)
{
    if (m_manager == nullptr || !MakePopup(QStringLiteral("UGDS Test"), QStringLiteral("Starting...")))
        return false;
    Log(QStringLiteral("\r\n--------------------------------------------------\r\n\r\n"));
    LogStamped(QStringLiteral("Starting UGDS test...\r\n\r\n"));
    const auto test = [](const char* label, const std::function<void()>& body) {
        LogStamped(QString::fromLatin1(label) + QStringLiteral("\r\n"));
        body();
        Log(QStringLiteral("---\r\n\r\n"));
    };
    for (int pass = 0; passes == 0 || pass < passes; ++pass) {
        CollectStatistics();
        test("Delete test...", [this] { DeleteTest(); });
        CollectStatistics();
        if (m_popup->AskNextTest(ask, QStringLiteral("Delete test")))
            break;
        test("Insert test...", [this] { InsertTest(); });
        CollectStatistics();
        if (m_popup->AskNextTest(ask, QStringLiteral("Insert test")))
            break;
        test("Query test...", [this] { QueryTest(); });
        if (m_popup->AskNextTest(ask, QStringLiteral("Query test")))
            break;
        test("Access/Modify...", [this] { AccessModifyTest(); });
        if (m_popup->AskNextTest(ask, QStringLiteral("Access/Modify test")))
            break;
        test("Map search test...", [this] { MapSearchTest(1); });
        if (m_popup->AskNextTest(ask, QStringLiteral("Map search test")))
            break;
        test("Delete test...", [this] { DeleteTest(); });
        if (m_popup->AskNextTest(ask, QStringLiteral("Delete test")))
            break;
        test("Insert test...", [this] { InsertTest(); });
        if (!Live())
            break;
    }
    const bool aborted = m_popup->IsAborted();
    LogStamped(aborted ? QStringLiteral("ABORTED!\r\n") : QStringLiteral("FINISHED!\r\n"));
    const QString result = aborted ? QObject::tr("Test aborted!") : QObject::tr("Test completed!");
    ExecMessageBoxFlow(QStringLiteral("%2<br>Log file: <br>%1").arg(LogPath(), result), QString(), kInformationBox,
                       QString(), 0);
    DeletePopup();
    return true;
}

bool UgdsSelfTest::FillStore()
{
    if (m_manager == nullptr)
        return false;
    const int maxWaypoints = m_manager->GetMaxCount(UGDS_Object_e::Waypoint);
    const int maxGeocaches = m_manager->GetMaxCount(UGDS_Object_e::Geocache);
    const int maxTracks = m_manager->GetMaxCount(UGDS_Object_e::Track);
    const int maxRoutes = m_manager->GetMaxCount(UGDS_Object_e::Route);
    const int trackPoints = m_manager->GetMaxPointCount(UGDS_Object_e::Track);
    const int routePoints = m_manager->GetMaxPointCount(UGDS_Object_e::Route);
    SelfTestSeed(0);
    if (!MakePopup(QString(), QString()))
        return false;

    m_popup->SetHeadline(QStringLiteral("UGDS cleaning..."));
    const std::pair<const char*, UGDS_Object_e> kinds[] = {{"Waypoints", UGDS_Object_e::Waypoint},
                                                           {"Geocaches", UGDS_Object_e::Geocache},
                                                           {"Tracks", UGDS_Object_e::Track},
                                                           {"Routes", UGDS_Object_e::Route}};
    int progress = 0;
    for (const auto& [item, kind] : kinds) {
        ShowStep(QString::fromLatin1(item), progress);
        m_manager->DeleteAllOfKind(kind, 0);
        progress += 25;
    }
    ShowProgress(100);

    // One generator per kind: made count objects, stopping at the first failure or the abort.
    const auto generate = [this](const QString& headline, int total, const std::function<bool(int)>& one) {
        int made = 0;
        if (!Live())
            return made;
        m_popup->SetHeadline(headline);
        while (made < total && Live()) {
            if (!one(made + 1))
                break;
            ++made;
            m_popup->SetText(QStringLiteral("%1 / %2").arg(made).arg(total));
            ShowProgress(made * 100 / total);
        }
        return made;
    };
    const int waypoints = generate(QStringLiteral("Waypoints"), maxWaypoints, [this](int number) {
        return InsertWaypoint(QStringLiteral("Wpt %1").arg(number), false) != 0;
    });
    const int geocaches = generate(QStringLiteral("Geocaches"), maxGeocaches, [this](int number) {
        const QString code = m_manager->MakeUniqueName(UGDS_Object_e::Geocache, QStringLiteral("CV"));
        return InsertGeocache(code, QStringLiteral("Gc %1").arg(number), true, false) != 0;
    });
    const int routes = generate(QStringLiteral("Routes"), maxRoutes, [&](int number) {
        return InsertRoute(QStringLiteral("Rte %1").arg(number), routePoints, false) != 0;
    });
    const int tracks = generate(QStringLiteral("Tracks"), maxTracks, [&](int number) {
        return InsertTrack(QStringLiteral("Trk %1").arg(number), trackPoints, false) != 0;
    });

    const QString counts =
        QStringLiteral("Waypoints: %1<br>Geocaches: %2<br>Tracks (%3 pts): %4<br>Routes (%5 pts): %6<br>")
            .arg(waypoints)
            .arg(geocaches)
            .arg(trackPoints)
            .arg(tracks)
            .arg(routePoints)
            .arg(routes);
    ExecMessageBoxFlow(counts, QString(), kInformationBox, QString(), 0);
    DeletePopup();
    return true;
}

bool FillStore(QWidget* parent)
{
    QWidget* owner = ParentOr(parent);
    if (owner == nullptr)
        return false;
    UgdsSelfTest test(UgdsManager::Instance(), owner);
    return test.FillStore();
}

bool RunStoreTest(QWidget* parent, int passes, bool ask)
{
    QWidget* owner = ParentOr(parent);
    if (owner == nullptr)
        return false;
    UgdsSelfTest test(UgdsManager::Instance(), owner);
    return test.RunStoreTest(passes, ask);
}

}  // namespace UserDataObjects
