// The entry points: each enters its task (and database), does its work and leaves the task,
// which reports what is pending. A call whose entry fails returns that status at once.
#include "rdmDictionary.h"
#include "rdmPageCache.h"
#include "rdmRecords.h"
#include "rdmTaskData.h"

#include <cctype>
#include <cstring>

namespace {

constexpr int32_t kMaxPages = 32749;
constexpr size_t kMaxTempDirectory = 262;

// The bracket of one call.
class CCall {
public:
    CCall(rdmTask task, int dbn) : m_hold(task), m_task(task), m_status(rdmTasks::Enter(m_task, dbn)) {}
    CCall(const CCall&) = delete;
    CCall& operator=(const CCall&) = delete;

    bool Entered() const { return m_status == kRdmOkay; }
    int32_t Status() const { return m_status; }
    RdmTaskData& Task() { return *m_task; }
    int32_t Leave(int32_t status) { return rdmTasks::Leave(status, m_task); }
    int32_t Fail(int32_t code) { return rdmTasks::Record(code, m_task); }

private:
    rdmTasks::CDefaultTaskHold m_hold;
    rdmTask m_task;
    int32_t m_status;
};

// A call on the task alone (no database number).
template <typename Work>
int32_t RunTask(rdmTask task, Work&& work)
{
    CCall call(task, -3);
    if (!call.Entered()) {
        return call.Status();
    }
    return call.Leave(work(call.Task()));
}

// A call on a database. The number -3 passes the task entry without a database, so with
// nothing open there are no tables to work on.
template <typename Work>
int32_t Run(rdmTask task, int dbn, Work&& work)
{
    CCall call(task, dbn);
    if (!call.Entered()) {
        return call.Status();
    }
    RdmTaskData& t = call.Task();
    return call.Leave(t.descriptor == nullptr ? rdmTasks::Record(kRdmDbNotOpen, &t) : work(t));
}

int32_t Fail(RdmTaskData& task, int32_t code)
{
    return rdmTasks::Record(code, &task);
}

// A set's joint index, then the work on it.
template <typename Work>
int32_t RunOnSet(int32_t set, rdmTask task, int dbn, Work&& work)
{
    return Run(task, dbn, [&](RdmTaskData& t) {
        int16_t joint = -1;
        const int32_t status = rdmRecords::SetIndex(t, set, &joint);
        return status != kRdmOkay ? status : work(t, joint);
    });
}

// The task of the calls that do not enter it: the default task when asked for (never made
// here), and only with a database loaded.
int32_t Resolve(rdmTask& task)
{
    if (task == kRdmDefaultTask) {
        task = rdmTasks::DefaultTask();
    }
    if (task == nullptr) {
        return kRdmInvalidTask;
    }
    if (task->dbCount == 0 || task->descriptor == nullptr) {
        return Fail(*task, kRdmDbNotOpen);
    }
    return kRdmOkay;
}

// The task entry of a call on a database that does not leave the task; -1 with nothing open
// (also for the number -3).
int32_t EnterDatabase(rdmTask& task, int dbn)
{
    const int32_t status = rdmTasks::Enter(task, dbn);
    if (status != kRdmOkay) {
        return status;
    }
    return task->descriptor == nullptr ? Fail(*task, kRdmDbNotOpen) : kRdmOkay;
}

// (file, slot) becomes the current record as d_crset makes it.
int32_t MakeCurrent(RdmTaskData& task, uint32_t file, uint32_t slot)
{
    if (file > 0xFF || slot > 0xFFFFFFu) {
        return Fail(task, kRdmInvalidAddress);
    }
    const rdmDba dba = file << 24 | slot;
    if (dba == 0) {
        task.currentRecord = 0;
        return kRdmOkay;
    }
    const int32_t status = rdmCache::ValidAddress(task, dba);
    if (status == kRdmOkay) {
        task.currentRecord = dba;
    }
    return status;
}

}  // namespace

// ---- Tasks, open and close ----------------------------------------------------------------

int32_t d_setpages(int32_t dbPages, int32_t keyPages, rdmTask task)
{
    return RunTask(task, [&](RdmTaskData& t) {
        if (dbPages > kMaxPages || keyPages > kMaxPages) {
            return Fail(t, kRdmBadNumber);
        }
        return rdmCache::SetPages(t, static_cast<int16_t>(dbPages < 0 ? 0 : dbPages));
    });
}

