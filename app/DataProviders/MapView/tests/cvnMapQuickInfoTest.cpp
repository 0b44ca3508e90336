// The quick information over a real user store on a device root of its own, a map view double
// with a linear screen (0.0001 degree a pixel around 8 E 47 N) and a place-search double:
// what a pick makes current and in which order, the store's short records and flags, tracks
// under SHOW_TRACKS, the pick tolerance, positions at the antimeridian and the pole, distances
// against geod, sectors and bearings, and the nearest-objects list built from the pick. At the
// end, the provider's view over the town map: a real pick, its conversions, no renderer.
// The map engine's headers name members "slots": before any Qt header defines the word.
#include "MapViewProviderFixture.h"

#include "cvnMapQuickInfo.h"

#include "FakeUnitFormatter.h"
#include "MapUserLayerItems.h"
#include "PickResults.h"
#include "UGDS.h"
#include "UgdsApi.h"
#include "UgdsMediaPoints.h"
#include "UgdsPointIndex.h"
#include "UgdsTestStore.h"
#include "UgdsTrackFormat.h"
#include "UgdsTrackStore.h"
#include "UserLayerTestSupport.h"
#include "cvnGeodesy.h"
#include "cvnHost.h"

#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr char16_t kActiveFile[] = u"\\HDD\\Tracks\\Corvana_ActiveTrack.dat";
constexpr double kDegreesPerPixel = 0.0001;
constexpr int kCentreX = 240;
constexpr int kCentreY = 136;

UgdsStorePoint_t StorePoint(double latitude, double longitude)
{
    UgdsStorePoint_t p;
    UgdsApi::LatToStoreUnits(p, latitude);
    UgdsApi::LonToStoreUnits(p, longitude);
    return p;
}

TrackPoint PointAt(double latitude, double longitude, uint32_t time)
{
    const UgdsStorePoint_t p = StorePoint(latitude, longitude);
    return {p.lon, p.lat, time, 0};
}

// A line of points east from (latitude, longitude), 0.0001 degree apart.
std::vector<TrackPoint> LineEast(double latitude, double longitude, int count)
{
    std::vector<TrackPoint> points;
    for (int i = 0; i < count; ++i)
        points.push_back(PointAt(latitude, longitude + 0.0001 * i, 1000000000u + static_cast<uint32_t>(i)));
    return points;
}

class FakeView : public IMapQuickInfoView {
public:
    bool HasRenderer() override { return renderer; }
    bool ScreenToGeo(int x, int y, double& longitude, double& latitude) override
    {
        longitude = centreLongitude + (x - kCentreX) * kDegreesPerPixel;
        latitude = centreLatitude - (y - kCentreY) * kDegreesPerPixel;
        return renderer;
    }
    QPoint GeoToScreen(double longitude, double latitude) override
    {
        return {static_cast<int>(std::lround(kCentreX + (longitude - centreLongitude) / kDegreesPerPixel)),
                static_cast<int>(std::lround(kCentreY - (latitude - centreLatitude) / kDegreesPerPixel))};
    }
    bool IsPerspective() override { return perspective; }
    int ZoomLevel() override { return 3; }
    void VisibleLongitudes(double& west, double& east) override
    {
        west = visibleWest;
        east = visibleEast;
    }
    QString PickObjectName(int, int) override { return featureName; }
    double ElevationAt(int x, int y) override
    {
        elevationAsked = QPoint(x, y);
        return elevation;
    }
    std::vector<std::unique_ptr<MapQuickInfoUserRecord>> PickUserRecords(int, int) override
    {
        std::vector<std::unique_ptr<MapQuickInfoUserRecord>> out;
        for (const MapQuickInfoUserRecord& r : userRecords)
            out.push_back(std::make_unique<MapQuickInfoUserRecord>(r));
        return out;
    }
    void FindObjectsNear(int, int, int radius, std::vector<uint32_t>& ids) override
    {
        radii.push_back(radius);
        ids.insert(ids.end(), highlighted.begin(), highlighted.end());
    }
    void PickUserLayer(int entry, int, int, int radius, std::vector<uint32_t>& ids) override
    {
        entries.push_back(entry);
        radii.push_back(radius);
        ids.insert(ids.end(), layerIds.begin(), layerIds.end());
    }
    bool CurrentPosition(double& latitude, double& longitude) override
    {
        latitude = positionLatitude;
        longitude = positionLongitude;
        return true;
    }
    void ConnectBitmapUpdated(QObject*, const char*, bool) override {}

    bool renderer = true;
    bool perspective = false;
    double centreLongitude = 8.0;
    double centreLatitude = 47.0;
    double positionLatitude = 47.0;
    double positionLongitude = 8.0;
    double visibleWest = -180.0;
    double visibleEast = 180.0;
    QString featureName;
    double elevation = cvnMapQuickInfo::kNoElevation;
    QPoint elevationAsked;
    std::vector<MapQuickInfoUserRecord> userRecords;
    std::vector<uint32_t> highlighted;
    std::vector<uint32_t> layerIds;
    std::vector<int> radii;
    std::vector<int> entries;
};

// Searchable objects of the place search: each a name, type and position; the pointers are
// keys, never dereferenced as the place search's class.
class FakeObjects : public IMapQuickInfoObjects {
public:
    struct Object {
        QString name;
        int type = 9;
        double latitude = 0.0;
        double longitude = 0.0;
    };

    ObjectPtr Make(Object object)
    {
        return ObjectPtr(reinterpret_cast<ns_PlaceSearch::ISearchableMapObject*>(new Object(std::move(object))),
                         [](ns_PlaceSearch::ISearchableMapObject* key) { delete reinterpret_cast<Object*>(key); });
    }
    static const Object& Of(const ObjectPtr& p) { return *reinterpret_cast<const Object*>(p.get()); }

    std::vector<ObjectPtr> MapEngineObjectsAt(int, int, int) override { return mapEngine; }
    std::vector<ObjectPtr> PoiObjectsIn(double, double, double, double, int) override { return poi; }
    ObjectPtr ShapeObject(uint32_t id) override
    {
        const auto found = shapes.find(id);
        return found == shapes.end() ? nullptr : found->second;
    }
    ObjectPtr PointObject(int type, const std::array<uint32_t, 3>& reference, double latitude,
                          double longitude) override
    {
        if (type == unbuildableType)
            return nullptr;
        return Make({QStringLiteral("user %1/%2").arg(type).arg(reference[0]), type, latitude, longitude});
    }
    QString NameOf(const ObjectPtr& p) override { return Of(p).name; }
    QPixmap IconOf(const ObjectPtr&, int, int) override { return {}; }
    int TypeOf(const ObjectPtr& p) override { return Of(p).type; }
    double LatitudeOf(const ObjectPtr& p) override { return Of(p).latitude; }
    double LongitudeOf(const ObjectPtr& p) override { return Of(p).longitude; }

    std::vector<ObjectPtr> mapEngine;
    std::vector<ObjectPtr> poi;
    std::map<uint32_t, ObjectPtr> shapes;
    int unbuildableType = -1;
};

// The user-data manager's record texts and symbols, over the real store.
class FakeUserData : public IMapQuickInfoStore {
public:
    bool ReadShortInfo(uint32_t, UgdsCellPoint&) override { return false; }
    bool ReadRecordTexts(uint32_t id, int recordType, MapQuickInfoTexts& texts) override
    {
        const auto found = records.find(id);
        if (found == records.end())
            return false;
        recordTypes[id] = recordType;
        texts = found->second;
        return true;
    }
    void SearchTracks(double, double, double, double, int, const std::function<bool(uint32_t)>&) override {}
    void SearchShapes(double, double, double, double, int, std::vector<uint32_t>&) override {}
    uint32_t ActiveTrackId() override { return 0; }
    uint16_t DefaultSymbolId(uint32_t kind) override { return kind == 0x80 ? 77 : 0; }
    QPixmap SymbolPixmap(uint32_t, uint16_t, int, int) override { return {}; }
    QString RatingText(uint32_t bit) override { return QStringLiteral("r%1").arg(bit); }

    std::map<uint32_t, MapQuickInfoTexts> records;
    std::map<uint32_t, int> recordTypes;
};

