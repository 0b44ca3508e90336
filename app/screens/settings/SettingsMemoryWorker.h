// The memory screen's size walk: the application, map and user folders summed on a thread of
// its own by the folder-size scanner, then the size and free space of the volume. The scanner's
// run event is set as the walk starts and reset by Stop; results leave by queued signals, so the receiver handles them on its own thread
// and Qt drops them once the receiver is gone. Stop asks the walk to end and joins it, waiting
// at most the bound given; a worker that outlives the bound deletes itself once its walk ends.
#pragma once

#include <QString>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

class SettingsMemoryWorker : public QThread {
    Q_OBJECT
public:
    enum Folder { kApplication = 0, kMap = 1, kUser = 2, kFolderCount = 3 };
    struct Folders {
        QString root;  // the storage the volume figures are read for
        QString paths[kFolderCount];
    };
    static constexpr unsigned kStackBytes = 256 * 1024;
    static constexpr int kStartDelayMs = 200;

    explicit SettingsMemoryWorker(const Folders& folders, QObject* parent = nullptr);
    ~SettingsMemoryWorker() override;

    // From the application's ini file: [PATH] HddRoot followed by "APP\" and "USR\", and
    // [PATH] MapData; empty paths without an ini file.
    static Folders FoldersFromIni();

    // True when the walk has ended within the bound; false leaves a worker that deletes itself.
    bool Stop(unsigned long waitMs);
    bool IsCancelled() const { return m_cancel.load(); }

    // Tests: called on the worker thread with each running total the scanner reports, after it
    // is sent, with the walk's cancel flag.
    using ProgressHook = std::function<void(int folder, uint64_t total, const std::function<bool()>& cancelled)>;
    static void SetProgressHookForTest(ProgressHook hook);

signals:
    // The folder's running total, then its final sum.
    void SigFolderSize(int folder, quint64 bytes);
    void SigVolume(quint64 totalBytes, quint64 freeBytes);

protected:
    void run() override;

private:
    const Folders m_folders;
    std::atomic<bool> m_cancel{false};
    std::mutex m_mutex;
    std::condition_variable m_wake;
};
