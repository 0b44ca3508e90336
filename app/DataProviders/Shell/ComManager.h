// The communications manager: in this system it lists files only, those offered for import
// from the internal storage and the SD card, the receiver logs offered for replay, the
// background pictures and the compass backgrounds. Each list is cleared and filled with full
// device paths of the folder's own files (no sub-folders) whose names match, without regard to
// case; -1 when nothing matches or the folder cannot be read.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class ComManager : public QObject {
    Q_OBJECT
public:
    ComManager() : QObject(nullptr) {}

    int Initialize() { return 1; }

    // The number of files found.
    int ListInternalImportFiles(QStringList& list);
    int ListSdCardImportFiles(QStringList& list);
    // The rest give the length of the folder text in front of each path, so that a caller can
    // show the names alone.
    // The SD card first; only when it holds no log, the application's "Logs" folder.
    int ListLogFiles(QStringList& list);
    // Without the default background.
    int ListBackgrounds(QStringList& list);
    int ListCompassBackgrounds(QStringList& list);

private:
    // The folder texts, each built on first use.
    QString m_internalFolder;
    QString m_logsFolder;
    QString m_backgroundsFolder;
    QString m_compassFolder;
};