class QuickInfoTest : public UgdsTesting::StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        cvnHost::SetDebugSink([](std::u16string_view) {});
        params_.mountedStorages = 1;
        params_.activeTrackFile = kActiveFile;
        ASSERT_TRUE(Open());
    }
    void TearDown() override
    {
        info_.reset();
        StoreTest::TearDown();
        cvnHost::SetDebugSink({});
    }

    cvnMapQuickInfo& Info()
    {
        if (!info_) {
            cvnMapQuickInfoServices services;
            services.view = &view_;
            services.store = &store_;
            services.objects = withObjects_ ? &objects_ : nullptr;
            services.formatter = &formatter_;
            services.northReference = [this](double bearing) { return bearing + northShift_; };
            if (!showTracksFromBus_)
                services.showTracks = [this] { return showTracks_; };
            info_ = std::make_unique<cvnMapQuickInfo>(services);
        }
        return *info_;
    }

    uint32_t Add(UGDS_Object_e kind, double latitude, double longitude, const std::u16string& name, uint16_t symbol,
                 uint32_t flags = 0)
    {
        PointRecord record;
        const UgdsStorePoint_t p = StorePoint(latitude, longitude);
        record.cp.lon = p.lon;
        record.cp.lat = p.lat;
        record.cp.id = UGDS_MakeId(0, kind);
        record.cp.flags = flags;
        record.cp.symbol = symbol;
        std::memcpy(record.cp.name, name.c_str(), 2 * name.size());
        if (kind == UGDS_Object_e::Geocache) {
            const std::u16string code = u"GC" + std::u16string(1, static_cast<char16_t>(u'A' + codes_++));
            std::memcpy(record.kind.geocache.code, code.c_str(), 2 * code.size());
        }
        if (kind == UGDS_Object_e::MediaPoint) {
            UgdsMediaTag tag;
            tag.lon = record.cp.lon;
            tag.lat = record.cp.lat;
            char16_t text[kUgdsMediaTagChars + 1] = {};
            UgdsApi::MP_BuildName(tag, text);
            const std::u16string path = u"\\HDD\\Media\\" + name + text + u".jpg";
            record.cp.flags |= UgdsMediaType::kPicture << UgdsMediaType::kShift;
            std::memcpy(record.kind.mediaPath, path.c_str(), 2 * path.size());
        }
        EXPECT_EQ(Engine().StartSession(), 1);
        EXPECT_EQ(Point_IndexCPEverywhere(Engine(), &record, 1), 1);
        EXPECT_EQ(Engine().EndSession(), 1);
        return record.cp.id;
    }

    uint32_t StoreTrack(const std::vector<TrackPoint>& points)
    {
        UgdsTrackSession session(Engine());
        const uint32_t id = TRKI_NewTrackID(Engine());
        TrackHeader h;
        h.flags = TrackHeaderFlags::kShown;
        std::vector<TrackPoint> copy = points;
        EXPECT_EQ(TRKI_UpdateBin(Engine(), h, copy.data(), static_cast<uint32_t>(copy.size())), 1);
        EXPECT_EQ(TRKI_WriteHeader(Engine(), id, h, false), 1);
        return id;
    }
    void AddActive(const std::vector<TrackPoint>& points)
    {
        for (const TrackPoint& p : points)
            ASSERT_EQ(api_.TRK_AddActivePoint(p), 1);
    }

    // The screen point of a position.
    QPoint At(double latitude, double longitude) { return view_.GeoToScreen(longitude, latitude); }

    std::vector<QString> Names(int filter)
    {
        std::vector<QString> names;
        for (INearestObject* entry : *Info().GetNearestObjects(filter))
            names.push_back(entry->GetName());
        return names;
    }

    FakeView view_;
    FakeObjects objects_;
    FakeUserData userData_;
    UgdsQuickInfoStore store_{&api_, &userData_};
    FakeUnitFormatter formatter_;
    bool withObjects_ = true;
    double northShift_ = 0.0;
    int showTracks_ = 1;
    bool showTracksFromBus_ = false;
    int codes_ = 0;
    std::unique_ptr<cvnMapQuickInfo> info_;
};

TEST_F(QuickInfoTest, ATapWhereNothingIsDrawnIsThePlainMapPointWithTheFeatureName)
{
    view_.featureName = QStringLiteral("Lake Road");
    view_.elevation = 412.5;
    cvnMapQuickInfo& info = Info();
    info.PickAt({250, 126});
    EXPECT_EQ(info.kind, cvnMapQuickInfo::kMapPoint);
    EXPECT_EQ(info.GetName(), QStringLiteral("Lake Road"));
    double latitude = 0.0;
    double longitude = 0.0;
    info.GetPositionPair(latitude, longitude);
    EXPECT_NEAR(latitude, 47.001, 1e-9);
    EXPECT_NEAR(longitude, 8.001, 1e-9);
    EXPECT_EQ(info.GetObjectId(), 0u);
    // Elevation and coordinates belong to the object's own screen point.
    EXPECT_EQ(view_.elevationAsked, QPoint(250, 126));
    EXPECT_EQ(info.GetElevation(), 412.5);
    EXPECT_EQ(info.GetCoordinateText1(), QString::number(latitude));
    EXPECT_EQ(info.GetCoordinateText2(), QString::number(longitude));

    view_.elevation = cvnMapQuickInfo::kNoElevation;
    view_.featureName.clear();
    info.PickAt({240, 136});
    EXPECT_EQ(info.kind, cvnMapQuickInfo::kMapPoint);
    EXPECT_TRUE(info.GetName().isEmpty());
    EXPECT_EQ(info.GetElevationText(), QStringLiteral(" ----- "));
}

TEST_F(QuickInfoTest, AWaypointDrawnOverATrackWinsAndBothAreListed)
{
    AddActive(LineEast(47.0, 7.99, 200));
    const uint32_t waypoint = Add(UGDS_Object_e::Waypoint, 47.0, 8.0, u"Well", 9, 0x3);
    view_.layerIds = {waypoint};
    cvnMapQuickInfo& info = Info();
    info.PickAt(At(47.0, 8.0));
    ASSERT_EQ(info.StoreIds(), (std::vector<uint32_t>{waypoint, UgdsIds::kActiveTrack}));
    EXPECT_EQ(view_.entries, std::vector<int>{cvnMapQuickInfo::kWaypointLayerEntry});
    EXPECT_EQ(info.kind, cvnMapQuickInfo::kWaypoint);
    EXPECT_EQ(info.GetObjectId(), waypoint);
    EXPECT_EQ(info.GetName(), QStringLiteral("Well"));
    EXPECT_EQ(info.GetSymbol(), 9);
    EXPECT_EQ(info.IsFavorite(), 1);
    EXPECT_EQ(info.HasMedia(), 1);
    double latitude = 0.0;
    double longitude = 0.0;
    info.GetPositionPair(latitude, longitude);
    EXPECT_NEAR(latitude, 47.0, 1e-6);
    EXPECT_NEAR(longitude, 8.0, 1e-6);

    EXPECT_EQ(Names(INearestObjectsProvider::kWaypoints | INearestObjectsProvider::kTracks),
              (std::vector<QString>{QStringLiteral("Well"), QObject::tr("Active Track")}));
    // Choosing the track makes it current where the cursor touched it.
    (*info.GetNearestObjects(0))[1]->Select();
    EXPECT_EQ(info.kind, cvnMapQuickInfo::kTrack);
    EXPECT_EQ(info.GetSymbol(), 4);
    info.GetPositionPair(latitude, longitude);
    EXPECT_NEAR(longitude, 8.0, 1e-9);
    // Selecting keeps the list.
    EXPECT_EQ(info.GetNearestObjects(0)->size(), 2);
}

TEST_F(QuickInfoTest, WithShowTracksOffOnlyTheActiveTrackCanBePicked)
{
    const uint32_t saved = StoreTrack(LineEast(47.0, 7.99, 200));
    struct Case {
        const char* name;
        bool active;
        int showTracks;
        std::vector<uint32_t> ids;
    };
    bool recorded = false;
    for (const Case& c : {Case{"saved shown", false, 1, {saved}}, Case{"saved hidden", false, 0, {}},
                          Case{"both shown", true, 1, {UgdsIds::kActiveTrack, saved}},
                          Case{"active only", true, 0, {UgdsIds::kActiveTrack}}}) {
        SCOPED_TRACE(c.name);
        if (c.active && !recorded) {
            AddActive(LineEast(47.0, 7.99, 200));
            recorded = true;
        }
        showTracks_ = c.showTracks;
        Info().PickAt(At(47.0, 8.0));
        EXPECT_EQ(Info().StoreIds(), c.ids);
        if (!c.ids.empty()) {
            EXPECT_EQ(Info().kind, cvnMapQuickInfo::kTrack);
            EXPECT_EQ(Info().GetObjectId(), c.ids.front());
        }
    }
}

