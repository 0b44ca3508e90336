// The user-interface side's one front end of the user geodata store. The application manager
// makes it, runs Init from the UGDS section of the ini file and keeps it until the end; every
// object manager, list and screen reaches the store through it.
//
// The store's own header already names the identifier type UgdsManager::UgdsID_t in a
// namespace of that name, so the class lives in UserDataObjects and carries the same type as
// a member: inside that namespace (or after a using-declaration) both spellings work.
//
// Threads: Init runs on the initialisation thread, everything else on the interface thread.
// The store callbacks run on whatever thread is inside the store and touch only their
// arguments and atomic flags; the import's style registry (its bracket and lookups) runs only
// inside the store's import, which the store's lock serialises.
#pragma once

#include <QMutex>
#include <QObject>
#include <QPixmap>
#include <QString>
#include <QVector>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "UgdsApi.h"
#include "UgdsObjects.h"
#include "UgdsRecords.h"

class CGcAttributeCatalogue;
class DrawResourceTable;
class IMessageBox;
class IStartupLog;
class QWidget;
class UgdsSubscriber;
namespace cvnSkin {
class cvnSkinDocument;
}
struct UgdsMediaTag;
struct TrackPoint;
struct RoutePoint;

namespace UserDataObjects {

class CPoiPictureIndex;
struct DeviceBitmap;
struct ImportStyleElement;

// An element of a symbol list: both texts point into the manager's symbol tables.
struct SymbolEntry {
    uint16_t id = 0;
    const char* name = nullptr;
    const char* displayName = nullptr;
};

// What the manager asks of the rest of the application. Each member left empty is the
// application's own service (the loaded ini file, the host's card and free-space queries, the
// bus, the main frame); tests hand in their own.
struct UgdsManagerServices {
    // The value of a key of the ini file's section; nullopt when the key is missing.
    std::function<std::optional<QString>(const QString& section, const QString& key)> iniString;
    std::function<bool()> sdCardPresent;
    // Free bytes on the volume of a device root; nullopt when it cannot be read.
    std::function<std::optional<uint64_t>(const QString& root)> freeSpace;
    // The integer value of a setting; nullopt when it cannot be read.
    std::function<std::optional<int>(uint32_t settingId)> readSetting;
    // The text value of a setting; nullopt when it cannot be read.
    std::function<std::optional<QString>(uint32_t settingId)> readTextSetting;
    // The flow that receives the start-up progress, and the parent of the progress screens.
    std::function<QObject*()> topVisibleFlow;
    std::function<QWidget*()> mainFrame;
    // The start-up system manager, whose storage and power signals the manager follows.
    std::function<QObject*()> systemManager;
    // The folder of the program ("\App\" below the device root by default).
    std::function<QString()> appDirectory;
    // After a rebuild: back to the map screen. Around it: the resource manager's ready flag.
    std::function<void()> showMainMap;
    std::function<void(bool)> setSearchTableLoaded;
    // The progress screen of indexing; empty: the common progress screen.
    std::function<QObject*(QWidget* parent)> makeProgressScreen;
    // Icons: the user-data skin (0) or the main symbol store (1), through the pixmap cache.
    std::function<QPixmap(int store, int set, int symbol, int width, int height)> symbolPixmap;
    // The current position as a store track point (longitude, latitude, time, elevation words).
    std::function<void(uint32_t (&words)[4])> currentTrackPoint;
    // A path below the internal storage root.
    std::function<bool(const QString& path)> isOnInternalStorage;
    // Sees each style an import would add to the user-data skin (which stores nothing).
    std::function<void(const ImportStyleElement& element)> appendStyle;
};

class UgdsManager : public QObject {
    Q_OBJECT

public:
    using UgdsID_t = ::UgdsManager::UgdsID_t;

    static constexpr UgdsID_t kActiveTrackId = 23;
    static constexpr int kDefaultMaxWaypoints = 10000;
    static constexpr int kDefaultMaxGeocaches = 10000;
    static constexpr int kDefaultMaxTracks = 500;
    static constexpr int kDefaultMaxTrackPoints = 50000;
    static constexpr int kDefaultMaxRoutes = 500;
    static constexpr int kDefaultMaxRoutePoints = 500;
    static constexpr int kDefaultBatLength = 0x40000;
    static constexpr int kDefaultDiskCacheBlocks = 256;
    // Free space at or below this on a storage refuses new objects.
    static constexpr uint64_t kMinFreeBytes = 0x500000;
    // One mutable-path group is formatted in a buffer of 1024 wide characters.
    static constexpr int kMaxPathGroupChars = 1023;
    static constexpr int kSymbolTableCount = 6;

