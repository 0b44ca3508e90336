// What the screens see of tracks: the read side of a track, its editing side, the track list
// handle, the tracks' data provider, the sort-and-search and functions providers and the
// statistics texts, each handed out as a shared (or, where said, plain) pointer.
#pragma once

#include "CMediaAttachments.h"
#include "TrackServices.h"
#include "UdoFramework.h"
#include "UgdsTrackFormat.h"
#include "cvnCoordDataProvider.h"

#include <QMetaType>
#include <QObject>
#include <QPixmap>
#include <QSharedPointer>
#include <QString>

#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// Longitude, latitude (degrees), altitude (metres). A position with no finite latitude or
// longitude stands for "no position" (the receiver never had a fix).
struct cvnDGeodeticPos3D_t {
    double longitude = 0.0;
    double latitude = 0.0;
    double altitude = 0.0;
    bool IsPosition() const { return std::isfinite(longitude) && std::isfinite(latitude); }
};
Q_DECLARE_METATYPE(cvnDGeodeticPos3D_t)

namespace Tracks {

using UserDataObjects::UdoID_t;
using UserDataObjects::UgdsManager;

inline constexpr UdoID_t kActiveTrackId = 23;

// Update bits of sigTrackUpdated.
namespace TrackUpdate {
constexpr unsigned kSymbol = 0x1;
constexpr unsigned kVisibility = 0x2;
constexpr unsigned kName = 0x4;
constexpr unsigned kDescription = 0x8;
constexpr unsigned kFavorite = 0x10;
constexpr unsigned kReversed = 0x20;
constexpr unsigned kHeader = 0x1C0;
constexpr unsigned kMedia = 0x200;
}  // namespace TrackUpdate

// Settings.
inline constexpr uint32_t kTrackNamePrefix = 0x1B002701;
inline constexpr uint32_t kActiveTrackAvgTimeToFind = 0x1B00119B;
inline constexpr uint32_t kTripAvgTimeToFind = 0x1B00119A;
inline constexpr uint32_t kAltimeterSource = 0x1B001162;
inline constexpr uint32_t kTrackSortOrder = 0x1B001700;
inline constexpr uint32_t kShowTracks = 0x1B001116;
inline constexpr uint32_t kActiveProfile = 0x1B00113C;
// The identifier of a key in profile section p (0..7).
constexpr uint32_t ProfileSettingId(int profile, uint32_t key)
{
    return 0x1B000000u | (static_cast<uint32_t>(profile + 9) << 8) | key;
}


class ITrackInfo;
using ITrackInfo_Ptr = QSharedPointer<ITrackInfo>;
class ITrack;
using ITrack_Ptr = QSharedPointer<ITrack>;

class ITrackInfo {
public:
    virtual int GetKind() = 0;
    virtual UdoID_t GetId() = 0;
    virtual ~ITrackInfo() = default;
    virtual void GetName(QString& out) = 0;
    virtual void GetTimeText(QString& out) = 0;
    virtual void GetComment(QString& out) = 0;
    virtual bool IsFavorite() = 0;
    virtual bool HasMedia() = 0;
    virtual void GetFilePath(QString& out) = 0;
    virtual void GetPointCountText(QString& out) = 0;
    virtual void GetLengthText(QString& out) = 0;
    virtual void GetElevationChangeText(QString& out) = 0;
    virtual void GetPerimeterText(QString& out) = 0;
    virtual void GetAreaText(QString& out) = 0;
    virtual void GetAreaCostTexts(QString& costText, QString& rateText) = 0;
    virtual QSharedPointer<QObject> GetReservedPointer() = 0;
    virtual bool ConnectTrackUpdated(const QObject* receiver, const char* member) = 0;
    virtual bool DisconnectTrackUpdated(const QObject* receiver, const char* member) = 0;
    virtual QObject* GetQObject() = 0;
    virtual void GetStartTimeText(QString& out) = 0;
    virtual void GetEndTimeText(QString& out) = 0;
    virtual bool IsVisible() = 0;
    virtual int GetMinElevation() = 0;
    virtual int GetMaxElevation() = 0;
    virtual bool IsActiveTrack() = 0;
    virtual RouteManager::IRoutePtr CreateRoute(bool trackRoute) = 0;
    virtual bool GetRouteBounds(RouteManager::IRoutePtr route, RouteManager::RouteCorner& out1,
                                RouteManager::RouteCorner& out2) = 0;
    virtual void GetPoints(std::vector<TrackPoint>& out) = 0;
    virtual void GetCreationTimeText(QString& out) = 0;
    virtual void GetCreationDateText(QString& out) = 0;
    virtual bool IsReversed() = 0;
    virtual bool IsActiveTrackEntry() = 0;
    // True when the track's record could not be read.
    virtual bool IsNotAvailable() = 0;
    virtual void FollowActiveTrack(bool follow) = 0;
    virtual uint16_t GetSymbolId() = 0;
    virtual void GetIcon(QPixmap& out) = 0;
    virtual void GetDateText(QString& out) = 0;
};

class ITrack : public UserDataObjects::CMediaAttachments {
public:
    virtual bool ConnectOnSetName(const QObject* sender, const char* signal) = 0;
    virtual bool DisconnectOnSetName(const QObject* sender, const char* signal) = 0;
    virtual bool ConnectOnSetSymbolID(const QObject* sender, const char* signal) = 0;
    virtual bool DisconnectOnSetSymbolID(const QObject* sender, const char* signal) = 0;
    virtual bool ConnectOnSetIsVisible(const QObject* sender, const char* signal) = 0;
    virtual bool DisconnectOnSetIsVisible(const QObject* sender, const char* signal) = 0;
    virtual bool ConnectOnTogleIsVisible(const QObject* sender, const char* signal) = 0;
    virtual bool DisconnectOnTogleIsVisible(const QObject* sender, const char* signal) = 0;
    virtual bool ConnectOnSave(const QObject* sender, const char* signal) = 0;
    virtual bool DisconnectOnSave(const QObject* sender, const char* signal) = 0;
    virtual bool ConnectOnSetDescription(const QObject* sender, const char* signal) = 0;
    virtual bool DisconnectOnSetDescription(const QObject* sender, const char* signal) = 0;
    virtual bool ConnectOnSetFavoriteStatus(const QObject* sender, const char* signal) = 0;
    virtual bool DisconnectOnSetFavoriteStatus(const QObject* sender, const char* signal) = 0;
    virtual bool ConnectOnSetIsReversed(const QObject* sender, const char* signal) = 0;
    virtual bool DisconnectOnSetIsReversed(const QObject* sender, const char* signal) = 0;
    virtual bool ConnectOnTogleIsFavorite(const QObject* sender, const char* signal) = 0;
    virtual bool DisconnectOnTogleIsFavorite(const QObject* sender, const char* signal) = 0;
    virtual int SetName(const QString& name) = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual void ToggleVisible() = 0;
    // 1 when stored, 0 when there is no record or the store refused.
    virtual int Save() = 0;
    virtual void SetDescription(const QString& text) = 0;
    virtual void SetFavorite(bool favourite) = 0;
    virtual void SetReversed(bool reversed) = 0;
    virtual void ToggleFavorite() = 0;
    virtual void ToggleReversed() = 0;
    virtual bool IsModified() = 0;
    virtual void GetDurationText(QString& out) = 0;
    virtual void GetTimeToFindText(QString& out) = 0;
    virtual void SetCreationTimeNow() = 0;
    virtual void SetSymbolById(int symbolId) = 0;
    virtual void GetSymbolName(QString& out) = 0;
    virtual uint16_t GetSymbolId() = 0;
    virtual QByteArray GetStoredText(int selector) = 0;
};

class ITrackInfoList {
public:
    virtual ITrackInfo_Ptr GetItem(int index) = 0;
    virtual int Count() = 0;
    virtual void ConnectItemUpdated(const QObject* receiver, const char* member) = 0;
    virtual bool ConnectListChanged(const QObject* receiver, const char* member) = 0;
    virtual ~ITrackInfoList() = default;
};
using ITrackInfoList_Ptr = QSharedPointer<ITrackInfoList>;

// A start or end point as texts.
struct StatisticsPosition {
    int formatIndex = 0;
    cvnCoordDataProvider::Fields fields;
    QString positionText;
    QString dateTimeText;
};

class ITrackStatistics {
public:
    virtual QString GetDistanceTraveled() = 0;
    virtual QString GetStraightLineDistance() = 0;
    virtual QString GetElevationChange() = 0;
    virtual QString GetTotalDescent() = 0;
    virtual QString GetTotalAscent() = 0;
    virtual QString GetTotalDescentAndAscent() = 0;
    virtual QString GetDuration() = 0;
    virtual QString GetMovingTime() = 0;
    virtual QString GetStoppedTime() = 0;
    virtual QString GetAvgSpeed() = 0;
    virtual QString GetAvgMovingSpeed() = 0;
    virtual QString GetAvgAscentSpeed() = 0;
    virtual QString GetAvgDescentSpeed() = 0;
    virtual QString GetPointCount() = 0;
    virtual QString GetReservedText() = 0;
    virtual QString GetSegmentCount() = 0;
    virtual QString GetMaxSpeed() = 0;
    virtual StatisticsPosition GetStartPosition() = 0;
    virtual StatisticsPosition GetEndPosition() = 0;
    virtual ~ITrackStatistics() = default;
};

class ITrailStatistics : public virtual ITrackStatistics {
public:
    virtual QString GetAvgTimeToFind() = 0;
};
using ITrailStatistics_Ptr = QSharedPointer<ITrailStatistics>;

// The first nine operations are the framework's data-manager operations, typed for tracks.
class ITracksDataProvider {
public:
    virtual ~ITracksDataProvider() = default;
    // Always empty: track lists come from CreateTrackList.
    virtual QSharedPointer<UserDataObjects::IUdoList> CreateList(const QString& queryText) = 0;
    virtual ITrackInfo_Ptr GetObject(UdoID_t id) = 0;
    virtual ITrack_Ptr EditObject(ITrackInfo_Ptr info) = 0;
    virtual ITrack_Ptr CreateObject() = 0;
    virtual bool DeleteAll() = 0;
    virtual bool GetBoundingBox(QSharedPointer<UserDataObjects::IUdoList> list, int start, int count,
                                double* minLat, double* minLon, double* maxLat, double* maxLon) = 0;
    virtual bool HasFreeSpace() = 0;
    virtual bool IsBelowLimit() = 0;
    virtual void ConnectActiveTrackUpdated(const QObject* receiver, const char* member) = 0;
    virtual void DisconnectActiveTrackUpdated(const QObject* receiver, const char* member) = 0;
    virtual ITrack_Ptr CreateNewTrack() = 0;
    virtual ITrack_Ptr CreateTrackCopy(UdoID_t id) = 0;
    // The caller deletes it.
    virtual ITrackStatistics* CreateTrackStatistics(ITrackInfo_Ptr track) = 0;
    virtual bool ActiveTrackHasPoints() = 0;
    virtual ITrackInfo_Ptr GetActiveTrack() = 0;
    virtual bool IsActiveTrackVisible() = 0;
    virtual void SetActiveTrackVisibility(bool visible) = 0;
    virtual bool DeleteTrack(UdoID_t id) = 0;
    virtual ITrackInfoList_Ptr CreateTrackList(const QString& queryText) = 0;
    virtual bool ClearActiveTrack() = 0;
    virtual UserDataObjects::ISymbolListPtr GetSymbolList() = 0;
    virtual bool GetTrackBounds(UdoID_t id, double& minLat, double& minLon, double& maxLat, double& maxLon) = 0;
    virtual ITracksDataProvider* GetSelf() = 0;
    virtual int Reserved1() { return 0; }
    virtual int Reserved2() { return 0; }
    virtual int Reserved3() { return 0; }
    virtual QObject* GetQObject() = 0;
};
using ITracksDataProvider_Ptr = QSharedPointer<ITracksDataProvider>;

class ITrackSSProvider : public UserDataObjects::IUdoSSProvider {
public:
    virtual bool ConnectSortModeName(const QObject* receiver, const char* member) = 0;
    virtual bool ConnectChanged(const QObject* receiver, const char* member) = 0;
    virtual QString GetQuery() = 0;
    virtual bool GetFavoritesOnly(bool& out) = 0;
    virtual bool SetFavoritesOnly(const bool on) = 0;
    virtual bool GetSortMode(int& out) = 0;
    virtual bool SetSortMode(const int mode) = 0;
    virtual bool GetNameFilter(QString& out) = 0;
    virtual bool SetNameFilter(const QString filter) = 0;
    virtual QString GetSortModeName() = 0;
    virtual void ClearChanged() = 0;
    virtual bool IsChanged() = 0;
    virtual void SortByName() = 0;
    virtual void SortByDate() = 0;
    virtual void SortByNearest() = 0;
    virtual void SortByColor() = 0;
    virtual void SelectAll() = 0;
    virtual void SelectFavorites() = 0;
    virtual bool SaveToSettings() = 0;
    virtual bool LoadFromSettings() = 0;
    virtual bool IsShowingAll() = 0;
    virtual void ShowAllRecords() = 0;
    virtual void ConnectSortByName(const QObject* sender, const char* signal) = 0;
    virtual void DisconnectSortByName(const QObject* sender, const char* signal) = 0;
    virtual void ConnectSortByDate(const QObject* sender, const char* signal) = 0;
    virtual void DisconnectSortByDate(const QObject* sender, const char* signal) = 0;
    virtual void ConnectSortByNearest(const QObject* sender, const char* signal) = 0;
    virtual void DisconnectSortByNearest(const QObject* sender, const char* signal) = 0;
    virtual void ConnectSortByColor(const QObject* sender, const char* signal) = 0;
    virtual void DisconnectSortByColor(const QObject* sender, const char* signal) = 0;
    virtual void ConnectShowAll(const QObject* sender, const char* signal) = 0;
    virtual void DisconnectShowAll(const QObject* sender, const char* signal) = 0;
    virtual void ConnectShowFavorites(const QObject* sender, const char* signal) = 0;
    virtual void DisconnectShowFavorites(const QObject* sender, const char* signal) = 0;
};
using ITrackSSProvider_Ptr = QSharedPointer<ITrackSSProvider>;

class ITracksFuncProvider {
public:
    virtual ~ITracksFuncProvider() = default;
    virtual void SetTracksVisible(bool visible) = 0;
    virtual bool AreTracksVisible() = 0;
    virtual int GoTo(RouteManager::IRoutePtr object) = 0;
    virtual int StopNavigation() = 0;
    virtual int IsNavigating() = 0;
};
using ITracksFuncProvider_Ptr = QSharedPointer<ITracksFuncProvider>;

// Factories: each call makes a new, independent object.
ITracksDataProvider* CreateTracksDataProvider();
ITracksFuncProvider* CreateTracksFuncProvider();
ITrackSSProvider_Ptr CreateTrackSSProvider();
// The statistics of the active track's most recent trip run.
ITrailStatistics* CreateTrailStatistics();

}  // namespace Tracks

Q_DECLARE_METATYPE(const Tracks::ITrackInfo*)
