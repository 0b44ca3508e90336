// Tasks: creation and destruction, the registry and the default task, the entry and exit of
// every call, error recording and the report texts, and the option bits.
#include "rdmDictionary.h"
#include "rdmPageCache.h"
#include "rdmPort.h"
#include "rdmTaskData.h"

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace {

constexpr size_t kReportSize = 180;
constexpr size_t kReportTextCut = 79;
constexpr int16_t kInitialPages = 8;
constexpr uint32_t kDefaultOptions = 0x3;
constexpr uint32_t kOptionsIgnoredFrom = 0x10000000;
constexpr uint32_t kOptionsNeedClosed = 0x222F06;

// The default task: made on first use by a call with task -1. Its creation and every call
// through it are serialised by this lock, so threads sharing it neither make two nor race.
std::recursive_mutex g_defaultMutex;
std::atomic<RdmTaskData*> g_defaultTask{nullptr};

// The task registry, guarded by the registry lock.
RdmTaskData** g_registry = nullptr;
int g_liveTasks = 0;

int RegistryPosition(const RdmTaskData* task)
{
    for (int i = 0; i < g_liveTasks; ++i) {
        if (g_registry[i] == task) {
            return i;
        }
    }
    return -1;
}

// ---- Reports -------------------------------------------------------------------------------

class CReportText {
public:
    void Append(const char* format, ...) __attribute__((format(printf, 2, 3)))
    {
        if (m_used + 1 >= kReportSize) {
            return;
        }
        va_list args;
        va_start(args, format);
        const int written = std::vsnprintf(m_text + m_used, kReportSize - m_used, format, args);
        va_end(args);
        if (written > 0) {
            m_used = std::min(m_used + static_cast<size_t>(written), kReportSize - 1);
        }
    }
    const char* Text() const { return m_text; }

private:
    char m_text[kReportSize] = {};
    size_t m_used = 0;
};

const char* Heading(int32_t code)
{
    if (code == kRdmLmcError) {
        return "LMC error";
    }
    if (code <= -1 && code >= -60) {
        return "PROGRAMMER/USER error";
    }
    if (code == kRdmSystem) {
        return "INTERNAL error";
    }
    if (code <= -900 && code >= -964) {
        return "SYSTEM/OS error";
    }
    return "INTERNAL error";
}

void Report(RdmTaskData& task, int32_t code, int32_t internal, int32_t sysErrno, const char* file, int32_t line)
{
    CReportText report;
    report.Append("%s", Heading(code));
    report.Append(": %d\n", code);
    const bool known = (code <= -1 && code >= -60) || (code <= -900 && code >= -964);
    if (!known) {
        report.Append("Unrecognized error %d", code);
    } else {
        const char* text = rdmStatusText(code == kRdmSystem && internal != 0 ? internal : code);
        if (text != nullptr) {
            report.Append("%.*s", static_cast<int>(kReportTextCut), text);
        }
    }
    report.Append("\nC errno = %d", sysErrno);
    report.Append(": %s", rdmPort::SystemErrorText(sysErrno));
    if (file != nullptr && line != 0) {
        report.Append("\nFILE: %s(%d)", file, line);
    }
    task.reporting = 1;
    if (task.callback != nullptr) {
        task.callback(code, report.Text());
    }
    task.reporting = 0;
}

void ReportPending(RdmTaskData& task)
{
    if (task.error.code >= 0) {
        return;
    }
    const RdmErrorRecord error = task.error;
    Report(task, error.code, error.internal, error.sysErrno, error.file, error.line);
    task.error = RdmErrorRecord{};
}

int32_t ChangeOptions(int how, uint32_t bits, rdmTask task)
{
    rdmTasks::CDefaultTaskHold hold(task);
    int32_t status = rdmTasks::Enter(task, -3);
    if (status != kRdmOkay) {
        return status;
    }
    if (bits >= kOptionsIgnoredFrom) {
        return rdmTasks::Leave(task->status, task);
    }
    if (task->dbCount > 0 && (bits & kOptionsNeedClosed) != 0) {
        return rdmTasks::Leave(rdmTasks::Record(kRdmNotClosed, task), task);
    }
    switch (how) {
    case 0:
        task->options |= bits;
        task->namedOptions |= bits;
        break;
    case 1:
        task->options &= ~bits;
        task->namedOptions |= bits;
        break;
    default:
        task->options = (task->options & ~bits) | (bits & kDefaultOptions);
        task->namedOptions &= ~bits;
        break;
    }
    return rdmTasks::Leave(task->status, task);
}

}  // namespace

