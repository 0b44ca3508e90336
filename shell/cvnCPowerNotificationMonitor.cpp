#include "cvnCPowerNotificationMonitor.h"

#include "cvnHost.h"
#include "cvnHostHardware.h"
#include "cvnRecursiveTimedLock.h"

#include <atomic>
#include <chrono>
#include <mutex>

namespace {

constexpr uint32_t kQueueMessages = 10;
constexpr uint32_t kQueueMessageBytes = 256;
constexpr std::size_t kReadBufferBytes = 554;
constexpr uint32_t kWaitMs = 2000;
// Five silent waits (ten seconds) force a report.
constexpr int kSilentWaitsPerReport = 5;
constexpr uint32_t kStopWaitMs = 1000;

uint32_t Le32(const uint8_t* bytes)
{
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

}  // namespace

struct cvnCPowerNotificationMonitor::Core {
    cvnIShellClock* clock = nullptr;
    cvnHost::Ref<cvnHost::Event> stop;
    cvnHost::Ref<cvnHost::Event> finished;
    std::shared_ptr<cvnHost::PowerQueue> queue;
    // One report at a time; Stop takes it to wait for a report in progress.
    cvnRecursiveTimedLock reportMutex;
    std::atomic<BCPowerEvent*> sinkPointer{nullptr};
    cvnPowerStatus_t status;

    void Report(const cvnPowerInfo_t& info, bool forced)
    {
        int32_t source;
        if (info.acLineStatus == cvnHost::kAcLineOffline)
            source = CVN_POWER_SOURCE_BATTERY;
        else if (info.acLineStatus == cvnHost::kAcLineOnline)
            source = CVN_POWER_SOURCE_EXTERNAL;
        else
            return;  // backup power or unknown: the record says nothing usable
        std::lock_guard lock(reportMutex);
        BCPowerEvent* const sink = sinkPointer.load();
        const bool sourceChanged = source != status.powerSource;
        if (sourceChanged && sink)
            sink->OnPowerSourceChanged(source == CVN_POWER_SOURCE_BATTERY);
        if ((sourceChanged || info.batteryLifePercent != status.batteryLifePercent || forced) && sink) {
            status.powerSource = source;
            status.batteryLifePercent = info.batteryLifePercent;
            status.batteryLifeTime = info.batteryLifeTime;
            status.batteryFullLifeTime = info.batteryFullLifeTime;
            status.backupBatteryLifeTime = info.backupBatteryLifeTime;
            status.backupBatteryFullLifeTime = info.backupBatteryFullLifeTime;
            status.batteryFlag = info.batteryFlag;
            status.backupBatteryFlag = info.backupBatteryFlag;
            status.backupBatteryLifePercent = info.backupBatteryLifePercent;
            sink->OnPowerStatusChanged(status);
        }
    }

    void Refresh()
    {
        const std::optional<cvnHost::PowerStatus> now = cvnHost::GetPowerStatus();
        if (!now)
            return;
        cvnPowerInfo_t info;
        info.batteryLifeTime = now->batteryLifeTime;
        info.batteryFullLifeTime = now->batteryFullLifeTime;
        info.backupBatteryLifeTime = now->backupBatteryLifeTime;
        info.backupBatteryFullLifeTime = now->backupBatteryFullLifeTime;
        info.acLineStatus = now->acLineStatus;
        info.batteryFlag = now->batteryFlag;
        info.batteryLifePercent = now->batteryLifePercent;
        info.backupBatteryFlag = now->backupBatteryFlag;
        info.backupBatteryLifePercent = now->backupBatteryLifePercent;
        Report(info, true);
    }

    void Resume()
    {
        std::lock_guard lock(reportMutex);
        if (BCPowerEvent* const sink = sinkPointer.load())
            sink->OnResume();
    }

