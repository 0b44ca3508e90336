#include "cvnMapQuickInfo.h"

#include "CNavFieldsProvider.h"
#include "CoordinateConversions.h"
#include "CvnMapViewProvider.h"
#include "IUnitFormatter.h"
#include "MapUserLayerItems.h"
#include "PickResults.h"
#include "SettingsItems.h"
#include "UgdsApi.h"
#include "UgdsCellGrid.h"
#include "cvnCManager.h"
#include "cvnGeodesy.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Store kinds of the ids.
constexpr uint32_t kWaypointKind = 0x1;
constexpr uint32_t kGeocacheKind = 0x2;
constexpr uint32_t kMediaKind = 0x4;
constexpr uint32_t kCustomPoiKind = 0x10;
constexpr uint32_t kChildKind = 0x20;
constexpr uint32_t kHiddenKind = 0x40;
constexpr uint32_t kTrackKind = 0x80;
constexpr uint32_t kRouteKind = 0x100;

// Record types read for the kinds that have a record.
constexpr int kChildRecord = 1;
constexpr int kTrackRecord = 6;
constexpr int kMediaRecord = 14;

// Record text fields.
constexpr uint32_t kTrackNameField = 1;
constexpr uint32_t kMediaTextField = 4;
constexpr uint32_t kTrackLengthField = 8;
constexpr uint32_t kChildNameField = 0x80;
constexpr uint32_t kMediaNameField = 0x40;
constexpr uint32_t kTrackFavouriteField = 0x8000;
constexpr uint32_t kTrackSymbolField = 0x800000;
constexpr uint32_t kTrackMediaField = 0x1000000;

constexpr uint16_t kActiveTrackSymbol = 4;

bool IsUserLayerObjectType(int type) { return type == 11 || type == 12 || type == 13 || type == 16; }

QString FieldText(const MapQuickInfoTexts& texts, uint32_t field)
{
    const auto found = texts.find(field);
    return found == texts.end() ? QString() : found->second;
}

// A record flag text: set unless empty or "0".
int FlagText(const MapQuickInfoTexts& texts, uint32_t field)
{
    const QString text = FieldText(texts, field);
    return !text.isEmpty() && text != QLatin1String("0") ? 1 : 0;
}

QString ActiveTrackName() { return QObject::tr("Active Track"); }

// A track's own symbol: the low 16 bits of its hexadecimal symbol text, else the default.
uint16_t TrackSymbol(IMapQuickInfoStore& store, const MapQuickInfoTexts& texts)
{
    bool number = false;
    const qulonglong value = FieldText(texts, kTrackSymbolField).trimmed().toULongLong(&number, 16);
    const auto symbol = static_cast<uint16_t>(value & 0xFFFF);
    return number && symbol != 0 ? symbol : store.DefaultSymbolId(kTrackKind);
}

QString NameOf(const char16_t* name)
{
    size_t length = 0;
    while (length < kUgdsCpNameUnits - 1 && name[length] != 0)
        ++length;
    return QString::fromUtf16(name, static_cast<qsizetype>(length));
}

class PointOnMapItem final : public INearestObject {
public:
    explicit PointOnMapItem(cvnMapQuickInfo& owner) : m_owner(owner) {}
    QString GetName() override { return QObject::tr("Point On Map"); }
    QPixmap GetIcon(QSize) override { return QPixmap(QStringLiteral(":/Icons/i_Pin.mif")); }
    void Select() override { m_owner.ResetToCursor(); }
    QString GetDistanceText() override { return QStringLiteral("0"); }
    int GetBearingSector() override { return 0; }

private:
    cvnMapQuickInfo& m_owner;
};

class StoreObjectItem final : public INearestObject {
public:
    StoreObjectItem(cvnMapQuickInfo& owner, uint32_t id, int kind, QString name, uint16_t symbol, double longitude,
                     double latitude)
        : m_owner(owner), m_id(id), m_kind(kind), m_name(std::move(name)), m_symbol(symbol), m_longitude(longitude),
          m_latitude(latitude), m_sector(owner.BearingSectorTo(latitude, longitude)),
          m_distance(owner.DistanceTo(latitude, longitude))
    {
    }
    QString GetName() override { return m_name; }
    QPixmap GetIcon(QSize size) override
    {
        IMapQuickInfoStore* store = m_owner.Store();
        if (store == nullptr || m_kind < cvnMapQuickInfo::kWaypoint || m_kind > cvnMapQuickInfo::kTrack)
            return {};
        return store->SymbolPixmap(cvnMapQuickInfo::KindOf(m_id), m_symbol, size.width(), size.height());
    }
    void Select() override { m_owner.SetStoreObject(m_id); }
    QString GetDistanceText() override
    {
        IUnitFormatter* formatter = m_owner.Formatter();
        return formatter ? formatter->FormatDistanceText(m_distance, true) : QString();
    }
    int GetBearingSector() override { return m_sector; }

private:
    cvnMapQuickInfo& m_owner;
    uint32_t m_id;
    int m_kind;
    QString m_name;
    uint16_t m_symbol;
    double m_longitude;
    double m_latitude;
    int m_sector;
    double m_distance;
};

