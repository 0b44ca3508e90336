// Geocaches: the value sets and their texts, the cache object over a real store (new-cache
// defaults, ratings read back, status and logs with the time to find, partial saves), the list's
// cache of recent objects, the query texts built and read back, and a GPX of caches compared
// with what gpsbabel reads from it.
#include "ActiveRouteServices.h"
#include "CGeocacheImpl.h"
#include "CGeocachesDataManager.h"
#include "CGeocachesSSProvider.h"
#include "ProductConfig.h"
#include "UdoStoreFixture.h"
#include "cvnCDataItem.h"
#include "cvnCManager.h"
#include "cvnOffRoadGuidanceData.h"

#include <QCoreApplication>
#include <QFile>
#include <QTranslator>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace UgdsManagerTesting;
using namespace Geocaches;
using UserDataObjects::UdoID_t;

// ---- value sets --------------------------------------------------------------------------------

// Answers every text with its context in brackets, so that a test sees which context was asked.
class ContextTranslator : public QTranslator {
public:
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        return QStringLiteral("[%1]%2").arg(QLatin1String(context), QLatin1String(source));
    }
    bool isEmpty() const override { return false; }
};

TEST(GeocacheValueSets, TextsAndTheirContexts)
{
    struct Row {
        QString (*text)(uint32_t, bool);
        uint32_t bit;
        const char* plain;
        const char* translated;
    };
    const Row rows[] = {
        {GetTypeText, 0x2, "Traditional Cache", "[Geocache type]Traditional Cache"},
        {GetTypeText, 0x1000, "GPS Adventures Exhibit", "[Geocache type]GPS Adventures Exhibit"},
        {GetTypeText, 0x6, "Traditional Cache", "[Geocache type]Traditional Cache"},  // the lowest bit
        {GetStatusText, 0x8, "Needs Maintenance", "[Geocache status]Needs Maintenance"},
        {GetSizeText, 0x4, "Small", "[Geocache size]Small"},
        {GetRatingText, 0x1, "", "[Geocache rating]---"},
        {GetRatingText, 0x8, "2", "[Geocache rating]2.0"},
        {GetRatingText, 0x10, "2.5", "[Geocache rating]2.5"},
        {GetRatingText, 0x200, "5", "[Geocache rating]5.0"},
    };
    ContextTranslator translator;
    ASSERT_TRUE(QCoreApplication::installTranslator(&translator));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.plain);
        EXPECT_EQ(row.text(row.bit, false), QString::fromLatin1(row.plain));
        EXPECT_EQ(row.text(row.bit, true), QString::fromLatin1(row.translated));
    }
    // No value, and bits beyond each table: a null text.
    using TextOf = QString (*)(uint32_t, bool);
    const std::pair<TextOf, uint32_t> beyond[] = {
        {GetTypeText, 0x2000u}, {GetStatusText, 0x40u}, {GetSizeText, 0x80u}, {GetRatingText, 0x400u}, {GetTypeText, 0u}};
    for (const auto& [text, bit] : beyond) {
        EXPECT_TRUE(text(bit, false).isNull()) << bit;
        EXPECT_TRUE(text(bit, true).isNull()) << bit;
    }
    // Log types are never translated.
    EXPECT_EQ(GetLogTypeText(0x4), QStringLiteral("Didn't find it"));
    QCoreApplication::removeTranslator(&translator);
    EXPECT_TRUE(GetLogTypeText(0x800).isNull());
}

TEST(GeocacheValueSets, ParsingTexts)
{
    struct Row {
        const char* text;
        bool ok;
        uint32_t bit;
    };
    for (const Row& row : {Row{"2", true, 0x8}, Row{"1", true, 0x2}, Row{"1.5", true, 0x4}, Row{"5", true, 0x200},
                           Row{"0.999", true, 0x2}, Row{"0.5", false, 0x1}, Row{"5.5", false, 0x1},
                           Row{"abc", false, 0x1}, Row{"", false, 0x1}}) {
        uint32_t bit = 0;
        EXPECT_EQ(ParseRating(QString::fromLatin1(row.text), bit), row.ok) << row.text;
        EXPECT_EQ(bit, row.bit) << row.text;
    }
    uint32_t bit = 0;
    EXPECT_TRUE(ParseSize(QStringLiteral("rEgUlAr"), bit));
    EXPECT_EQ(bit, 0x8u);
    EXPECT_FALSE(ParseSize(QStringLiteral("Huge"), bit));
    EXPECT_EQ(bit, 0x1u);
    EXPECT_TRUE(ParseStatus(QStringLiteral("not found"), bit));
    EXPECT_EQ(bit, 0x2u);
    EXPECT_FALSE(ParseStatus(QStringLiteral("Lost"), bit));
    EXPECT_EQ(bit, 0x4u);
    EXPECT_EQ(ParseLogType(QStringLiteral("didn't FIND it")), 0x4);
    EXPECT_EQ(ParseLogType(QStringLiteral("Archived")), 0x1);
    EXPECT_EQ(ParseLogType(QString()), 0x1);

    // Indices: sizes 0-6, ratings 0-8 from 1.0 on.
    EXPECT_TRUE(SizeFromIndex(6, bit));
    EXPECT_EQ(bit, 0x40u);
    EXPECT_FALSE(SizeFromIndex(7, bit));
    EXPECT_EQ(bit, 0x1u);
    EXPECT_TRUE(RatingFromIndex(0, bit));
    EXPECT_EQ(bit, 0x2u);
    EXPECT_TRUE(RatingFromIndex(8, bit));
    EXPECT_EQ(bit, 0x200u);
    EXPECT_FALSE(RatingFromIndex(-1, bit));
    EXPECT_EQ(bit, 0x1u);
}

TEST(GeocacheValueSets, StatusFromTheStoreFlags)
{
    const std::pair<uint32_t, GeocacheStatus> rows[] = {
        {0x0, Found},         {0x2000, NotFound},       {0x4000, NotAttempted},
        {0x6000, NotAttempted}, {0x8000, NeedsMaintenance}, {0x8003, NeedsMaintenance},
    };
    for (const auto& [flags, status] : rows)
        EXPECT_EQ(StatusFromFlags(flags), status) << std::hex << flags;
}

