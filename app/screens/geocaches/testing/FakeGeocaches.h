// In-memory geocaches for the screen tests: a cache with plain fields, a list of N caches made
// on demand (with or without the list's cache of recently used objects), a data manager whose
// position notices the test sends, and a sort-and-search object with a query text of its own.
// Positions go through the real position information over the project's sphere; the current
// position, the moving mark and the course are the test's.
#pragma once

#include "GeocacheInterfaces.h"

#include <QCache>
#include <QColor>
#include <QObject>
#include <QPixmap>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace GeocacheTesting {

using Geocaches::IGeocacheInfoPtr;

// Where the user stands, whether he moves and his course; the relation to a cache on the
// sphere of the current-position provider (micro-degree points, spherical bearings).
class FakePositionSource : public UserDataObjects::IPositionInfoProvider,
                           public UserDataObjects::INavigationFieldsAccess,
                           public UserDataObjects::INavigationFields {
public:
    double latitude = 47.0;
    double longitude = 8.0;
    bool moving = false;
    int32_t course = 0;  // degrees
    int relations = 0;   // relations computed, for the tests that count position work

    double GetPosition(const UserDataObjects::PositionRecord& position, bool) override { return position.altitude; }
    UserDataObjects::PositionRelation GetCurrentPosition(const UserDataObjects::PositionRecord& to) override;
    UserDataObjects::PositionRelation GetRelation(const UserDataObjects::PositionRecord& from,
                                                  const UserDataObjects::PositionRecord& to) override;
    void GetAscentDescent(const UserDataObjects::PositionRecord&, const UserDataObjects::PositionRecord&,
                          double& ascent, double& descent) override
    {
        ascent = descent = -9999.0;
    }

    INavigationFields* Acquire() override { return this; }
    void Release(INavigationFields*) override {}
    double ApplyNorthReference(double bearing, int) override { return bearing; }
    int32_t CourseValue() override { return course; }
    int HardwareFlag() override { return 0; }
};

struct GeocacheFields {
    UserDataObjects::UdoID_t id = 0x12;
    QString name = QStringLiteral("Cache");
    QString code = QStringLiteral("GC1000");
    QString owner = QStringLiteral("Owner");
    double latitude = 47.01;
    double longitude = 8.0;
    double altitude = -9999.0;
    uint32_t type = 0x2;
    uint32_t container = 0x8;  // Regular
    Geocaches::GeocacheStatus status = Geocaches::NotAttempted;
    uint32_t terrain = 0x4;     // 1.5
    uint32_t difficulty = 0x8;  // 2.0
    bool trackables = false;
    bool media = false;
    bool childWaypoints = false;
    int favoritePoints = 0;
    QString hint;
    QString shortDescription;
    QString longDescription;
    QColor iconColour = Qt::darkGreen;
};

class FakeGeocache : public Geocaches::IGeocache {
public:
    FakeGeocache(const GeocacheFields& fields, FakePositionSource* source);

    GeocacheFields fields;
    int iconRequests = 0;
    int positionRequests = 0;
    // The manager's position notice: the next position request recomputes.
    void MarkPositionStale() { m_stale = true; }

    // The user data object.
    int GetKind() override { return 2; }
    UserDataObjects::UdoID_t GetId() override { return fields.id; }
    QString GetName() override { return fields.name; }
    QString GetTimeText() override { return QString(); }
    QString GetComment() override { return QString(); }
    bool IsFavorite() override { return false; }
    bool HasMedia() override { return fields.media; }
    QString GetFilePath() override { return QString(); }
    uint16_t GetSymbolId() override { return 0; }
    QPixmap GetIcon(int width, int height) override;
    UserDataObjects::RoutePtr CreateGotoRoute() override { return {}; }
    QSharedPointer<UserDataObjects::CPositionInfo> GetPositionInfo() override;
    UserDataObjects::UdoPosition GetPosition() override;

