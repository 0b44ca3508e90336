// What the engine reads inside record slots: record types and deleted marks of the slot
// header, record data and fields (compound keys built from their components), scans over the
// records of a type, set and member pointers and the walks through sets, and the currency
// that all of it moves. Every function works on an entered task and its loaded database, and
// releases every slot it took before it returns.
#pragma once

#include "rdmTaskData.h"

namespace rdmRecords {

// Joint indexes of caller numbers: -3 bad record type, -5 bad field, -2 bad set.
int32_t RecordIndex(RdmTaskData& task, int32_t type, int16_t* joint);
int32_t FieldIndex(RdmTaskData& task, int32_t field, int16_t* joint);
int32_t SetIndex(RdmTaskData& task, int32_t set, int16_t* joint);

// The joint record type of a slot of dba: 0, 6 when the record is marked deleted, -6 when the
// slot cannot hold a record of the database.
int32_t SlotType(RdmTaskData& task, rdmDba dba, const uint8_t* slot, int16_t* type);

// The data part of the current record into buffer (size bytes; -49 when it does not fit).
int32_t ReadRecord(RdmTaskData& task, void* buffer, size_t size);
// One field of the record at dba (noRecord is the status when dba is 0); with a slot of that
// record (rdmReadCurrent) the page is not fetched again.
int32_t ReadField(RdmTaskData& task, rdmDba dba, int32_t noRecord, int32_t field, void* buffer, size_t size,
                  const uint8_t* slot);
// The record type number (10000 + k) of the record at dba; 6 when it is deleted.
int32_t RecordType(RdmTaskData& task, rdmDba dba, int32_t* type);

// Record scans in slot order.
int32_t ScanFirst(RdmTaskData& task, int32_t type, bool forward);
int32_t ScanNext(RdmTaskData& task, bool forward);
int32_t ScanSet(RdmTaskData& task, int32_t type);

// Set navigation (joint set index).
int32_t FindOwner(RdmTaskData& task, int16_t set);
int32_t FindFirst(RdmTaskData& task, int16_t set, bool first);
int32_t FindNext(RdmTaskData& task, int16_t set, bool next);
int32_t Members(RdmTaskData& task, int16_t set, int32_t* count);
int32_t IsMember(RdmTaskData& task, int16_t set);
int32_t IsOwner(RdmTaskData& task, int16_t set);
// The record becomes the set's current owner (member cleared; -18 for another type), or its
// current member with its owner as current owner (-19, -16). 0 clears.
int32_t SetOwner(RdmTaskData& task, int16_t set, rdmDba dba);
int32_t SetMember(RdmTaskData& task, int16_t set, rdmDba dba);

// Currency snapshots of the loaded database.
int32_t Snapshot(RdmTaskData& task, rdmDba** buffer, int32_t* size);
int32_t Resnapshot(RdmTaskData& task, rdmDba** buffer);
int32_t Restore(RdmTaskData& task, rdmDba* buffer);

}  // namespace rdmRecords