class MapObjectItem final : public INearestObject {
public:
    // record: one of the owner's user-layer hits, or null.
    MapObjectItem(cvnMapQuickInfo& owner, ns_PlaceSearch::ISearchableMapObject_Ptr object,
                   const MapQuickInfoUserRecord* record)
        : m_owner(owner), m_object(std::move(object)), m_record(record)
    {
        IMapQuickInfoObjects& objects = *owner.Objects();
        const double latitude = record ? record->latitude : objects.LatitudeOf(m_object);
        const double longitude = record ? record->longitude : objects.LongitudeOf(m_object);
        m_sector = owner.BearingSectorTo(latitude, longitude);
        m_distance = owner.DistanceTo(latitude, longitude);
    }
    QString GetName() override { return m_owner.Objects()->NameOf(m_object); }
    QPixmap GetIcon(QSize size) override { return m_owner.Objects()->IconOf(m_object, size.width(), size.height()); }
    void Select() override
    {
        if (m_record != nullptr) {
            m_owner.SetUserLayerObject(*m_record);
        } else if (m_owner.Objects()->TypeOf(m_object) == 11) {
            m_owner.SetMapObjectWithPosition(m_object);
        } else {
            m_owner.SetMapObject(m_object);
            m_owner.kind = cvnMapQuickInfo::kMapEngineObject;
        }
    }
    QString GetDistanceText() override
    {
        IUnitFormatter* formatter = m_owner.Formatter();
        return formatter ? formatter->FormatDistanceText(m_distance, true) : QString();
    }
    int GetBearingSector() override { return m_sector; }

private:
    cvnMapQuickInfo& m_owner;
    ns_PlaceSearch::ISearchableMapObject_Ptr m_object;
    const MapQuickInfoUserRecord* m_record;
    int m_sector = 0;
    double m_distance = 0.0;
};

int ReadShowTracksSetting()
{
    SettingItem item(cvnMapQuickInfo::kShowTracksId, true);
    cvnCSettingValue value;
    // Unread, the value is empty: 0, only the active track.
    if (cvnCManager::GetData(&item) == 0 && item.Lock() == 0) {
        value = item.Record();
        item.Unlock();
    }
    return value.GetInt();
}

}  // namespace

// The store side.

UgdsQuickInfoStore::UgdsQuickInfoStore(UgdsApi* store, IMapQuickInfoStore* userData)
    : m_store(store), m_userData(userData)
{
}

bool UgdsQuickInfoStore::ReadShortInfo(uint32_t id, UgdsCellPoint& point)
{
    return m_store != nullptr && m_store->Engine() != nullptr && CP_GetShortInfo(*m_store->Engine(), id, point) == 1;
}

bool UgdsQuickInfoStore::ReadRecordTexts(uint32_t id, int recordType, MapQuickInfoTexts& texts)
{
    return m_userData != nullptr && m_userData->ReadRecordTexts(id, recordType, texts);
}

void UgdsQuickInfoStore::SearchTracks(double west, double north, double east, double south, int zoomLevel,
                                      const std::function<bool(uint32_t)>& take)
{
    if (m_store == nullptr || m_store->TRK_SetSearchParams(west, north, east, south, zoomLevel, 1) != 1)
        return;
    // The listing is made for drawing: a track comes when a run's end segments have boxes that
    // meet the box, so a long recorded segment brings it from far off its line. Each one listed
    // is read again and kept only when its line passes through the box.
    std::vector<uint32_t> listed;
    uint32_t id = 0;
    while (m_store->TRK_GetNextTrack(&id) == 1)
        listed.push_back(id);
    m_store->TRK_EndSearchPassive();
    const TrackBox box = TrackBox::Of(west, north, east, south);
    for (uint32_t track : listed) {
        if (LinePassesThrough(track, box, west, north, east, south, zoomLevel) && !take(track))
            break;
    }
}

UgdsQuickInfoStore::TrackBox UgdsQuickInfoStore::TrackBox::Of(double west, double north, double east, double south)
{
    // Clamped as the store's searches clamp; latitude units may run southwards.
    UgdsStorePoint_t a;
    UgdsStorePoint_t b;
    UgdsApi::LonToStoreUnits(a, std::max(west, -180.0));
    UgdsApi::LatToStoreUnits(a, std::min(north, 90.0));
    UgdsApi::LonToStoreUnits(b, std::min(east, 180.0));
    UgdsApi::LatToStoreUnits(b, std::max(south, -90.0));
    return {std::min<double>(a.lon, b.lon), std::min<double>(a.lat, b.lat), std::max<double>(a.lon, b.lon),
            std::max<double>(a.lat, b.lat)};
}

bool UgdsQuickInfoStore::TrackBox::Meets(const uint32_t* run, int count) const
{
    const auto inside = [this](double x, double y) { return x >= minX && x <= maxX && y >= minY && y <= maxY; };
    if (count == 1)
        return inside(run[0], run[1]);
    for (int i = 0; i + 1 < count; ++i) {
        const double ax = run[2 * i], ay = run[2 * i + 1];
        const double bx = run[2 * i + 2], by = run[2 * i + 3];
        if (std::max(ax, bx) < minX || std::min(ax, bx) > maxX || std::max(ay, by) < minY || std::min(ay, by) > maxY)
            continue;
        if (inside(ax, ay) || inside(bx, by))
            return true;
        // The boxes meet: the segment misses only when every corner lies on one side of its line.
        const double dx = bx - ax, dy = by - ay;
        int sides = 0;
        for (const auto& [cx, cy] : {std::pair{minX, minY}, std::pair{minX, maxY}, std::pair{maxX, minY},
                                     std::pair{maxX, maxY}}) {
            const double cross = dx * (cy - ay) - dy * (cx - ax);
            sides |= cross > 0.0 ? 1 : cross < 0.0 ? 2 : 3;
        }
        if (sides == 3)
            return true;
    }
    return false;
}

