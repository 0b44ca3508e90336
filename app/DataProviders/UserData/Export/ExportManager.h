// The export of stored waypoints, geocaches, tracks and routes into GPX 1.1 files on the device
// or the SD card. Nothing is rebuilt from objects: the GPX text the store holds for each object
// is copied under one fixed header. Waypoints, geocaches and routes go into one file; tracks
// into a folder of numbered files, each split after the track that carries it past the limit.
//
// An export never replaces what is there: the time-stamped name is made free with a suffix,
// and a failed export removes only the files it made itself.
#pragma once

#include "IExportManager.h"

#include "cvnHostFile.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>
#include <functional>
#include <vector>

namespace cvnHost {
struct SystemTime;
}

namespace UserDataObjects {
class UgdsManager;
}

namespace ns_Export {

// What an export takes from the rest of the application. Each member left empty is the
// application's own: the one user-data manager, the system manager's free-space queries and
// the application's watchdog slot. Tests hand in their own.
struct ExportServices {
    std::function<UserDataObjects::UgdsManager*()> ugds;
    // Free bytes for the caller on the card's (true) or the device's volume; -1 when unknown.
    std::function<int64_t(bool toSdCard)> freeSpace;
    std::function<void()> refreshWatchdog;
};
void SetExportServices(ExportServices services);

class ExportManager : public QObject, public IExportManager {
    Q_OBJECT
public:
    static constexpr int64_t kMinFreeBytes = 0x1400000;    // 20 MiB
    static constexpr uint32_t kBlockBytes = 10000;         // track and route files are copied in these
    static constexpr size_t kPointBlockBytes = 256 * 1024;  // exported point texts are written in these
    // Point texts read from the store in one run. Each run reads the data files whole again,
    // so runs are long; a due progress signal ends one early anyway.
    static constexpr int kPointsPerRead = 4096;
    static constexpr uint64_t kSplitBytes = 100000000;     // a track file ends past this
    static constexpr uint32_t kProgressIntervalMs = 200;  // at most one progress signal per
    // Suffixes tried after the time-stamped name is taken ("_1" to "_99").
    static constexpr int kMaxNameSuffix = 99;

    explicit ExportManager(bool toSdCard);
    ~ExportManager() override;

    void Export(UGDS_Object_e kind, QVector<uint> ids) override;
    bool IsSdCardPresent() override;
    bool HasEnoughSpace() override;
    bool ConnectExportCompleted(QObject* receiver, const char* slot) override;
    bool ConnectExportProgress(QObject* receiver, const char* slot) override;

    QString ExportFolder() const { return m_folder; }
    QString TargetPath() const { return m_target; }
    // Tests: track files end past this many bytes instead.
    void SetSplitLimit(uint64_t bytes) { m_splitBytes = bytes; }

    // The numbers of year - 2000, month, day, hour, minute and second without leading zeros,
    // run together, then ".gpx" unless it names the track folder.
    static QString MakeExportName(const cvnHost::SystemTime& time, bool folder);
    // The fixed GPX header, 8-bit.
    static QByteArray GpxHeader();

signals:
    void sigExportCompleted(QString path, cvnStatus_t status);
    void sigExportProgress(int percent);

private:
    class Output;

    // A free target in the export folder: the time-stamped name, else with a suffix; empty
    // when none is free.
    QString FreeTargetPath(bool folder) const;
    cvnStatus_t ExportPoints(const QVector<uint>& ids);
    cvnStatus_t ExportTracks(const QVector<uint>& ids);
    cvnStatus_t ExportRoutes(const QVector<uint>& ids);
    // Copies one track or route file from its start element, after the header of out.
    cvnStatus_t CopyObjectFile(UGDS_Object_e kind, uint id, const char* startTag, Output& out, float& progress,
                               int count);
    void CheckProgress(int percent);
    void RefreshWatchdog();
    void RemoveWhatWasMade();
    UserDataObjects::UgdsManager* Ugds() const;

    QString m_folder;
    QString m_target;
    bool m_toSdCard;
    uint32_t m_lastProgress = 0;
    uint64_t m_splitBytes = kSplitBytes;
    // What this export created, in order; removed again when it fails.
    QStringList m_madeFiles;
    QString m_madeFolder;
    std::vector<uint8_t> m_readBuffer;
    std::vector<char> m_convertBuffer;
};

}  // namespace ns_Export
