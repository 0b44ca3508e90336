// The map manager: which map files the device holds and which of them are loaded. It lists the
// map files below its roots (the map data folder, the media root and each inserted card), keeps
// the user's choice in the setting MM_MAP_FILES, turns that choice into the five lists the map
// platform and the store load (vector maps, raster maps, charts, OSM maps, KML/KMZ overlays),
// restarts the map platform when the choice or the set of cards changes, and deletes map files.
//
// One object per process, made by the application manager and living in the interface thread;
// only the settings callback runs elsewhere (the publishing thread), and it only copies the value
// and emits MMSettingsChanged(), which reaches ReloadMaps() queued.
#pragma once

#include "CMapFileInfo.h"
#include "cvnBCComponent.h"
#include "cvnCDataItem.h"
#include "cvnCSettingValue.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

class IStartupLog;

namespace ns_MapManager {

// What the manager asks of its neighbours. An empty member keeps the default named beside it.
struct MapManagerServices {
    // The media root, canonical with a trailing "\" (default: none, nothing is searched there).
    std::function<QString()> mediaRoot;
    // The object whose SigSdCardInsert(QString) / SigSdCardRemove(QString) announce cards.
    QObject* cardSignals = nullptr;
    // Whether the SD host still reports a card (default: the system manager's device query).
    std::function<bool()> isSdCardPresent;
    // The serial of the card now present and the remembered one (default: the shell manager's).
    std::function<QByteArray()> currentSdSerial;
    std::function<QByteArray()> rememberedSdSerial;
    // The day and night map skins: handed over at start-up, and at a reload when they changed
    // with reload set (default: nothing).
    std::function<void(const QString& day, const QString& night, bool reload)> setMapSkins;
    // The KML/KMZ overlays the store shows (default: nothing).
    std::function<void(const QStringList& files)> setSelectedFiles;
    // Shuts the map platform down and starts it on the current lists: 0 or the failure (default:
    // nothing to restart, 0).
    std::function<int()> restartPlatform;
    // How long a removed card may take to come back before the maps reload without it.
    int reloadDelayMs = 10000;
};

class MapManager : public QObject, public cvnBCComponent {
    Q_OBJECT
public:
    static constexpr uint32_t kMapTypesSetting = 0x1B001170;   // MM_MAP_TYPES
    static constexpr uint32_t kMapFilesSetting = 0x1B001173;   // MM_MAP_FILES
    static constexpr uint8_t kPriority = 251;
    static constexpr int kScanDepth = 3;
    static constexpr int kListCount = 5;
    enum List : int { kVectorMaps = 0, kRasterMaps = 1, kCharts = 2, kOsmMaps = 3, kOverlays = 4 };

    explicit MapManager(MapManagerServices services = {});
    ~MapManager() override;

    const MapManagerServices& Services() const { return m_services; }
    void SetServices(MapManagerServices services) { m_services = std::move(services); }

    // Once: subscribes the setting, sets the roots, builds the lists. True; later calls return
    // at once.
    bool Init(IStartupLog* log = nullptr);
    bool IsInitialized() const { return m_initialized; }

    // The installed files, after scanning every root that needs it.
    const QList<CMapFileInfo>& GetMapFiles();
    const QStringList& GetList(int list) const;
    const QStringList& GetVectorMaps() const { return m_lists[kVectorMaps]; }
    const QStringList& GetRasterMaps() const { return m_lists[kRasterMaps]; }
    const QStringList& GetOverlays() const { return m_lists[kOverlays]; }
    const QStringList& GetRejectedFiles() const { return m_rejected; }
    const QStringList& GetDefaultMapFiles() const { return m_defaultMapFiles; }
    QString GetEmptyMapName() const;
    const QString& GetDaySkinPath() const { return m_daySkin; }
    const QString& GetNightSkinPath() const { return m_nightSkin; }
    // The map roots in order, and whether each still needs a scan.
    QStringList GetMapRoots() const;
    bool RootNeedsScan(const QString& root) const;
    bool IsReloadPending() const { return m_reloadTimer != 0; }
    // The chart provider's query for a tools screen; 0 without one.
    int ChartToolsQuery() const;

    // The setting's text for five lists: the entries of each joined with "|", the five joined
    // with "||".
    static QString JoinLists(const std::array<QStringList, kListCount>& lists);
    // The lists a stored text names, before validation: "Default" is left to the caller; a text
    // without "||" names no list.
    static std::array<QStringList, kListCount> SplitLists(const QString& text);
    // Whether path lies in folder: the same path, or below it by whole components ("\SD Card2\x"
    // is not in "\SD Card"), without case.
    static bool IsUnder(const QString& path, const QString& folder);

    cvnDataCallback GetCallback(uint32_t dataId) override;

signals:
    void MapsReloading();
    void MapsReloaded();
    void MapsReloadingError();
    void FileSetChanged();
    void MMSettingsChanged();

public slots:
    void ReloadMaps();
    void DeleteMaps(QStringList files);
    void onSdCardInsert(QString path);
    void onSdCardRemove(QString path);

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    struct MapRoot {
        QString path;
        bool needsScan = true;
    };

    static int OnSettingPublished(cvnBCComponent* consumer, cvnBCComponent* producer, uint32_t dataId, cvnData* item);

    QString IniPath(const char* section, const char* key) const;
    QString MapDataFolder() const;
    QString MediaRoot() const;
    // The [BASE] and [IMAGE] files of a map collection, made absolute; false when it cannot be read.
    static bool ReadCollection(const QString& path, QStringList* base, QStringList* image);
    void BuildFileSet();
    void ValidateList(QStringList& list, QStringList& rejected) const;
    bool IsUnderARoot(const QString& path) const;
    void ChooseSkins();
    QString PickSkin(const QString& name, const QString& firstFolder, const QString& mapFolder, bool inMapData) const;
    void ScanRoot(const MapRoot& root);
    bool AutoSelectCharts(const QString& folder);
    void ApplyProviders();
    bool ForgetFilesUnder(const QString& folder);
    void StoreLists(const std::array<QStringList, kListCount>& lists);
    void CancelReloadTimer();
    QString CanonicalOf(const QString& path) const;

    MapManagerServices m_services;
    QList<CMapFileInfo> m_installed;
    std::array<QStringList, kListCount> m_lists;
    QString m_daySkin;
    QString m_nightSkin;
    QStringList m_rejected;
    QStringList m_defaultMapFiles;
    int m_reloadTimer = 0;
    bool m_initialized = false;
    bool m_subscribed = false;
    cvnCDataItem<cvnCSettingValue> m_mapFilesItem{kMapFilesSetting, true};
    QList<MapRoot> m_roots;
};

// Deletes map files once the reload that took them out of the lists is done.
class CDeleteMaps_Helper : public QObject {
    Q_OBJECT
public:
    CDeleteMaps_Helper(MapManager* manager, QStringList files);

public slots:
    void DeleteMaps();

private:
    MapManager* m_manager;
    QStringList m_files;
    QMetaObject::Connection m_connection;
};

}  // namespace ns_MapManager