// ---- over a real store -------------------------------------------------------------------------

constexpr int kWriteNote = 0x200;
constexpr uint16_t kTraditional = 84;  // the store's default geocache symbol
constexpr uint16_t kMulti = 86;
constexpr uint16_t kVirtual = 85;
constexpr uint16_t kEarth = 88;

// The guidance record's producer: holds one record and gives it to every new subscriber.
class GuidanceNode : public cvnBCComponent {
public:
    using Item = cvnCDataItem<cvnOffRoadGuidanceData_t>;

    void Hold(int32_t elapsedSeconds)
    {
        cvnOffRoadGuidanceData_t record;
        record.elapsedTime = elapsedSeconds;
        record.valid = 1;
        ASSERT_EQ(item.Lock(), 0);
        item.SetRecord(record);
        item.Unlock();
        SetDataObject(CGeocacheImpl::kGuidanceId, &item);
        holding = true;
    }
    cvnData* GetDataObject(uint32_t id) override
    {
        return holding && id == CGeocacheImpl::kGuidanceId ? &item : nullptr;
    }

    Item item{CGeocacheImpl::kGuidanceId, true};
    bool holding = false;
};

class TestBus : public cvnCManager {
public:
    int InitPlatform(const char16_t*) override { return 0; }
    int OnSetSavedSettingsPath(int) override { return 0; }
    int ShutdownPlatform() override { return 0; }
    int Configure() override { return 0; }
};

void KeepNode(cvnBCComponent*) {}

// An active route whose last point is the one the test names.
class RouteToPoint : public IActiveRouteServices {
public:
    bool HasActiveRoute() override { return active; }
    bool ActiveRoute(ActiveRouteState& out) override
    {
        out.pointCount = 3;
        return active;
    }
    int CurrentTargetIndex() override { return 2; }
    bool RoutePoint(int index, PointInfo& point) override
    {
        if (index != 2)
            return false;
        point = last;
        return true;
    }
    QObject* RouteCalculationManager() override { return nullptr; }
    int ActiveTripStatus() override { return 0; }
    std::shared_ptr<const IRouteManeuverTable> ActiveManeuverTable() override { return nullptr; }

    bool active = false;
    PointInfo last;
};

// Debug lines written while it lives.
class DebugLines {
public:
    DebugLines()
    {
        s_lines = &lines;
        m_previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
            s_lines->push_back(text);
        });
    }
    ~DebugLines() { qInstallMessageHandler(m_previous); }
    std::vector<QString> lines;

private:
    static inline std::vector<QString>* s_lines = nullptr;
    QtMessageHandler m_previous;
};

std::string CacheGpx(const std::string& code, const std::string& type, const std::string& container,
                     const std::string& difficulty, const std::string& terrain, const std::string& extra = "")
{
    return "<wpt lat=\"46.6\" lon=\"7.3\"><time>2010-05-01T10:00:00Z</time><name>" + code +
           "</name><desc>" + code + " by tess</desc><sym>Geocache</sym><type>Geocache|" + type +
           "</type><groundspeak:cache id=\"1" + code.substr(2) +
           "\" available=\"True\" archived=\"False\" xmlns:groundspeak=\"http://www.groundspeak.com/cache/1/0\">"
           "<groundspeak:name>" + code + " box</groundspeak:name><groundspeak:placed_by>tess</groundspeak:placed_by>"
           "<groundspeak:owner id=\"5\">tess</groundspeak:owner><groundspeak:type>" + type +
           "</groundspeak:type><groundspeak:container>" + container + "</groundspeak:container>"
           "<groundspeak:difficulty>" + difficulty + "</groundspeak:difficulty><groundspeak:terrain>" + terrain +
           "</groundspeak:terrain>" + extra + "</groundspeak:cache></wpt>";
}

std::string GpxFile(const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<gpx version=\"1.0\" creator=\"t\" "
           "xmlns=\"http://www.topografix.com/GPX/1/0\">\r\n" + body + "\r\n</gpx>\r\n";
}

class GeocachesTest : public UdoStoreTest {
protected:
    void BeforeInit() override
    {
        // The device's own files for what is changed of imported caches.
        ini_[QStringLiteral("GcExtensionsFile")] = QStringLiteral("GC\\Extensions.bin");
        ini_[QStringLiteral("GcLogsFile")] = QStringLiteral("GC\\Logs.bin");
        WriteHost("HDD/APP/usr_symbols.bin", WaypointSymbolFile({{"Anchor", "", 3},
                                                                 {"Earthcache", "", kEarth},
                                                                 {"Multi-cache", "", kMulti},
                                                                 {"Traditional Cache", "", kTraditional},
                                                                 {"Virtual Cache", "", kVirtual},
                                                                 {"Waypoint", "", 9}}));
    }
    void SetUp() override
    {
        UdoStoreTest::SetUp();
        ProductConfig::ResetForTest();
        ResetTypeSymbols();
        UserDataObjects::UdoServices s = UserDataObjects::Services();
        s.writeIntSetting = [this](uint32_t id, int value, bool) {
            settings_[id] = value;
            return true;
        };
        UserDataObjects::SetUdoServices(s);
        SetActiveRouteServices(&route_);
        CreateGeocachesDataManager(data_);
        ASSERT_TRUE(data_);
    }
    void TearDown() override
    {
        data_.reset();
        SetActiveRouteServices(nullptr);
        ProductConfig::ResetForTest();
        ResetTypeSymbols();
        UdoStoreTest::TearDown();
    }

    void Import(const std::string& body)
    {
        WriteHost("HDD/in/caches.gpx", GpxFile(body));
        ImportStatistics statistics;
        ASSERT_TRUE(M().ImportFile(QStringLiteral("\\HDD\\in\\caches.gpx"), &statistics, 0x183));
        ASSERT_GT(statistics.geocaches, 0u);
    }
    IGeocachePtr Stored(const QString& code)
    {
        const IGeocacheInfoPtr found = FindGeocacheByNameOrId(code);
        EXPECT_TRUE(found) << code.toStdString();
        return found ? data_->GetObject(found->GetId()) : IGeocachePtr();
    }
    static CGeocacheImpl* Raw(const IGeocachePtr& cache) { return dynamic_cast<CGeocacheImpl*>(cache.data()); }