// A recorded track of two long diagonal legs, its box 400 pixels wide: a tap on its line picks
// it, a tap on a place inside its box but far from its line (and inside the box of the first
// leg) picks the place, in the pick and in the list alike.
TEST_F(QuickInfoTest, ATrackIsPickedOnItsLineNotAnywhereInItsBox)
{
    const std::vector<TrackPoint> legs = {PointAt(46.99, 7.99, 1000000000u), PointAt(47.01, 8.01, 1000000600u),
                                          PointAt(46.99, 8.03, 1000001200u)};
    MapQuickInfoUserRecord record;
    record.type = 16;
    record.reference = {5, 0, 0};
    view_.userRecords = {record};
    const QString place = QStringLiteral("user 16/5");
    for (const bool active : {true, false}) {
        SCOPED_TRACE(active ? "active" : "saved");
        uint32_t id = UgdsIds::kActiveTrack;
        if (active)
            AddActive(legs);
        else
            id = StoreTrack(legs);
        userData_.records[id] = {{1, "Ridge"}};
        const QString name = active ? QObject::tr("Active Track") : QStringLiteral("Ridge");
        cvnMapQuickInfo& info = Info();

        // On either leg, and a few pixels beside it.
        for (const QPoint tap : {At(47.0, 8.0), At(47.0, 8.02), At(47.0, 8.0) + QPoint(12, 0)}) {
            info.PickAt(tap);
            EXPECT_EQ(info.StoreIds(), std::vector<uint32_t>{id}) << tap.x() << "," << tap.y();
            EXPECT_EQ(info.kind, cvnMapQuickInfo::kTrack);
            EXPECT_EQ(info.GetName(), name);
            EXPECT_EQ(Names(INearestObjectsProvider::kTracks), (std::vector<QString>{name, place}));
        }
        // 110 pixels from the first leg, inside its box; then outside every box.
        for (const QPoint tap : {At(47.008, 7.994), At(47.03, 7.97)}) {
            info.PickAt(tap);
            EXPECT_TRUE(info.StoreIds().empty()) << tap.x() << "," << tap.y();
            EXPECT_EQ(info.kind, cvnMapQuickInfo::kMapObject);
            EXPECT_EQ(info.GetName(), place);
            EXPECT_EQ(Names(INearestObjectsProvider::kTracks), std::vector<QString>{place});
        }
        if (active) {
            ASSERT_EQ(api_.TRK_DeleteTrack(UgdsIds::kActiveTrack, nullptr), 1);
        }
    }
}

TEST_F(QuickInfoTest, ASavedTrackTakesItsTextsFromItsRecord)
{
    const uint32_t saved = StoreTrack(LineEast(47.0, 7.99, 200));
    struct Case {
        const char* name;
        MapQuickInfoTexts texts;
        uint16_t symbol;
        int favourite;
        int media;
        double length;
    };
    for (const Case& c :
         {Case{"all set", {{1, "Ridge"}, {0x800000, "1002a"}, {0x8000, "1"}, {0x1000000, "x"}, {8, "1234.5"}}, 0x002a,
               1, 1, 1234.5},
          Case{"zero symbol and flags", {{1, "Ridge"}, {0x800000, "0"}, {0x8000, "0"}, {8, "long"}}, 77, 0, 0, 0.0},
          Case{"no symbol", {{1, "Ridge"}}, 77, 0, 0, 0.0}}) {
        SCOPED_TRACE(c.name);
        userData_.records[saved] = c.texts;
        Info().PickAt(At(47.0, 8.0));
        ASSERT_EQ(Info().kind, cvnMapQuickInfo::kTrack);
        EXPECT_EQ(userData_.recordTypes[saved], 6);
        EXPECT_EQ(Info().GetName(), QStringLiteral("Ridge"));
        EXPECT_EQ(Info().GetSymbol(), c.symbol);
        EXPECT_EQ(Info().IsFavorite(), c.favourite);
        EXPECT_EQ(Info().HasMedia(), c.media);
        EXPECT_EQ(Info().GetTrackLength(), c.length);
    }
}

// A route to the object: along a track from its first point, else a go-to whose destination
// names the stored waypoint or geocache, or a plain position; none without the route manager.
TEST_F(QuickInfoTest, ARouteGoesAlongATrackOrToTheObjectAsItsDestination)
{
    const uint32_t waypoint = Add(UGDS_Object_e::Waypoint, 47.0, 8.0, u"Hut", 5);
    const uint32_t geocache = Add(UGDS_Object_e::Geocache, 47.0, 8.0, u"Cache", 5);
    const uint32_t track = StoreTrack(LineEast(47.0, 7.99, 200));
    cvnMapQuickInfo& info = Info();
    info.PickAt(At(47.0, 8.0));
    EXPECT_EQ(info.CreateRoute(), nullptr) << "no route manager";

    std::vector<PointInfo> destinations;
    std::vector<std::pair<uint32_t, int>> tracks;
    info_.reset();
    cvnMapQuickInfoServices services;
    services.view = &view_;
    services.store = &store_;
    services.formatter = &formatter_;
    services.showTracks = [this] { return showTracks_; };
    services.createGotoRoute = [&](const PointInfo& point) {
        destinations.push_back(point);
        return std::make_shared<userlayertest::TestRoute>();
    };
    services.createTrackRoute = [&](uint32_t id, int first) {
        tracks.emplace_back(id, first);
        return std::make_shared<userlayertest::TestRoute>();
    };
    info_ = std::make_unique<cvnMapQuickInfo>(services);
    struct Case {
        uint32_t id;
        int kind, objectType;
        uint32_t objectId;
    };
    for (const Case& c : {Case{waypoint, cvnMapQuickInfo::kWaypoint, 0, waypoint},
                          Case{geocache, cvnMapQuickInfo::kGeocache, 1, geocache}}) {
        info_->PickAt(At(47.0, 8.0));
        info_->SetStoreObject(c.id);
        ASSERT_EQ(info_->kind, c.kind);
        destinations.clear();
        EXPECT_NE(info_->CreateRoute(), nullptr);
        ASSERT_EQ(destinations.size(), 1u);
        EXPECT_EQ(destinations[0].objectType, c.objectType);
        EXPECT_EQ(destinations[0].objectId, c.objectId);
        EXPECT_EQ(destinations[0].name, info_->GetName());
        EXPECT_NEAR(destinations[0].latitude, 47.0, 1e-5);
        EXPECT_NEAR(destinations[0].longitude, 8.0, 1e-5);
    }
    // Away from every object: the plain position.
    info_->PickAt(At(46.9, 7.9));
    ASSERT_EQ(info_->kind, cvnMapQuickInfo::kMapPoint);
    destinations.clear();
    info_->CreateRoute();
    ASSERT_EQ(destinations.size(), 1u);
    EXPECT_EQ(destinations[0].objectType, 2);
    EXPECT_EQ(destinations[0].objectId, 0u);
    // A saved track: the route along it from its first point; no go-to.
    info_->PickAt(At(47.0, 8.0));
    info_->SetStoreObject(track);
    ASSERT_EQ(info_->kind, cvnMapQuickInfo::kTrack);
    destinations.clear();
    EXPECT_NE(info_->CreateRoute(), nullptr);
    EXPECT_TRUE(destinations.empty());
    ASSERT_EQ(tracks.size(), 1u);
    EXPECT_EQ(tracks[0], std::make_pair(track, 0));
}

TEST_F(QuickInfoTest, TheModeAndStyleArriveFromTheSettingsAndShowTracksIsReadAtEachPick)
{
    userlayertest::Bus bus;
    auto* settings = new userlayertest::SettingsStore;
    settings->Hold(cvnMapQuickInfo::kQuickInfoId, cvnCSettingValue(2));
    settings->Hold(cvnMapQuickInfo::kQuickInfoStyleId, cvnCSettingValue(1));
    settings->Hold(cvnMapQuickInfo::kShowTracksId, cvnCSettingValue(0));
    ASSERT_EQ(cvnCManager::RegisterComponent(0x1B000000, settings), 0);
    // Read on demand, as the saved-settings component answers every setting.
    settings->SetItemsOnDemand();
    const uint32_t saved = StoreTrack(LineEast(47.0, 7.99, 200));
    showTracksFromBus_ = true;
    cvnMapQuickInfo& info = Info();
    EXPECT_EQ(info.GetQuickInfoMode(), 2);
    EXPECT_EQ(info.GetQuickInfoStyle(), 1);
    info.PickAt(At(47.0, 8.0));
    EXPECT_TRUE(info.StoreIds().empty());
    settings->Hold(cvnMapQuickInfo::kShowTracksId, cvnCSettingValue(1));
    info.PickAt(At(47.0, 8.0));
    EXPECT_EQ(info.StoreIds(), std::vector<uint32_t>{saved});
    info_.reset();
}