    static constexpr uint32_t kUseSdCard = 0x1B00114C;
    static constexpr uint32_t kShowWaypoints = 0x1B001119;
    static constexpr uint32_t kShowGeocaches = 0x1B00111A;
    static constexpr uint32_t kShowMediaPoints = 0x1B001115;
    static constexpr uint32_t kShowGeocachesFilter = 0x1B00111B;
    static constexpr uint32_t kTrackRecordingStarted = 0x1B001193;
    static constexpr uint32_t kTrackRecordingPaused = 0x1B001194;
    static constexpr uint32_t kTripRecordingStarted = 0x1B001195;
    static constexpr uint32_t kMruWaypointIcons = 0x1B00114B;
    static constexpr uint32_t kRecordingCommand = 0x04002007;
    static constexpr uint32_t kMediaGpxCommand = 0x04002006;

    explicit UgdsManager(UgdsManagerServices services = {});
    ~UgdsManager() override;
    UgdsManager(const UgdsManager&) = delete;
    UgdsManager& operator=(const UgdsManager&) = delete;

    // The one manager of the process, set by the application manager before Init; the symbol
    // lookups answer 0 while it is null.
    static UgdsManager* Instance();
    static void SetInstance(UgdsManager* manager);

    // --- start-up and configuration ---
    bool Init(IStartupLog* log);
    int GetLastError() const;
    UgdsApi* Store() const { return m_store.get(); }
    void SetMessageBox(IMessageBox* box) { m_messageBox = box; }
    UgdsSubscriber* Subscriber() const { return m_subscriber.get(); }
    // Held while a stored text is copied out of the store's result buffer.
    QMutex& TextLock() { return m_textLock; }

    QString GetIniPath(const QString& key, bool onSdCard) const;
    int GetIniLimit(const QString& key, int defaultValue) const;
    void ReadLimits();
    // Empty when a group would not fit its buffer (see kMaxPathGroupChars).
    QString BuildMutablePaths(bool onSdCard) const;
    // The geocache attribute catalogue of "GcAttributeListFile", made on first request; null
    // when the key is missing or the file does not load (tried again on the next request).
    CGcAttributeCatalogue* GetAttributeCatalogue();

    const QString& HddRoot() const { return m_hddRoot; }
    const QString& SdRoot() const { return m_sdRoot; }
    bool UsesSdCard() const { return m_useSdCard; }

    int GetMaxCount(UGDS_Object_e kind) const;
    int GetMaxPointCount(UGDS_Object_e kind) const;
    bool IsBelowLimit(UGDS_Object_e kind) const;
    bool HasFreeSpace(UGDS_Object_e kind) const;

    void ShowLowMemoryWarning();
    void ShowObjectLowMemoryWarning();
    void ShowIndexLowMemoryWarning();

    void RequestRecreate();
    bool SetUseSdCard(bool onSdCard);
    void ReportProgress(int percent);
    bool IsTrackRecordingActive() const;

    // --- search, symbols and media points ---
    bool Search(const QString& query, QVector<UgdsID_t>& ids);
    bool ReadRoutePoints(UgdsID_t id, QVector<RoutePoint>& points);
    // Metres along the points as the store sums a route's length.
    static double RoutePathLength(const QVector<RoutePoint>& points);
    bool ReadTrackPoints(UgdsID_t id, QVector<TrackPoint>& points);

    // The symbol file is read from "\APP\usr_symbols.bin" below the device root by Init.
    bool LoadSymbols();
    uint16_t FindSymbolByName(int table, const char* name, SymbolEntry* entry) const;
    bool GetSymbolById(int table, SymbolEntry& entry) const;
    // Every entry of one table, in table order; the number of them (0 while not loaded).
    int GetSymbolTable(int table, QVector<SymbolEntry>& list) const;
    static int GetSymbolTableIndex(uint32_t kind);
    int GetSymbolList(uint32_t kind, QVector<SymbolEntry>& list) const;
    static uint16_t GetDefaultSymbolId(uint32_t kind, int variant);
    QPixmap GetSymbolPixmap(uint32_t kind, uint16_t symbol, int width, int height) const;

