// The embedded database calls that the map readers make: tasks, open and close, navigation over
// the records of a type, and record access by database address. The database engine installs
// its implementation with EngSetDbCalls; tests install doubles. Without one every call answers
// kEngDbNoEngine, so the record sets count nothing and read nothing.
//
// Every call returns a status, 0 for success. A database number is the position of the database
// in the list given to Open. A database address holds the file in its top 8 bits and the slot
// (1-based) in the low 24 bits.
#pragma once

#include <cstddef>
#include <cstdint>

using EngDbTask = void*;

// Status of every call while no engine is installed.
constexpr int32_t kEngDbNoEngine = -9000;
// What DbNum answers for a name the task does not know.
constexpr int32_t kEngDbUnknownName = -4;
// The internal-header topic and its length.
constexpr int32_t kEngDbHeaderTopic = 9;
constexpr size_t kEngDbHeaderSize = 572;

class IEngDbCalls {
public:
    virtual ~IEngDbCalls() = default;

    virtual int32_t OpenTask(EngDbTask* task, void* context) = 0;
    virtual int32_t CloseTask(EngDbTask task) = 0;
    // names: ";"-joined; mode "s" opens them shared.
    virtual int32_t Open(const char* names, const char* mode, EngDbTask task) = 0;
    virtual int32_t Close(EngDbTask task) = 0;
    // A second task on the open databases of source.
    virtual int32_t Clone(EngDbTask* task, EngDbTask source) = 0;
    // The same onto a task the caller opened (with its own work area).
    virtual int32_t CloneOnto(EngDbTask /*task*/, EngDbTask /*source*/) { return kEngDbNoEngine; }
    // The task's page cache size in database and index pages; engines without one have
    // nothing to set.
    virtual int32_t SetPages(int32_t /*pages*/, int32_t /*indexPages*/, EngDbTask /*task*/) { return 0; }
    // The database's number, or kEngDbUnknownName.
    virtual int32_t DbNum(const char* name, EngDbTask task) = 0;
    virtual int32_t SetDb(int32_t database, EngDbTask task) = 0;
    virtual int32_t Internals(EngDbTask task, int32_t topic, int32_t item, int32_t database, void* buffer,
                              size_t size) = 0;

    virtual int32_t RecFirst(int32_t recordType, EngDbTask task, int32_t database) = 0;
    virtual int32_t RecLast(int32_t recordType, EngDbTask task, int32_t database) = 0;
    virtual int32_t RecNext(EngDbTask task, int32_t database) = 0;
    // Reads the current record; size is the buffer's.
    virtual int32_t RecRead(void* buffer, size_t size, EngDbTask task, int32_t database) = 0;
    virtual int32_t CrGet(uint32_t* address, EngDbTask task, int32_t database) = 0;
    // Set navigation: the current record becomes the set's owner (SetOr); its member count;
    // the first and next member made current; a database address made current. Readers of
    // tables without sets need none, so they answer kEngDbNoEngine unless implemented.
    virtual int32_t CrSet(uint32_t /*address*/, EngDbTask /*task*/, int32_t /*database*/) { return kEngDbNoEngine; }
    virtual int32_t SetOr(int32_t /*set*/, EngDbTask /*task*/, int32_t /*database*/) { return kEngDbNoEngine; }
    virtual int32_t Members(int32_t /*set*/, int32_t* /*count*/, EngDbTask /*task*/, int32_t /*database*/)
    {
        return kEngDbNoEngine;
    }
    virtual int32_t FindFm(int32_t /*set*/, EngDbTask /*task*/, int32_t /*database*/) { return kEngDbNoEngine; }
    virtual int32_t FindNm(int32_t /*set*/, EngDbTask /*task*/, int32_t /*database*/) { return kEngDbNoEngine; }

    // Field reads by field number: of the record BeginRecordAt made current (inside the
    // bracket), and of the task's current record. The current record of a record type, for
    // RecNext. Readers of layer tables need them; others answer kEngDbNoEngine.
    virtual int32_t ReadField(int32_t /*field*/, void* /*buffer*/, size_t /*size*/, EngDbTask /*task*/)
    {
        return kEngDbNoEngine;
    }
    virtual int32_t CrRead(int32_t /*field*/, void* /*buffer*/, size_t /*size*/, EngDbTask /*task*/,
                           int32_t /*database*/)
    {
        return kEngDbNoEngine;
    }
    virtual int32_t RecSet(int32_t /*recordType*/, EngDbTask /*task*/, int32_t /*database*/) { return kEngDbNoEngine; }

    // Enters the task and makes (file, slot) current; ReadRecord reads it; End leaves the task.
    virtual int32_t BeginRecordAt(int32_t database, uint32_t file, uint32_t slot, EngDbTask task) = 0;
    virtual int32_t ReadRecord(void* buffer, size_t size, EngDbTask task) = 0;
    virtual int32_t End(EngDbTask task) = 0;
};

// Null clears; the calls must outlive every user.
void EngSetDbCalls(IEngDbCalls* calls);
// Whether an engine's calls are installed.
bool EngHasDbCalls();
// The installed calls, or the ones that answer kEngDbNoEngine.
IEngDbCalls& EngDbCalls();

// Splits a database address into file (top 8 bits) and slot (low 24 bits). 0.
int32_t EngDbDecodeAddress(uint32_t address, int16_t* file, uint32_t* slot);