    // The cache as the active route's destination, the guidance held with the elapsed time.
    void Guide(UdoID_t id, int32_t elapsedSeconds)
    {
        route_.active = true;
        route_.last.objectType = 1;
        route_.last.objectId = id;
        guidance_.Hold(elapsedSeconds);
    }

    RouteToPoint route_;
    GuidanceNode guidance_;
    IGeocachesDataManagerPtr data_;
};

TEST_F(GeocachesTest, ANewCacheWithoutAFixStoresNoElevation)
{
    // The receiver gives no altitude: the cache must not carry -9999 as its elevation.
    currentAltitude_ = -9999.0;
    IGeocachePtr cache = data_->CreateObject();
    CGeocacheImpl* raw = Raw(cache);
    ASSERT_NE(raw, nullptr);
    EXPECT_FALSE(raw->Record()->GetSetMask() & CGeocacheImpl::kEle);
    EXPECT_EQ(cache->GetGcId(), QStringLiteral("CV1"));
    EXPECT_EQ(cache->GetName(), QStringLiteral("NewGC1"));
    EXPECT_EQ(raw->Record()->GetValue(CGeocacheImpl::kCacheType), QStringLiteral("Traditional Cache"));
    EXPECT_EQ(raw->Record()->GetValue(CGeocacheImpl::kWptType), QStringLiteral("Geocache"));
    EXPECT_EQ(raw->Record()->GetValue(CGeocacheImpl::kLat), QStringLiteral("46.500000000000"));
    EXPECT_EQ(cache->GetStatus(), NotAttempted);
    EXPECT_EQ(cache->GetSymbolId(), kTraditional);
    EXPECT_TRUE(cache->IsUserCreated());
    ASSERT_EQ(cache->Save(false), 0);
    ASSERT_NE(cache->GetId(), 0u);
    const QByteArray text = M().ReadObjectText(cache->GetId(), UGDS_REC_GEOCACHE);
    EXPECT_TRUE(text.contains("<name>CV1</name>")) << text.constData();
    EXPECT_FALSE(text.contains("<ele>")) << text.constData();
    EXPECT_FALSE(text.contains("-9999")) << text.constData();
    IGeocachePtr read = data_->GetObject(cache->GetId());
    EXPECT_EQ(read->GetPosition().altitude, -9999.0);
    EXPECT_EQ(read->GetName(), QStringLiteral("NewGC1"));
    EXPECT_TRUE(read->IsUserCreated());

    // With a fix the altitude is kept, two decimals.
    currentAltitude_ = 512.345;
    IGeocachePtr second = data_->CreateObject();
    EXPECT_EQ(Raw(second)->Record()->GetValue(CGeocacheImpl::kEle), QStringLiteral("512.35"));
    EXPECT_EQ(second->GetGcId(), QStringLiteral("CV2"));
    // And an edit to no altitude removes it.
    second->SetPosition(47.0, 8.0, -9999.0);
    EXPECT_FALSE(Raw(second)->Record()->GetSetMask() & CGeocacheImpl::kEle);
    EXPECT_DOUBLE_EQ(second->GetPosition().latitude, 47.0);
}

TEST_F(GeocachesTest, RatingsAndContainersReadBackOrFallBackWithADebugLine)
{
    IGeocachePtr cache = data_->CreateObject();
    GeocacheRecord* record = Raw(cache)->Record();
    struct Row {
        const char* text;
        uint32_t bit;
        bool logged;
    };
    for (const Row& row : {Row{"2", 0x8, false}, Row{"4.5", 0x100, false}, Row{"", 0x1, false},
                           Row{"0.5", 0x1, true}, Row{"5.5", 0x1, true}, Row{"abc", 0x1, true}}) {
        SCOPED_TRACE(row.text);
        record->SetValue(CGeocacheImpl::kDifficulty, QString::fromLatin1(row.text));
        record->SetValue(CGeocacheImpl::kTerrain, QString::fromLatin1(row.text));
        DebugLines debug;
        EXPECT_EQ(cache->GetDifficulty(), row.bit);
        EXPECT_EQ(cache->GetTerrain(), row.bit);
        if (row.logged) {
            EXPECT_EQ(debug.lines, (std::vector<QString>{
                                       QStringLiteral("Unknown geocache difficulty: '%1', GCID: 'CV1' !").arg(row.text),
                                       QStringLiteral("Unknown geocache terrain: '%1', GCID: 'CV1' !").arg(row.text)}));
        } else {
            EXPECT_TRUE(debug.lines.empty());
        }
    }
    {
        record->SetValue(CGeocacheImpl::kContainer, QStringLiteral("Huge"));
        DebugLines debug;
        EXPECT_EQ(cache->GetContainer(), 0x1u);
        EXPECT_EQ(debug.lines,
                  std::vector<QString>{QStringLiteral("Unknown geocache container type: 'Huge', GCID: 'CV1' !")});
    }

    // Stored forms: no rating is an empty text, whole numbers lose ".0".
    for (const auto& [bit, text] : {std::pair{0x1u, ""}, std::pair{0x200u, "5"}, std::pair{0x4u, "1.5"}}) {
        EXPECT_TRUE(cache->SetDifficulty(bit));
        EXPECT_EQ(record->GetValue(CGeocacheImpl::kDifficulty), QString::fromLatin1(text)) << bit;
    }
    EXPECT_TRUE(cache->SetContainer(0x10));
    EXPECT_EQ(record->GetValue(CGeocacheImpl::kContainer), QStringLiteral("Large"));
    EXPECT_EQ(cache->GetContainer(), 0x10u);
}

