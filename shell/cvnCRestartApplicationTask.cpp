#include "cvnCRestartApplicationTask.h"

#include "cvnCAppManager.h"
#include "cvnCIpcClient.h"
#include "cvnCShell.h"
#include "cvnKestraHW.h"
#include "cvnThreadHandOver.h"

#include "cvnHost.h"
#include "cvnHostFile.h"
#include "cvnHostObject.h"
#include "cvnHostProgram.h"
#include "cvnHostPrograms.h"
#include "cvnHostProcesses.h"
#include "cvnHostWait.h"

#include <QDebug>

#include <cstring>
#include <memory>
#include <optional>
#include <string>

const char* const cvnCRestartApplicationTask::kUserFolders[7] = {"Geocaches", "Routes", "Tracks", "Waypoints",
                                                                 "USR",       "Media",  "Corvana"};

namespace {

// Folders deeper than this are left alone rather than recursed into.
constexpr int kMaxDepth = 64;
// A killed process ends at once; this only bounds the wait for it.
constexpr uint32_t kKillWaitMs = 5000;

// Only programs the shell started (its descendants) are the shell's to end on a desktop.
bool IsDescendantOfThisProcess(uint32_t processId)
{
    const uint32_t self = cvnHost::CurrentProcessId();
    uint32_t at = processId;
    for (int level = 0; level < 16 && at > 1; ++level) {
        at = cvnHost::ParentProcessId(at);
        if (at == self)
            return true;
    }
    return false;
}

// A process reached by its id, only when the shell may end it: waited for and ended through
// the host's handle, so that a reused id never ends an unrelated program once it is open.
std::unique_ptr<cvnHost::ProgramHandle> OpenProcess(uint32_t processId)
{
    if (processId == 0 || processId > 0x3FFFFFFF || processId == cvnHost::CurrentProcessId())
        return nullptr;  // never the shell itself
    if (!IsDescendantOfThisProcess(processId))
        return nullptr;
    return cvnHost::ProgramHandle::Open(processId);
}

std::u16string Wide(const QString& devicePath)
{
    return devicePath.toStdU16String();
}

// A folder entered only as itself, never through a link.
bool IsRealFolder(const QString& devicePath)
{
    const std::optional<cvnHost::FindEntry> entry = cvnHost::EntryAt(Wide(devicePath));
    return entry && !entry->link && entry->stat.directory;
}

// The entries of a device folder: the names of files and links (files) and of real subfolders
// (folders). Hidden names (leading '.'), system entries and names the device could not hold
// (a backslash would read as a separator) are skipped.
void ReadFolder(const QString& folder, QStringList* files, QStringList* folders)
{
    cvnHost::FindEntry entry;
    const cvnHost::Ref<cvnHost::Search> search =
        cvnHost::FindFirst(Wide(folder + QLatin1String("/*")), entry, cvnHost::FindDetail::Kinds);
    if (!search)
        return;
    do {
        const QString name = QString::fromStdU16String(entry.name);
        if (name.isEmpty() || name.startsWith(QLatin1Char('.')) || name.contains(QLatin1Char('\\')) || entry.special)
            continue;
        if (entry.link || !entry.stat.directory) {
            if (files)
                files->append(folder + QLatin1Char('/') + name);
        } else if (folders) {
            folders->append(name);
        }
    } while (search->Next(entry));
}

QStringList ListFilesBelow(const QString& folder, bool recursive, int depth)
{
    QStringList files;
    QStringList folders;
    ReadFolder(folder, &files, recursive && depth < kMaxDepth ? &folders : nullptr);
    for (const QString& name : folders)
        files += ListFilesBelow(folder + QLatin1Char('/') + name, true, depth + 1);
    return files;
}

void RemoveSubfoldersBelow(const QString& folder, int depth)
{
    if (depth >= kMaxDepth)
        return;
    QStringList folders;
    ReadFolder(folder, nullptr, &folders);
    for (const QString& name : folders) {
        const QString path = folder + QLatin1Char('/') + name;
        RemoveSubfoldersBelow(path, depth + 1);
        cvnHost::RemoveDirectory(Wide(path));
    }
}

}  // namespace

cvnCRestartApplicationTask::cvnCRestartApplicationTask(uint applicationId, unsigned long processId,
                                                       unsigned long requester, unsigned long cleanupFlags,
                                                       cvnCAppManager* manager)
    : m_applicationId(applicationId),
      m_processId(processId),
      m_requester(requester),
      m_cleanupFlags(cleanupFlags),
      m_appManager(manager),
      m_stopEvent(cvnHost::CreateEvent(u"", true, false))
{
    if (m_appManager)
        m_appManager->AddRef();
}

cvnCRestartApplicationTask::~cvnCRestartApplicationTask()
{
    RequestStop();
    if (QThread::currentThread() != this)
        wait();
    if (m_appManager)
        m_appManager->Release();
}

void cvnCRestartApplicationTask::RequestStop()
{
    m_stop = true;
    if (m_stopEvent)
        m_stopEvent->Set();
}