int32_t d_open(const char* names, const char* mode, rdmTask task)
{
    return RunTask(task, [&](RdmTaskData& t) {
        if (t.dbCount > 0) {
            rdmDictionary::CloseAll(t);
        }
        if (mode == nullptr) {
            t.mode = 'x';
        } else if (mode[0] != '\0') {
            const int letter = std::tolower(static_cast<unsigned char>(mode[0]));
            if (letter == 's') {
                t.mode = 's';
            } else if (letter == 'x' || letter == 'o') {
                t.mode = 'x';
            } else {
                return Fail(t, kRdmInvalidLock);
            }
        } else if (t.mode == 0) {
            t.mode = 'x';
        }
        return rdmDictionary::Open(t, names);
    });
}

int32_t d_close(rdmTask task)
{
    return RunTask(task, [](RdmTaskData& t) {
        if (t.dbCount > 0) {
            rdmDictionary::CloseAll(t);
        }
        return t.status;
    });
}

int32_t d_iclose(rdmTask task, int dbn)
{
    if (dbn == kRdmAllDbs) {
        return d_close(task);
    }
    return Run(task, dbn, [](RdmTaskData& t) { return rdmDictionary::Close(t, t.loadedDb); });
}

int32_t d_clone(rdmTask task, rdmTask source)
{
    rdmTasks::CDefaultTaskHold sourceHold(source);
    if (source == kRdmDefaultTask) {
        source = rdmTasks::DefaultTask();
    }
    return RunTask(task, [&](RdmTaskData& t) {
        if (source == nullptr || source == &t) {
            return Fail(t, kRdmInvalidTask);
        }
        return rdmDictionary::Clone(t, *source);
    });
}

int32_t d_dbnum(const char* name, rdmTask task)
{
    return RunTask(task, [&](RdmTaskData& t) {
        const int32_t found = rdmDictionary::Find(t, name);
        if (found == kRdmInvalidDb) {
            // Not finding a name is an answer, not an error to report.
            t.status = kRdmInvalidDb;
            return found;
        }
        return found < 0 ? Fail(t, found) : found;
    });
}

int32_t d_setdb(int dbn, rdmTask task)
{
    return RunTask(task, [&](RdmTaskData& t) {
        if (dbn < 0 || dbn >= t.dbCount) {
            return Fail(t, kRdmInvalidDb);
        }
        t.currentDb = dbn;
        return t.status;
    });
}

int32_t d_dbtmp(const char* directory, rdmTask task)
{
    return RunTask(task, [&](RdmTaskData& t) {
        if (directory == nullptr) {
            return Fail(t, kRdmInvalidPointer);
        }
        if (t.dbCount > 0) {
            return Fail(t, kRdmNotClosed);
        }
        const size_t length = std::strlen(directory);
        const bool closed = length > 0 && directory[length - 1] == '\\';
        const size_t total = length + (closed ? 0 : 1);
        if (total > kMaxTempDirectory) {
            return Fail(t, kRdmNameTooLong);
        }
        auto* copy = static_cast<char*>(rdmAlloc(total + 1, 0, kRdmAllocPlain, nullptr));
        if (copy == nullptr) {
            return Fail(t, kRdmNoMemory);
        }
        std::memcpy(copy, directory, length);
        copy[total - 1] = '\\';
        copy[total] = '\0';
        rdmFree(t.tempDirectory);
        t.tempDirectory = copy;
        return t.status;
    });
}

// ---- Currency --------------------------------------------------------------------------

int32_t d_crget(rdmDba* dba, rdmTask task, int dbn)
{
    return Run(task, dbn, [&](RdmTaskData& t) {
        if (t.currentRecord == 0) {
            return Fail(t, kRdmNoCurrentRecord);
        }
        if (dba == nullptr) {
            return Fail(t, kRdmInvalidPointer);
        }
        *dba = t.currentRecord;
        return t.status;
    });
}