TEST_F(GeocachesTest, StatusAndLogsWithTheTimeToFind)
{
    TestBus bus;
    ASSERT_EQ(cvnCManager::RegisterComponent(0x1C000000, &guidance_, &KeepNode), 0);
    IGeocachePtr cache = data_->CreateObject();
    ASSERT_EQ(cache->Save(false), 0);
    const UdoID_t id = cache->GetId();
    textSettings_[kGcAvgTimeFind] = QStringLiteral("600(2)");
    textSettings_[kTripAvgTimeFind] = QStringLiteral("0(0)");
    textSettings_[kATrackAvgTimeFind] = QStringLiteral("0(0)");
    settings_[kGcFindCount] = 4;

    // Not the route's destination: no note, no accumulators.
    EXPECT_TRUE(cache->SetStatus(NotFound, QStringLiteral("nothing there")));
    EXPECT_EQ(cache->GetStatus(), NotFound);
    CGeocacheLogListPtr logs = cache->GetLogs(0);
    ASSERT_EQ(logs->GetCount(), 1);
    EXPECT_EQ(logs->GetLog(0)->GetText(), QStringLiteral("nothing there"));
    EXPECT_TRUE(logs->GetLog(0)->GetTimeToFind().isNull());
    EXPECT_EQ(textSettings_[kGcAvgTimeFind], QStringLiteral("600(2)"));

    // A status without a log of its own changes nothing.
    for (GeocacheStatus other : {NotAttempted, static_cast<GeocacheStatus>(0)}) {
        EXPECT_FALSE(cache->SetStatus(other, QStringLiteral("x")));
        EXPECT_EQ(cache->GetStatus(), NotFound);
    }
    EXPECT_FALSE(cache->AddLog(kLogUnknown, QStringLiteral("x")));
    EXPECT_EQ(cache->GetLogs(0)->GetCount(), 1);

    // The destination, found after 59 seconds: one minute, on the found accumulator too.
    Guide(id, 59);
    EXPECT_TRUE(cache->SetStatus(Found, QStringLiteral("TFTC")));
    EXPECT_EQ(cache->GetStatus(), Found);
    EXPECT_EQ(settings_[kGcFindCount], 5);
    logs = cache->GetLogs(0);
    ASSERT_EQ(logs->GetCount(), 2);
    EXPECT_EQ(logs->GetLog(0)->GetType(), kLogFound);
    EXPECT_EQ(logs->GetLog(0)->GetText(), QStringLiteral("TFTC[Time to Find: 1 min]"));
    EXPECT_EQ(logs->GetLog(0)->GetTimeToFind(), QStringLiteral("1 min"));
    EXPECT_TRUE(logs->GetLog(0)->IsEditable());
    EXPECT_EQ(textSettings_[kGcAvgTimeFind], QStringLiteral("659(3)"));
    EXPECT_EQ(textSettings_[kTripAvgTimeFind], QStringLiteral("59(1)"));

    // 90 seconds on 600(2) gives 690(3); a "Didn't find it" counts on the trip and track ones only.
    textSettings_[kGcAvgTimeFind] = QStringLiteral("600(2)");
    Guide(id, 90);
    EXPECT_TRUE(cache->AddLog(kLogFound, QString()));
    EXPECT_EQ(textSettings_[kGcAvgTimeFind], QStringLiteral("690(3)"));
    EXPECT_TRUE(cache->AddLog(kLogNotFound, QStringLiteral("again")));
    EXPECT_EQ(textSettings_[kGcAvgTimeFind], QStringLiteral("690(3)"));
    EXPECT_EQ(textSettings_[kATrackAvgTimeFind], QStringLiteral("239(3)"));
    EXPECT_EQ(cache->GetLogs(0)->GetLog(0)->GetText(), QStringLiteral("again[Time to Find: 1 min]"));
    // Another cache is the destination: this one gets no note.
    route_.last.objectId = id + 16;
    EXPECT_TRUE(cache->AddLog(kLogFound, QStringLiteral("plain")));
    EXPECT_EQ(cache->GetLogs(0)->GetLog(0)->GetText(), QStringLiteral("plain"));
    bus.Shutdown();
}

TEST_F(GeocachesTest, TwentyLogsAtMostAndTheStatusFollowsDeletedLogs)
{
    IGeocachePtr cache = data_->CreateObject();
    for (int i = 1; i <= 21; ++i)
        ASSERT_TRUE(cache->AddLog(kWriteNote, QStringLiteral("note %1").arg(i)));
    CGeocacheLogListPtr logs = cache->GetLogs(0);
    ASSERT_EQ(logs->GetCount(), 20);
    EXPECT_EQ(logs->GetLog(0)->GetText(), QStringLiteral("note 21"));   // newest first
    EXPECT_EQ(logs->GetLog(19)->GetText(), QStringLiteral("note 2"));   // the oldest dropped
    EXPECT_FALSE(logs->GetLog(20));
    EXPECT_FALSE(logs->GetLog(-1));
    EXPECT_EQ(cache->DeleteLogs(0x200), 20);

    // "Didn't find it", then "Found it": deleting the find leaves Not Found.
    ASSERT_TRUE(cache->SetStatus(NotFound, QString()));
    ASSERT_TRUE(cache->SetStatus(Found, QString()));
    ASSERT_TRUE(cache->AddLog(kWriteNote, QStringLiteral("after")));
    EXPECT_EQ(cache->GetStatus(), Found);
    EXPECT_EQ(cache->GetLogs(0)->FindFirst(kLogFound | kLogNotFound)->GetType(), kLogFound);
    EXPECT_TRUE(cache->DeleteLog(1));
    EXPECT_EQ(cache->GetStatus(), NotFound);
    EXPECT_FALSE(cache->DeleteLog(5));
    EXPECT_EQ(cache->DeleteLogs(0x7FF), 2);
    EXPECT_EQ(cache->GetStatus(), NotAttempted);
    EXPECT_EQ(cache->DeleteLogs(0x7FF), 0);
}

