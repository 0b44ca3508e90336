// What lies under the map cursor. A pick at a screen point looks in every source of objects
// drawn on the map (stored waypoints, geocaches, media points and tracks, KML shapes and
// custom points of interest, user-layer objects, map-engine and point-of-interest objects),
// makes the first hit the current object for the quick-information bars and keeps all of
// them for the nearest-objects list, where choosing an entry makes it current.
//
// The map view, the store and the place search are reached through the three small
// interfaces below, so that the object depends on none of their classes.
//
// UI thread only; the settings arrive through the consumer base.
#pragma once

#include "CvnDataConsumer.h"
#include "IMapQuickInfo.h"
#include "INearestObjectsProvider.h"
#include "PointInfo.h"
#include "SettingsSchema.h"
#include "UgdsPointRecord.h"

#include <QList>
#include <QPixmap>
#include <QPoint>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CvnMapViewProvider;
class IUnitFormatter;
class UgdsApi;

// One object of the renderer's user layer under a point; its texts are its own.
struct MapQuickInfoUserRecord {
    int type = 0;
    std::array<uint32_t, 3> reference{};
    uint32_t id = 0;
    double longitude = 0.0;
    double latitude = 0.0;
    std::u16string name;
    std::u16string text;
};

// What the quick information needs of the map view provider and its renderer.
class IMapQuickInfoView {
public:
    virtual ~IMapQuickInfoView() = default;
    // False while the provider has no renderer: the view adds nothing then.
    virtual bool HasRenderer() = 0;
    // Longitude and latitude of a screen point, rotation undone; false without a renderer.
    virtual bool ScreenToGeo(int x, int y, double& longitude, double& latitude) = 0;
    virtual QPoint GeoToScreen(double longitude, double latitude) = 0;
    // The renderer's 3D flag: the tilted view squeezes the distances, so the pick reaches twice
    // as far. A turned map keeps them.
    virtual bool IsPerspective() = 0;
    virtual int ZoomLevel() = 0;
    // West and east longitudes of the visible area.
    virtual void VisibleLongitudes(double& west, double& east) = 0;
    // The name of the map feature under the point (tolerance 0.1); empty when none.
    virtual QString PickObjectName(int x, int y) = 0;
    // -999999.9 when the renderer has no value.
    virtual double ElevationAt(int x, int y) = 0;
    // Every user-layer object under the point.
    virtual std::vector<std::unique_ptr<MapQuickInfoUserRecord>> PickUserRecords(int x, int y) = 0;
    // Appends the store ids of the highlighted objects whose screen point lies less than
    // radius from (x, y) on both axes.
    virtual void FindObjectsNear(int x, int y, int radius, std::vector<uint32_t>& ids) = 0;
    // Appends the store ids of the objects of user-layer entry under the point.
    virtual void PickUserLayer(int entry, int x, int y, int radius, std::vector<uint32_t>& ids) = 0;
    // The provider's current position; false when it keeps none.
    virtual bool CurrentPosition(double& latitude, double& longitude) = 0;
    virtual void ConnectBitmapUpdated(QObject* receiver, const char* member, bool connect) = 0;
};

// A record object's texts by field number; empty fields may be missing.
using MapQuickInfoTexts = std::map<uint32_t, QString>;

// What it needs of the user store and the user-data manager.
class IMapQuickInfoStore {
public:
    virtual ~IMapQuickInfoStore() = default;
    // Position words, flags, symbol and name; false when the id cannot be read.
    virtual bool ReadShortInfo(uint32_t id, UgdsCellPoint& point) = 0;
    // The texts of the object's record of that record type; false when it cannot be read.
    virtual bool ReadRecordTexts(uint32_t id, int recordType, MapQuickInfoTexts& texts) = 0;
    // The tracks whose line passes through the box, the active one first, until take answers
    // false.
    virtual void SearchTracks(double west, double north, double east, double south, int zoomLevel,
                              const std::function<bool(uint32_t)>& take) = 0;
    // KML polylines, then polygons, in the box.
    virtual void SearchShapes(double west, double north, double east, double south, int zoomLevel,
                              std::vector<uint32_t>& ids) = 0;
    virtual uint32_t ActiveTrackId() = 0;
    // The store's default symbol of a kind.
    virtual uint16_t DefaultSymbolId(uint32_t kind) = 0;
    virtual QPixmap SymbolPixmap(uint32_t kind, uint16_t symbol, int width, int height) = 0;
    // The translated text of one geocache rating bit.
    virtual QString RatingText(uint32_t ratingBit) = 0;
};

