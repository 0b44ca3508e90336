#include "SettingsMemoryWorker.h"

#include "TescaManager.h"
#include "cvnHostFile.h"
#include "cvnHostHardware.h"
#include "cvnHostStorage.h"
#include "cvnThreadHandOver.h"

#include <QDebug>
#include <QDeadlineTimer>

#include <chrono>

namespace {

// Deeper trees are left out: links are never followed, so only a real tree that deep stops here.
constexpr int kMaxDepth = 64;

std::mutex g_hookMutex;
SettingsMemoryWorker::EnterHook g_enterHook;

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

void SettingsMemoryWorker::SetEnterHookForTest(EnterHook hook)
{
    std::lock_guard<std::mutex> lock(g_hookMutex);
    g_enterHook = std::move(hook);
}

bool SettingsMemoryWorker::Stop(unsigned long waitMs)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_cancel.store(true);
    }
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
    for (int index = 0; index < kFolderCount && !m_cancel.load(); ++index) {
        uint64_t total = 0;
        if (!m_folders.paths[index].isEmpty())
            Walk(index, m_folders.paths[index], 0, total);
        emit SigFolderSize(index, total);
    }
    if (m_cancel.load() || m_folders.root.isEmpty())
        return;
    if (const std::optional<cvnHost::DiskSpace> space = cvnHost::GetDiskSpace(m_folders.root.toStdU16String()))
        emit SigVolume(space->totalBytes, space->freeBytes);
}

uint64_t SettingsMemoryWorker::Walk(int index, const QString& folder, int depth, uint64_t& total)
{
    {
        EnterHook hook;
        {
            std::lock_guard<std::mutex> lock(g_hookMutex);
            hook = g_enterHook;
        }
        if (hook)
            hook(folder, [this] { return m_cancel.load(); });
    }
    uint64_t sum = 0;
    cvnHost::FindEntry entry;
    cvnHost::Ref<cvnHost::Search> search = cvnHost::FindFirst((folder + QLatin1Char('*')).toStdU16String(), entry);
    for (bool more = static_cast<bool>(search); more && !m_cancel.load(); more = search->Next(entry)) {
        if (entry.link)
            continue;
        if (!entry.stat.directory) {
            sum += entry.stat.size;
            total += entry.stat.size;
        } else if (depth < kMaxDepth) {
            sum += Walk(index, folder + QString::fromStdU16String(entry.name) + QLatin1Char('\\'), depth + 1, total);
            if (!m_cancel.load())
                emit SigFolderSize(index, total);
        }
    }
    return sum;
}