TEST_F(GeocachesTest, UserCreatedCachesAndSymbols)
{
    ASSERT_NO_FATAL_FAILURE(Import(CacheGpx("CV12", "Multi-cache", "Small", "2", "3") +
                                   CacheGpx("GC12", "Virtual Cache", "Virtual", "1", "1") +
                                   CacheGpx("cv13", "Traditional Cache", "Micro", "1", "1")));
    IGeocacheInfoListPtr list = data_->CreateList(QStringLiteral("SEARCH(GEOCACHES),SORT_BY(GC_ID)"));
    ASSERT_EQ(list->Count(), 3);
    std::map<QString, bool> userCreated;
    std::map<QString, UdoID_t> ids;
    for (int i = 0; i < list->Count(); ++i) {
        userCreated[list->GetItem(i)->GetGcId()] = list->GetItem(i)->IsUserCreated();
        ids[list->GetItem(i)->GetGcId()] = list->GetID(i);
    }
    EXPECT_EQ(userCreated, (std::map<QString, bool>{{QStringLiteral("CV12"), true},
                                                    {QStringLiteral("GC12"), false},
                                                    {QStringLiteral("cv13"), false}}));

    // An imported cache keeps its symbol except on model kind 3.
    IGeocachePtr imported = data_->GetObject(ids[QStringLiteral("GC12")]);
    ASSERT_TRUE(imported);
    const uint16_t before = imported->GetSymbolId();
    EXPECT_FALSE(imported->SetType(0x100));
    EXPECT_EQ(imported->GetSymbolId(), before);
    ProductConfig::ResetForTest(3);
    EXPECT_TRUE(imported->SetType(0x100));
    EXPECT_EQ(imported->GetSymbolId(), kMulti);
    EXPECT_EQ(Raw(imported)->Record()->GetValue(CGeocacheImpl::kCacheType), QStringLiteral("Multi-cache"));
    ProductConfig::ResetForTest();
    IGeocachePtr own = data_->CreateObject();
    EXPECT_TRUE(own->SetType(0x4));
    EXPECT_EQ(own->GetSymbolId(), kVirtual);
    EXPECT_FALSE(own->SetType(0x8)) << "a type without a symbol";
    EXPECT_FALSE(own->SetSymbol(4242));
    EXPECT_EQ(own->GetSymbolId(), kVirtual);
}

TEST_F(GeocachesTest, APartialSaveWritesOnlyItsFieldsInTheNewForm)
{
    ASSERT_NO_FATAL_FAILURE(Import(CacheGpx(
        "GC77", "Traditional Cache", "Small", "2", "3",
        "<groundspeak:encoded_hints>under the stone</groundspeak:encoded_hints>")));
    IGeocachePtr cache = Stored(QStringLiteral("GC77"));
    ASSERT_TRUE(cache);
    EXPECT_FALSE(cache->IsUserCreated());
    const QByteArray imported = M().ReadObjectText(cache->GetId(), UGDS_REC_GEOCACHE);
    EXPECT_TRUE(cache->SetName(QStringLiteral("Renamed box")));
    EXPECT_TRUE(cache->SetHint(QStringLiteral("changed hint")));
    EXPECT_TRUE(cache->SetDifficulty(0x20));
    EXPECT_TRUE(cache->SetStatus(NotFound, QStringLiteral("muggles")));
    // The first save of an imported cache: the store has nothing of the device's for it yet.
    ASSERT_EQ(cache->Save(false), 0);
    EXPECT_EQ(Raw(cache)->Record()->GetRecordType(), UGDS_REC_NEW_GEOCACHE);

    QByteArray text = M().ReadObjectText(cache->GetId(), UGDS_REC_NEW_GEOCACHE);
    EXPECT_TRUE(text.contains("<gpx version=\"1.1\"")) << text.constData();
    EXPECT_TRUE(text.contains("<extensions>")) << text.constData();
    EXPECT_TRUE(text.contains("<groundspeak:name>Renamed box</groundspeak:name>")) << text.constData();
    EXPECT_TRUE(text.contains("<groundspeak:difficulty>3</groundspeak:difficulty>")) << text.constData();
    EXPECT_FALSE(text.contains("hint")) << "the hint is not one of a partial save's fields";
    EXPECT_FALSE(text.contains("placed_by")) << "nor is anything else of the imported text";
    EXPECT_EQ(M().ReadObjectText(cache->GetId(), UGDS_REC_GEOCACHE), imported) << "the imported text stays";

    // The log is kept with it, and a second save edits that text.
    IGeocachePtr again = data_->GetObject(cache->GetId());
    CGeocacheLogListPtr logs = again->GetLogs(0);
    ASSERT_GE(logs->GetCount(), 1);
    EXPECT_EQ(logs->GetLog(0)->GetText(), QStringLiteral("muggles"));
    EXPECT_TRUE(again->SetName(QStringLiteral("Second name")));
    ASSERT_EQ(again->Save(false), 0);
    text = M().ReadObjectText(cache->GetId(), UGDS_REC_NEW_GEOCACHE);
    EXPECT_TRUE(text.contains("Second name")) << text.constData();
    EXPECT_EQ(text.count("<groundspeak:cache"), 1) << text.constData();
}

TEST_F(GeocachesTest, ListKeepsSixteenRecentObjectsAndFindsByCode)
{
    std::string body;
    for (int i = 0; i < 17; ++i)
        body += CacheGpx("GC" + std::to_string(100 + i), "Traditional Cache", "Small", "1", "1");
    ASSERT_NO_FATAL_FAILURE(Import(body));
    IGeocacheInfoListPtr list = data_->CreateList(QStringLiteral("SEARCH(GEOCACHES),SORT_BY(GC_ID)"));
    ASSERT_EQ(list->Count(), 17);
    auto* raw = dynamic_cast<CGeocacheListImpl*>(list.data());
    const IGeocacheInfoPtr first = list->GetItem(0);
    EXPECT_EQ(list->GetItem(0), first);  // a hit gives the cached object
    for (int i = 1; i < 16; ++i)
        list->GetItem(i);
    list->GetItem(0);  // the first is now the most recent, the second the least
    list->GetItem(16);
    EXPECT_TRUE(raw->IsCached(list->GetID(0)));
    EXPECT_FALSE(raw->IsCached(list->GetID(1)));
    EXPECT_TRUE(raw->IsCached(list->GetID(16)));
    EXPECT_FALSE(list->GetItem(17));
    EXPECT_FALSE(list->GetItem(-1));
    EXPECT_FALSE(data_->CreateList(QString()));
    EXPECT_FALSE(data_->GetObject(0));

    // By code: the first two characters do not count; the found object outlives its manager.
    const IGeocacheInfoPtr found = FindGeocacheByNameOrId(QStringLiteral("xx105"));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->GetGcId(), QStringLiteral("GC105"));
    EXPECT_EQ(found->GetName(), QStringLiteral("GC105 box"));
    EXPECT_EQ(found->GetFilePath().isEmpty(), false);
    EXPECT_FALSE(FindGeocacheByNameOrId(QString()));
    EXPECT_FALSE(FindGeocacheByNameOrId(QStringLiteral("GC999")));

    // The edit view of a list's object is the same object.
    const IGeocachePtr edit = data_->EditObject(first);
    EXPECT_EQ(static_cast<IGeocacheInfo*>(edit.data()), first.data());
    EXPECT_FALSE(data_->EditObject(IGeocacheInfoPtr()));

    double minLat = 0, minLon = 0, maxLat = 0, maxLon = 0;
    ASSERT_TRUE(data_->GetBoundingBox(list, 0, 99, &minLat, &minLon, &maxLat, &maxLon));
    EXPECT_DOUBLE_EQ(minLat, 46.5);  // the current position
    EXPECT_DOUBLE_EQ(maxLat, 46.6);
    EXPECT_DOUBLE_EQ(maxLon, 7.3);
    EXPECT_FALSE(data_->GetBoundingBox(list, 17, 1, &minLat, &minLon, &maxLat, &maxLon));
    EXPECT_FALSE(data_->GetBoundingBox({}, 0, 1, &minLat, &minLon, &maxLat, &maxLon));
}