    // The cache.
    bool IsUserCreated() override { return fields.id == 0 || fields.code.startsWith(QLatin1String("CV")); }
    QString GetGcId() override { return fields.code; }
    uint32_t GetContainer() override { return fields.container; }
    Geocaches::GeocacheStatus GetStatus() override { return fields.status; }
    uint32_t GetTerrain() override { return fields.terrain; }
    uint32_t GetDifficulty() override { return fields.difficulty; }
    QString GetOwner() override { return fields.owner; }
    QString GetHint() override { return fields.hint; }
    QString GetShortDescription() override { return fields.shortDescription; }
    QString GetLongDescription() override { return fields.longDescription; }
    bool HasTrackables() override { return fields.trackables; }
    QString GetSummaryHtml() override { return QString(); }
    int GetFavoritePoints() override { return fields.favoritePoints; }
    bool IsRouteDestination() override { return false; }
    Geocaches::CGeocacheLogListPtr GetLogs(int) override { return {}; }
    int GetAttributeCount() override { return 0; }
    Geocaches::CGeocacheAttributesPtr GetAttributes() override { return {}; }
    bool HasChildWaypoints() override { return fields.childWaypoints; }

    // The edit view: plain field writes.
    bool SetName(const QString& name) override { return fields.name = name, true; }
    bool SetType(uint32_t typeBit) override { return fields.type = typeBit, true; }
    bool SetSymbol(int) override { return false; }
    void SetPosition(double latitude, double longitude, double altitude) override;
    bool SetDifficulty(uint32_t bit) override { return fields.difficulty = bit, true; }
    bool SetTerrain(uint32_t bit) override { return fields.terrain = bit, true; }
    bool SetContainer(uint32_t bit) override { return fields.container = bit, true; }
    bool SetShortDescription(const QString& text) override { return fields.shortDescription = text, true; }
    bool SetLongDescription(const QString& text) override { return fields.longDescription = text, true; }
    bool SetHint(const QString& text) override { return fields.hint = text, true; }
    bool SetStatus(Geocaches::GeocacheStatus status, const QString&) override { return fields.status = status, true; }
    void ClearFavorite() override {}
    bool AddLog(int, const QString&) override { return false; }
    bool DeleteLog(int) override { return false; }
    int DeleteLogs(int) override { return 0; }
    int Save(bool) override { return 0; }
    int Delete() override { return 0; }
    UserDataObjects::CMediaAttachments* Media() override { return nullptr; }

private:
    FakePositionSource* m_source;
    QSharedPointer<UserDataObjects::CPositionInfo> m_position;
    QPixmap m_icon;
    bool m_stale = false;
};
using FakeGeocachePtr = QSharedPointer<FakeGeocache>;

// N caches, the fields of cache i made by the maker when the list first needs the object.
// cacheSize objects are kept (0: a new object for every request), as the store's list keeps
// its 16 most recently used ones.
class FakeGeocacheList : public QObject, public Geocaches::IGeocacheInfoList {
    Q_OBJECT
public:
    using Maker = std::function<GeocacheFields(int index)>;
    static constexpr int kStoreCacheSize = 16;

    FakeGeocacheList(int count, Maker maker, FakePositionSource* source, int cacheSize = kStoreCacheSize);

    int created = 0;   // objects made
    int requests = 0;  // GetItem calls

    int Count() override { return m_count; }
    IGeocacheInfoPtr GetItem(int index) override;
    bool SetQuery(const QString& queryText) override;
    UserDataObjects::UdoID_t GetID(int index) override;
    bool GetIDs(std::vector<UserDataObjects::UdoID_t>& ids) override;
    bool ConnectListChanged(const QObject* receiver, const char* member) override;
    bool DisconnectListChanged(const QObject* receiver, const char* member) override;

    // The list shrinks or grows without telling (as a store change before the notice arrives).
    void SetCountSilently(int count);
    // The new count, then the notice.
    void SetCount(int count);
    // The object of the row, made and kept for good, for a test that changes its fields.
    FakeGeocachePtr Pin(int index);
    // Every living object's next position request recomputes.
    void MarkPositionsStale();

    QString query;

signals:
    void ListChangeNotify();

private:
    FakeGeocachePtr Make(int index);

    int m_count;
    Maker m_maker;
    FakePositionSource* m_source;
    QCache<int, FakeGeocachePtr> m_cache;
    // Objects a test changed by hand, kept for good (they outlive the cache).
    std::map<int, FakeGeocachePtr> m_pinned;
    QList<QWeakPointer<FakeGeocache>> m_living;
};

class FakeGeocachesDataManager : public QObject, public Geocaches::IGeocachesDataManager {
    Q_OBJECT
public:
    explicit FakeGeocachesDataManager(FakePositionSource* source) : m_source(source) {}

