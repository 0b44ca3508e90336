// The map readers' database calls (EngDbCalls.h) over this engine: each call is the engine's
// entry point of the same name with the task and database numbers passed through. The map
// engine's owner installs them once with RdmInstallEngDbCalls, after the database port.
#pragma once

#include "EngDbCalls.h"

class CRdmEngDbCalls final : public IEngDbCalls {
public:
    // The context is the task's decompression work area (null: the task reserves its own).
    int32_t OpenTask(EngDbTask* task, void* context) override;
    int32_t CloseTask(EngDbTask task) override;
    int32_t Open(const char* names, const char* mode, EngDbTask task) override;
    int32_t Close(EngDbTask task) override;
    // A new task (with its own work area) that shares the source's databases; on failure no
    // task is left open.
    int32_t Clone(EngDbTask* task, EngDbTask source) override;
    int32_t CloneOnto(EngDbTask task, EngDbTask source) override;
    int32_t SetPages(int32_t pages, int32_t indexPages, EngDbTask task) override;
    int32_t DbNum(const char* name, EngDbTask task) override;
    int32_t SetDb(int32_t database, EngDbTask task) override;
    int32_t Internals(EngDbTask task, int32_t topic, int32_t item, int32_t database, void* buffer,
                      size_t size) override;
    int32_t RecFirst(int32_t recordType, EngDbTask task, int32_t database) override;
    int32_t RecLast(int32_t recordType, EngDbTask task, int32_t database) override;
    int32_t RecNext(EngDbTask task, int32_t database) override;
    int32_t RecRead(void* buffer, size_t size, EngDbTask task, int32_t database) override;
    int32_t CrGet(uint32_t* address, EngDbTask task, int32_t database) override;
    int32_t CrSet(uint32_t address, EngDbTask task, int32_t database) override;
    int32_t SetOr(int32_t set, EngDbTask task, int32_t database) override;
    int32_t Members(int32_t set, int32_t* count, EngDbTask task, int32_t database) override;
    int32_t FindFm(int32_t set, EngDbTask task, int32_t database) override;
    int32_t FindNm(int32_t set, EngDbTask task, int32_t database) override;
    int32_t ReadField(int32_t field, void* buffer, size_t size, EngDbTask task) override;
    int32_t CrRead(int32_t field, void* buffer, size_t size, EngDbTask task, int32_t database) override;
    int32_t RecSet(int32_t recordType, EngDbTask task, int32_t database) override;
    int32_t BeginRecordAt(int32_t database, uint32_t file, uint32_t slot, EngDbTask task) override;
    int32_t ReadRecord(void* buffer, size_t size, EngDbTask task) override;
    int32_t End(EngDbTask task) override;
};

// Installs the process-wide instance (EngSetDbCalls).
void RdmInstallEngDbCalls();
