// The shell's record of one application: its ID, its program file and that file's version,
// whether the start-up file marks it for start and with which arguments, the process of its
// last start and the IPC link it announced.
#pragma once

#include "cvnClientInfo.h"
#include "cvnFileVersion.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>

namespace cvnHost {
class Program;
}

class cvnCApplication : public QObject {
    Q_OBJECT

public:
    cvnCApplication();
    // Kills a running process.
    ~cvnCApplication() override;

    int GetID() const { return m_id; }
    void SetID(int id) { m_id = id; }
    QString GetFileName() const { return m_fileName; }
    void SetFileName(const QString& fileName) { m_fileName = fileName; }
    QString GetPath() const { return m_path; }
    void SetPath(const QString& path) { m_path = path; }
    QString GetBitmap() const { return m_bitmap; }
    void SetBitmap(const QString& bitmap) { m_bitmap = bitmap; }
    cvnFileVersion_t GetVersion() const { return m_version; }
    void SetVersion(const cvnFileVersion_t& version) { m_version = version; }
    bool IsAutoStart() const { return m_autoStart; }
    void SetAutoStart() { m_autoStart = true; }
    void ClearArguments() { m_arguments.clear(); }
    void AddArgument(const QString& argument) { m_arguments.append(argument); }
    QStringList GetArguments() const { return m_arguments; }

    // The folder joined with the file name; false, out unchanged, when either is empty.
    bool GetFullPath(QString& out) const;
    // True when the program file's version differs from the kept one, which it then replaces.
    bool RefreshVersion();
    // Starts the program when it is marked or forced and not running already; true also when
    // nothing had to start, and when the program then fails to run.
    bool Start(bool force);
    bool IsRunning() const;
    uint32_t GetProcessId() const;
    // True once the process has ended, at once without a process.
    bool WaitForFinished(int milliseconds);
    // Drops the link and ends the process; false (link dropped) without a process.
    bool Kill();
    // Forgets the ended process and the link without acting on the process.
    void ReleaseProcess();
    // Asks a running, unlinked application to close its top-level windows, except the
    // health monitor's; a linked one is asked over the IPC link instead.
    void CloseWindows();

    // Replaces the link by a copy of the record; false, link unchanged, for null.
    bool SetLink(const cvnClientInfo_t* link);
    std::shared_ptr<const cvnClientInfo_t> GetLink() const;
    cvn_ipc_addr_t GetLinkAddress() const;

private:
    std::shared_ptr<cvnHost::Program> Process() const;

    // The process and the link change on the shell's thread (start, kill, restart) while the
    // IPC thread looks a process up and links it: each is read and replaced under this lock,
    // and the process is then used through the copy taken.
    mutable std::mutex m_stateMutex;
    std::shared_ptr<const cvnClientInfo_t> m_link;
    int m_id = 0;
    QString m_fileName;
    QString m_path;
    QString m_bitmap;
    cvnFileVersion_t m_version;
    bool m_autoStart = false;
    std::shared_ptr<cvnHost::Program> m_process;
    QStringList m_arguments;
};