bool UgdsQuickInfoStore::LinePassesThrough(uint32_t id, const TrackBox& box, double west, double north, double east,
                                           double south, int zoomLevel)
{
    // The runs the track layers draw, of that track alone.
    const bool active = id == ActiveTrackId();
    const bool started =
        active ? m_store->TRK_BeginSearchActive(west, north, east, south, 0, 0, 0, 0, zoomLevel, 0, false, false, nullptr,
                                                nullptr) == 1
               : m_store->TRK_BeginSearchPassive(west, north, east, south, 0, 0, 0, 0, zoomLevel, true, id, false) == 1;
    if (!started)
        return false;
    bool passes = false;
    uint32_t found = 0;
    if (active || (m_store->TRK_GetNextTrackPassive(nullptr, nullptr, &found) == 1 && found == id)) {
        for (;;) {
            const uint32_t* run = nullptr;
            int32_t flags = 0;
            const int count =
                active ? m_store->TRK_GetNextBlockActive(&run, &flags) : m_store->TRK_GetNextBlockPassive(&run, nullptr);
            if (count <= 0 || run == nullptr)
                break;
            if (box.Meets(run, count)) {
                passes = true;
                break;
            }
        }
    }
    m_store->TRK_EndSearchPassive();
    return passes;
}

void UgdsQuickInfoStore::SearchShapes(double west, double north, double east, double south, int zoomLevel,
                                      std::vector<uint32_t>& ids)
{
    if (m_store == nullptr)
        return;
    // Ten words: west, north, east, south and the zoom level as five doubles.
    const double values[5] = {west, north, east, south, static_cast<double>(zoomLevel)};
    uint32_t words[10];
    std::memcpy(words, values, sizeof(words));
    uint32_t id = 0;
    if (m_store->KMAP_SetSearchParams(words) == 1) {
        while (m_store->KMAP_GetNextPolyline(&id) == 1)
            ids.push_back(id);
        m_store->KMAP_EndSearch();
    }
    if (m_store->KMAP_SetSearchParams(words) == 1) {
        while (m_store->KMAP_GetNextPolygon(&id) == 1)
            ids.push_back(id);
        m_store->KMAP_EndSearch();
    }
}

uint32_t UgdsQuickInfoStore::ActiveTrackId()
{
    return UgdsIds::kActiveTrack;
}

uint16_t UgdsQuickInfoStore::DefaultSymbolId(uint32_t kind)
{
    return m_userData ? m_userData->DefaultSymbolId(kind) : 0;
}

QPixmap UgdsQuickInfoStore::SymbolPixmap(uint32_t kind, uint16_t symbol, int width, int height)
{
    return m_userData ? m_userData->SymbolPixmap(kind, symbol, width, height) : QPixmap();
}

QString UgdsQuickInfoStore::RatingText(uint32_t ratingBit)
{
    return m_userData ? m_userData->RatingText(ratingBit) : QString();
}

// The quick information.

int cvnMapQuickInfo::SectorOf(int bearing)
{
    return ((bearing + 22) / 45) % 8;
}

cvnMapQuickInfo::cvnMapQuickInfo(cvnMapQuickInfoServices services)
    : CvnDataConsumer(MakeSettingItems({kQuickInfoId, kQuickInfoStyleId, kNorthReferenceId})),
      m_services(std::move(services)),
      m_pointOnMap(std::make_unique<PointOnMapItem>(*this))
{
    SubscribeAll();
}

cvnMapQuickInfo::~cvnMapQuickInfo()
{
    // The slot writes the mode and style.
    UnsubscribeAll();
    ClearNearestList();
}

IUnitFormatter* cvnMapQuickInfo::Formatter() const
{
    return m_services.formatter ? m_services.formatter : GetUnitFormatter();
}

void cvnMapQuickInfo::OnDataArrived(int dataId, int index)
{
    const auto id = static_cast<uint32_t>(dataId);
    if (id != kQuickInfoId && id != kQuickInfoStyleId)
        return;
    cvnCSettingValue value;
    if (!ReadSettingItem(FindData(id, index), value))
        return;
    (id == kQuickInfoId ? m_quickInfoMode : m_quickInfoStyle) = value.GetInt();
}

void cvnMapQuickInfo::ClearHits()
{
    ClearNearestList();
    m_storeIds.clear();
    m_shapeIds.clear();
    m_userHits.clear();
    m_objectId = 0;
    m_object.reset();
    m_name.clear();
    m_mediaText.clear();
    m_poiObjects.clear();
    m_status = 0;
    m_favourite = 0;
    m_travelBug = 0;
    m_media = 0;
}

