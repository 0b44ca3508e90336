#include "ComManager.h"

#include "AppEnvironment.h"
#include "FileUtils.h"
#include "ProviderServices.h"

namespace {

const QString kSdCardFolder = QStringLiteral("SDMMC\\");

const QStringList& ImportPatterns()
{
    static const QStringList patterns = {QStringLiteral("*.gpx"), QStringLiteral("*.loc"), QStringLiteral("*.kml")};
    return patterns;
}

// Files of the folder itself, as full paths; how many were found, -1 for none.
int Search(const QString& folder, const QStringList& patterns, QStringList& list)
{
    list.clear();
    if (!FindFilesRecursive(folder, patterns, list, 0, false, false))
        return -1;
    return static_cast<int>(list.size());
}

const QString& Built(QString& folder, const QString& text)
{
    if (folder.isEmpty())
        folder = text;
    return folder;
}

}  // namespace

int ComManager::ListInternalImportFiles(QStringList& list)
{
    return Search(Built(m_internalFolder, AppDirectory() + QStringLiteral("\\")), ImportPatterns(), list);
}

int ComManager::ListSdCardImportFiles(QStringList& list)
{
    return Search(kSdCardFolder, ImportPatterns(), list);
}

int ComManager::ListLogFiles(QStringList& list)
{
    static const QStringList patterns = {QStringLiteral("*.bin"), QStringLiteral("*.log")};
    if (Search(kSdCardFolder, patterns, list) > 0)
        return static_cast<int>(kSdCardFolder.size());
    const QString& logs = Built(m_logsFolder, AppDirectory() + QStringLiteral("\\Logs\\"));
    return Search(logs, patterns, list) > 0 ? static_cast<int>(logs.size()) : -1;
}

int ComManager::ListBackgrounds(QStringList& list)
{
    const QString& folder = Built(m_backgroundsFolder, GetProviderServices().GetBackgroundsFolder());
    if (Search(folder, {QStringLiteral("*.png")}, list) < 0)
        return -1;
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list[i].endsWith(QLatin1String("Default.png"), Qt::CaseSensitive)) {
            list.removeAt(i);
            break;
        }
    }
    return static_cast<int>(folder.size());
}

int ComManager::ListCompassBackgrounds(QStringList& list)
{
    const QString& folder = Built(m_compassFolder, AppDirectory() + QStringLiteral("\\APP\\Kestra\\"));
    return Search(folder, {QStringLiteral("bkgd_Compass_*.png")}, list) < 0 ? -1 : static_cast<int>(folder.size());
}