TEST_F(QuickInfoTest, AnIdWhoseShortRecordCannotBeReadIsSkipped)
{
    const uint32_t missing = (4000u << 4) | 0;  // a waypoint id the store does not hold
    const uint32_t cache = Add(UGDS_Object_e::Geocache, 47.0002, 8.0002, u"Cache", 5);
    view_.highlighted = {0, missing, cache};
    cvnMapQuickInfo& info = Info();
    info.PickAt(At(47.0, 8.0));
    EXPECT_EQ(info.kind, cvnMapQuickInfo::kGeocache);
    EXPECT_EQ(info.GetObjectId(), cache);
    EXPECT_EQ(Names(0xF), std::vector<QString>{QStringLiteral("Cache")});

    // Chosen directly, the unreadable id changes nothing either.
    info.SetStoreObject(missing);
    EXPECT_EQ(info.GetObjectId(), cache);
    double latitude = 0.0;
    double longitude = 0.0;
    info.GetPositionPair(latitude, longitude);
    EXPECT_NEAR(latitude, 47.0002, 1e-6);
}

TEST_F(QuickInfoTest, AGeocachesFlagsWordGivesItsRatingsSizeStatusAndMarks)
{
    const uint32_t ratings = (1u + 9u * 3u + 81u * 2u) << 16;
    struct Case {
        const char* name;
        uint32_t low;
        int status;
        int ribbon;
        int favourite;
        int travelBug;
        int media;
    };
    for (const Case& c : {Case{"found", 0x0000, 1, 0, 0, 0, 0}, Case{"not found", 0x2000, 2, 0, 0, 0, 0},
                          Case{"maintenance", 0x8000, 3, 0, 0, 0, 0}, Case{"pattern 010", 0x4000, 0, 0, 0, 0, 0},
                          Case{"pattern 111", 0xE000, 0, 0, 0, 0, 0}, Case{"ribbon", 0x1000, 1, 1, 0, 0, 0},
                          Case{"marks", 0x0103, 1, 0, 1, 1, 1}}) {
        SCOPED_TRACE(c.name);
        const uint32_t id = Add(UGDS_Object_e::Geocache, 47.0, 8.0, u"Cache", 5, ratings | c.low);
        Info().SetStoreObject(id);
        ASSERT_EQ(Info().kind, cvnMapQuickInfo::kGeocache);
        EXPECT_EQ(Info().GetDifficulty(), 1);
        EXPECT_EQ(Info().GetTerrain(), 3);
        EXPECT_EQ(Info().GetGeocacheSize(), 2);
        EXPECT_EQ(Info().GetGeocacheStatus(), c.status);
        EXPECT_EQ(Info().GetRibbonFlag(), c.ribbon);
        EXPECT_EQ(Info().IsFavorite(), c.favourite);
        EXPECT_EQ(Info().HasTravelBug(), c.travelBug);
        EXPECT_EQ(Info().HasMedia(), c.media);
        // Rating index i is bit 1 << (i + 1).
        EXPECT_EQ(Info().GetRatingsText(), QStringLiteral("( r4 / r16 )"));
    }
}

TEST_F(QuickInfoTest, StoredKindsTakeTheirNamesFromShortRecordOrRecord)
{
    const uint32_t media = Add(UGDS_Object_e::MediaPoint, 47.0, 8.0, u"Photo", 6);
    const uint32_t trap = Add(UGDS_Object_e::SpeedTrap, 47.0, 8.0, u"Trap", 7);
    cvnMapQuickInfo& info = Info();
    info.PickAt(At(47.001, 8.001));

    // As the current object a media point is named by its record (without one it keeps only
    // symbol and position); its list entry keeps the short record's name either way.
    view_.layerIds = {media};
    struct MediaCase {
        bool record;
        const char* name;
        const char* mediaText;
    };
    for (const MediaCase& c : {MediaCase{false, "", ""}, MediaCase{true, "Summit view", "\\HDD\\Media\\a.jpg"}}) {
        if (c.record)
            userData_.records[media] = {{0x40, "Summit view"}, {4, "\\HDD\\Media\\a.jpg"}};
        info.PickAt(At(47.0, 8.0));
        EXPECT_EQ(info.GetObjectId(), media) << c.record;
        EXPECT_EQ(info.kind, cvnMapQuickInfo::kMediaPoint) << c.record;
        EXPECT_EQ(info.GetName(), QString::fromUtf8(c.name)) << c.record;
        EXPECT_EQ(info.GetSymbol(), 6) << c.record;
        double latitude = 0.0;
        double longitude = 0.0;
        info.GetPositionPair(latitude, longitude);
        EXPECT_NEAR(latitude, 47.0, 1e-6) << c.record;
        EXPECT_NEAR(longitude, 8.0, 1e-6) << c.record;
        EXPECT_EQ(info.GetMediaText(), QString::fromUtf8(c.mediaText)) << c.record;
        EXPECT_EQ(Names(0xF), std::vector<QString>{"Photo"}) << c.record;
    }
    EXPECT_EQ(userData_.recordTypes[media], 14);
    view_.layerIds.clear();
    info.PickAt(At(47.001, 8.001));

    // A kind without a quick-info kind: the plain point at the cursor, no name.
    info.SetStoreObject(trap);
    EXPECT_EQ(info.kind, cvnMapQuickInfo::kMapPoint);
    EXPECT_TRUE(info.GetName().isEmpty());
    double latitude = 0.0;
    double longitude = 0.0;
    info.GetPositionPair(latitude, longitude);
    EXPECT_NEAR(latitude, 47.001, 1e-9);
}

TEST_F(QuickInfoTest, ThePickToleranceDoublesInThe3DView)
{
    struct Case {
        bool perspective;
        int radius;
    };
    for (const Case& c : {Case{false, 20}, Case{true, 40}}) {
        view_.perspective = c.perspective;
        view_.radii.clear();
        Info().PickAt({240, 136});
        EXPECT_EQ(view_.radii, (std::vector<int>{c.radius, c.radius})) << c.perspective;
    }
    // Without a renderer the view adds nothing and is not asked.
    view_.renderer = false;
    view_.radii.clear();
    view_.highlighted = {Add(UGDS_Object_e::Waypoint, 47.0, 8.0, u"W", 1)};
    Info().PickAt({240, 136});
    EXPECT_TRUE(view_.radii.empty());
    EXPECT_EQ(Info().kind, cvnMapQuickInfo::kMapPoint);
}

TEST_F(QuickInfoTest, ATapNearTheAntimeridianOrAboveThePoleGivesAPositionOnTheGlobe)
{
    view_.centreLongitude = 179.99;
    view_.centreLatitude = 89.99;
    cvnMapQuickInfo& info = Info();
    struct Case {
        QPoint point;
        double latitude;
        double longitude;
    };
    for (const Case& c : {Case{{kCentreX + 300, kCentreY}, 89.99, -179.98},
                          Case{{kCentreX - 300, kCentreY + 400}, 89.95, 179.96},
                          Case{{kCentreX, kCentreY - 300}, 90.0, 179.99}}) {
        info.PickAt(c.point);
        double latitude = 0.0;
        double longitude = 0.0;
        info.GetPositionPair(latitude, longitude);
        EXPECT_NEAR(latitude, c.latitude, 1e-9);
        EXPECT_NEAR(longitude, c.longitude, 1e-9);
    }
}

TEST_F(QuickInfoTest, TheScreenPointOfAnObjectIsTakenAroundTheAntimeridianWhenThatIsInView)
{
    view_.centreLongitude = 179.99;
    cvnMapQuickInfo& info = Info();
    info.PickAt({kCentreX + 300, kCentreY});  // -179.98
    view_.visibleWest = 179.97;
    view_.visibleEast = 180.05;
    EXPECT_EQ(info.GetScreenPoint(), QPoint(kCentreX + 300, kCentreY));
    // Outside the view both ways: the longitude as it is.
    view_.visibleWest = 179.0;
    view_.visibleEast = 179.5;
    EXPECT_EQ(info.GetScreenPoint(), view_.GeoToScreen(-179.98, 47.0));
}