// The store side over the user store: short records, track and shape searches. Record
// objects and symbols are the user-data manager's: without one installed (null), no record
// can be read and symbols have no picture.
class UgdsQuickInfoStore : public IMapQuickInfoStore {
public:
    explicit UgdsQuickInfoStore(UgdsApi* store, IMapQuickInfoStore* userData = nullptr);
    bool ReadShortInfo(uint32_t id, UgdsCellPoint& point) override;
    bool ReadRecordTexts(uint32_t id, int recordType, MapQuickInfoTexts& texts) override;
    void SearchTracks(double west, double north, double east, double south, int zoomLevel,
                      const std::function<bool(uint32_t)>& take) override;
    void SearchShapes(double west, double north, double east, double south, int zoomLevel,
                      std::vector<uint32_t>& ids) override;
    uint32_t ActiveTrackId() override;
    uint16_t DefaultSymbolId(uint32_t kind) override;
    QPixmap SymbolPixmap(uint32_t kind, uint16_t symbol, int width, int height) override;
    QString RatingText(uint32_t ratingBit) override;

private:
    // A search box in store units.
    struct TrackBox {
        double minX, minY, maxX, maxY;
        static TrackBox Of(double west, double north, double east, double south);
        // True when a segment of the run (pairs of longitude, latitude units) passes through.
        bool Meets(const uint32_t* run, int count) const;
    };
    bool LinePassesThrough(uint32_t id, const TrackBox& box, double west, double north, double east, double south,
                           int zoomLevel);

    UgdsApi* m_store;
    IMapQuickInfoStore* m_userData;
};

// What it needs of the place search: the searchable objects it wraps and their operations.
// Null pointers are objects that could not be built.
class IMapQuickInfoObjects {
public:
    using ObjectPtr = ns_PlaceSearch::ISearchableMapObject_Ptr;
    virtual ~IMapQuickInfoObjects() = default;
    // The map-engine service's objects within radius of the point, wrapped; empty when the
    // service does not exist.
    virtual std::vector<ObjectPtr> MapEngineObjectsAt(int x, int y, int radius) = 0;
    // The point-of-interest service's objects in the box, wrapped; empty without the service.
    virtual std::vector<ObjectPtr> PoiObjectsIn(double west, double north, double east, double south,
                                                int zoomLevel) = 0;
    // A shape of the shapes data manager.
    virtual ObjectPtr ShapeObject(uint32_t id) = 0;
    // An object made of a point record: type, reference words, latitude, longitude.
    virtual ObjectPtr PointObject(int type, const std::array<uint32_t, 3>& reference, double latitude,
                                  double longitude) = 0;
    virtual QString NameOf(const ObjectPtr& object) = 0;
    virtual QPixmap IconOf(const ObjectPtr& object, int width, int height) = 0;
    // 11 shapes-manager objects, 9 map-engine and point-of-interest objects, else the record type.
    virtual int TypeOf(const ObjectPtr& object) = 0;
    virtual double LatitudeOf(const ObjectPtr& object) = 0;
    virtual double LongitudeOf(const ObjectPtr& object) = 0;
};

struct cvnMapQuickInfoServices {
    IMapQuickInfoView* view = nullptr;      // required
    IMapQuickInfoStore* store = nullptr;    // null: nothing stored is found
    IMapQuickInfoObjects* objects = nullptr;  // null: no shapes, points of interest or map objects
    IUnitFormatter* formatter = nullptr;    // null: the installed formatter
    // The bearing after the user's north reference; empty: the navigation-fields provider's
    // when it exists, else unchanged.
    std::function<double(double)> northReference;
    // SHOW_TRACKS, read at each pick; empty: from the settings on the bus.
    std::function<int()> showTracks;
    // The route manager's: the route along a track (its id, from its first point), and the go-to
    // route to a point; empty: the installed routes (SetMapQuickInfoRoutes), none without them.
    std::function<std::shared_ptr<IMapViewRoute>(uint32_t trackId, int firstPoint)> createTrackRoute;
    std::function<std::shared_ptr<IMapViewRoute>(const PointInfo& destination)> createGotoRoute;
};