void cvnMapQuickInfo::PickAt(QPoint point)
{
    ClearHits();
    IMapQuickInfoView& view = *m_services.view;
    const int x = point.x();
    const int y = point.y();
    double longitude = 0.0;
    double latitude = 0.0;
    view.ScreenToGeo(x, y, longitude, latitude);
    if (longitude > 180.0)
        longitude -= 360.0;
    else if (longitude < -180.0)
        longitude += 360.0;
    latitude = std::clamp(latitude, -90.0, 90.0);
    m_objectLongitude = m_cursorLongitude = longitude;
    m_objectLatitude = m_cursorLatitude = latitude;
    kind = kMapObject;

    const int t = view.IsPerspective() ? 2 * kPickTolerance : kPickTolerance;

    if (view.HasRenderer()) {
        view.FindObjectsNear(x, y, t, m_storeIds);
        view.PickUserLayer(kWaypointLayerEntry, x, y, t, m_storeIds);
    }
    FindTracksAndShapes(x, y, t);
    if (view.HasRenderer())
        m_userHits = view.PickUserRecords(x, y);
    if (IMapQuickInfoObjects* objects = m_services.objects) {
        m_mapEngineObjects = objects->MapEngineObjectsAt(x, y, t);
        double west = 0.0, north = 0.0, east = 0.0, south = 0.0;
        SearchBox(x, y, t, west, north, east, south);
        m_poiObjects = objects->PoiObjectsIn(west, north, east, south, view.ZoomLevel());
    } else {
        m_mapEngineObjects.clear();
    }

    // The first stored object that can be read wins over everything else.
    for (uint32_t id : m_storeIds) {
        if (id >= 1 && SetStoreObjectIfReadable(id))
            break;
    }

    if (kind == kMapObject) {
        IMapQuickInfoObjects* objects = m_services.objects;
        const MapQuickInfoUserRecord* hit = nullptr;
        for (const auto& record : m_userHits) {
            if (IsUserLayerObjectType(record->type)) {
                hit = record.get();
                break;
            }
        }
        if (objects != nullptr && !m_mapEngineObjects.empty()) {
            // An object that could not be wrapped leaves the plain map point.
            if (m_mapEngineObjects.front() != nullptr) {
                SetMapObject(m_mapEngineObjects.front());
                kind = kMapEngineObject;
            }
        } else if (objects != nullptr && !m_shapeIds.empty()) {
            SetMapObjectWithPosition(objects->ShapeObject(m_shapeIds.front()));
        } else if (objects != nullptr && !m_poiObjects.empty()) {
            SetMapObject(m_poiObjects.front());
        } else if (hit != nullptr) {
            SetUserLayerObject(*hit);
        }
        if (kind == kMapObject && m_object == nullptr) {
            kind = kMapPoint;
            m_name = view.PickObjectName(x, y);
        }
    }

    const QPoint screen = view.GeoToScreen(m_objectLongitude, m_objectLatitude);
    m_elevation = view.HasRenderer() ? view.ElevationAt(screen.x(), screen.y()) : kNoElevation;
    for (QString& text : m_coordinates)
        text.clear();
    if (IUnitFormatter* formatter = Formatter())
        formatter->FormatCoordinatesParts(m_objectLatitude, m_objectLongitude, m_coordinates[0], m_coordinates[1],
                                          m_coordinates[2], true);
}

void cvnMapQuickInfo::SearchBox(int x, int y, int t, double& west, double& north, double& east, double& south)
{
    west = south = std::numeric_limits<double>::max();
    east = north = std::numeric_limits<double>::lowest();
    const QPoint corners[4] = {{x - t, y - t}, {x - t, y + t}, {x + t, y + t}, {x + t, y - t}};
    for (const QPoint& corner : corners) {
        double longitude = 0.0;
        double latitude = 0.0;
        m_services.view->ScreenToGeo(corner.x(), corner.y(), longitude, latitude);
        west = std::min(west, longitude);
        east = std::max(east, longitude);
        south = std::min(south, latitude);
        north = std::max(north, latitude);
    }
}

int cvnMapQuickInfo::ShowTracks()
{
    return m_services.showTracks ? m_services.showTracks() : ReadShowTracksSetting();
}

void cvnMapQuickInfo::FindTracksAndShapes(int x, int y, int t)
{
    IMapQuickInfoStore* store = m_services.store;
    if (store == nullptr)
        return;
    double west = 0.0, north = 0.0, east = 0.0, south = 0.0;
    SearchBox(x, y, t, west, north, east, south);
    const int zoomLevel = m_services.view->ZoomLevel();
    const bool allTracks = ShowTracks() != 0;
    const uint32_t active = store->ActiveTrackId();
    store->SearchTracks(west, north, east, south, zoomLevel, [&](uint32_t id) {
        // Hidden saved tracks: only the active one can be picked.
        if (!allTracks && id != active)
            return false;
        m_storeIds.push_back(id);
        return true;
    });
    // Custom points of interest are shapes; the store's hidden kind is never picked.
    std::vector<uint32_t> kept;
    kept.reserve(m_storeIds.size());
    for (uint32_t id : m_storeIds) {
        const uint32_t storeKind = KindOf(id);
        if (storeKind == kCustomPoiKind)
            m_shapeIds.push_back(id);
        else if (storeKind != kHiddenKind)
            kept.push_back(id);
    }
    m_storeIds = std::move(kept);
    store->SearchShapes(west, north, east, south, zoomLevel, m_shapeIds);
}

bool cvnMapQuickInfo::ReadStoreObject(uint32_t id, StoreObject& out)
{
    out = StoreObject{};
    IMapQuickInfoStore* store = m_services.store;
    int recordType = 0;
    switch (KindOf(id)) {
    case kWaypointKind: out.kind = kWaypoint; break;
    case kChildKind: out.kind = kChildWaypoint; recordType = kChildRecord; break;
    case kGeocacheKind: out.kind = kGeocache; break;
    case kMediaKind: out.kind = kMediaPoint; recordType = kMediaRecord; break;
    case kTrackKind: out.kind = kTrack; recordType = kTrackRecord; break;
    default: return true;
    }
    if (store == nullptr)
        return false;
    if (out.kind != kTrack) {
        UgdsCellPoint point;
        // An unreadable record would otherwise show as a nameless point at 90 N 180 W.
        if (!store->ReadShortInfo(id, point))
            return false;
        out.name = NameOf(point.name);
        out.symbol = point.symbol;
        out.flags = point.flags;
        UgdsStorePoint_t raw;
        raw.lon = point.lon;
        raw.lat = point.lat;
        out.longitude = RawLongitudeToDegrees(raw);
        out.latitude = RawLatitudeToDegrees(raw);
        out.positioned = true;
    }
    if (recordType != 0)
        out.hasRecord = store->ReadRecordTexts(id, recordType, out.texts);
    // A media point's list entry keeps the short record's name; as the current object it
    // takes its record's (SetStoreObjectIfReadable).
    if (out.kind == kChildWaypoint && out.hasRecord)
        out.name = FieldText(out.texts, kChildNameField);
    if (out.kind == kTrack) {
        if (id == store->ActiveTrackId()) {
            out.symbol = kActiveTrackSymbol;
            out.name = ActiveTrackName();
        } else {
            out.name = FieldText(out.texts, kTrackNameField);
            out.symbol = TrackSymbol(*store, out.texts);
        }
    }
    return true;
}