TEST_F(QuickInfoTest, DistancesAndBearingsAgreeWithGeod)
{
    // Written by data/make_quick_info_distances.sh.
    std::ifstream file(std::filesystem::path(CVN_MAPVIEW_TEST_DATA) / "quick_info_distances.txt");
    ASSERT_TRUE(file) << "data/quick_info_distances.txt";
    cvnMapQuickInfo& info = Info();
    std::string line;
    int pairs = 0;
    while (std::getline(file, line)) {
        std::istringstream in(line);
        double lat1 = 0, lon1 = 0, lat2 = 0, lon2 = 0, azimuth = 0, metres = 0;
        in >> lat1 >> lon1 >> lat2 >> lon2 >> azimuth >> metres;
        ASSERT_TRUE(in) << line;
        SCOPED_TRACE(line);
        ++pairs;
        view_.positionLatitude = lat1;
        view_.positionLongitude = lon1;
        EXPECT_NEAR(info.DistanceTo(lat2, lon2), metres, 0.01);
        EXPECT_EQ(info.BearingSectorTo(lat2, lon2), cvnMapQuickInfo::SectorOf(static_cast<int>(azimuth)));
        // The object there: its texts and the reverse bearing.
        const uint32_t id = Add(UGDS_Object_e::Waypoint, lat2, lon2, u"There", 1);
        info.SetStoreObject(id);
        double latitude = 0.0, longitude = 0.0;
        info.GetPositionPair(latitude, longitude);
        EXPECT_EQ(info.GetDistanceBetweenText(), formatter_.FormatDistanceText(info.DistanceTo(latitude, longitude), true));
        EXPECT_NEAR(info.DistanceTo(latitude, longitude), metres, 1.0);
        // The store's units move the object a little: the whole degree may turn by one.
        const int reverse = (static_cast<int>(azimuth) + 180) % 360;
        const int off = (info.GetReverseBearing() - reverse + 360) % 360;
        EXPECT_TRUE(off <= 1 || off == 359) << info.GetReverseBearing() << " for " << reverse;
    }
    EXPECT_EQ(pairs, 6);
}

TEST_F(QuickInfoTest, SectorsBreakAt338And23AfterTheNorthReference)
{
    for (const auto& [bearing, sector] :
         std::vector<std::pair<int, int>>{{337, 7}, {338, 0}, {0, 0}, {22, 0}, {23, 1}, {67, 1}, {68, 2}, {359, 0}})
        EXPECT_EQ(cvnMapQuickInfo::SectorOf(bearing), sector) << bearing;

    // Due east of the position (90 degrees), turned by the user's reference.
    view_.positionLatitude = 0.0;
    view_.positionLongitude = 0.0;
    cvnMapQuickInfo& info = Info();
    for (const auto& [shift, sector] :
         std::vector<std::pair<double, int>>{{247.0, 7}, {248.0, 0}, {-68.0, 0}, {-67.0, 1}, {0.0, 2}}) {
        northShift_ = shift;
        EXPECT_EQ(info.BearingSectorTo(0.0, 1.0), sector) << 90.0 + shift;
    }
}

TEST_F(QuickInfoTest, TheReverseBearingOf200Is20WhateverTheNorthReference)
{
    double latitude = 0.0;
    double longitude = 0.0;
    cvnGeoDirect(47.0, 8.0, 5000.0, 200.4, &latitude, &longitude);
    const uint32_t id = Add(UGDS_Object_e::Waypoint, latitude, longitude, u"South", 1);
    cvnMapQuickInfo& info = Info();
    info.SetStoreObject(id);
    for (double shift : {0.0, 90.0, -13.0}) {
        northShift_ = shift;
        EXPECT_EQ(info.GetReverseBearing(), 20) << shift;
    }
    northShift_ = 90.0;
    EXPECT_EQ(info.GetBearingText(), formatter_.FormatHeading(290));
    EXPECT_EQ(info.GetBearingSector(), 6u);
}

TEST_F(QuickInfoTest, WithoutStoredObjectsThePickTakesMapEngineThenShapesThenPointsOfInterestThenUserObjects)
{
    const auto engine = objects_.Make({QStringLiteral("engine"), 9, 47.1, 8.1});
    const auto shape = objects_.Make({QStringLiteral("shape"), 11, 47.2, 8.2});
    const auto poi = objects_.Make({QStringLiteral("poi"), 9, 47.3, 8.3});
    const uint32_t customPoi = (5u << 4) | 4;  // store kind 0x10
    objects_.shapes[customPoi] = shape;
    MapQuickInfoUserRecord plain;
    plain.type = 5;
    MapQuickInfoUserRecord object;
    object.type = 12;
    object.reference = {33, 0, 0};
    object.latitude = 47.4;
    object.longitude = 8.4;

    struct Case {
        const char* name;
        bool engine, shape, poi, user;
        int kind;
        QString objectName;
        double latitude;
    };
    for (const Case& c : {Case{"engine", true, true, true, true, cvnMapQuickInfo::kMapEngineObject, "engine", 47.0},
                          Case{"shape", false, true, true, true, cvnMapQuickInfo::kMapObject, "shape", 47.2},
                          Case{"poi", false, false, true, true, cvnMapQuickInfo::kMapObject, "poi", 47.0},
                          Case{"user", false, false, false, true, cvnMapQuickInfo::kMapObject, "user 12/33", 47.0},
                          Case{"none", false, false, false, false, cvnMapQuickInfo::kMapPoint, "", 47.0}}) {
        SCOPED_TRACE(c.name);
        objects_.mapEngine = c.engine ? std::vector{engine} : std::vector<FakeObjects::ObjectPtr>{};
        objects_.poi = c.poi ? std::vector{poi} : std::vector<FakeObjects::ObjectPtr>{};
        view_.highlighted = c.shape ? std::vector{customPoi} : std::vector<uint32_t>{};
        view_.userRecords = c.user ? std::vector{plain, object} : std::vector{plain};
        Info().PickAt({240, 136});
        EXPECT_EQ(Info().kind, c.kind);
        EXPECT_EQ(Info().GetName(), c.objectName);
        EXPECT_TRUE(Info().StoreIds().empty());
        double latitude = 0.0, longitude = 0.0;
        Info().GetPositionPair(latitude, longitude);
        // A user object stands at the cursor.
        EXPECT_NEAR(latitude, c.latitude, 1e-9);
        EXPECT_EQ(Info().GetObjectPointer() != nullptr, c.kind != cvnMapQuickInfo::kMapPoint);
    }
}

TEST_F(QuickInfoTest, AnUnbuildableObjectIsSkipped)
{
    objects_.mapEngine = {nullptr};
    MapQuickInfoUserRecord record;
    record.type = 16;
    view_.userRecords = {record};
    objects_.unbuildableType = 16;
    view_.featureName = QStringLiteral("Field");
    cvnMapQuickInfo& info = Info();
    info.PickAt({240, 136});
    EXPECT_EQ(info.kind, cvnMapQuickInfo::kMapPoint);
    EXPECT_EQ(info.GetName(), QStringLiteral("Field"));
    // The list holds nothing it could build.
    EXPECT_TRUE(info.GetNearestObjects(0xF)->isEmpty());
}

TEST_F(QuickInfoTest, TheListFiltersOnlyWaypointsGeocachesTracksAndRoutes)
{
    AddActive(LineEast(47.0, 7.99, 200));
    const uint32_t waypoint = Add(UGDS_Object_e::Waypoint, 47.0, 8.0, u"Wp", 1);
    const uint32_t cache = Add(UGDS_Object_e::Geocache, 47.0, 8.0, u"Gc", 2);
    const uint32_t media = Add(UGDS_Object_e::MediaPoint, 47.0, 8.0, u"Md", 3);
    view_.layerIds = {waypoint, cache, media};
    struct Case {
        int filter;
        std::vector<QString> names;
    };
    for (const Case& c : {Case{0, {"Md"}}, Case{2, {"Wp", "Md"}}, Case{4, {"Gc", "Md"}},
                          Case{1, {"Md", QObject::tr("Active Track")}},
                          Case{15, {"Wp", "Gc", "Md", QObject::tr("Active Track")}}}) {
        Info().PickAt(At(47.0, 8.0));
        EXPECT_EQ(Names(c.filter), c.names) << c.filter;
    }
}

