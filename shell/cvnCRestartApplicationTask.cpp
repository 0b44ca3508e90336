#include "cvnCRestartApplicationTask.h"

#include "cvnCAppManager.h"
#include "cvnCIpcClient.h"
#include "cvnCShell.h"
#include "cvnKestraHW.h"
#include "cvnThreadHandOver.h"

#include "cvnHost.h"
#include "cvnHostObject.h"
#include "cvnHostPaths.h"
#include "cvnHostProgram.h"
#include "cvnHostPrograms.h"
#include "cvnHostWait.h"

#include <QDebug>
#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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

// The parent's id of a process from /proc; 0 when it cannot be read.
uint32_t ParentOf(uint32_t processId)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(processId));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.read(1024);
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0)
        return 0;
    const QList<QByteArray> fields = line.mid(close + 2).split(' ');
    return fields.size() > 1 ? fields[1].toUInt() : 0;
}

// Only programs the shell started (its descendants) are the shell's to end on a desktop.
bool IsDescendantOfThisProcess(uint32_t processId)
{
    const uint32_t self = cvnHost::CurrentProcessId();
    uint32_t at = processId;
    for (int level = 0; level < 16 && at > 1; ++level) {
        at = ParentOf(at);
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

bool IsRealDirectory(const QByteArray& path)
{
    struct stat info {};
    return ::lstat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::optional<std::string> HostFolder(const QString& devicePath)
{
    const std::u16string wide = devicePath.toStdU16String();
    const std::optional<cvnHost::ResolvedPath> resolved = cvnHost::ResolveDevicePath(wide);
    if (!resolved || resolved->hostPath.empty() || !cvnHost::StaysInsideRoot(resolved->hostPath))
        return std::nullopt;
    return resolved->hostPath;
}

// The entries of a folder that is not a link: the names of regular files and links (files)
// and of real subfolders (folders). Hidden names (leading '.') and other entries are skipped.
void ReadFolder(const QString& folder, QStringList* files, QStringList* folders)
{
    const QByteArray path = QFile::encodeName(folder);
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return;
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return;
    }
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;  // ".", ".." and hidden entries
        struct stat info {};
        if (::fstatat(fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        const QString name = QFile::decodeName(entry->d_name);
        if (S_ISREG(info.st_mode) || S_ISLNK(info.st_mode)) {
            if (files)
                files->append(folder + QLatin1Char('/') + name);
        } else if (S_ISDIR(info.st_mode)) {
            if (folders)
                folders->append(name);
        }
    }
    ::closedir(dir);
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
        ::rmdir(QFile::encodeName(path).constData());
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
        const std::u16string path = (base + QLatin1String(name)).toStdU16String();
        const std::optional<cvnHost::ResolvedPath> resolved = cvnHost::ResolveDevicePath(path);
        if (resolved && resolved->exists && cvnHost::StaysInsideRoot(resolved->parentPath))
            files.append(QFile::decodeName(resolved->hostPath.c_str()));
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
    const std::optional<std::string> root = HostFolder(deviceRoot);
    if (!root || !IsRealDirectory(QByteArray::fromStdString(*root)))
        return;
    const QString rootPath = QFile::decodeName(root->c_str());
    QStringList files;
    for (const char* folder : kUserFolders)
        files += ListFiles(rootPath + QLatin1Char('/') + QLatin1String(folder), true);
    DeleteFiles(files);
    for (const char* folder : kUserFolders) {
        const QString path = rootPath + QLatin1Char('/') + QLatin1String(folder);
        if (!IsRealDirectory(QFile::encodeName(path)))
            continue;
        RemoveSubfolders(path);
        ::rmdir(QFile::encodeName(path).constData());
    }
}

QStringList cvnCRestartApplicationTask::ListFiles(const QString& folder, bool recursive)
{
    return ListFilesBelow(folder, recursive, 0);
}

void cvnCRestartApplicationTask::DeleteFiles(const QStringList& paths)
{
    for (const QString& path : paths) {
        if (path.isEmpty())
            continue;
        const QByteArray name = QFile::encodeName(path);
        struct stat info {};
        if (::lstat(name.constData(), &info) != 0)
            continue;
        // Only the owner's write bit, and never through a link.
        if (S_ISREG(info.st_mode) && !(info.st_mode & S_IWUSR))
            ::chmod(name.constData(), (info.st_mode & 07777) | S_IWUSR);
        if (::unlink(name.constData()) != 0)
            qDebug() << "cvnShell: could not delete" << path;
    }
}

void cvnCRestartApplicationTask::RemoveSubfolders(const QString& folder)
{
    RemoveSubfoldersBelow(folder, 0);
}