TEST_F(GeocachesTest, MediaFlagGoToPointAndSummary)
{
    IGeocachePtr cache = data_->CreateObject();
    ASSERT_EQ(cache->Save(false), 0);
    EXPECT_FALSE(cache->HasMedia());
    UserDataObjects::CMediaAttachments* media = cache->Media();
    ASSERT_TRUE(media->AddMedia(QStringLiteral("\\SDMMC\\IMG\\a.jpg"), 0));
    ASSERT_TRUE(media->AddMedia(QStringLiteral("\\SDMMC\\IMG\\b.jpg"), 0));
    EXPECT_TRUE(cache->HasMedia());
    EXPECT_EQ(media->RemoveMedia(QStringLiteral("\\SDMMC\\IMG\\a.jpg")), 1);
    EXPECT_TRUE(cache->HasMedia());
    EXPECT_EQ(media->RemoveMedia(0), 0);
    EXPECT_FALSE(cache->HasMedia());
    EXPECT_EQ(media->SyncMedia({QStringLiteral("\\SDMMC\\IMG\\c.jpg")}, 1), 1);
    EXPECT_TRUE(cache->HasMedia());
    WriteHost("SDMMC/IMG/c.jpg", "picture");  // a file that is gone keeps its attachment
    EXPECT_EQ(media->SyncMedia({}, 1), 0);
    EXPECT_FALSE(cache->HasMedia());

    // The go-to point is the cache: point type 1, its id and name, icon flags 9.
    cache->CreateGotoRoute();
    ASSERT_EQ(gotoPoints_.size(), 1u);
    EXPECT_EQ(gotoPoints_[0].objectType, 1);
    EXPECT_EQ(gotoPoints_[0].objectId, cache->GetId());
    EXPECT_EQ(gotoPoints_[0].name, QStringLiteral("NewGC1"));
    EXPECT_DOUBLE_EQ(gotoPoints_[0].latitude, 46.5);

    // Without logs or guidance the summary has six empty values; guided, both times to find
    // show the guidance's time.
    const QString empty = QStringLiteral(
        "<p><table><tr><td>Date Found:</td><td></td></tr><tr><td>Time Found:</td><td></td></tr><tr><td>Time to "
        "Find:</td><td>%1</td></tr><tr></tr><tr><td>Date Not Found:</td><td></td></tr><tr><td>Time Not "
        "Found:</td><td></td></tr><tr><td>Time to Find:</td><td>%1</td></tr></table></p>");
    EXPECT_EQ(cache->GetSummaryHtml(), empty.arg(QString()));
    TestBus bus;
    ASSERT_EQ(cvnCManager::RegisterComponent(0x1C000000, &guidance_, &KeepNode), 0);
    Guide(cache->GetId(), 125);
    EXPECT_EQ(cache->GetSummaryHtml(), empty.arg(formatter_.FormatDuration(125)));
    // A "Didn't find it" log answers its own half; the found half still shows the guidance.
    ASSERT_TRUE(cache->AddLog(kLogNotFound, QStringLiteral("no")));
    const QString summary = cache->GetSummaryHtml();
    EXPECT_TRUE(summary.contains(QStringLiteral("Time to Find:</td><td>%1</td></tr><tr></tr>")
                                     .arg(formatter_.FormatDuration(125))))
        << summary.toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("Time to Find:</td><td>2 min</td></tr></table>")))
        << summary.toStdString();
    EXPECT_FALSE(summary.contains(QStringLiteral("Date Not Found:</td><td></td>"))) << summary.toStdString();
    bus.Shutdown();
}

TEST_F(GeocachesTest, AnImportedCachesLogsComeReadOnlyFromItsText)
{
    std::string logs;
    for (int i = 1; i <= 3; ++i)
        logs += "<groundspeak:log id=\"" + std::to_string(i) + "\"><groundspeak:date>2024-05-0" + std::to_string(i) +
                "T10:00:00Z</groundspeak:date><groundspeak:type>Found it</groundspeak:type><groundspeak:finder "
                "id=\"1\">finder " + std::to_string(i) + "</groundspeak:finder><groundspeak:text "
                "encoded=\"True\">log " + std::to_string(i) + "</groundspeak:text></groundspeak:log>";
    ASSERT_NO_FATAL_FAILURE(
        Import(CacheGpx("GC88", "Traditional Cache", "Small", "2", "3", "<groundspeak:logs>" + logs + "</groundspeak:logs>")));
    IGeocachePtr cache = Stored(QStringLiteral("GC88"));
    ASSERT_TRUE(cache);
    CGeocacheLogListPtr list = cache->GetLogs(2);
    ASSERT_EQ(list->GetCount(), 2);
    EXPECT_FALSE(list->GetLog(0)->IsEditable());
    EXPECT_EQ(list->GetLog(1)->GetFinder(), QStringLiteral("finder 2"));
    EXPECT_TRUE(list->GetLog(1)->IsTextEncoded());
    EXPECT_FALSE(list->GetLog(0)->AppendMediaNote(QStringLiteral("a.jpg")));
    EXPECT_FALSE(list->FindFirst(kLogFound)) << "only the record's own logs are searched";
    EXPECT_EQ(cache->GetLogs(0)->GetCount(), 3);
    // The device's log comes first and editable, the imported ones after it.
    ASSERT_TRUE(cache->AddLog(kLogNotFound, QStringLiteral("mine")));
    list = cache->GetLogs(0);
    ASSERT_EQ(list->GetCount(), 4);
    EXPECT_TRUE(list->GetLog(0)->IsEditable());
    EXPECT_TRUE(list->GetLog(0)->AppendMediaNote(QStringLiteral("a.jpg")));
    EXPECT_EQ(list->GetLog(0)->GetText(), QStringLiteral("mine [Attached media: a.jpg]"));
    EXPECT_EQ(list->GetLog(3)->GetText(), QStringLiteral("log 3"));
}