TEST_F(QuickInfoTest, TheListIsBuiltOnceUntilTheNextPickOrListMode)
{
    const uint32_t waypoint = Add(UGDS_Object_e::Waypoint, 47.0, 8.0, u"Wp", 1);
    const uint32_t cache = Add(UGDS_Object_e::Geocache, 47.0, 8.0, u"Gc", 2);
    view_.layerIds = {waypoint, cache};
    objects_.mapEngine = {objects_.Make({QStringLiteral("engine"), 9, 47.0, 8.0})};
    cvnMapQuickInfo& info = Info();
    info.PickAt(At(47.0, 8.0));
    EXPECT_EQ(Names(INearestObjectsProvider::kWaypoints), (std::vector<QString>{"Wp", "engine"}));
    // Another filter returns the first call's list.
    EXPECT_EQ(Names(INearestObjectsProvider::kGeocaches), (std::vector<QString>{"Wp", "engine"}));
    info.SetListMode(INearestObjectsProvider::kStoredObjects);
    EXPECT_EQ(Names(INearestObjectsProvider::kGeocaches), std::vector<QString>{"Gc"});
    info.SetListMode(INearestObjectsProvider::kMapEngineObjects);
    EXPECT_EQ(Names(0xF), std::vector<QString>{"engine"});
}

TEST_F(QuickInfoTest, ThePointOnMapEntryGoesInFrontOnceAndOnlyIntoAFilledList)
{
    cvnMapQuickInfo& info = Info();
    info.SetIncludePointOnMap(true);
    info.PickAt({240, 136});
    EXPECT_TRUE(info.GetNearestObjects(0xF)->isEmpty());

    view_.layerIds = {Add(UGDS_Object_e::Waypoint, 47.0, 8.0, u"Wp", 1)};
    info.PickAt(At(47.0, 8.0));
    EXPECT_EQ(Names(0xF), (std::vector<QString>{QObject::tr("Point On Map"), "Wp"}));
    info.SetIncludePointOnMap(true);
    EXPECT_EQ(info.GetNearestObjects(0xF)->size(), 2);
    info.SetIncludePointOnMap(false);
    EXPECT_EQ(Names(0xF), std::vector<QString>{"Wp"});
    info.SetIncludePointOnMap(false);
    EXPECT_EQ(Names(0xF), std::vector<QString>{"Wp"});
    info.SetIncludePointOnMap(true);
    info.SetIncludePointOnMap(true);
    ASSERT_EQ(Names(0xF), (std::vector<QString>{QObject::tr("Point On Map"), "Wp"}));

    INearestObject* point = info.GetNearestObjects(0xF)->front();
    EXPECT_EQ(point, info.PointOnMapEntry());
    EXPECT_EQ(point->GetDistanceText(), QStringLiteral("0"));
    EXPECT_EQ(point->GetBearingSector(), 0);
    (*info.GetNearestObjects(0xF))[1]->Select();
    EXPECT_EQ(info.kind, cvnMapQuickInfo::kWaypoint);
    point->Select();
    EXPECT_EQ(info.kind, cvnMapQuickInfo::kMapPoint);
    EXPECT_TRUE(info.GetName().isEmpty());
    // A new pick clears the list but keeps the entry alive.
    info.PickAt({240, 136});
    EXPECT_EQ(info.PointOnMapEntry()->GetName(), QObject::tr("Point On Map"));
}

TEST_F(QuickInfoTest, MapObjectEntriesMeasureToTheirObjectAndSelectByTheirKind)
{
    view_.positionLatitude = 47.0;
    view_.positionLongitude = 8.0;
    const auto engine = objects_.Make({QStringLiteral("engine"), 9, 47.5, 8.5});
    const auto shape = objects_.Make({QStringLiteral("shape"), 11, 47.2, 8.0});
    const uint32_t customPoi = (5u << 4) | 4;
    objects_.shapes[customPoi] = shape;
    objects_.mapEngine = {engine};
    view_.highlighted = {customPoi};
    MapQuickInfoUserRecord record;
    record.type = 13;
    record.reference = {7, 0, 0};
    record.latitude = 46.0;
    record.longitude = 7.75;
    MapQuickInfoUserRecord ignored;
    ignored.type = 3;
    view_.userRecords = {record, ignored};
    cvnMapQuickInfo& info = Info();
    info.PickAt({250, 136});
    QList<INearestObject*>& list = *info.GetNearestObjects(0);
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[0]->GetName(), QStringLiteral("engine"));
    EXPECT_EQ(list[1]->GetName(), QStringLiteral("shape"));
    EXPECT_EQ(list[2]->GetName(), QStringLiteral("user 13/7"));
    EXPECT_EQ(list[0]->GetDistanceText(), formatter_.FormatDistanceText(info.DistanceTo(47.5, 8.5), true));
    EXPECT_EQ(list[0]->GetBearingSector(), 1);
    EXPECT_EQ(list[1]->GetBearingSector(), 0);
    // The user record's own position, not the object's (made at the cursor).
    EXPECT_EQ(list[2]->GetDistanceText(), formatter_.FormatDistanceText(info.DistanceTo(46.0, 7.75), true));
    EXPECT_EQ(list[2]->GetBearingSector(), 4);

    list[1]->Select();
    EXPECT_EQ(info.kind, cvnMapQuickInfo::kMapObject);
    double latitude = 0.0, longitude = 0.0;
    info.GetPositionPair(latitude, longitude);
    EXPECT_NEAR(latitude, 47.2, 1e-12);
    list[0]->Select();
    EXPECT_EQ(info.kind, cvnMapQuickInfo::kMapEngineObject);
    EXPECT_EQ(info.GetName(), QStringLiteral("engine"));
    list[2]->Select();
    EXPECT_EQ(info.kind, cvnMapQuickInfo::kMapObject);
    EXPECT_EQ(info.GetName(), QStringLiteral("user 13/7"));
}

TEST_F(QuickInfoTest, RefreshPicksAgainAtTheObjectsScreenPoint)
{
    const uint32_t cache = Add(UGDS_Object_e::Geocache, 47.0005, 8.0005, u"Gc", 2);
    view_.layerIds = {cache};
    view_.elevation = 100.0;
    cvnMapQuickInfo& info = Info();
    info.PickAt({240, 136});
    ASSERT_EQ(info.kind, cvnMapQuickInfo::kGeocache);
    view_.elevation = 200.0;
    info.Refresh();
    EXPECT_EQ(view_.elevationAsked, QPoint(245, 131));
    EXPECT_EQ(info.GetElevation(), 200.0);
    EXPECT_EQ(info.kind, cvnMapQuickInfo::kGeocache);
}

// The view over the provider.

class ProviderQuickInfoTest : public mapviewtest::MapViewProviderTest {
protected:
    static constexpr int kX = 120;
    static constexpr int kY = 160;

    void SetUp() override
    {
        MapViewProviderTest::SetUp();
        cvnHost::SetDeviceRoot(root_);
        cvnHost::SetDebugSink([](std::u16string_view) {});
        UgdsSetWriteBackTiming({5, 3600 * 1000});
        UgdsInitParams_t params;
        params.binFile = u"\\HDD\\USR\\UGDS.BIN";
        params.activeTrackFile = kActiveFile;
        params.mountedStorages = 1;
        ASSERT_EQ(store_.Create(), 1);
        ASSERT_EQ(store_.Init(params), 1);
        SetUserLayerStore(&store_);
    }
    void TearDown() override
    {
        quickInfo_.reset();
        provider_.reset();
        SetUserLayerStore(nullptr);
        store_.DeInit();
        UgdsSetWriteBackTiming({});
        cvnHost::SetDebugSink({});
        cvnHost::SetDeviceRoot("");
        MapViewProviderTest::TearDown();
    }