    // The list the manager's lists come from (CreateList hands it out).
    QSharedPointer<FakeGeocacheList> list;
    int positionConnections = 0;  // connected receivers

    // The current-position provider's notice: the user is now here.
    void MoveTo(double latitude, double longitude);
    void NotifyPositionChanged();

    Geocaches::IGeocacheInfoListPtr CreateList(const QString& queryText) override;
    Geocaches::IGeocachePtr GetObject(UserDataObjects::UdoID_t) override { return {}; }
    Geocaches::IGeocachePtr EditObject(Geocaches::IGeocachePtr object) override { return object; }
    Geocaches::IGeocachePtr EditObject(Geocaches::IGeocacheInfoPtr object) override
    {
        return object.dynamicCast<Geocaches::IGeocache>();
    }
    Geocaches::IGeocachePtr CreateObject() override;
    bool DeleteAll() override { return false; }
    bool HasFreeSpace() override { return true; }
    bool IsBelowLimit() override { return true; }
    Geocaches::IGcSummaryProviderPtr GetSummaryProvider() override { return {}; }
    bool ConnectPointInfoChanged(const QObject* receiver, const char* member) override;
    bool DisconnectPointInfoChanged(const QObject* receiver, const char* member) override;
    bool ConnectPositionAveraged(const QObject*, const char*) override { return false; }
    bool DisconnectPositionAveraged(const QObject*, const char*) override { return false; }

signals:
    void PointInfoChanged();

private:
    FakePositionSource* m_source;
};

// The sort key and filters with a query text of its own form, read back by Parse.
class FakeGeocachesSSManager : public Geocaches::IGeocachesSSManager {
public:
    int sort = Geocaches::SortNearest;
    bool favoritesOnly = false;
    uint16_t types = Geocaches::kAllTypes;
    uint8_t sizes = Geocaches::kAllSizes;
    uint8_t statuses = Geocaches::kAllStatuses;
    uint16_t difficulty = Geocaches::kAllRatings;
    uint16_t terrain = Geocaches::kAllRatings;
    QString name;
    int writes = 0;   // Set* calls
    int resets = 0;
    bool failBuild = false;

    void Reset() override;
    UserDataObjects::ISymbolListPtr GetSymbolList() override { return {}; }
    bool GetSort(int& out) override { return out = sort, true; }
    bool SetSort(const int& key) override { return ++writes, sort = key, true; }
    bool GetFavoritesOnly(bool& out) override { return out = favoritesOnly, true; }
    bool SetFavoritesOnly(const bool& on) override { return ++writes, favoritesOnly = on, true; }
    bool GetTypeFilter(uint16_t& out) override { return out = types, true; }
    bool SetTypeFilter(const uint16_t& mask) override { return ++writes, types = mask, true; }
    bool GetSizeFilter(uint8_t& out) override { return out = sizes, true; }
    bool SetSizeFilter(const uint8_t& mask) override { return ++writes, sizes = mask, true; }
    bool GetStatusFilter(uint8_t& out) override { return out = statuses, true; }
    bool SetStatusFilter(const uint8_t& mask) override { return ++writes, statuses = mask, true; }
    bool GetDifficultyFilter(uint16_t& out) override { return out = difficulty, true; }
    bool SetDifficultyFilter(const uint16_t& mask) override { return ++writes, difficulty = mask, true; }
    bool GetTerrainFilter(uint16_t& out) override { return out = terrain, true; }
    bool SetTerrainFilter(const uint16_t& mask) override { return ++writes, terrain = mask, true; }
    bool GetName(QString& out) override { return out = name, true; }
    bool SetName(const QString& text) override { return ++writes, name = text, true; }
    QString GetChildWaypointsQuery(const QString& code) override;

    // "SEARCH(GEOCACHES),SORT_BY(<key>)" and ",NAME(...)" or the masks that are not all.
    bool Parse(const QString& text) override;
    bool SaveToSetting(int) override { return false; }
    bool LoadFromSetting(int) override { return false; }
    bool BuildQuery(QString& out) override;
    QString BuildQueryWithPosition() override;
};

// The fields of cache i of a plain list: "Cache i", code "GC<i>", 1 km north of the default
// position, every value cycling through its set.
GeocacheFields DefaultFields(int index);

}  // namespace GeocacheTesting