// ---- query texts -------------------------------------------------------------------------------

struct QueryRow {
    const char* name;
    int sort;
    bool favourites;
    uint16_t types;
    uint8_t statuses;
    uint8_t sizes;
    uint16_t difficulty;
    uint16_t terrain;
    const char* filter;
    const char* text;
};

TEST_F(GeocachesTest, QueryTextsBuiltAndReadBack)
{
    const QueryRow rows[] = {
        {"", 4, false, kAllTypes, 0x3, 0x4, kAllRatings, kAllRatings, "",
         "SEARCH(GEOCACHES),SORT_BY(NAME),STATUS(FOUND|NOT_FOUND)&SIZE(SMALL)"},
        {"", 4, true, kAllTypes, kAllStatuses, kAllSizes, 0x7, kAllRatings, "",
         "SEARCH(GEOCACHES),SORT_BY(NAME),FROM_FAVORITES_LIST&DIFFICULTY(1_0|1_5)"},
        // Difficulty 1 (no rating only) and every rating write nothing.
        {"", 2, false, kAllTypes, kAllStatuses, kAllSizes, 0x1, kAllRatings, "", "SEARCH(GEOCACHES),SORT_BY(DATE)"},
        {"", 6, false, 0x106, 0x28, kAllSizes, kAllRatings, 0x208, "",
         "SEARCH(GEOCACHES),SORT_BY(FAV_POINTS),TYPE(84|85|86)&STATUS(NEEDS_MAINTENANCE|NEWLY_CREATED)&TERRAIN(2_0|"
         "5_0)"},
        // A name filter stands alone.
        {"", 2, true, kAllTypes, 0x1, 0x2, 0x3, 0x3, "Tom \"the\" mill",
         "SEARCH(GEOCACHES),SORT_BY(DATE),NAME(\"Tom \\\"the\\\" mill\")"},
    };
    for (const QueryRow& row : rows) {
        SCOPED_TRACE(row.text);
        IGeocachesSSManagerPtr provider;
        CreateGeocachesSSProvider(provider);
        provider->SetSort(row.sort);
        provider->SetFavoritesOnly(row.favourites);
        provider->SetTypeFilter(row.types);
        provider->SetStatusFilter(row.statuses);
        provider->SetSizeFilter(row.sizes);
        provider->SetDifficultyFilter(row.difficulty);
        provider->SetTerrainFilter(row.terrain);
        provider->SetName(QString::fromUtf8(row.filter));
        QString text;
        ASSERT_TRUE(provider->BuildQuery(text));
        EXPECT_EQ(text, QString::fromUtf8(row.text));

        IGeocachesSSManagerPtr back;
        CreateGeocachesSSProvider(back);
        ASSERT_TRUE(back->Parse(text));
        int sort = 0;
        bool favourites = false;
        uint16_t types = 0, difficulty = 0, terrain = 0;
        uint8_t statuses = 0, sizes = 0;
        QString name;
        back->GetSort(sort);
        back->GetFavoritesOnly(favourites);
        back->GetTypeFilter(types);
        back->GetStatusFilter(statuses);
        back->GetSizeFilter(sizes);
        back->GetDifficultyFilter(difficulty);
        back->GetTerrainFilter(terrain);
        back->GetName(name);
        EXPECT_EQ(sort, row.sort);
        EXPECT_EQ(name, QString::fromUtf8(row.filter));
        const bool named = row.filter[0] != 0;
        EXPECT_EQ(favourites, named ? false : row.favourites);
        EXPECT_EQ(types, named ? kAllTypes : row.types);
        EXPECT_EQ(statuses, named ? kAllStatuses : row.statuses);
        EXPECT_EQ(sizes, named ? kAllSizes : row.sizes);
        // Read back, bit 0 (no rating) is always in a rating filter.
        EXPECT_EQ(difficulty, named ? kAllRatings : (row.difficulty == 0x1 ? kAllRatings : row.difficulty | 1));
        EXPECT_EQ(terrain, named ? kAllRatings : row.terrain | 1);
    }
}

