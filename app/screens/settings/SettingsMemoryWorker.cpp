#include "SettingsMemoryWorker.h"

#include "StorageUsage.h"
#include "TescaManager.h"
#include "cvnHostFile.h"
#include "cvnHostHardware.h"
#include "cvnHostStorage.h"
#include "cvnThreadHandOver.h"

#include <QDebug>
#include <QDeadlineTimer>

#include <chrono>

namespace {

std::mutex g_hookMutex;
SettingsMemoryWorker::ProgressHook g_progressHook;

QString WithBackslash(QString path)
{
    if (!path.isEmpty() && !path.endsWith(QLatin1Char('\\')) && !path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('\\');
    return path;
}

QString IniPath(const char* key)
{
    const char* value = TescaManager::GetIniString("PATH", key);
    return value != nullptr ? WithBackslash(QString::fromLocal8Bit(value)) : QString();
}

}  // namespace

SettingsMemoryWorker::SettingsMemoryWorker(const Folders& folders, QObject* parent) : QThread(parent), m_folders(folders)
{
    setStackSize(kStackBytes);
}

SettingsMemoryWorker::~SettingsMemoryWorker()
{
    // Owners stop first; this is the last guard against destroying a running thread.
    if (isRunning()) {
        m_cancel.store(true);
        m_wake.notify_all();
        wait();
    }
}

SettingsMemoryWorker::Folders SettingsMemoryWorker::FoldersFromIni()
{
    Folders folders;
    folders.root = IniPath("HddRoot");
    if (!folders.root.isEmpty()) {
        folders.paths[kApplication] = folders.root + QStringLiteral("APP\\");
        folders.paths[kUser] = folders.root + QStringLiteral("USR\\");
    }
    folders.paths[kMap] = IniPath("MapData");
    return folders;
}

void SettingsMemoryWorker::SetProgressHookForTest(ProgressHook hook)
{
    std::lock_guard<std::mutex> lock(g_hookMutex);
    g_progressHook = std::move(hook);
}

bool SettingsMemoryWorker::Stop(unsigned long waitMs)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_cancel.store(true);
    }
    FolderSizeScanner::Cancel();
    m_wake.notify_all();
    if (wait(QDeadlineTimer(static_cast<qint64>(waitMs))))
        return true;
    qWarning() << "SettingsMemoryWorker: the size walk did not end within" << waitMs << "ms; it ends on its own";
    disconnect();
    setParent(nullptr);
    connect(this, &QThread::finished, this, &QObject::deleteLater);
    return false;
}

void SettingsMemoryWorker::run()
{
    const cvnHandOverBeforeFinishedScope finishedQueued;  // finished() deletes the worker on its thread
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_wake.wait_for(lock, std::chrono::milliseconds(kStartDelayMs), [this] { return m_cancel.load(); }))
            return;
    }
    FolderSizeScanner::Allow();
    FolderSizeScanner& scanner = FolderSizeScanner::Instance();
    // A reset of the run event, from Stop or from anywhere else, ends the whole walk.
    const auto running = [this] { return !m_cancel.load() && FolderSizeScanner::Allowed(); };
    for (int index = 0; index < kFolderCount && running(); ++index) {
        if (m_folders.paths[index].isEmpty()) {
            emit SigFolderSize(index, 0);
            continue;
        }
        // The scanner reports each running total and, last, the folder's sum.
        scanner.SetProgressCallback([this, index](uint64_t total) {
            emit SigFolderSize(index, total);
            ProgressHook hook;
            {
                std::lock_guard<std::mutex> lock(g_hookMutex);
                hook = g_progressHook;
            }
            if (hook)
                hook(index, total, [this] { return m_cancel.load(); });
        });
        scanner.ScanFolderSize(m_folders.paths[index], true);
        scanner.SetProgressCallback({});
    }
    if (!running() || m_folders.root.isEmpty())
        return;
    if (const std::optional<cvnHost::DiskSpace> space = cvnHost::GetDiskSpace(m_folders.root.toStdU16String()))
        emit SigVolume(space->totalBytes, space->freeBytes);
}