void cvnCRestartApplicationTask::run()
{
    const cvnHandOverBeforeFinishedScope finishedQueued;  // an earlier task may go on finished()
    if (!m_appManager) {
        emit Failed(-4);
        return;
    }
    if (m_requester == 0) {
        emit Failed(-2);
        return;
    }
    cvnCIpcClient* ipc = m_appManager->IpcClient();
    if (!ipc) {
        emit Failed(-4);
        return;
    }
    const uint32_t processId = static_cast<uint32_t>(m_processId);
    const cvnCAppManager::ApplicationPtr record = m_appManager->FindApplicationByProcessId(processId);
    ipc->SendCloseApplication(static_cast<cvn_ipc_addr_t>(m_requester));
    if (record) {
        record->CloseWindows();
        if (AwaitEnd([&] { return record->WaitForFinished(0); }))
            record->ReleaseProcess();
        else
            record->Kill();
        if (!m_stop) {
            RunCleanup();
            record->Start(true);
        }
    } else {
        StopProcess(processId);
        if (!m_stop)
            RunCleanup();
        if (m_applicationId != 0 && !m_stop) {
            if (const cvnCAppManager::ApplicationPtr byId = m_appManager->FindApplication(static_cast<int>(m_applicationId)))
                byId->Start(true);
        }
    }
    emit Completed();
}

bool cvnCRestartApplicationTask::AwaitEnd(const std::function<bool()>& ended)
{
    cvnIShellClock& clock = m_clock ? *m_clock : cvnCShell::ShellClock();
    cvnHost::Waitable* objects[] = {m_stopEvent.Get()};
    const uint64_t start = clock.Now();
    while (!ended()) {
        if (!m_stopEvent || m_stop || clock.Now() - start >= static_cast<uint64_t>(kCloseWaitMs))
            return ended();
        clock.WaitAny(objects, kWaitStepMs);
    }
    return true;
}

void cvnCRestartApplicationTask::StopProcess(uint32_t processId)
{
    const std::unique_ptr<cvnHost::ProgramHandle> process = OpenProcess(processId);
    if (!process)
        return;  // no such process
    if (!AwaitEnd([&] { return process->Ended(0); }))
        process->End(kKillWaitMs);
}

// ---- Clean-up ------------------------------------------------------------------------------

void cvnCRestartApplicationTask::RunCleanup()
{
    if (m_cleanupFlags == 0)
        return;
    if (m_cleanupFlags & kCleanFactoryDefaults)
        RestoreFactoryDefaults();
    if (m_cleanupFlags & kCleanClearDevice)
        ClearDeviceMemory();
    if (m_cleanupFlags & kCleanClearCard)
        ClearCardMemory();
}

void cvnCRestartApplicationTask::RestoreFactoryDefaults()
{
    const QString base = cvnCShell::BasePathOf(QString::fromStdU16String(cvnHost::ModuleDevicePath()));
    QStringList files;
    for (const char* name : {"\\APP\\Setting.XML", "\\APP\\Setting.XML.bak"}) {
        const QString path = base + QLatin1String(name);
        if (cvnHost::EntryAt(Wide(path)))
            files.append(path);
    }
    DeleteFiles(files);
    if (m_languageReset)
        m_languageReset();
}

void cvnCRestartApplicationTask::ClearDeviceMemory()
{
    ClearUserFolders(cvnCShell::BasePathOf(QString::fromStdU16String(cvnHost::ModuleDevicePath())));
}

void cvnCRestartApplicationTask::ClearCardMemory()
{
    char folder[32] = {};
    if (!cvnHW_GetSdCardFolder(folder, sizeof folder))
        return;
    ClearUserFolders(QString::fromLatin1(folder, static_cast<qsizetype>(strnlen(folder, sizeof folder - 1))));
}

void cvnCRestartApplicationTask::ClearUserFolders(const QString& deviceRoot)
{
    if (deviceRoot.isEmpty() || !IsRealFolder(deviceRoot))
        return;
    QStringList files;
    for (const char* folder : kUserFolders)
        files += ListFiles(deviceRoot + QLatin1Char('/') + QLatin1String(folder), true);
    DeleteFiles(files);
    for (const char* folder : kUserFolders) {
        const QString path = deviceRoot + QLatin1Char('/') + QLatin1String(folder);
        if (!IsRealFolder(path))
            continue;
        RemoveSubfolders(path);
        cvnHost::RemoveDirectory(Wide(path));
    }
}

QStringList cvnCRestartApplicationTask::ListFiles(const QString& folder, bool recursive)
{
    if (!IsRealFolder(folder))
        return {};
    return ListFilesBelow(folder, recursive, 0);
}

void cvnCRestartApplicationTask::DeleteFiles(const QStringList& paths)
{
    for (const QString& path : paths) {
        if (path.isEmpty())
            continue;
        const std::u16string wide = Wide(path);
        const std::optional<cvnHost::FindEntry> entry = cvnHost::EntryAt(wide);
        if (!entry)
            continue;
        // A read-only file is made writable first, as the device needs; never through a link.
        if (!entry->link && !entry->special && !entry->stat.directory && entry->stat.readOnly)
            cvnHost::SetFileReadOnly(wide, false);
        if (!cvnHost::DeleteEntry(wide))
            qDebug() << "cvnShell: could not delete" << path;
    }
}

void cvnCRestartApplicationTask::RemoveSubfolders(const QString& folder)
{
    if (IsRealFolder(folder))
        RemoveSubfoldersBelow(folder, 0);
}