// The route manager's routes to a picked object, as the map view draws them.
class IMapQuickInfoRoutes {
public:
    virtual ~IMapQuickInfoRoutes() = default;
    // Along the stored track, forwards; null when the track gives no route.
    virtual std::shared_ptr<IMapViewRoute> TrackRoute(uint32_t trackId) = 0;
    // A go-to route with this destination; null when none can be made.
    virtual std::shared_ptr<IMapViewRoute> GotoRoute(const PointInfo& destination) = 0;
};
// The start-up installs them with the route manager (null removes them); looked up at each
// route, since the quick information may outlive them.
void SetMapQuickInfoRoutes(IMapQuickInfoRoutes* routes);
IMapQuickInfoRoutes* GetMapQuickInfoRoutes();

class cvnMapQuickInfo : public CvnDataConsumer, public IMapQuickInfo, public INearestObjectsProvider {
    Q_OBJECT

public:
    static constexpr uint32_t kQuickInfoId = SettingsSchema::CurrentSettingId(SettingsSchema::Key::QUICK_INFO);
    static constexpr uint32_t kQuickInfoStyleId =
        SettingsSchema::CurrentSettingId(SettingsSchema::Key::QUICK_INFO_STYLE);
    static constexpr uint32_t kNorthReferenceId =
        SettingsSchema::CurrentSettingId(SettingsSchema::Key::NORTH_REFERENCE);
    static constexpr uint32_t kShowTracksId = SettingsSchema::CurrentSettingId(SettingsSchema::Key::SHOW_TRACKS);

    // What the current object is.
    enum Kind : int {
        kMapPoint = 0,
        kWaypoint = 1,
        kChildWaypoint = 2,
        kGeocache = 3,
        kMediaPoint = 4,
        kTrack = 5,
        kMapObject = 6,
        kMapEngineObject = 7,
    };
    static constexpr double kNoElevation = -999999.9;
    // The user-layer entry of the waypoint layer.
    static constexpr int kWaypointLayerEntry = 20;
    static constexpr int kPickTolerance = 20;

    static constexpr uint32_t KindOf(uint32_t id) { return 1u << (id & 0xF); }
    // ((bearing + 22) / 45) mod 8 on whole degrees.
    static int SectorOf(int bearing);

    explicit cvnMapQuickInfo(cvnMapQuickInfoServices services);
    ~cvnMapQuickInfo() override;
    cvnMapQuickInfo(const cvnMapQuickInfo&) = delete;
    cvnMapQuickInfo& operator=(const cvnMapQuickInfo&) = delete;

    // Read by the map flow to choose the details screen.
    int kind = kMapPoint;

    void PickAt(QPoint point);
    void SetStoreObject(uint32_t id);
    // The plain map point of the last pick.
    void ResetToCursor();
    void SetMapObject(const ns_PlaceSearch::ISearchableMapObject_Ptr& object);
    void SetMapObjectWithPosition(const ns_PlaceSearch::ISearchableMapObject_Ptr& object);
    void SetUserLayerObject(const MapQuickInfoUserRecord& record);
    QString GetMediaText() const { return m_mediaText; }
    virtual double DistanceTo(double latitude, double longitude);
    virtual int BearingSectorTo(double latitude, double longitude);

    void SetIncludePointOnMap(bool include);
    void ClearNearestList();

    // IMapQuickInfo
    QString GetName() override { return m_name; }
    QString GetTrackLengthText() override;
    QString GetDistanceBetweenText() override;
    QString GetBearingText() override;
    unsigned GetBearingSector() override;
    int GetReverseBearing() override;
    double GetElevation() override { return m_elevation; }
    QString GetElevationText() override;
    QString GetCoordinateText1() override { return m_coordinates[0]; }
    QString GetCoordinateText2() override { return m_coordinates[1]; }
    QString GetRatingsText() override;
    int GetRibbonFlag() override { return m_ribbon; }
    QPoint GetScreenPoint() override;
    void GetPositionPair(double& latitude, double& longitude) override;
    QString GetCoordinateText3() override { return m_coordinates[2]; }
    void ConnectBitmapUpdated(QObject* receiver, const char* member, bool connect) override;
    QPixmap GetIcon(QSize size) override;
    int GetGeocacheSize() override { return m_size; }
    int IsFavorite() override { return m_favourite; }
    int GetGeocacheStatus() override { return m_status; }
    int HasTravelBug() override { return m_travelBug; }
    int HasMedia() override { return m_media; }
    uint32_t GetObjectId() override { return m_objectId; }
    std::shared_ptr<IMapViewRoute> CreateRoute() override;
    ns_PlaceSearch::ISearchableMapObject_Ptr GetObjectPointer() override { return m_object; }
    int GetQuickInfoMode() override { return m_quickInfoMode; }
    int GetQuickInfoStyle() override { return m_quickInfoStyle; }

