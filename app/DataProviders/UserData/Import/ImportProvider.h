// The import source browser over one root, "HDD\" (the device) or "SDMMC\" (the SD card): it
// lists a folder (folders first, then the GPX, LOC and KML files, in the file system's order),
// moves into folders and back up, and imports the selected file through the user-data manager.
// The manager's progress notices are passed on as sigImportProgress.
//
// The store's own object folders (Waypoints, Geocaches, Tracks, Routes) are hidden in the
// store's data folder: HddPath of the ini file's UGDS section on the device, SdPath on the card
// when the store keeps its data there (the USE_SD_CARD setting). The ini values are compared
// as given, case-sensitively, against the current folder, which always ends with '\'.
#pragma once

#include "CvnDataConsumer.h"
#include "IImportProvider.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace ns_Import {

struct ImportProviderServices {
    // A key of the ini file's UGDS section; nullopt when missing. Empty: the application's ini.
    std::function<std::optional<QString>(const QString& key)> iniString;
};

class ImportProvider : public CvnDataConsumer, public IImportProvider {
    Q_OBJECT

public:
    static constexpr uint32_t kUseSdCard = 0x1B00114C;
    // A folder with more entries lists only the first ones (the list screen pages them all).
    static constexpr int kMaxEntries = 10000;

    ImportProvider(bool sdCard, uint32_t objectKinds, ImportProviderServices services = {});
    ~ImportProvider() override;

    void Refresh() override;
    void SelectItem(int row) override;
    bool IsAtRoot() const override;
    void ImportSelected() override;
    void SetSource(bool sdCard) override;
    bool IsFromSdCard() const override { return m_fromSdCard; }
    bool IsSdCardPresent() const override;

    bool ConnectFolderSelected(QObject* receiver, const char* slot) override;
    bool ConnectFileSelected(QObject* receiver, const char* slot) override;
    bool ConnectImportCompleted(QObject* receiver, const char* slot) override;
    bool ConnectImportProgress(QObject* receiver, const char* slot) override;

    const QString& CurrentFolder() const { return m_currentFolder; }
    const ImportList& Entries() const { return m_entries; }
    int Selected() const { return m_selected; }
    bool StoreOnSdCard() const { return m_storeOnSdCard; }

signals:
    void sigFolderSelected(const ImportList& entries, QString folder, bool listed);
    void sigFileSelected(QString name);
    void sigImportCompleted(QString name, bool success, UGDS_ImportStats_t statistics);
    void sigImportProgress(int percent);

public slots:
    void OnDataArrived(int dataId, int index);

private:
    void SetSourcePaths(bool sdCard);
    bool IsFolderShown(const QString& name) const;
    bool ListFolder();
    QString IniValue(const QString& key) const;

    ImportProviderServices m_services;
    QString m_currentFolder;
    QString m_root;
    QString m_hddDataFolder;
    QString m_sdDataFolder;
    bool m_fromSdCard = false;
    bool m_storeOnSdCard = false;
    uint32_t m_objectKinds = 0;
    ImportList m_entries;
    int m_selected = -1;
};

}  // namespace ns_Import