bool cvnMapQuickInfo::SetStoreObjectIfReadable(uint32_t id)
{
    StoreObject object;
    if (!ReadStoreObject(id, object))
        return false;
    m_objectId = id;
    m_object.reset();
    kind = object.kind;
    m_name = object.name;
    m_symbol = object.symbol;
    m_mediaText.clear();
    m_status = m_favourite = m_travelBug = m_media = 0;
    m_difficulty = m_terrain = m_size = m_ribbon = 0;
    m_trackLength = 0.0;
    if (kind == kMapPoint) {
        m_name.clear();
        m_objectLongitude = m_cursorLongitude;
        m_objectLatitude = m_cursorLatitude;
        return true;
    }
    if (object.positioned) {
        m_objectLongitude = object.longitude;
        m_objectLatitude = object.latitude;
    } else {
        // A track is where the cursor touched it.
        m_objectLongitude = m_cursorLongitude;
        m_objectLatitude = m_cursorLatitude;
    }
    const uint32_t flags = object.flags;
    switch (kind) {
    case kWaypoint:
    case kChildWaypoint:
        m_favourite = (flags >> 1) & 1;
        m_media = flags & 1;
        break;
    case kGeocache: {
        const uint32_t lo = flags & 0xFFFF;
        const uint32_t hi = flags >> 16;
        m_difficulty = static_cast<int>(hi % 9);
        m_terrain = static_cast<int>((hi / 9) % 9);
        m_size = static_cast<int>((hi / 81) % 7);
        m_ribbon = (lo >> 12) & 1;
        switch ((lo >> 13) & 7) {
        case 0: m_status = 1; break;
        case 1: m_status = 2; break;
        case 4: m_status = 3; break;
        default: m_status = 0; break;
        }
        m_favourite = (flags >> 1) & 1;
        m_travelBug = (flags >> 8) & 1;
        m_media = flags & 1;
        break;
    }
    case kMediaPoint:
        // Without its record a media point keeps only its symbol and position.
        m_name = object.hasRecord ? FieldText(object.texts, kMediaNameField) : QString();
        if (object.hasRecord)
            m_mediaText = FieldText(object.texts, kMediaTextField);
        break;
    case kTrack: {
        m_favourite = FlagText(object.texts, kTrackFavouriteField);
        m_media = FlagText(object.texts, kTrackMediaField);
        bool number = false;
        const double length = FieldText(object.texts, kTrackLengthField).trimmed().toDouble(&number);
        m_trackLength = number ? length : 0.0;
        break;
    }
    default: break;
    }
    return true;
}

void cvnMapQuickInfo::SetStoreObject(uint32_t id)
{
    SetStoreObjectIfReadable(id);
}

void cvnMapQuickInfo::ResetToCursor()
{
    kind = kMapPoint;
    m_objectLongitude = m_cursorLongitude;
    m_objectLatitude = m_cursorLatitude;
    m_name.clear();
    m_mediaText.clear();
}

void cvnMapQuickInfo::SetMapObject(const ns_PlaceSearch::ISearchableMapObject_Ptr& object)
{
    if (object == nullptr || m_services.objects == nullptr)
        return;
    m_object = object;
    m_name = m_services.objects->NameOf(object);
}

void cvnMapQuickInfo::SetMapObjectWithPosition(const ns_PlaceSearch::ISearchableMapObject_Ptr& object)
{
    if (object == nullptr || m_services.objects == nullptr)
        return;
    SetMapObject(object);
    kind = kMapObject;
    m_objectLatitude = m_services.objects->LatitudeOf(object);
    m_objectLongitude = m_services.objects->LongitudeOf(object);
}

void cvnMapQuickInfo::SetUserLayerObject(const MapQuickInfoUserRecord& record)
{
    if (m_services.objects == nullptr)
        return;
    SetMapObjectWithPosition(
        m_services.objects->PointObject(record.type, record.reference, m_cursorLatitude, m_cursorLongitude));
}

// Distances and bearings.

bool cvnMapQuickInfo::BearingTo(double latitude, double longitude, int& bearing)
{
    double fromLatitude = 0.0;
    double fromLongitude = 0.0;
    if (!m_services.view->CurrentPosition(fromLatitude, fromLongitude))
        return false;
    double azimuth = 0.0;
    cvnGeoInverse(fromLatitude, fromLongitude, latitude, longitude, &azimuth, nullptr, 0);
    bearing = static_cast<int>(azimuth);
    return true;
}