    // The provider with the program's layers over the store, a few degrees in view, one frame
    // drawn (the hit test reads the frame's transform), and the program's quick information.
    void MakeAndDraw()
    {
        Make();
        ASSERT_NE(provider().MapDraw(), nullptr);
        MapDrawEngine::minZoomLevel = 1;
        draw().SetZoomLevel(3);
        provider().Render(QRect(0, 0, 240, 320));
        quickInfo_ = std::make_unique<ProviderQuickInfo>(provider());
    }
    // Where the drawn frame puts a town feature's first point.
    QPoint ScreenOf(const town::Feature& feature)
    {
        const cvnMapTesting::MapPoint map = town::ToMap(feature.points[0]);
        EnginePoint point;
        draw().GeoToScreen(&point, town::kWest + map.x * town::kDegreesPerUnit,
                           town::kSouth + map.y * town::kDegreesPerUnit);
        return QPoint(point.x, point.y);
    }
    uint32_t AddWaypointAt(int x, int y, const std::u16string& name)
    {
        return AddPointAt(UGDS_Object_e::Waypoint, x, y, name);
    }
    uint32_t AddPointAt(UGDS_Object_e kind, int x, int y, const std::u16string& name)
    {
        double at[2] = {0.0, 0.0};
        draw().ScreenToGeo(at, x, y);
        PointRecord record;
        UgdsStorePoint_t words;
        record.cp.lon = UgdsApi::LonToStoreUnits(words, at[0]);
        record.cp.lat = UgdsApi::LatToStoreUnits(words, at[1]);
        record.cp.id = UGDS_MakeId(0, kind);
        std::memcpy(record.cp.name, name.c_str(), 2 * name.size());
        UGDS& engine = *store_.Engine();
        EXPECT_EQ(engine.StartSession(), 1);
        EXPECT_EQ(Point_IndexCPEverywhere(engine, &record, 1), 1);
        EXPECT_EQ(engine.EndSession(), 1);
        return record.cp.id;
    }

    UgdsApi store_;
    std::unique_ptr<ProviderQuickInfo> quickInfo_;
};

TEST_F(ProviderQuickInfoTest, ATapOnAWaypointTheProviderDrawsMakesItCurrent)
{
    MakeAndDraw();
    const uint32_t id = AddWaypointAt(kX + 10, kY - 5, u"Alpha");
    provider().Render(QRect(0, 0, 240, 320));
    cvnMapQuickInfo& info = quickInfo_->Info();

    info.PickAt({kX, kY});
    EXPECT_EQ(info.kind, cvnMapQuickInfo::kWaypoint);
    EXPECT_EQ(info.GetObjectId(), id);
    EXPECT_EQ(info.GetName(), QStringLiteral("Alpha"));
    const QPoint screen = info.GetScreenPoint();
    EXPECT_LE(std::abs(screen.x() - (kX + 10)), 1) << screen.x();
    EXPECT_LE(std::abs(screen.y() - (kY - 5)), 1) << screen.y();
    ASSERT_EQ(info.GetNearestObjects(INearestObjectsProvider::kWaypoints)->size(), 1);
    EXPECT_EQ(info.GetNearestObjects(INearestObjectsProvider::kWaypoints)->front()->GetName(),
              QStringLiteral("Alpha"));

    // Out of the pick's reach: the plain map point named after the first picked map feature.
    const QPoint far(kX - 60, kY + 60);
    info.PickAt(far);
    EXPECT_EQ(info.kind, cvnMapQuickInfo::kMapPoint);
    EXPECT_EQ(info.GetObjectId(), 0u);
    PickResults picked;
    draw().PickFeatures(EnginePoint{far.x(), far.y()}, &picked, 0);
    EXPECT_EQ(info.GetName(), picked.records.empty() ? QString()
                                                     : QString::fromStdU16String(picked.records.front()->description));
    // The view's records under a point are the renderer's picked features, field by field.
    for (const QPoint at : {far, QPoint(kX, kY), QPoint(60, 200)}) {
        PickResults features;
        draw().PickFeatures(EnginePoint{at.x(), at.y()}, &features, 0);
        const auto records = quickInfo_->View().PickUserRecords(at.x(), at.y());
        ASSERT_EQ(records.size(), features.records.size());
        for (size_t i = 0; i < records.size(); ++i) {
            EXPECT_EQ(records[i]->type, features.records[i]->category);
            EXPECT_EQ(records[i]->id, static_cast<uint32_t>(features.records[i]->objectNumber));
            EXPECT_EQ(records[i]->longitude, features.records[i]->x);
            EXPECT_EQ(records[i]->name, features.records[i]->description);
        }
    }
}

// The user-data manager's half as the start-up installs it: pictures, records and rating texts.
class PictureUserData final : public FakeUserData {
public:
    QPixmap SymbolPixmap(uint32_t kind, uint16_t symbol, int width, int height) override
    {
        asked.push_back({kind, symbol});
        QPixmap picture(width, height);
        picture.fill(Qt::red);
        return picture;
    }
    std::vector<std::pair<uint32_t, uint16_t>> asked;
};

// The town's places are drawn as dots with their labels, names kept in the map's name table
// rather than in the features. A tap on one, close enough in that the places lie apart, is the
// plain map point with that place's name, though areas, roads and lines lie under it too.
TEST_F(ProviderQuickInfoTest, ATapOnAPlaceTheMapDrawsShowsItsName)
{
    MakeAndDraw();
    Fix(mapviewtest::kLongitude, mapviewtest::kLatitude);
    draw().SetZoomLevel(8);
    draw().SetCenter(mapviewtest::kLatitude, mapviewtest::kLongitude, 0);
    provider().Render(QRect(0, 0, 240, 320));
    cvnMapQuickInfo& info = quickInfo_->Info();
    const auto& icons = scene_.stages[town::kIcons];
    const auto at = [&](const town::Feature& icon) { return ScreenOf(icon); };
    int tapped = 0;
    for (size_t i = 0; i < icons.size(); ++i) {
        const QPoint point = at(icons[i]);
        if (!town::IsNamed(town::kIcons, icons[i]) || !QRect(10, 10, 220, 300).contains(point))
            continue;
        // Another place within the pick's square would be as good an answer.
        bool alone = true;
        for (size_t j = 0; j < icons.size(); ++j) {
            const QPoint other = at(icons[j]);
            alone = alone && (j == i || std::abs(other.x() - point.x()) > 12 || std::abs(other.y() - point.y()) > 12);
        }
        if (!alone)
            continue;
        const QString name = QString::fromStdString(town::NameOf(town::kIcons, i));
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(quickInfo_->View().PickObjectName(point.x(), point.y()), name);
        info.PickAt(point);
        EXPECT_EQ(info.kind, cvnMapQuickInfo::kMapPoint);
        EXPECT_EQ(info.GetName(), name);
        ++tapped;
    }
    EXPECT_GE(tapped, 4);
    // Where nothing named lies within the square: no name.
    EXPECT_TRUE(quickInfo_->View().PickObjectName(-400, -400).isEmpty());
}

// The map turned track up, as while driving: a tap on a place shows the place, though stored
// points lie a little beyond the pick's square; a tap on one of them shows that point.
TEST_F(ProviderQuickInfoTest, OnATurnedMapAPlaceBesideStoredPointsShowsItsName)
{
    MakeAndDraw();
    Fix(mapviewtest::kLongitude, mapviewtest::kLatitude, 60.0f);
    Setting(SettingsSchema::Key::MAP_ORIENTATION, 0);  // track up
    draw().SetZoomLevel(8);
    draw().SetCenter(mapviewtest::kLatitude, mapviewtest::kLongitude, 60);
    provider().Render(QRect(0, 0, 240, 320));
    cvnMapQuickInfo& info = quickInfo_->Info();
    const auto& icons = scene_.stages[town::kIcons];
    const auto at = [&](const town::Feature& icon) { return ScreenOf(icon); };
    // A named place alone within 50 pixels, well inside the screen.
    QPoint place;
    QString name;
    for (size_t i = 0; i < icons.size() && name.isEmpty(); ++i) {
        const QPoint point = at(icons[i]);
        if (!town::IsNamed(town::kIcons, icons[i]) || !QRect(60, 60, 120, 200).contains(point))
            continue;
        bool alone = true;
        for (size_t j = 0; j < icons.size(); ++j) {
            const QPoint other = at(icons[j]);
            alone = alone && (j == i || std::abs(other.x() - point.x()) > 50 || std::abs(other.y() - point.y()) > 50);
        }
        if (alone && quickInfo_->View().PickObjectName(point.x(), point.y()) ==
                         QString::fromStdString(town::NameOf(town::kIcons, i))) {
            place = point;
            name = QString::fromStdString(town::NameOf(town::kIcons, i));
        }
    }
    ASSERT_FALSE(name.isEmpty()) << "no named place alone on the screen";
    SCOPED_TRACE(name.toStdString());
    // Outside the pick's square (20 pixels either way), within twice that.
    const uint32_t cache = AddPointAt(UGDS_Object_e::Geocache, place.x() + 30, place.y() - 18, u"Bridge Letterbox");
    const uint32_t waypoint = AddWaypointAt(place.x() - 26, place.y() + 24, u"Camp");
    provider().Render(QRect(0, 0, 240, 320));
    std::vector<uint32_t> drawn;
    quickInfo_->View().PickUserLayer(cvnMapQuickInfo::kWaypointLayerEntry, place.x(), place.y(), 40, drawn);
    ASSERT_EQ(drawn.size(), 2u) << "both points drawn near the place";

    info.PickAt(place);
    EXPECT_EQ(info.kind, cvnMapQuickInfo::kMapPoint);
    EXPECT_EQ(info.GetName(), name);
    EXPECT_EQ(info.GetObjectId(), 0u);

    const struct {
        uint32_t id;
        QPoint point;
        int kind;
        const char* name;
    } points[] = {{cache, {place.x() + 30, place.y() - 18}, cvnMapQuickInfo::kGeocache, "Bridge Letterbox"},
                  {waypoint, {place.x() - 26, place.y() + 24}, cvnMapQuickInfo::kWaypoint, "Camp"}};
    for (const auto& point : points) {
        SCOPED_TRACE(point.name);
        info.PickAt(point.point);
        EXPECT_EQ(info.kind, point.kind);
        EXPECT_EQ(info.GetObjectId(), point.id);
        EXPECT_EQ(info.GetName(), QString::fromLatin1(point.name));
    }
}

