// The engine's own database calls, each passed through: a test double derives from it and
// overrides only the calls it watches or makes fail.
#pragma once

#include "rdmEngDbCalls.h"

namespace cvnDbTesting {

class ForwardingEngDbCalls : public IEngDbCalls {
public:
    CRdmEngDbCalls real;

    int32_t OpenTask(EngDbTask* task, void* context) override { return real.OpenTask(task, context); }
    int32_t CloseTask(EngDbTask task) override { return real.CloseTask(task); }
    int32_t Open(const char* names, const char* mode, EngDbTask task) override { return real.Open(names, mode, task); }
    int32_t Close(EngDbTask task) override { return real.Close(task); }
    int32_t Clone(EngDbTask* task, EngDbTask source) override { return real.Clone(task, source); }
    int32_t CloneOnto(EngDbTask task, EngDbTask source) override { return real.CloneOnto(task, source); }
    int32_t SetPages(int32_t pages, int32_t indexPages, EngDbTask task) override
    {
        return real.SetPages(pages, indexPages, task);
    }
    int32_t DbNum(const char* name, EngDbTask task) override { return real.DbNum(name, task); }
    int32_t SetDb(int32_t database, EngDbTask task) override { return real.SetDb(database, task); }
    int32_t Internals(EngDbTask task, int32_t topic, int32_t item, int32_t database, void* buffer,
                      size_t size) override
    {
        return real.Internals(task, topic, item, database, buffer, size);
    }
    int32_t RecFirst(int32_t type, EngDbTask task, int32_t database) override { return real.RecFirst(type, task, database); }
    int32_t RecLast(int32_t type, EngDbTask task, int32_t database) override { return real.RecLast(type, task, database); }
    int32_t RecNext(EngDbTask task, int32_t database) override { return real.RecNext(task, database); }
    int32_t RecRead(void* buffer, size_t size, EngDbTask task, int32_t database) override
    {
        return real.RecRead(buffer, size, task, database);
    }
    int32_t CrGet(uint32_t* address, EngDbTask task, int32_t database) override
    {
        return real.CrGet(address, task, database);
    }
    int32_t CrSet(uint32_t address, EngDbTask task, int32_t database) override
    {
        return real.CrSet(address, task, database);
    }
    int32_t SetOr(int32_t set, EngDbTask task, int32_t database) override { return real.SetOr(set, task, database); }
    int32_t Members(int32_t set, int32_t* count, EngDbTask task, int32_t database) override
    {
        return real.Members(set, count, task, database);
    }
    int32_t FindFm(int32_t set, EngDbTask task, int32_t database) override { return real.FindFm(set, task, database); }
    int32_t FindNm(int32_t set, EngDbTask task, int32_t database) override { return real.FindNm(set, task, database); }
    int32_t ReadField(int32_t field, void* buffer, size_t size, EngDbTask task) override
    {
        return real.ReadField(field, buffer, size, task);
    }
    int32_t CrRead(int32_t field, void* buffer, size_t size, EngDbTask task, int32_t database) override
    {
        return real.CrRead(field, buffer, size, task, database);
    }
    int32_t RecSet(int32_t type, EngDbTask task, int32_t database) override { return real.RecSet(type, task, database); }
    int32_t BeginRecordAt(int32_t database, uint32_t file, uint32_t slot, EngDbTask task) override
    {
        return real.BeginRecordAt(database, file, slot, task);
    }
    int32_t ReadRecord(void* buffer, size_t size, EngDbTask task) override { return real.ReadRecord(buffer, size, task); }
    int32_t End(EngDbTask task) override { return real.End(task); }
};

}  // namespace cvnDbTesting