int32_t d_crset(const rdmDba* dba, rdmTask task, int dbn)
{
    return Run(task, dbn, [&](RdmTaskData& t) {
        const rdmDba wanted = dba != nullptr ? *dba : 0;
        return MakeCurrent(t, wanted >> 24, wanted & 0xFFFFFFu);
    });
}

int32_t d_crtype(int32_t* type, rdmTask task, int dbn)
{
    return Run(task, dbn, [&](RdmTaskData& t) {
        if (t.currentRecord == 0) {
            return Fail(t, kRdmNoCurrentRecord);
        }
        const int32_t status = rdmRecords::RecordType(t, t.currentRecord, type);
        if (status == kRdmDeleted) {
            t.currentRecord = 0;
        }
        return status;
    });
}

int32_t d_crread(int32_t field, void* buffer, size_t size, rdmTask task, int dbn)
{
    return Run(task, dbn, [&](RdmTaskData& t) {
        return rdmRecords::ReadField(t, t.currentRecord, kRdmNoCurrentRecord, field, buffer, size, nullptr);
    });
}

int32_t d_csoget(int32_t set, rdmDba* dba, rdmTask task, int dbn)
{
    return RunOnSet(set, task, dbn, [&](RdmTaskData& t, int16_t s) {
        if (t.currentOwner[s] == 0) {
            return Fail(t, kRdmNoCurrentOwner);
        }
        if (dba == nullptr) {
            return Fail(t, kRdmInvalidPointer);
        }
        *dba = t.currentOwner[s];
        return t.status;
    });
}

int32_t d_csmget(int32_t set, rdmDba* dba, rdmTask task, int dbn)
{
    return RunOnSet(set, task, dbn, [&](RdmTaskData& t, int16_t s) {
        if (t.currentMember[s] == 0) {
            return Fail(t, kRdmNoCurrentMember);
        }
        if (dba == nullptr) {
            return Fail(t, kRdmInvalidPointer);
        }
        *dba = t.currentMember[s];
        return t.status;
    });
}

int32_t d_csoset(int32_t set, const rdmDba* dba, rdmTask task, int dbn)
{
    return RunOnSet(set, task, dbn, [&](RdmTaskData& t, int16_t s) {
        return rdmRecords::SetOwner(t, s, dba != nullptr ? *dba : 0);
    });
}

int32_t d_csmset(int32_t set, const rdmDba* dba, rdmTask task, int dbn)
{
    return RunOnSet(set, task, dbn, [&](RdmTaskData& t, int16_t s) {
        return rdmRecords::SetMember(t, s, dba != nullptr ? *dba : 0);
    });
}

int32_t d_csoread(int32_t set, int32_t field, void* buffer, size_t size, rdmTask task, int dbn)
{
    return RunOnSet(set, task, dbn, [&](RdmTaskData& t, int16_t s) {
        return rdmRecords::ReadField(t, t.currentOwner[s], kRdmNoCurrentOwner, field, buffer, size, nullptr);
    });
}

int32_t d_csmread(int32_t set, int32_t field, void* buffer, size_t size, rdmTask task, int dbn)
{
    return RunOnSet(set, task, dbn, [&](RdmTaskData& t, int16_t s) {
        return rdmRecords::ReadField(t, t.currentMember[s], kRdmNoCurrentMember, field, buffer, size, nullptr);
    });
}

int32_t d_cotype(int32_t set, int32_t* type, rdmTask task, int dbn)
{
    return RunOnSet(set, task, dbn, [&](RdmTaskData& t, int16_t s) {
        return t.currentOwner[s] == 0 ? Fail(t, kRdmNoCurrentOwner) : rdmRecords::RecordType(t, t.currentOwner[s], type);
    });
}

int32_t d_cmtype(int32_t set, int32_t* type, rdmTask task, int dbn)
{
    return RunOnSet(set, task, dbn, [&](RdmTaskData& t, int16_t s) {
        return t.currentMember[s] == 0 ? Fail(t, kRdmNoCurrentMember)
                                       : rdmRecords::RecordType(t, t.currentMember[s], type);
    });
}

int32_t d_setro(int32_t set, rdmTask task, int dbn)
{
    return RunOnSet(set, task, dbn, [&](RdmTaskData& t, int16_t s) {
        if (t.currentOwner[s] == 0) {
            return Fail(t, kRdmNoCurrentOwner);
        }
        t.currentRecord = t.currentOwner[s];
        return t.status;
    });
}