int cvnMapQuickInfo::ApplyNorthReference(int bearing)
{
    if (m_services.northReference)
        return static_cast<int>(m_services.northReference(bearing));
    // Only an existing provider is asked: asking would otherwise create it.
    if (!CNavFieldsProvider::Exists())
        return bearing;
    CNavFieldsProvider* provider = CNavFieldsProvider::Instance();
    if (provider == nullptr)
        return bearing;
    const int referenced = static_cast<int>(provider->ApplyNorthReference(bearing, 1));
    provider->Release();
    return referenced;
}

double cvnMapQuickInfo::DistanceTo(double latitude, double longitude)
{
    double fromLatitude = 0.0;
    double fromLongitude = 0.0;
    m_services.view->CurrentPosition(fromLatitude, fromLongitude);
    const cvnMicroDegPoint from{DegreesToMicrodegrees(fromLongitude), DegreesToMicrodegrees(fromLatitude)};
    const cvnMicroDegPoint to{DegreesToMicrodegrees(longitude), DegreesToMicrodegrees(latitude)};
    return cvnGeoInverseMicroDeg(from, to, nullptr, nullptr, 0);
}

int cvnMapQuickInfo::BearingSectorTo(double latitude, double longitude)
{
    int bearing = 0;
    BearingTo(latitude, longitude, bearing);
    return SectorOf(ApplyNorthReference(bearing));
}

QString cvnMapQuickInfo::GetTrackLengthText()
{
    IUnitFormatter* formatter = Formatter();
    return formatter ? formatter->FormatDistanceText(m_trackLength, true) : QString();
}

QString cvnMapQuickInfo::GetDistanceBetweenText()
{
    IUnitFormatter* formatter = Formatter();
    return formatter ? formatter->FormatDistanceText(DistanceTo(m_objectLatitude, m_objectLongitude), true)
                     : QString();
}

QString cvnMapQuickInfo::GetBearingText()
{
    int bearing = 0;
    BearingTo(m_objectLatitude, m_objectLongitude, bearing);
    IUnitFormatter* formatter = Formatter();
    return formatter ? formatter->FormatHeading(ApplyNorthReference(bearing)) : QString();
}

unsigned cvnMapQuickInfo::GetBearingSector()
{
    return static_cast<unsigned>(BearingSectorTo(m_objectLatitude, m_objectLongitude));
}

int cvnMapQuickInfo::GetReverseBearing()
{
    int bearing = 0;
    BearingTo(m_objectLatitude, m_objectLongitude, bearing);
    return (bearing + 180) % 360;
}

QString cvnMapQuickInfo::GetElevationText()
{
    IUnitFormatter* formatter = Formatter();
    if (m_elevation == kNoElevation || formatter == nullptr)
        return QStringLiteral(" ----- ");
    return formatter->FormatElevation(m_elevation, false);
}

QString cvnMapQuickInfo::GetRatingsText()
{
    IMapQuickInfoStore* store = m_services.store;
    const auto text = [store](int index) {
        const uint32_t bit = index > 8 ? 1u : 1u << (index + 1);
        return store ? store->RatingText(bit) : QString();
    };
    return QStringLiteral("( %1 / %2 )").arg(text(m_difficulty), text(m_terrain));
}

QPoint cvnMapQuickInfo::GetScreenPoint()
{
    IMapQuickInfoView& view = *m_services.view;
    double west = 0.0;
    double east = 0.0;
    view.VisibleLongitudes(west, east);
    double longitude = m_objectLongitude;
    if (longitude < west)
        longitude += 360.0;
    else if (longitude > east)
        longitude -= 360.0;
    if (longitude < west || longitude > east)
        longitude = m_objectLongitude;
    return view.GeoToScreen(longitude, m_objectLatitude);
}

std::shared_ptr<IMapViewRoute> cvnMapQuickInfo::CreateRoute()
{
    IMapQuickInfoRoutes* installed = GetMapQuickInfoRoutes();
    if (kind == kTrack) {
        if (m_services.createTrackRoute)
            return m_services.createTrackRoute(m_objectId, 0);
        return installed != nullptr ? installed->TrackRoute(m_objectId) : nullptr;
    }
    if (!m_services.createGotoRoute && installed == nullptr)
        return nullptr;
    PointInfo destination;
    destination.latitude = m_objectLatitude;
    destination.longitude = m_objectLongitude;
    destination.name = m_name;
    if (kind == kWaypoint || kind == kChildWaypoint) {
        destination.objectType = 0;
        destination.objectId = m_objectId;
    } else if (kind == kGeocache) {
        destination.objectType = 1;
        destination.objectId = m_objectId;
    } else {
        destination.objectType = 2;
    }
    return m_services.createGotoRoute ? m_services.createGotoRoute(destination) : installed->GotoRoute(destination);
}

void cvnMapQuickInfo::GetPositionPair(double& latitude, double& longitude)
{
    latitude = m_objectLatitude;
    longitude = m_objectLongitude;
}

void cvnMapQuickInfo::ConnectBitmapUpdated(QObject* receiver, const char* member, bool connect)
{
    m_services.view->ConnectBitmapUpdated(receiver, member, connect);
}

QPixmap cvnMapQuickInfo::GetIcon(QSize size)
{
    if (kind < kWaypoint || kind > kTrack || m_services.store == nullptr)
        return {};
    return m_services.store->SymbolPixmap(KindOf(m_objectId), m_symbol, size.width(), size.height());
}

// The nearest-objects list.

void cvnMapQuickInfo::ClearNearestList()
{
    for (INearestObject* entry : m_nearest) {
        if (entry != m_pointOnMap.get())
            delete entry;
    }
    m_nearest.clear();
}