namespace rdmTasks {

CDefaultTaskHold::CDefaultTaskHold(rdmTask task) : m_held(task == kRdmDefaultTask)
{
    if (m_held) {
        g_defaultMutex.lock();
    }
}

CDefaultTaskHold::~CDefaultTaskHold()
{
    if (m_held) {
        g_defaultMutex.unlock();
    }
}

rdmTask DefaultTask()
{
    return g_defaultTask.load(std::memory_order_acquire);
}

int LiveTasks()
{
    rdmPort::CRegistryHold hold;
    return g_liveTasks;
}

void LoadDatabase(RdmTaskData& task, int dbn)
{
    if (task.loadedDb >= 0 && task.loadedDb < task.dbCount) {
        task.currencies[task.loadedDb].savedCurrent = task.currentRecord;
    }
    task.currency = &task.currencies[dbn];
    task.descriptor = &task.descriptors[dbn];
    task.scan = &task.scans[dbn];
    task.currentRecord = task.currency->savedCurrent;
    task.loadedDb = dbn;
}

int32_t Enter(rdmTask& task, int dbn)
{
    if (task == kRdmDefaultTask) {
        // The caller holds the default task's lock (CDefaultTaskHold).
        RdmTaskData* fallback = g_defaultTask.load(std::memory_order_acquire);
        if (fallback == nullptr) {
            const int32_t made = d_opentask(&fallback, nullptr);
            if (made != kRdmOkay) {
                return made;
            }
            g_defaultTask.store(fallback, std::memory_order_release);
        }
        task = fallback;
    }
    if (task == nullptr) {
        return kRdmInvalidTask;
    }
    if (task->reporting != 0) {
        task->status = kRdmReentered;
        return kRdmReentered;
    }
    task->status = kRdmOkay;
    task->error = RdmErrorRecord{};
    if (dbn == -3) {
        return kRdmOkay;
    }
    if (task->dbCount == 0) {
        return Record(kRdmDbNotOpen, task);
    }
    if (dbn == -1 || dbn == -2) {
        dbn = task->currentDb;
    }
    if (dbn < 0 || dbn >= task->dbCount) {
        return Record(kRdmInvalidDb, task);
    }
    if (dbn != task->loadedDb) {
        LoadDatabase(*task, dbn);
    }
    return task->status;
}

int32_t Leave(int32_t status, rdmTask task)
{
    if (task != nullptr && task != kRdmDefaultTask && status != kRdmInvalidTask && status != kRdmReentered) {
        ReportPending(*task);
    }
    return status;
}

int32_t Record(int32_t code, rdmTask task)
{
    if (code >= 0) {
        if (task->status >= 0) {
            task->status = code;
        }
        return code;
    }
    if (code == kRdmRecoveryFailed) {
        Report(*task, code, 0, 0, nullptr, 0);
    }
    if (task->status < 0) {
        return code;
    }
    if (code == kRdmReentered) {
        task->status = code;
        return code;
    }
    if (task->error.code == 0) {
        if (code >= kRdmFirstInternal && code <= kRdmLastInternal) {
            task->error.internal = code;
            code = kRdmSystem;
        }
        task->error.code = code;
        task->error.sysErrno = 0;
        task->error.file = nullptr;
        task->error.line = 0;
    }
    task->status = code;
    return code;
}

}  // namespace rdmTasks

// ---- Task creation and destruction ------------------------------------------------------------