int32_t d_setrm(int32_t set, rdmTask task, int dbn)
{
    return RunOnSet(set, task, dbn, [&](RdmTaskData& t, int16_t s) {
        if (t.currentMember[s] == 0) {
            return Fail(t, kRdmNoCurrentMember);
        }
        t.currentRecord = t.currentMember[s];
        return t.status;
    });
}

int32_t d_setor(int32_t set, rdmTask task, int dbn)
{
    return RunOnSet(set, task, dbn, [&](RdmTaskData& t, int16_t s) {
        return t.currentRecord == 0 ? Fail(t, kRdmNoCurrentRecord) : rdmRecords::SetOwner(t, s, t.currentRecord);
    });
}

int32_t d_setmr(int32_t set, rdmTask task, int dbn)
{
    return RunOnSet(set, task, dbn, [&](RdmTaskData& t, int16_t s) {
        return t.currentRecord == 0 ? Fail(t, kRdmNoCurrentRecord) : rdmRecords::SetMember(t, s, t.currentRecord);
    });
}

namespace {

// The calls that move a currency between two sets.
template <typename Work>
int32_t RunOnSets(int32_t target, int32_t source, rdmTask task, int dbn, Work&& work)
{
    return Run(task, dbn, [&](RdmTaskData& t) {
        int16_t to = -1;
        int16_t from = -1;
        int32_t status = rdmRecords::SetIndex(t, target, &to);
        if (status == kRdmOkay) {
            status = rdmRecords::SetIndex(t, source, &from);
        }
        return status != kRdmOkay ? status : work(t, to, from);
    });
}

}  // namespace

int32_t d_setoo(int32_t target, int32_t source, rdmTask task, int dbn)
{
    return RunOnSets(target, source, task, dbn, [](RdmTaskData& t, int16_t to, int16_t from) {
        if (t.currentOwner[from] == 0) {
            return Fail(t, kRdmNoCurrentOwner);
        }
        if (t.sets[to].owner != t.sets[from].owner) {
            return Fail(t, kRdmNotOwner);
        }
        return rdmRecords::SetOwner(t, to, t.currentOwner[from]);
    });
}

int32_t d_setom(int32_t target, int32_t source, rdmTask task, int dbn)
{
    return RunOnSets(target, source, task, dbn, [](RdmTaskData& t, int16_t to, int16_t from) {
        return t.currentMember[from] == 0 ? Fail(t, kRdmNoCurrentMember)
                                          : rdmRecords::SetOwner(t, to, t.currentMember[from]);
    });
}

int32_t d_setmo(int32_t target, int32_t source, rdmTask task, int dbn)
{
    return RunOnSets(target, source, task, dbn, [](RdmTaskData& t, int16_t to, int16_t from) {
        return t.currentOwner[from] == 0 ? Fail(t, kRdmNoCurrentOwner)
                                         : rdmRecords::SetMember(t, to, t.currentOwner[from]);
    });
}

int32_t d_setmm(int32_t target, int32_t source, rdmTask task, int dbn)
{
    return RunOnSets(target, source, task, dbn, [](RdmTaskData& t, int16_t to, int16_t from) {
        return t.currentMember[from] == 0 ? Fail(t, kRdmNoCurrentMember)
                                          : rdmRecords::SetMember(t, to, t.currentMember[from]);
    });
}

int32_t d_rdcurr(rdmDba** buffer, int32_t* size, rdmTask task, int dbn)
{
    return Run(task, dbn, [&](RdmTaskData& t) { return rdmRecords::Snapshot(t, buffer, size); });
}

int32_t d_rerdcurr(rdmDba** buffer, rdmTask task, int dbn)
{
    return Run(task, dbn, [&](RdmTaskData& t) { return rdmRecords::Resnapshot(t, buffer); });
}

int32_t d_wrcurr(rdmDba* buffer, rdmTask task, int dbn)
{
    return Run(task, dbn, [&](RdmTaskData& t) { return rdmRecords::Restore(t, buffer); });
}

// ---- Navigation ------------------------------------------------------------------------