    // One message of the queue, bounded by what was read.
    void Handle(const uint8_t* bytes, std::size_t size)
    {
        if (size < cvnHost::kPowerMessageHeaderBytes)
            return;
        const uint32_t kind = Le32(bytes);
        if (kind == cvnHost::kPowerNotifyResume) {
            Resume();
            return;
        }
        if (kind != cvnHost::kPowerNotifyPowerInfo)
            return;
        const uint32_t length = Le32(bytes + 8);
        if (length < cvnHost::kPowerInfoBytes || size < cvnHost::kPowerMessageHeaderBytes + cvnHost::kPowerInfoBytes)
            return;
        const uint8_t* p = bytes + cvnHost::kPowerMessageHeaderBytes;
        cvnPowerInfo_t info;
        info.numLevels = Le32(p);
        info.batteryLifeTime = Le32(p + 4);
        info.batteryFullLifeTime = Le32(p + 8);
        info.backupBatteryLifeTime = Le32(p + 12);
        info.backupBatteryFullLifeTime = Le32(p + 16);
        info.acLineStatus = p[20];
        info.batteryFlag = p[21];
        info.batteryLifePercent = p[22];
        info.backupBatteryFlag = p[23];
        info.backupBatteryLifePercent = p[24];
        Report(info, false);
    }

    static void Run(std::shared_ptr<Core> core)
    {
        cvnHost::Waitable* const objects[] = {core->queue->Readable(), core->stop.Get()};
        int silentWaits = 0;
        for (;;) {
            const uint32_t result = core->clock->WaitAny(objects, kWaitMs);
            if (result == 0) {
                silentWaits = 0;
                uint8_t buffer[kReadBufferBytes];
                if (const std::optional<std::size_t> size = core->queue->Read(buffer, sizeof buffer))
                    core->Handle(buffer, *size);
            } else if (result == cvnHost::kWaitTimeout) {
                if (++silentWaits == kSilentWaitsPerReport) {
                    silentWaits = 0;
                    core->Refresh();
                }
            } else {
                break;
            }
        }
        core->finished->Set();
    }
};

cvnCPowerNotificationMonitor::cvnCPowerNotificationMonitor(cvnIShellClock& clock) : m_core(std::make_shared<Core>())
{
    m_core->clock = &clock;
    m_core->stop = cvnHost::CreateEvent(u"", true, false);
    m_core->finished = cvnHost::CreateEvent(u"", true, false);
}

cvnCPowerNotificationMonitor::~cvnCPowerNotificationMonitor()
{
    Stop();
}

bool cvnCPowerNotificationMonitor::Start(BCPowerEvent* sink)
{
    if (m_stopped || m_core->queue || !m_core->stop || !m_core->finished)
        return false;
    m_core->queue = cvnHost::PowerQueue::Open(cvnHost::kPowerNotifyResume | cvnHost::kPowerNotifyPowerInfo,
                                             kQueueMessages, kQueueMessageBytes);
    if (!m_core->queue)
        return false;
    m_core->sinkPointer = sink;
    RefreshStatus();
    try {
        m_thread = std::thread(&Core::Run, m_core);
    } catch (const std::system_error&) {
        // Without the thread only the first report was made.
        cvnHost::DebugOutput(u"power monitor: no reader thread\n");
    }
    return true;
}

void cvnCPowerNotificationMonitor::Stop()
{
    if (m_stopped)
        return;
    m_stopped = true;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStopWaitMs);
    // No report begins after this; one in progress is awaited below, within the same time.
    m_core->sinkPointer = nullptr;
    if (m_core->stop)
        m_core->stop->Set();
    if (m_thread.joinable()) {
        cvnHost::Waitable* const finished[] = {m_core->finished.Get()};
        if (cvnHost::WaitAny(finished, kStopWaitMs) == 0) {
            m_thread.join();
            m_core->queue.reset();
        } else {
            // Threads are not killed: it keeps what it uses and ends on its own.
            cvnHost::DebugOutput(u"power monitor: reader thread did not end in time, left to end\n");
            m_thread.detach();
        }
    } else {
        m_core->queue.reset();
    }
    if (m_core->reportMutex.try_lock_until(deadline))
        m_core->reportMutex.unlock();
    else
        cvnHost::DebugOutput(u"power monitor: a report did not end in time, its sink call goes on\n");
}

void cvnCPowerNotificationMonitor::RefreshStatus()
{
    m_core->Refresh();
}

void cvnCPowerNotificationMonitor::ReportPowerInfo(const cvnPowerInfo_t& info, bool forced)
{
    m_core->Report(info, forced);
}

cvnPowerStatus_t cvnCPowerNotificationMonitor::Status() const
{
    std::lock_guard lock(m_core->reportMutex);
    return m_core->status;
}