void cvnMapQuickInfo::SetIncludePointOnMap(bool include)
{
    if (!m_nearest.isEmpty()) {
        const bool first = m_nearest.front() == m_pointOnMap.get();
        if (include && !first)
            m_nearest.prepend(m_pointOnMap.get());
        else if (!include && first)
            m_nearest.removeFirst();
    }
    m_includePointOnMap = include;
}

void cvnMapQuickInfo::SetListMode(int mode)
{
    m_listMode = mode;
    ClearNearestList();
}

void cvnMapQuickInfo::Refresh()
{
    PickAt(m_services.view->GeoToScreen(m_objectLongitude, m_objectLatitude));
}

QList<INearestObject*>* cvnMapQuickInfo::GetNearestObjects(int filter)
{
    if (m_nearest.isEmpty())
        BuildNearestList(filter);
    return &m_nearest;
}

void cvnMapQuickInfo::BuildNearestList(int filter)
{
    IMapQuickInfoObjects* objects = m_services.objects;
    size_t candidates = 0;
    if (m_listMode & kStoredObjects)
        candidates += m_storeIds.size();
    if (m_listMode & kMapObjects)
        candidates += m_shapeIds.size() + m_poiObjects.size() + m_userHits.size();
    if (m_listMode & kMapEngineObjects)
        candidates += m_mapEngineObjects.size();
    if (candidates == 0)
        return;
    if (m_includePointOnMap)
        m_nearest.append(m_pointOnMap.get());

    if (m_listMode & kStoredObjects) {
        for (uint32_t id : m_storeIds) {
            if (id < 1)
                continue;
            const uint32_t storeKind = KindOf(id);
            if ((storeKind == kWaypointKind && !(filter & kWaypoints)) ||
                (storeKind == kGeocacheKind && !(filter & kGeocaches)) ||
                (storeKind == kTrackKind && !(filter & kTracks)) || (storeKind == kRouteKind && !(filter & kRoutes)))
                continue;
            StoreObject object;
            if (!ReadStoreObject(id, object))
                continue;
            double latitude = object.latitude;
            double longitude = object.longitude;
            if (!object.positioned)
                GetPositionPair(latitude, longitude);
            m_nearest.append(
                new StoreObjectItem(*this, id, object.kind, object.name, object.symbol, longitude, latitude));
        }
    }
    if (objects == nullptr)
        return;
    const auto append = [&](const ns_PlaceSearch::ISearchableMapObject_Ptr& object,
                            const MapQuickInfoUserRecord* record) {
        if (object != nullptr)
            m_nearest.append(new MapObjectItem(*this, object, record));
    };
    if (m_listMode & kMapEngineObjects) {
        for (const auto& object : m_mapEngineObjects)
            append(object, nullptr);
    }
    if (m_listMode & kMapObjects) {
        for (uint32_t id : m_shapeIds)
            append(objects->ShapeObject(id), nullptr);
        for (const auto& object : m_poiObjects)
            append(object, nullptr);
        for (const auto& record : m_userHits) {
            if (IsUserLayerObjectType(record->type))
                append(objects->PointObject(record->type, record->reference, m_cursorLatitude, m_cursorLongitude),
                       record.get());
        }
    }
}

// The view over the map view provider.

bool ProviderQuickInfoView::HasRenderer()
{
    return m_provider.MapDraw() != nullptr;
}

bool ProviderQuickInfoView::ScreenToGeo(int x, int y, double& longitude, double& latitude)
{
    MapDrawInterface* draw = m_provider.MapDraw();
    if (draw == nullptr)
        return false;
    double at[2] = {0.0, 0.0};
    draw->ScreenToGeo(at, x, y);
    longitude = at[0];
    latitude = at[1];
    return true;
}

QPoint ProviderQuickInfoView::GeoToScreen(double longitude, double latitude)
{
    MapDrawInterface* draw = m_provider.MapDraw();
    if (draw == nullptr)
        return {};
    EnginePoint at;
    draw->GeoToScreen(&at, longitude, latitude);
    return {at.x, at.y};
}

bool ProviderQuickInfoView::IsPerspective()
{
    MapDrawInterface* draw = m_provider.MapDraw();
    return draw != nullptr && draw->IsPerspective();
}

int ProviderQuickInfoView::ZoomLevel()
{
    MapDrawInterface* draw = m_provider.MapDraw();
    return draw ? draw->GetZoomLevel() : 0;
}

void ProviderQuickInfoView::VisibleLongitudes(double& west, double& east)
{
    MapDrawInterface* draw = m_provider.MapDraw();
    if (draw == nullptr) {
        west = east = 0.0;
        return;
    }
    // North, west, south, east.
    double bounds[4] = {0.0, 0.0, 0.0, 0.0};
    draw->GetViewBounds(bounds);
    west = bounds[1];
    east = bounds[3];
}

QString ProviderQuickInfoView::PickObjectName(int x, int y)
{
    MapDrawInterface* draw = m_provider.MapDraw();
    if (draw == nullptr)
        return {};
    // The feature right under the point: its extended record's text, else its name.
    std::u16string text;
    draw->PickObjectAt(x, y, kObjectTolerance, &text);
    return QString::fromStdU16String(text);
}

double ProviderQuickInfoView::ElevationAt(int x, int y)
{
    MapDrawInterface* draw = m_provider.MapDraw();
    return draw ? draw->GetElevationAt(x, y) : cvnMapQuickInfo::kNoElevation;
}

