// What the screens see of stored geocaches: the cache (read and edit views), its list, the data
// manager and the sort-and-search provider, each as a shared pointer made by the factories
// below; the cache's value sets (types, statuses, sizes, ratings, log types) and their texts.
#pragma once

#include "CMediaAttachments.h"
#include "IGeocacheInfo.h"
#include "UdoFramework.h"
#include "UgdsRecords.h"

#include <QSharedPointer>
#include <QString>

#include <cstdint>

namespace Geocaches {

using UserDataObjects::UdoID_t;
using UserDataObjects::UgdsManager;

// ---- value sets: value i is the bit 1 << i -----------------------------------------------------

inline constexpr uint32_t kAllTypes = 0x1FFF;
inline constexpr uint32_t kAllStatuses = 0x3F;
inline constexpr uint32_t kAllSizes = 0x7F;
inline constexpr uint32_t kAllRatings = 0x3FF;
inline constexpr int kTypeCount = 13;
inline constexpr int kStatusCount = 6;
inline constexpr int kSizeCount = 7;
inline constexpr int kRatingCount = 10;
inline constexpr int kLogTypeCount = 11;

// Log type bits.
inline constexpr int kLogUnknown = 0x1;
inline constexpr int kLogFound = 0x2;
inline constexpr int kLogNotFound = 0x4;
inline constexpr int kLogNeedsMaintenance = 0x20;

// Settings.
inline constexpr uint32_t kGcSsState = 0x1B00116B;
inline constexpr uint32_t kGcFindCount = 0x1B00116C;
inline constexpr uint32_t kGcAvgTimeFind = 0x1B00116D;
inline constexpr uint32_t kTripAvgTimeFind = 0x1B00119A;
inline constexpr uint32_t kATrackAvgTimeFind = 0x1B00119B;

// Texts of the lowest set bit; null for no value. translate: in the set's context.
QString GetTypeText(uint32_t typeBit, bool translate);
QString GetStatusText(uint32_t statusBit, bool translate);
QString GetSizeText(uint32_t sizeBit, bool translate);
// Untranslated: the stored form ("" for no rating, "2" for 2.0, "2.5").
QString GetRatingText(uint32_t ratingBit, bool translate);
QString GetLogTypeText(uint32_t logTypeBit);
// Case-insensitive; false gives the set's default (4 Not Attempted, 1 Unknown, 1 no rating).
bool ParseStatus(const QString& text, uint32_t& bit);
bool ParseSize(const QString& text, uint32_t& bit);
bool ParseRating(const QString& text, uint32_t& bit);
// 1 (Unknown) when nothing matches.
int ParseLogType(const QString& text);
bool SizeFromIndex(int n, uint32_t& bit);
bool RatingFromIndex(int n, uint32_t& bit);
// The symbol ids of the types come from the user-data manager's geocache symbol table.
int TypeIndexFromSymbol(uint16_t symbolId);
uint32_t TypeFromSymbol(uint16_t symbolId);
uint16_t SymbolFromType(uint32_t typeBit);

// ---- logs and attributes -----------------------------------------------------------------------

class CGeocacheLog;
class CGeocacheLogList;
using CGeocacheLogPtr = QSharedPointer<CGeocacheLog>;
using CGeocacheLogListPtr = QSharedPointer<CGeocacheLogList>;

// The per-cache attribute list lives with the attribute catalogue.
class CGeocacheAttributes;
using CGeocacheAttributesPtr = QSharedPointer<CGeocacheAttributes>;
// Over the record's attributes, borrowed (null: no attributes); valid while the cache lives.
CGeocacheAttributesPtr CreateGeocacheAttributes(GcAttributeList* attributes);

// The find history lives with the summary provider.
class IGcSummaryProvider;
using IGcSummaryProviderPtr = QSharedPointer<IGcSummaryProvider>;
void CreateGcSummaryProvider(IGcSummaryProviderPtr& out);
bool IncrementFindCount();
bool AddTimeToFind(int seconds, uint32_t settingId);

// ---- the cache ---------------------------------------------------------------------------------

class IGeocacheInfo : public UserDataObjects::IUdoPoint, public IGeocacheHeaderInfo {
public:
    using UserDataObjects::IUdoPoint::GetIcon;
    using UserDataObjects::IUdoPoint::GetName;
    using UserDataObjects::IUdoPoint::HasMedia;