TEST_F(GeocachesTest, QueryCapturesSettingsAndPosition)
{
    IGeocachesSSManagerPtr provider;
    CreateGeocachesSSProvider(provider);
    uint16_t ratings = 0;
    uint8_t statuses = 0;
    uint16_t types = 0;
    ASSERT_TRUE(provider->Parse(QStringLiteral(" search ( geocaches ) , sort_by ( nearest(1, 2) ) , "
                                               "STATUS( NOT_FOUND | found )&DIFFICULTY(2_0)&TERRAIN(hard|easy)")));
    int sort = 0;
    provider->GetSort(sort);
    EXPECT_EQ(sort, SortNearest);
    provider->GetStatusFilter(statuses);
    EXPECT_EQ(statuses, 0x3);
    provider->GetDifficultyFilter(ratings);
    EXPECT_EQ(ratings, 0x9);
    provider->GetTerrainFilter(ratings);
    EXPECT_EQ(ratings, kAllRatings);
    ASSERT_TRUE(provider->Parse(QStringLiteral("SEARCH(GEOCACHES),SORT_BY(TYPE),TYPE(99999|86)")));
    provider->GetTypeFilter(types);
    EXPECT_EQ(types, 0x100);
    ASSERT_TRUE(provider->Parse(QStringLiteral("SEARCH(GEOCACHES),SORT_BY(TYPE),TYPE(99999)")));
    provider->GetTypeFilter(types);
    EXPECT_EQ(types, kAllTypes);
    // No match leaves everything; an empty text resets, the name staying.
    provider->SetName(QStringLiteral("kept"));
    EXPECT_FALSE(provider->Parse(QStringLiteral("SEARCH(WAYPOINTS),SORT_BY(NAME)")));
    provider->GetSort(sort);
    EXPECT_EQ(sort, SortType);
    ASSERT_TRUE(provider->Parse(QString()));
    provider->GetSort(sort);
    EXPECT_EQ(sort, SortNearest);
    QString name;
    provider->GetName(name);
    EXPECT_EQ(name, QStringLiteral("kept"));

    // The setting keeps "&" as "&amp;".
    provider->SetName(QString());
    ASSERT_TRUE(provider->Parse(QStringLiteral("SEARCH(GEOCACHES),SORT_BY(NAME),STATUS(FOUND)&SIZE(SMALL)")));
    ASSERT_TRUE(provider->SaveToSetting(static_cast<int>(kGcSsState)));
    EXPECT_EQ(textSettings_[kGcSsState], QStringLiteral("SEARCH(GEOCACHES),SORT_BY(NAME),STATUS(FOUND)&amp;SIZE(SMALL)"));
    IGeocachesSSManagerPtr loaded;
    CreateGeocachesSSProvider(loaded);
    ASSERT_TRUE(loaded->LoadFromSetting(static_cast<int>(kGcSsState)));
    QString text;
    ASSERT_TRUE(loaded->BuildQuery(text));
    EXPECT_EQ(text, QStringLiteral("SEARCH(GEOCACHES),SORT_BY(NAME),STATUS(FOUND)&SIZE(SMALL)"));

    // The position fills the nearest sort only; an unknown sort key builds nothing.
    loaded->SetSort(SortNearest);
    current_ = {-93.654321, 45.123456, 0.0};
    EXPECT_EQ(loaded->BuildQueryWithPosition(),
              QStringLiteral("SEARCH(GEOCACHES),SORT_BY(NEAREST(45.123456, -93.654321)),STATUS(FOUND)&SIZE(SMALL)"));
    // Filters without values are left out: a type without a symbol, ratings beyond the table.
    loaded->SetTypeFilter(0x8);
    loaded->SetTerrainFilter(0x400);
    ASSERT_TRUE(loaded->BuildQuery(text));
    EXPECT_EQ(text, QStringLiteral("SEARCH(GEOCACHES),SORT_BY(NEAREST(%1, %2)),STATUS(FOUND)&SIZE(SMALL)"));
    loaded->SetSort(7);
    EXPECT_FALSE(loaded->BuildQuery(text));
    EXPECT_TRUE(text.isEmpty());
    EXPECT_TRUE(loaded->BuildQueryWithPosition().isNull());
    EXPECT_FALSE(loaded->SaveToSetting(static_cast<int>(kGcSsState)));
    EXPECT_EQ(loaded->GetChildWaypointsQuery(QStringLiteral("GC1A")),
              QStringLiteral("SEARCH(WAYPOINTS),SORT_BY(NAME),CHILD_OF(\"GC1A\")"));
}

// ---- what another reader makes of a GPX of caches -----------------------------------------------

std::vector<std::vector<std::string>> UnicsvRows(const std::string& path)
{
    std::vector<std::vector<std::string>> rows;
    const std::string command = "gpsbabel -i gpx -f " + path + " -o unicsv -F - 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return rows;
    char line[4096];
    while (fgets(line, sizeof line, pipe) != nullptr) {
        std::vector<std::string> fields;
        std::string field;
        bool quoted = false;
        for (const char* c = line; *c != 0 && *c != '\n' && *c != '\r'; ++c) {
            if (*c == '"')
                quoted = !quoted;
            else if (*c == ',' && !quoted) {
                fields.push_back(field);
                field.clear();
            } else
                field += *c;
        }
        fields.push_back(field);
        rows.push_back(fields);
    }
    pclose(pipe);
    return rows;
}

TEST_F(GeocachesTest, GettersAgreeWithGpsbabel)
{
    if (std::system("which gpsbabel > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "gpsbabel is not installed";
    const std::string body = CacheGpx("GC1A2B", "Multi-cache", "Small", "2.5", "4") +
                             CacheGpx("GC3C4D", "Traditional Cache", "Micro", "1", "1.5") +
                             CacheGpx("GC5E6F", "Virtual Cache", "Virtual", "5", "3.5") +
                             CacheGpx("GC7A8B", "Earthcache", "Regular", "3", "2");
    ASSERT_NO_FATAL_FAILURE(Import(body));
    WriteHost("caches.gpx", GpxFile(body));
    const std::vector<std::vector<std::string>> rows = UnicsvRows(Host("caches.gpx"));
    ASSERT_EQ(rows.size(), 5u);
    const std::vector<std::string>& head = rows[0];
    auto column = [&head](const char* name) {
        return static_cast<size_t>(std::find(head.begin(), head.end(), name) - head.begin());
    };
    const size_t code = column("Name"), type = column("Type"), container = column("Container"),
                 difficulty = column("Difficulty"), terrain = column("Terrain");
    ASSERT_LT(std::max({code, type, container, difficulty, terrain}), head.size());
    auto value = [](uint32_t ratingBit) { return (LowestIndex(ratingBit, kRatingCount) + 1) / 2.0; };
    for (size_t r = 1; r < rows.size(); ++r) {
        const std::vector<std::string>& row = rows[r];
        ASSERT_EQ(row.size(), head.size());
        SCOPED_TRACE(row[code]);
        const IGeocachePtr cache = Stored(QString::fromStdString(row[code]));
        ASSERT_TRUE(cache);
        EXPECT_EQ(cache->GetGcId().toStdString(), row[code]);
        EXPECT_EQ(GetTypeText(TypeFromSymbol(cache->GetSymbolId()), false).toStdString(), row[type]);
        EXPECT_EQ(GetSizeText(cache->GetContainer(), false).toStdString(), row[container]);
        EXPECT_DOUBLE_EQ(value(cache->GetDifficulty()), std::stod(row[difficulty]));
        EXPECT_DOUBLE_EQ(value(cache->GetTerrain()), std::stod(row[terrain]));
    }
}

}  // namespace