int32_t d_recfrst(int32_t type, rdmTask task, int dbn)
{
    return Run(task, dbn, [&](RdmTaskData& t) { return rdmRecords::ScanFirst(t, type, true); });
}

int32_t d_reclast(int32_t type, rdmTask task, int dbn)
{
    return Run(task, dbn, [&](RdmTaskData& t) { return rdmRecords::ScanFirst(t, type, false); });
}

int32_t d_recnext(rdmTask task, int dbn)
{
    return Run(task, dbn, [](RdmTaskData& t) { return rdmRecords::ScanNext(t, true); });
}

int32_t d_recprev(rdmTask task, int dbn)
{
    return Run(task, dbn, [](RdmTaskData& t) { return rdmRecords::ScanNext(t, false); });
}

int32_t d_recset(int32_t type, rdmTask task, int dbn)
{
    return Run(task, dbn, [&](RdmTaskData& t) { return rdmRecords::ScanSet(t, type); });
}

int32_t d_recread(void* buffer, size_t size, rdmTask task, int dbn)
{
    return Run(task, dbn, [&](RdmTaskData& t) { return rdmRecords::ReadRecord(t, buffer, size); });
}

int32_t d_findco(int32_t set, rdmTask task, int dbn)
{
    return RunOnSet(set, task, dbn, [](RdmTaskData& t, int16_t s) { return rdmRecords::FindOwner(t, s); });
}

int32_t d_findfm(int32_t set, rdmTask task, int dbn)
{
    return RunOnSet(set, task, dbn, [](RdmTaskData& t, int16_t s) { return rdmRecords::FindFirst(t, s, true); });
}

int32_t d_findlm(int32_t set, rdmTask task, int dbn)
{
    return RunOnSet(set, task, dbn, [](RdmTaskData& t, int16_t s) { return rdmRecords::FindFirst(t, s, false); });
}

int32_t d_findnm(int32_t set, rdmTask task, int dbn)
{
    return RunOnSet(set, task, dbn, [](RdmTaskData& t, int16_t s) { return rdmRecords::FindNext(t, s, true); });
}

int32_t d_findpm(int32_t set, rdmTask task, int dbn)
{
    return RunOnSet(set, task, dbn, [](RdmTaskData& t, int16_t s) { return rdmRecords::FindNext(t, s, false); });
}

int32_t d_members(int32_t set, int32_t* count, rdmTask task, int dbn)
{
    return RunOnSet(set, task, dbn, [&](RdmTaskData& t, int16_t s) { return rdmRecords::Members(t, s, count); });
}

int32_t d_ismember(int32_t set, rdmTask task, int dbn)
{
    return RunOnSet(set, task, dbn, [](RdmTaskData& t, int16_t s) { return rdmRecords::IsMember(t, s); });
}

int32_t d_isowner(int32_t set, rdmTask task, int dbn)
{
    return RunOnSet(set, task, dbn, [](RdmTaskData& t, int16_t s) { return rdmRecords::IsOwner(t, s); });
}

// ---- Dictionary information ------------------------------------------------------------

namespace {

template <typename Lookup>
int32_t IndexOf(int32_t* index, rdmTask task, int dbn, Lookup&& lookup)
{
    return Run(task, dbn, [&](RdmTaskData& t) {
        int16_t joint = -1;
        const int32_t status = lookup(t, &joint);
        if (status != kRdmOkay) {
            return status;
        }
        if (index == nullptr) {
            return Fail(t, kRdmInvalidPointer);
        }
        *index = joint;
        return t.status;
    });
}

}  // namespace

int32_t d_recnum(int32_t* index, int32_t type, rdmTask task, int dbn)
{
    return IndexOf(index, task, dbn, [&](RdmTaskData& t, int16_t* joint) { return rdmRecords::RecordIndex(t, type, joint); });
}

int32_t d_fldnum(int32_t* index, int32_t field, rdmTask task, int dbn)
{
    return IndexOf(index, task, dbn, [&](RdmTaskData& t, int16_t* joint) { return rdmRecords::FieldIndex(t, field, joint); });
}

