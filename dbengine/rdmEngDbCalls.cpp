#include "rdmEngDbCalls.h"

#include "rdmEngine.h"

namespace {

rdmTask Task(EngDbTask task)
{
    return static_cast<rdmTask>(task);
}

CRdmEngDbCalls g_calls;

}   // namespace

int32_t CRdmEngDbCalls::OpenTask(EngDbTask* task, void* context)
{
    if (task == nullptr) {
        return kRdmInvalidPointer;
    }
    rdmTask opened = nullptr;
    const int32_t status = d_opentask(&opened, context);
    *task = status == 0 ? opened : nullptr;
    return status;
}

int32_t CRdmEngDbCalls::CloseTask(EngDbTask task)
{
    return d_closetask(Task(task));
}

int32_t CRdmEngDbCalls::Open(const char* names, const char* mode, EngDbTask task)
{
    return d_open(names, mode, Task(task));
}

int32_t CRdmEngDbCalls::Close(EngDbTask task)
{
    return d_close(Task(task));
}

int32_t CRdmEngDbCalls::Clone(EngDbTask* task, EngDbTask source)
{
    if (task == nullptr) {
        return kRdmInvalidPointer;
    }
    *task = nullptr;
    rdmTask clone = nullptr;
    int32_t status = d_opentask(&clone, nullptr);
    if (status != 0) {
        return status;
    }
    status = d_clone(clone, Task(source));
    if (status != 0) {
        d_closetask(clone);
        return status;
    }
    *task = clone;
    return 0;
}

int32_t CRdmEngDbCalls::CloneOnto(EngDbTask task, EngDbTask source)
{
    return d_clone(Task(task), Task(source));
}

int32_t CRdmEngDbCalls::SetPages(int32_t pages, int32_t indexPages, EngDbTask task)
{
    return d_setpages(pages, indexPages, Task(task));
}

int32_t CRdmEngDbCalls::DbNum(const char* name, EngDbTask task)
{
    const int32_t number = d_dbnum(name, Task(task));
    return number == kRdmInvalidDb ? kEngDbUnknownName : number;
}

int32_t CRdmEngDbCalls::SetDb(int32_t database, EngDbTask task)
{
    return d_setdb(database, Task(task));
}

int32_t CRdmEngDbCalls::Internals(EngDbTask task, int32_t topic, int32_t item, int32_t database, void* buffer,
                                  size_t size)
{
    return d_internals(Task(task), topic, item, database, buffer, size);
}

int32_t CRdmEngDbCalls::RecFirst(int32_t recordType, EngDbTask task, int32_t database)
{
    return d_recfrst(recordType, Task(task), database);
}

int32_t CRdmEngDbCalls::RecLast(int32_t recordType, EngDbTask task, int32_t database)
{
    return d_reclast(recordType, Task(task), database);
}

int32_t CRdmEngDbCalls::RecNext(EngDbTask task, int32_t database)
{
    return d_recnext(Task(task), database);
}

int32_t CRdmEngDbCalls::RecRead(void* buffer, size_t size, EngDbTask task, int32_t database)
{
    return d_recread(buffer, size, Task(task), database);
}

int32_t CRdmEngDbCalls::CrGet(uint32_t* address, EngDbTask task, int32_t database)
{
    if (address == nullptr) {
        return kRdmInvalidPointer;
    }
    rdmDba dba = 0;
    const int32_t status = d_crget(&dba, Task(task), database);
    *address = status == 0 ? dba : 0;
    return status;
}

int32_t CRdmEngDbCalls::CrSet(uint32_t address, EngDbTask task, int32_t database)
{
    const rdmDba dba = address;
    return d_crset(&dba, Task(task), database);
}

int32_t CRdmEngDbCalls::SetOr(int32_t set, EngDbTask task, int32_t database)
{
    return d_setor(set, Task(task), database);
}

int32_t CRdmEngDbCalls::Members(int32_t set, int32_t* count, EngDbTask task, int32_t database)
{
    if (count == nullptr) {
        return kRdmInvalidPointer;
    }
    return d_members(set, count, Task(task), database);
}

int32_t CRdmEngDbCalls::FindFm(int32_t set, EngDbTask task, int32_t database)
{
    return d_findfm(set, Task(task), database);
}

int32_t CRdmEngDbCalls::FindNm(int32_t set, EngDbTask task, int32_t database)
{
    return d_findnm(set, Task(task), database);
}

int32_t CRdmEngDbCalls::ReadField(int32_t field, void* buffer, size_t size, EngDbTask task)
{
    return rdmReadField(field, buffer, size, Task(task), nullptr);
}

int32_t CRdmEngDbCalls::CrRead(int32_t field, void* buffer, size_t size, EngDbTask task, int32_t database)
{
    return d_crread(field, buffer, size, Task(task), database);
}

int32_t CRdmEngDbCalls::RecSet(int32_t recordType, EngDbTask task, int32_t database)
{
    return d_recset(recordType, Task(task), database);
}

int32_t CRdmEngDbCalls::BeginRecordAt(int32_t database, uint32_t file, uint32_t slot, EngDbTask task)
{
    return rdmBeginRecordAt(database, file, slot, Task(task));
}

int32_t CRdmEngDbCalls::ReadRecord(void* buffer, size_t size, EngDbTask task)
{
    return rdmReadRecord(buffer, size, Task(task));
}

int32_t CRdmEngDbCalls::End(EngDbTask task)
{
    return rdmEnd(Task(task));
}

void RdmInstallEngDbCalls()
{
    EngSetDbCalls(&g_calls);
}