std::vector<std::unique_ptr<MapQuickInfoUserRecord>> ProviderQuickInfoView::PickUserRecords(int x, int y)
{
    std::vector<std::unique_ptr<MapQuickInfoUserRecord>> records;
    MapDrawInterface* draw = m_provider.MapDraw();
    if (draw == nullptr)
        return records;
    // The renderer's pick of the records under the point, all kinds.
    PickResults results;
    draw->PickFeatures(EnginePoint{x, y}, &results, 0);
    for (const auto& picked : results.records) {
        if (picked == nullptr)
            continue;
        auto record = std::make_unique<MapQuickInfoUserRecord>();
        record->type = picked->category;
        for (size_t k = 0; k < record->reference.size(); ++k)
            record->reference[k] = static_cast<uint32_t>(picked->extent[k]);
        record->id = static_cast<uint32_t>(picked->objectNumber);
        record->longitude = picked->x;
        record->latitude = picked->y;
        record->name = picked->description;
        record->text = picked->layerName;
        records.push_back(std::move(record));
    }
    return records;
}

void ProviderQuickInfoView::FindObjectsNear(int x, int y, int radius, std::vector<uint32_t>& ids)
{
    m_provider.FindObjectsNear(x, y, radius, ids);
}

void ProviderQuickInfoView::PickUserLayer(int entry, int x, int y, int radius, std::vector<uint32_t>& ids)
{
    m_provider.PickUserLayer(entry, x, y, radius, ids);
}

bool ProviderQuickInfoView::CurrentPosition(double& latitude, double& longitude)
{
    const cvnPVTData_t& last = m_provider.LastPosition();
    latitude = last.position.latitude;
    longitude = last.position.longitude;
    return true;
}

void ProviderQuickInfoView::ConnectBitmapUpdated(QObject* receiver, const char* member, bool connect)
{
    if (receiver == nullptr || member == nullptr)
        return;
    if (connect)
        QObject::connect(&m_provider, SIGNAL(BitmapUpdated()), receiver, member);
    else
        QObject::disconnect(&m_provider, SIGNAL(BitmapUpdated()), receiver, member);
}

namespace {

std::atomic<IMapQuickInfoStore*> g_userData{nullptr};
std::atomic<IMapQuickInfoRoutes*> g_routes{nullptr};

}  // namespace

void SetMapQuickInfoUserData(IMapQuickInfoStore* userData) { g_userData.store(userData); }

void SetMapQuickInfoRoutes(IMapQuickInfoRoutes* routes) { g_routes.store(routes); }

IMapQuickInfoRoutes* GetMapQuickInfoRoutes() { return g_routes.load(); }

IMapQuickInfoStore* GetMapQuickInfoUserData() { return g_userData.load(); }

// Only the user-data half is the manager's; the rest is the user store's own.
bool InstalledQuickInfoUserData::ReadShortInfo(uint32_t, UgdsCellPoint&) { return false; }

bool InstalledQuickInfoUserData::ReadRecordTexts(uint32_t id, int recordType, MapQuickInfoTexts& texts)
{
    IMapQuickInfoStore* userData = GetMapQuickInfoUserData();
    return userData != nullptr && userData->ReadRecordTexts(id, recordType, texts);
}

void InstalledQuickInfoUserData::SearchTracks(double, double, double, double, int,
                                              const std::function<bool(uint32_t)>&)
{
}

void InstalledQuickInfoUserData::SearchShapes(double, double, double, double, int, std::vector<uint32_t>&) {}

uint32_t InstalledQuickInfoUserData::ActiveTrackId() { return UgdsIds::kActiveTrack; }

uint16_t InstalledQuickInfoUserData::DefaultSymbolId(uint32_t kind)
{
    IMapQuickInfoStore* userData = GetMapQuickInfoUserData();
    return userData != nullptr ? userData->DefaultSymbolId(kind) : 0;
}

QPixmap InstalledQuickInfoUserData::SymbolPixmap(uint32_t kind, uint16_t symbol, int width, int height)
{
    IMapQuickInfoStore* userData = GetMapQuickInfoUserData();
    return userData != nullptr ? userData->SymbolPixmap(kind, symbol, width, height) : QPixmap();
}

QString InstalledQuickInfoUserData::RatingText(uint32_t ratingBit)
{
    IMapQuickInfoStore* userData = GetMapQuickInfoUserData();
    return userData != nullptr ? userData->RatingText(ratingBit) : QString();
}

namespace {

MapQuickInfoObjectsMaker& ObjectsMaker()
{
    static MapQuickInfoObjectsMaker maker;
    return maker;
}

cvnMapQuickInfoServices ViewStoreAndObjects(IMapQuickInfoView* view, IMapQuickInfoStore* store,
                                             IMapQuickInfoObjects* objects)
{
    cvnMapQuickInfoServices services;
    services.view = view;
    services.store = store;
    services.objects = objects;
    return services;
}

}  // namespace

void SetMapQuickInfoObjectsMaker(MapQuickInfoObjectsMaker maker)
{
    ObjectsMaker() = std::move(maker);
}

std::unique_ptr<IMapQuickInfoObjects> MakeMapQuickInfoObjects(IMapQuickInfoView& view)
{
    const MapQuickInfoObjectsMaker& maker = ObjectsMaker();
    return maker ? maker(view) : nullptr;
}

ProviderQuickInfo::ProviderQuickInfo(CvnMapViewProvider& provider)
    : m_view(provider), m_store(UserLayerStore(), &m_userData),
      m_objects(MakeMapQuickInfoObjects(m_view)),
      m_info(ViewStoreAndObjects(&m_view, &m_store, m_objects.get()))
{
}