    // The store's callbacks (context: the manager).
    static uint16_t SymbolCallback(void* context, uint32_t kind, const char16_t* name, uint16_t* symbol);
    static void IconReferenceCallback(void* context, uint32_t kind, uint16_t* number, char* text120);
    static void ProgressCallback(void* context, int percent);
    static void LowMemoryCallback(void* context);

    bool GetCurrentPoint(TrackPoint& point) const;
    QString BuildMediaPointName(const UgdsMediaTag& point) const;
    int DeleteMediaPointByPath(const QString& path);
    int GetMediaPointInfo(const QString& path, UgdsMediaTag& point) const;
    int AddMediaPoint(const QString& path, uint32_t mediaType);
    int QueryMediaPoints(const QString& sharedMemoryName, const QString& criteria);
    int ReleaseMediaQuery(int mode);
    int WriteMediaGpx(const QString& path, uint32_t mediaTypes);

    // --- object access (UgdsManagerObjects.cpp) ---
    // Stored texts by request type (UGDS_Record_e). position: the reference point of the
    // track reads (6, 7); part: the route point of type 15; option: the option byte of 17.
    QByteArray ReadObjectText(UgdsID_t id, int requestType, const TrackPoint* position = nullptr, int part = 0,
                              uint8_t option = 0);
    bool ReadObjectData(UgdsID_t id, int requestType, QByteArray& text, const TrackPoint* position = nullptr,
                        int part = 0, uint8_t option = 0);
    // The stored texts of waypoints and geocaches, each as ReadObjectText(id, UGDS_REC_WAYPOINT)
    // gives it, read as one run with each data file opened and read once: visit(index, text,
    // length), length 0 where a point has no text, the text valid until visit returns; false
    // ends the run. visit runs under the store's locks and must not read the store. The number
    // of ids visited.
    int ReadPointTexts(const UgdsID_t* ids, int count, const std::function<bool(int, const char*, qsizetype)>& visit);
    // The record of the text parsed with mask (-1: every field); mask becomes the fields found.
    // Null for mask 0, no text, or a request type without a record.
    std::unique_ptr<UgdsXmlRecord> ReadObject(UgdsID_t id, int requestType, uint32_t& mask,
                                              const TrackPoint* position = nullptr, int part = 0, uint8_t option = 0);
    std::unique_ptr<GeocacheSummaryRecord> ReadGeocachesSummary(UGDS_Object_e kind, uint32_t mask);
    bool ReadTrackInfoText(UgdsID_t id, int mode, QByteArray& text);
    bool GetObjectShortInfo(UgdsID_t id, UgdsCellPoint& info);
    QString GetObjectFilePath(UGDS_Object_e kind, UgdsID_t id);
    int GetTrackPointCount(UgdsID_t id);
    bool ActiveTrackHasPoints();
    int GetIdTableWord(UgdsID_t id);

    // The new id (the id given for tracks and routes), or 0.
    UgdsID_t UpdateObject(UgdsID_t id, int requestType, const QByteArray& text, uint32_t subType);
    UgdsID_t SaveRecord(UgdsID_t id, UgdsXmlRecord* record, uint32_t& mask);
    void SetWriteOption(uint8_t option);
    QString MakeUniqueName(UGDS_Object_e kind, const QString& prefix);
    bool WriteRoutePoints(UgdsID_t id, QVector<RoutePoint>& points);
    bool ReplaceTrackPoints(UgdsID_t id, QVector<TrackPoint>& points);
    UgdsID_t SaveActiveTrack(TrackRecord* record, const QString& name, uint32_t flags);
    UgdsID_t CreateRouteFile(RouteRecord* record, QVector<RoutePoint>* points);

    bool DeleteObjects(UGDS_Object_e kind, const UgdsID_t* ids, int count);
    bool DeleteAllOfKind(UGDS_Object_e kind, uint32_t subTypeMask);
    int DeleteMediaPoints(uint32_t subTypeMask);
    int ClearAllFavorites(UGDS_Object_e kindMask);