int32_t d_setnum(int32_t* index, int32_t set, rdmTask task, int dbn)
{
    return IndexOf(index, task, dbn, [&](RdmTaskData& t, int16_t* joint) { return rdmRecords::SetIndex(t, set, joint); });
}

// ---- Without a task ----------------------------------------------------------------------

int32_t rdmEncodeDba(uint32_t file, uint32_t slot, rdmDba* dba)
{
    if (dba == nullptr) {
        return kRdmInvalidPointer;
    }
    *dba = file << 24 | (slot & 0xFFFFFFu);
    return kRdmOkay;
}

int32_t rdmDecodeDba(rdmDba dba, int16_t* file, uint32_t* slot)
{
    if (file == nullptr || slot == nullptr) {
        return kRdmInvalidPointer;
    }
    *file = static_cast<int16_t>(dba >> 24);
    *slot = dba & 0xFFFFFFu;
    return kRdmOkay;
}

// ---- Record access without the task bracket ------------------------------------------------

int32_t rdmBeginRecordAt(int dbn, uint32_t file, uint32_t slot, rdmTask task)
{
    rdmTasks::CDefaultTaskHold hold(task);
    const int32_t status = EnterDatabase(task, dbn);
    return status != kRdmOkay ? status : MakeCurrent(*task, file, slot);
}

int32_t rdmReadCurrent(const uint8_t** slot, rdmTask task)
{
    rdmTasks::CDefaultTaskHold hold(task);
    int32_t status = Resolve(task);
    if (status != kRdmOkay) {
        return status;
    }
    if (task->currentRecord == 0) {
        return Fail(*task, kRdmNoCurrentRecord);
    }
    if (slot == nullptr) {
        return Fail(*task, kRdmInvalidPointer);
    }
    status = rdmCache::ValidAddress(*task, task->currentRecord);
    uint8_t* bytes = nullptr;
    if (status == kRdmOkay && (status = rdmCache::Slot(*task, task->currentRecord, &bytes, false)) == kRdmOkay) {
        *slot = bytes;
    }
    return status;
}

int32_t rdmReadRecord(void* buffer, size_t size, rdmTask task)
{
    rdmTasks::CDefaultTaskHold hold(task);
    const int32_t status = Resolve(task);
    return status != kRdmOkay ? status : rdmRecords::ReadRecord(*task, buffer, size);
}

int32_t rdmReadField(int32_t field, void* buffer, size_t size, rdmTask task, const uint8_t* slot)
{
    rdmTasks::CDefaultTaskHold hold(task);
    const int32_t status = Resolve(task);
    return status != kRdmOkay
               ? status
               : rdmRecords::ReadField(*task, task->currentRecord, kRdmNoCurrentRecord, field, buffer, size, slot);
}

int32_t rdmReleaseCurrent(rdmTask task)
{
    rdmTasks::CDefaultTaskHold hold(task);
    const int32_t status = Resolve(task);
    if (status != kRdmOkay) {
        return status;
    }
    if (task->currentRecord == 0) {
        return Fail(*task, kRdmNoCurrentRecord);
    }
    return rdmCache::ReleaseSlot(*task, task->currentRecord, false);
}

int32_t rdmEnd(rdmTask task)
{
    rdmTasks::CDefaultTaskHold hold(task);
    if (task == kRdmDefaultTask) {
        task = rdmTasks::DefaultTask();
    }
    if (task == nullptr) {
        return kRdmInvalidTask;
    }
    return rdmTasks::Leave(task->status, task);
}

int32_t rdmReadRecordAt(int32_t field, void* buffer, size_t size, int dbn, uint32_t file, uint32_t slot, rdmTask task)
{
    rdmTasks::CDefaultTaskHold hold(task);
    int32_t status = EnterDatabase(task, dbn);
    if (status != kRdmOkay) {
        return status;
    }
    if (file == 0 && slot == 0) {
        return Fail(*task, kRdmNoCurrentRecord);
    }
    if ((status = MakeCurrent(*task, file, slot)) != kRdmOkay) {
        return status;
    }
    status = rdmRecords::ReadField(*task, task->currentRecord, kRdmNoCurrentRecord, field, buffer, size, nullptr);
    if (status != kRdmOkay) {
        return status;
    }
    return rdmTasks::Leave(status, task);
}