    // Id 0 or a code starting with "CV".
    virtual bool IsUserCreated() = 0;
    virtual QString GetGcId() = 0;
    virtual uint32_t GetContainer() = 0;
    GeocacheStatus GetStatus() override = 0;
    virtual uint32_t GetTerrain() = 0;
    virtual uint32_t GetDifficulty() = 0;
    QString GetOwner() override = 0;
    virtual QString GetHint() = 0;
    virtual QString GetShortDescription() = 0;
    virtual QString GetLongDescription() = 0;
    bool HasTrackables() override = 0;
    virtual QString GetSummaryHtml() = 0;
    virtual int GetFavoritePoints() = 0;
    virtual bool IsRouteDestination() = 0;
    // maximum below 1: every log of the stored text.
    virtual CGeocacheLogListPtr GetLogs(int maximum) = 0;
    virtual int GetAttributeCount() = 0;
    virtual CGeocacheAttributesPtr GetAttributes() = 0;
    virtual bool HasChildWaypoints() = 0;
};
using IGeocacheInfoPtr = QSharedPointer<IGeocacheInfo>;

class IGeocache : public IGeocacheInfo {
public:
    virtual bool SetName(const QString& name) = 0;
    virtual bool SetType(uint32_t typeBit) = 0;
    virtual bool SetSymbol(int symbolId) = 0;
    virtual void SetPosition(double latitude, double longitude, double altitude) = 0;
    virtual bool SetDifficulty(uint32_t ratingBit) = 0;
    virtual bool SetTerrain(uint32_t ratingBit) = 0;
    virtual bool SetContainer(uint32_t sizeBit) = 0;
    virtual bool SetShortDescription(const QString& text) = 0;
    virtual bool SetLongDescription(const QString& text) = 0;
    virtual bool SetHint(const QString& text) = 0;
    virtual bool SetStatus(GeocacheStatus status, const QString& comment) = 0;
    virtual void ClearFavorite() = 0;
    virtual bool AddLog(int logTypeBit, const QString& text) = 0;
    virtual bool DeleteLog(int index) = 0;
    // The number deleted.
    virtual int DeleteLogs(int logTypeMask) = 0;
    // 0 on success, else the user-data manager's last error.
    virtual int Save(bool full) = 0;
    virtual int Delete() = 0;
    virtual UserDataObjects::CMediaAttachments* Media() = 0;
};
using IGeocachePtr = QSharedPointer<IGeocache>;

using IGeocacheInfoList = UserDataObjects::IUdoListOf<IGeocacheInfoPtr>;
using IGeocacheInfoListPtr = QSharedPointer<IGeocacheInfoList>;

// ---- the manager -------------------------------------------------------------------------------

class IGeocachesDataManager : public UserDataObjects::IUdoDataManager<IGeocachePtr, IGeocacheInfoListPtr> {
public:
    using UserDataObjects::IUdoDataManager<IGeocachePtr, IGeocacheInfoListPtr>::EditObject;
    // A list's cache as the edit view (the same object); null in, null out.
    virtual IGeocachePtr EditObject(IGeocacheInfoPtr object) = 0;
    virtual IGcSummaryProviderPtr GetSummaryProvider() = 0;
    virtual bool ConnectPointInfoChanged(const QObject* receiver, const char* member) = 0;
    virtual bool DisconnectPointInfoChanged(const QObject* receiver, const char* member) = 0;
    virtual bool ConnectPositionAveraged(const QObject* receiver, const char* member) = 0;
    virtual bool DisconnectPositionAveraged(const QObject* receiver, const char* member) = 0;
};
using IGeocachesDataManagerPtr = QSharedPointer<IGeocachesDataManager>;

// ---- sort and search ---------------------------------------------------------------------------

// Sort keys.
enum GeocacheSort { SortNearest = 1, SortDate = 2, SortType = 3, SortName = 4, SortGcId = 5, SortFavPoints = 6 };

class IGeocachesSSProvider : public UserDataObjects::IUdoSSProvider {
public:
    virtual bool GetSort(int& out) = 0;
    virtual bool SetSort(const int& key) = 0;
    virtual bool GetFavoritesOnly(bool& out) = 0;
    virtual bool SetFavoritesOnly(const bool& on) = 0;
    virtual bool GetTypeFilter(uint16_t& out) = 0;
    virtual bool SetTypeFilter(const uint16_t& mask) = 0;
    virtual bool GetSizeFilter(uint8_t& out) = 0;
    virtual bool SetSizeFilter(const uint8_t& mask) = 0;
    virtual bool GetStatusFilter(uint8_t& out) = 0;
    virtual bool SetStatusFilter(const uint8_t& mask) = 0;
    virtual bool GetDifficultyFilter(uint16_t& out) = 0;
    virtual bool SetDifficultyFilter(const uint16_t& mask) = 0;
    virtual bool GetTerrainFilter(uint16_t& out) = 0;
    virtual bool SetTerrainFilter(const uint16_t& mask) = 0;
    virtual bool GetName(QString& out) = 0;
    virtual bool SetName(const QString& name) = 0;
    virtual QString GetChildWaypointsQuery(const QString& code) = 0;
};
using IGeocachesSSProviderPtr = QSharedPointer<IGeocachesSSProvider>;

// The provider with its query texts; a provider pointer to it is the same object.
class IGeocachesSSManager : public IGeocachesSSProvider, public UserDataObjects::IUdoQueryText {};
using IGeocachesSSManagerPtr = QSharedPointer<IGeocachesSSManager>;

// Each call makes a new, independent object.
void CreateGeocachesDataManager(IGeocachesDataManagerPtr& out);
void CreateGeocachesSSProvider(IGeocachesSSManagerPtr& out);

// The one cache whose name or code matches; null for none or several.
IGeocacheInfoPtr FindGeocacheByNameOrId(const QString& text);

}  // namespace Geocaches