    bool ImportFile(const QString& path, ImportStatistics* statistics, uint32_t kinds);
    // Imported entries become empty texts; the number imported.
    int ImportFiles(QStringList& paths);
    bool SetSelectedFiles(const QStringList& files);
    bool BackupAddressBookFile();
    // --- end of object access ---

    // --- custom POI pictures and import styles (UgdsStyleRegistry.cpp) ---
    // Built by Init when a custom POI folder is configured; null otherwise.
    CPoiPictureIndex* PictureIndex() const { return m_pictureIndex.get(); }
    // The user-data skin's number for a style text of an import; 0 for none (the store then
    // draws with its own default).
    uint16_t LookUpStyle(const QString& text);
    // The store's bracket of a KML or KMZ import: before (1) and after (0) it reads the file.
    static void ImportFileCallback(void* context, const char16_t* path, int before);

signals:
    void ObjectChangeNotify(UGDS_Object_e kind, UgdsManager::UgdsID_t firstId, UgdsManager::UgdsID_t secondId);
    void ProgressStateNotify(int percent, QString text);
    void RecreateUgdsNotify();
    void sigSetAlarm(QString title, QString text, int a, int b, int c, bool d);

public slots:
    void OnUgdsError();
    void OnSuspend();
    void OnWakeup();
    void OnSdCardInsert(QString path);
    void OnSdCardRemove(QString path);

private:
    friend class ::UgdsSubscriber;

    bool IsIndexLowMemory() const { return m_indexLowMemory.load(); }
    std::optional<int> ReadIntSetting(uint32_t id) const;
    std::optional<uint64_t> FreeSpaceOf(const QString& root) const;
    // nullopt when a group would not fit its buffer.
    std::optional<QString> MutablePathsText(bool onSdCard) const;
    QString PathGroup(const QString& key, const QString& mask, bool onSdCard, bool& tooLong) const;
    void EmitStorageChange();
    QObject* MakeProgressScreen(QWidget* parent, const QString& text);
    static void CloseProgressScreen(QObject* screen);

    void BeginImport(const QString& path);
    void EndImport();
    bool HasStyleRoot() const;
    // Count + 1 of a section's style list; 0 when the skin cannot give it.
    uint16_t NextStyleNumber(int section, int32_t* imageIndex) const;
    uint16_t RegisterLineStyle(const QStringList& parts);
    uint16_t RegisterAreaStyle(const QStringList& parts);
    uint16_t RegisterPictureStyle(const QStringList& parts);
    uint16_t RegisterBitmap(const DeviceBitmap* bitmap);

    UgdsManagerServices m_services;
    QString m_hddRoot;
    QString m_sdRoot;
    bool m_useSdCard = false;
    int m_maxWaypoints = kDefaultMaxWaypoints;
    int m_maxGeocaches = kDefaultMaxGeocaches;
    int m_maxTracks = kDefaultMaxTracks;
    int m_maxTrackPoints = kDefaultMaxTrackPoints;
    int m_maxRoutes = kDefaultMaxRoutes;
    int m_maxRoutePoints = kDefaultMaxRoutePoints;
    std::unique_ptr<UgdsApi> m_store;
    // Set by the store's low-memory callback on a store thread.
    std::atomic<bool> m_indexLowMemory{false};
    bool m_recreatePending = false;
    std::unique_ptr<UgdsSubscriber> m_subscriber;
    std::unique_ptr<DrawResourceTable> m_symbols;
    std::unique_ptr<CGcAttributeCatalogue> m_attributeCatalogue;
    IMessageBox* m_messageBox = nullptr;
    // Serialises the copy of a stored text out of the store's result buffer.
    QMutex m_textLock;
    std::unique_ptr<CPoiPictureIndex> m_pictureIndex;
    // Mapped from UGDS.msd only during an import.
    std::unique_ptr<cvnSkin::cvnSkinDocument> m_styleDocument;
    // Style number -> the texts registered in the current import.
    std::map<uint16_t, QString> m_styleNames;
};

}  // namespace UserDataObjects

Q_DECLARE_METATYPE(UGDS_Object_e)