TEST_F(ProviderQuickInfoTest, TheUserDataHalfIsTheInstalledOneAtEachCall)
{
    MakeAndDraw();
    const uint32_t id = AddWaypointAt(kX + 10, kY - 5, u"Alpha");
    provider().Render(QRect(0, 0, 240, 320));
    cvnMapQuickInfo& info = quickInfo_->Info();
    info.PickAt({kX, kY});
    ASSERT_EQ(info.kind, cvnMapQuickInfo::kWaypoint);
    MapQuickInfoTexts texts;
    EXPECT_TRUE(info.GetIcon(QSize(16, 16)).isNull()) << "nothing installed: no picture";
    EXPECT_FALSE(quickInfo_->Store().ReadRecordTexts(id, 1, texts));
    EXPECT_EQ(info.GetRatingsText(), QStringLiteral("(  /  )"));

    PictureUserData userData;
    userData.records[id] = {{0x80, QStringLiteral("Alpha's record")}};
    SetMapQuickInfoUserData(&userData);
    const QPixmap icon = info.GetIcon(QSize(16, 16));
    EXPECT_EQ(icon.size(), QSize(16, 16));
    ASSERT_EQ(userData.asked.size(), 1u);
    EXPECT_EQ(userData.asked[0].first, 0x1u) << "the waypoint's store kind";
    EXPECT_EQ(userData.asked[0].second, info.GetSymbol());
    ASSERT_TRUE(quickInfo_->Store().ReadRecordTexts(id, 1, texts));
    EXPECT_EQ(texts[0x80], QStringLiteral("Alpha's record"));
    EXPECT_EQ(quickInfo_->Store().DefaultSymbolId(0x80), 77);
    EXPECT_EQ(info.GetRatingsText(), QStringLiteral("( r2 / r2 )"));
    ASSERT_EQ(info.GetNearestObjects(INearestObjectsProvider::kWaypoints)->size(), 1);
    EXPECT_FALSE(info.GetNearestObjects(INearestObjectsProvider::kWaypoints)->front()->GetIcon(QSize(8, 8)).isNull());

    // Taken back: the quick information made before asks nobody.
    SetMapQuickInfoUserData(nullptr);
    EXPECT_TRUE(info.GetIcon(QSize(16, 16)).isNull());
    EXPECT_EQ(quickInfo_->Store().DefaultSymbolId(0x80), 0);
}

TEST_F(ProviderQuickInfoTest, TheViewAnswersWithTheRenderersConversionsAndFlags)
{
    MakeAndDraw();
    Fix(mapviewtest::kLongitude, mapviewtest::kLatitude);
    provider().Render(QRect(0, 0, 240, 320));
    ProviderQuickInfoView& view = quickInfo_->View();
    ASSERT_TRUE(view.HasRenderer());
    const QPoint points[] = {{kX, kY}, {10, 20}, {230, 300}, {200, 40}};
    for (const QPoint& p : points) {
        double longitude = 0.0, latitude = 0.0;
        ASSERT_TRUE(view.ScreenToGeo(p.x(), p.y(), longitude, latitude));
        const QPoint back = view.GeoToScreen(longitude, latitude);
        EXPECT_LE(std::abs(back.x() - p.x()), 1) << p.x() << "," << p.y();
        EXPECT_LE(std::abs(back.y() - p.y()), 1) << p.x() << "," << p.y();
    }
    // The view is on the town (8 E 47 N, a few degrees in view): swapped coordinates are far off.
    double longitude = 0.0, latitude = 0.0;
    ASSERT_TRUE(view.ScreenToGeo(kX, kY, longitude, latitude));
    EXPECT_NEAR(longitude, mapviewtest::kLongitude, 3.0);
    EXPECT_NEAR(latitude, mapviewtest::kLatitude, 3.0);
    const QPoint town = view.GeoToScreen(mapviewtest::kLongitude, mapviewtest::kLatitude);
    EXPECT_TRUE(QRect(0, 0, 240, 320).contains(town)) << town.x() << "," << town.y();

    double west = 0.0, east = 0.0;
    view.VisibleLongitudes(west, east);
    EXPECT_LT(west, longitude);
    EXPECT_GT(east, longitude);
    EXPECT_LT(east - west, 10.0);
    EXPECT_EQ(view.ZoomLevel(), 3);

    // The 3D flag is the renderer's tilted view; a map turned track up is still flat.
    Setting(SettingsSchema::Key::MAP_ORIENTATION, 0);  // track up
    EXPECT_FALSE(view.IsPerspective());
    Setting(SettingsSchema::Key::MAP_VIEW_MODE, 1);  // 3D
    provider().Render(QRect(0, 0, 240, 320));
    EXPECT_TRUE(view.IsPerspective());
    Setting(SettingsSchema::Key::MAP_VIEW_MODE, 0);
    provider().Render(QRect(0, 0, 240, 320));
    EXPECT_FALSE(view.IsPerspective());

    Fix(8.25, 46.5);
    double fixLatitude = 0.0, fixLongitude = 0.0;
    ASSERT_TRUE(view.CurrentPosition(fixLatitude, fixLongitude));
    EXPECT_EQ(fixLatitude, 46.5);
    EXPECT_EQ(fixLongitude, 8.25);

    // The provider's BitmapUpdated reaches the member until it is disconnected.
    QTimer receiver;
    receiver.setSingleShot(true);
    receiver.setInterval(60000);
    quickInfo_->Info().ConnectBitmapUpdated(&receiver, SLOT(start()), true);
    emit provider().BitmapUpdated();
    EXPECT_TRUE(receiver.isActive());
    receiver.stop();
    quickInfo_->Info().ConnectBitmapUpdated(&receiver, SLOT(start()), false);
    emit provider().BitmapUpdated();
    EXPECT_FALSE(receiver.isActive());
}

TEST_F(ProviderQuickInfoTest, WithoutARendererTheViewGivesNothing)
{
    mapsOpen = false;
    Make();
    ASSERT_EQ(provider().MapDraw(), nullptr);
    quickInfo_ = std::make_unique<ProviderQuickInfo>(provider());
    ProviderQuickInfoView& view = quickInfo_->View();
    provider().AddHighlightedObject(UgdsIds::Make(UGDS_Object_e::Waypoint, 1));

    EXPECT_FALSE(view.HasRenderer());
    double longitude = 7.0, latitude = 7.0;
    EXPECT_FALSE(view.ScreenToGeo(kX, kY, longitude, latitude));
    EXPECT_EQ(view.GeoToScreen(8.0, 47.0), QPoint());
    EXPECT_FALSE(view.IsPerspective());
    EXPECT_EQ(view.ZoomLevel(), 0);
    EXPECT_TRUE(view.PickObjectName(kX, kY).isEmpty());
    EXPECT_EQ(view.ElevationAt(kX, kY), cvnMapQuickInfo::kNoElevation);
    EXPECT_TRUE(view.PickUserRecords(kX, kY).empty());

    cvnMapQuickInfo& info = quickInfo_->Info();
    info.PickAt({kX, kY});
    EXPECT_EQ(info.kind, cvnMapQuickInfo::kMapPoint);
    EXPECT_TRUE(info.StoreIds().empty());
    EXPECT_TRUE(info.GetName().isEmpty());
    EXPECT_EQ(info.GetElevation(), cvnMapQuickInfo::kNoElevation);
}

}  // namespace