    // INearestObjectsProvider
    QList<INearestObject*>* GetNearestObjects(int filter) override;
    void SetListMode(int mode) override;
    void Refresh() override;

    // For the entries and tests.
    IMapQuickInfoStore* Store() const { return m_services.store; }
    IMapQuickInfoObjects* Objects() const { return m_services.objects; }
    IUnitFormatter* Formatter() const;
    INearestObject* PointOnMapEntry() const { return m_pointOnMap.get(); }
    const std::vector<uint32_t>& StoreIds() const { return m_storeIds; }
    const std::vector<uint32_t>& ShapeIds() const { return m_shapeIds; }
    int GetDifficulty() const { return m_difficulty; }
    int GetTerrain() const { return m_terrain; }
    double GetTrackLength() const { return m_trackLength; }
    uint16_t GetSymbol() const { return m_symbol; }
    bool IncludesPointOnMap() const { return m_includePointOnMap; }
    int ListMode() const { return m_listMode; }

public slots:
    void OnDataArrived(int dataId, int index);

private:
    // What a store id shows as, read as SetStoreObject reads it.
    struct StoreObject {
        int kind = kMapPoint;
        QString name;
        uint16_t symbol = 0;
        double longitude = 0.0;
        double latitude = 0.0;
        bool positioned = false;  // false: the position is not the record's
        uint32_t flags = 0;
        bool hasRecord = false;
        MapQuickInfoTexts texts;
    };
    // False when the id's short record cannot be read (the id is then skipped).
    bool ReadStoreObject(uint32_t id, StoreObject& out);
    // False, and nothing changed, when the id cannot be read.
    bool SetStoreObjectIfReadable(uint32_t id);
    void ClearHits();
    void SearchBox(int x, int y, int t, double& west, double& north, double& east, double& south);
    void FindTracksAndShapes(int x, int y, int t);
    int ShowTracks();
    // The bearing from the current position to the point, whole degrees; false without one.
    bool BearingTo(double latitude, double longitude, int& bearing);
    int ApplyNorthReference(int bearing);
    void BuildNearestList(int filter);

    cvnMapQuickInfoServices m_services;
    double m_objectLongitude = 0.0;
    double m_objectLatitude = 0.0;
    double m_cursorLongitude = 0.0;
    double m_cursorLatitude = 0.0;
    double m_elevation = kNoElevation;
    std::vector<uint32_t> m_storeIds;
    std::vector<uint32_t> m_shapeIds;
    std::vector<std::unique_ptr<MapQuickInfoUserRecord>> m_userHits;
    std::vector<ns_PlaceSearch::ISearchableMapObject_Ptr> m_mapEngineObjects;
    std::vector<ns_PlaceSearch::ISearchableMapObject_Ptr> m_poiObjects;
    QList<INearestObject*> m_nearest;
    uint32_t m_objectId = 0;
    int m_quickInfoMode = 0;
    int m_quickInfoStyle = 0;
    ns_PlaceSearch::ISearchableMapObject_Ptr m_object;
    std::unique_ptr<INearestObject> m_pointOnMap;
    QString m_name;
    std::array<QString, 3> m_coordinates;
    int m_difficulty = 0;
    int m_terrain = 0;
    int m_ribbon = 0;
    int m_size = 0;
    QString m_mediaText;
    double m_trackLength = 0.0;
    uint16_t m_symbol = 0;
    bool m_includePointOnMap = false;
    int m_status = 0;
    int m_favourite = 0;
    int m_travelBug = 0;
    int m_media = 0;
    int m_listMode = kMapObjects | kStoredObjects | kMapEngineObjects;
};