int32_t d_opentask(rdmTask* out, void* workArea)
{
    if (out == nullptr) {
        return kRdmInvalidPointer;
    }
    rdmPort::EngineStart();
    RdmTaskData* task = nullptr;
    {
        rdmPort::CRegistryHold hold;
        const size_t size = sizeof(RdmTaskData) + (workArea != nullptr ? 0 : kRdmWorkAreaSize);
        task = static_cast<RdmTaskData*>(rdmAlloc(size, 0, kRdmAllocZeroed, nullptr));
        if (task != nullptr) {
            task->loadedDb = -1;
            task->currentDb = -1;
            task->clone = 0;
            task->options = kDefaultOptions;
            task->workArea = workArea != nullptr ? workArea : reinterpret_cast<uint8_t*>(task) + sizeof(RdmTaskData);
            auto** grown =
                static_cast<RdmTaskData**>(rdmAlloc((g_liveTasks + 1) * sizeof(RdmTaskData*), 0, kRdmAllocPlain, nullptr));
            if (grown == nullptr) {
                rdmFree(task);
                task = nullptr;
            } else {
                if (g_liveTasks > 0) {
                    std::memcpy(grown, g_registry, g_liveTasks * sizeof(RdmTaskData*));
                }
                rdmFree(g_registry);
                g_registry = grown;
                g_registry[g_liveTasks] = task;
                ++g_liveTasks;
            }
        }
    }
    if (task == nullptr) {
        // The start counted above must not keep the engine started for a task that never was.
        *out = nullptr;
        rdmPort::EngineStop();
        return kRdmNoMemory;
    }
    rdmTask entered = task;
    int32_t status = rdmTasks::Enter(entered, -3);
    if (status == kRdmOkay) {
        rdmCache::CreateHeader(*task, kInitialPages);
        status = rdmTasks::Leave(task->status, task);
    }
    *out = task;
    return status;
}

int32_t d_closetask(rdmTask task)
{
    rdmTasks::CDefaultTaskHold hold(task);
    if (task == kRdmDefaultTask) {
        task = g_defaultTask.load(std::memory_order_acquire);
    }
    if (task == nullptr) {
        return kRdmInvalidTask;
    }
    {
        // A task the registry does not hold is not touched at all.
        rdmPort::CRegistryHold registry;
        if (RegistryPosition(task) < 0) {
            return kRdmInvalidTask;
        }
    }
    int32_t status = rdmTasks::Enter(task, -3);
    if (status != kRdmOkay) {
        return status;
    }
    if (task->dbCount > 0) {
        return rdmTasks::Record(kRdmNotClosed, task);
    }
    {
        rdmPort::CRegistryHold registry;
        const int position = RegistryPosition(task);
        rdmCache::FreeHeader(*task);
        rdmFree(task->tempDirectory);
        RdmTaskData* self = task;
        g_defaultTask.compare_exchange_strong(self, nullptr, std::memory_order_acq_rel);
        rdmFree(task);
        if (position >= 0) {
            if (g_liveTasks == 1) {
                rdmFree(g_registry);
                g_registry = nullptr;
            } else {
                std::memmove(&g_registry[position], &g_registry[position + 1],
                             (g_liveTasks - position - 1) * sizeof(RdmTaskData*));
            }
            --g_liveTasks;
        }
    }
    rdmPort::EngineStop();
    return kRdmOkay;
}

// ---- Options and errors ------------------------------------------------------------------------

int32_t d_on_opt(uint32_t bits, rdmTask task)
{
    return ChangeOptions(0, bits, task);
}

int32_t d_off_opt(uint32_t bits, rdmTask task)
{
    return ChangeOptions(1, bits, task);
}

int32_t d_def_opt(uint32_t bits, rdmTask task)
{
    return ChangeOptions(2, bits, task);
}

int32_t d_set_dberr(rdmErrorCallback callback, rdmTask task)
{
    rdmTasks::CDefaultTaskHold hold(task);
    const int32_t status = rdmTasks::Enter(task, -3);
    if (status != kRdmOkay) {
        return status;
    }
    task->callback = callback;
    return rdmTasks::Leave(task->status, task);
}

int32_t d_dberr(int32_t code, rdmTask task)
{
    rdmTasks::CDefaultTaskHold hold(task);
    const int32_t status = rdmTasks::Enter(task, -3);
    if (status != kRdmOkay) {
        return status;
    }
    return rdmTasks::Leave(rdmTasks::Record(code, task), task);
}