// The view side over the map view provider and its renderer. Without a renderer every answer
// is empty (the origin, zero, nothing picked).
class ProviderQuickInfoView : public IMapQuickInfoView {
public:
    // The renderer's tolerance for the feature right under a point, in pixels.
    static constexpr double kObjectTolerance = 0.1;

    explicit ProviderQuickInfoView(CvnMapViewProvider& provider) : m_provider(provider) {}
    bool HasRenderer() override;
    bool ScreenToGeo(int x, int y, double& longitude, double& latitude) override;
    QPoint GeoToScreen(double longitude, double latitude) override;
    bool IsPerspective() override;
    int ZoomLevel() override;
    void VisibleLongitudes(double& west, double& east) override;
    QString PickObjectName(int x, int y) override;
    double ElevationAt(int x, int y) override;
    // The ids of the point records of every entry of the provider's table under the point,
    // each at the point's position; the hit test tells no type, reference or texts.
    std::vector<std::unique_ptr<MapQuickInfoUserRecord>> PickUserRecords(int x, int y) override;
    void FindObjectsNear(int x, int y, int radius, std::vector<uint32_t>& ids) override;
    void PickUserLayer(int entry, int x, int y, int radius, std::vector<uint32_t>& ids) override;
    // The provider always keeps one: the last fix, else its start.
    bool CurrentPosition(double& latitude, double& longitude) override;
    void ConnectBitmapUpdated(QObject* receiver, const char* member, bool connect) override;

private:
    CvnMapViewProvider& m_provider;
};

// What makes the program's map objects over the quick information's view; the start-up installs
// it (empty removes it). Without one the quick information finds no map objects.
using MapQuickInfoObjectsMaker = std::function<std::unique_ptr<IMapQuickInfoObjects>(IMapQuickInfoView& view)>;
void SetMapQuickInfoObjectsMaker(MapQuickInfoObjectsMaker maker);
// The installed maker's objects over the view; null without one.
std::unique_ptr<IMapQuickInfoObjects> MakeMapQuickInfoObjects(IMapQuickInfoView& view);

// The user-data manager's half of the store side (record texts, default symbols, symbol
// pictures, rating texts); the start-up installs it once the manager is open (null removes it).
// Without one no record can be read and symbols have no picture.
void SetMapQuickInfoUserData(IMapQuickInfoStore* userData);
IMapQuickInfoStore* GetMapQuickInfoUserData();

// The installed user-data half, looked up at each call: the quick information may outlive an
// installation (shutdown takes it back first).
class InstalledQuickInfoUserData final : public IMapQuickInfoStore {
public:
    bool ReadShortInfo(uint32_t id, UgdsCellPoint& point) override;
    bool ReadRecordTexts(uint32_t id, int recordType, MapQuickInfoTexts& texts) override;
    void SearchTracks(double west, double north, double east, double south, int zoomLevel,
                      const std::function<bool(uint32_t)>& take) override;
    void SearchShapes(double west, double north, double east, double south, int zoomLevel,
                      std::vector<uint32_t>& ids) override;
    uint32_t ActiveTrackId() override;
    uint16_t DefaultSymbolId(uint32_t kind) override;
    QPixmap SymbolPixmap(uint32_t kind, uint16_t symbol, int width, int height) override;
    QString RatingText(uint32_t ratingBit) override;
};

// The program's quick information over a map view provider: the provider's view, the user
// store the map's layers draw with the installed user-data half, and the objects of the
// installed maker. Made after the store is installed; the provider outlives it.
class ProviderQuickInfo {
public:
    explicit ProviderQuickInfo(CvnMapViewProvider& provider);
    ProviderQuickInfo(const ProviderQuickInfo&) = delete;
    ProviderQuickInfo& operator=(const ProviderQuickInfo&) = delete;

    cvnMapQuickInfo& Info() { return m_info; }
    ProviderQuickInfoView& View() { return m_view; }
    UgdsQuickInfoStore& Store() { return m_store; }
    // Null without an installed maker.
    IMapQuickInfoObjects* Objects() { return m_objects.get(); }

private:
    // The services point at the first four: they go after the quick information.
    ProviderQuickInfoView m_view;
    InstalledQuickInfoUserData m_userData;
    UgdsQuickInfoStore m_store;
    std::unique_ptr<IMapQuickInfoObjects> m_objects;
    cvnMapQuickInfo m_info;
};
