// The embedded database engine: a read-only record, set and key engine over databases that a
// dictionary file (".dbd") describes and whose records lie in fixed-size pages of data files,
// plain or compacted (zlib pages located through an index file). It has no call that adds,
// changes or deletes anything.
//
// Conventions. Every entry point returns a status (rdmStatus.h): 0 success, positive outcomes,
// negative errors. The arguments are the call's own, then the task, then for most calls a
// database number: the position in the list given to d_open, -1 or -2 the current database
// (d_setdb, initially 0). The task kRdmDefaultTask names a process-wide task made on first use.
// A task is used by one thread at a time; calls through the default task are serialised, so
// several threads may share it (each call stands alone; a sequence of calls is not atomic).
// A pending error is reported once per call through the task's error callback: a text of at
// most 180 bytes.
//
// Numbers: record type k of a database is 10000 + k, field j of record type k is k * 1000 + j,
// set k is 20000 + k. A database address holds the file (relative to its database) in bits
// 24-31 and the slot (from 1) in bits 0-23; 0 is no record.
//
// Reads take the caller's buffer size and write nothing (-49) when the data do not fit.
// Key access (d_keyfrst and the rest) is not offered: no dictionary binds key fields to key
// files.
//
// Before the first task the map engine installs the allocator (EngSetDbAllocator), the lock
// registry and the file functions (EngSetDbPortState); they stay until the last task closes.
#pragma once

#include "rdmStatus.h"

#include <cstddef>
#include <cstdint>

struct RdmTaskData;
using rdmTask = RdmTaskData*;
using rdmDba = uint32_t;

// The process-wide default task.
inline rdmTask const kRdmDefaultTask = reinterpret_cast<rdmTask>(static_cast<intptr_t>(-1));

// Database numbers: the current database, all databases (d_iclose), no database.
constexpr int kRdmCurrentDb = -1;
constexpr int kRdmAllDbs = -2;

constexpr uint32_t kRdmRecordBase = 10000;
constexpr uint32_t kRdmSetBase = 20000;
constexpr uint32_t kRdmFieldsPerRecord = 1000;

// Bytes of the decompression work area a task reserves when it is given none.
constexpr size_t kRdmWorkAreaSize = 44376;

// Called with the error code and the report text.
using rdmErrorCallback = void (*)(int32_t code, const char* text);

// Option bits with an effect.
constexpr uint32_t kRdmOptMissingPageFails = 0x800;   // a page a compacted file lacks: -939
constexpr uint32_t kRdmOptPreallocate = 0x20000;      // every cache page gets its buffer at once
constexpr uint32_t kRdmOptKeepNames = 0x200000;       // names of records, fields and sets kept

// ---- Tasks, open and close ----------------------------------------------------------------
int32_t d_opentask(rdmTask* task, void* workArea);
int32_t d_closetask(rdmTask task);
int32_t d_setpages(int32_t dbPages, int32_t keyPages, rdmTask task);
int32_t d_open(const char* names, const char* mode, rdmTask task);
int32_t d_close(rdmTask task);
int32_t d_iclose(rdmTask task, int dbn);
// The new task shares the source's open databases; the source stays open while it is in use.
// A clone closes all its databases at once (d_iclose of one of several fails with -54).
int32_t d_clone(rdmTask task, rdmTask source);
int32_t d_dbnum(const char* name, rdmTask task);
int32_t d_setdb(int dbn, rdmTask task);
int32_t d_dbtmp(const char* directory, rdmTask task);

// ---- Currency --------------------------------------------------------------------------
int32_t d_crget(rdmDba* dba, rdmTask task, int dbn);
int32_t d_crset(const rdmDba* dba, rdmTask task, int dbn);
int32_t d_crtype(int32_t* type, rdmTask task, int dbn);
int32_t d_crread(int32_t field, void* buffer, size_t size, rdmTask task, int dbn);
int32_t d_csoget(int32_t set, rdmDba* dba, rdmTask task, int dbn);
int32_t d_csmget(int32_t set, rdmDba* dba, rdmTask task, int dbn);
int32_t d_csoset(int32_t set, const rdmDba* dba, rdmTask task, int dbn);
int32_t d_csmset(int32_t set, const rdmDba* dba, rdmTask task, int dbn);
int32_t d_csoread(int32_t set, int32_t field, void* buffer, size_t size, rdmTask task, int dbn);
int32_t d_csmread(int32_t set, int32_t field, void* buffer, size_t size, rdmTask task, int dbn);
int32_t d_cotype(int32_t set, int32_t* type, rdmTask task, int dbn);
int32_t d_cmtype(int32_t set, int32_t* type, rdmTask task, int dbn);
int32_t d_setro(int32_t set, rdmTask task, int dbn);
int32_t d_setrm(int32_t set, rdmTask task, int dbn);
int32_t d_setor(int32_t set, rdmTask task, int dbn);
int32_t d_setoo(int32_t target, int32_t source, rdmTask task, int dbn);
int32_t d_setom(int32_t target, int32_t source, rdmTask task, int dbn);
int32_t d_setmr(int32_t set, rdmTask task, int dbn);
int32_t d_setmo(int32_t target, int32_t source, rdmTask task, int dbn);
int32_t d_setmm(int32_t target, int32_t source, rdmTask task, int dbn);
// A snapshot: current record, the current owner of each set, the current member of each set;
// size = 4 + 8 * sets. Only d_rerdcurr and d_wrcurr (which frees it) take it back.
int32_t d_rdcurr(rdmDba** buffer, int32_t* size, rdmTask task, int dbn);
int32_t d_rerdcurr(rdmDba** buffer, rdmTask task, int dbn);
int32_t d_wrcurr(rdmDba* buffer, rdmTask task, int dbn);

// ---- Navigation ------------------------------------------------------------------------
int32_t d_recfrst(int32_t type, rdmTask task, int dbn);
int32_t d_reclast(int32_t type, rdmTask task, int dbn);
int32_t d_recnext(rdmTask task, int dbn);
int32_t d_recprev(rdmTask task, int dbn);
int32_t d_recset(int32_t type, rdmTask task, int dbn);
int32_t d_recread(void* buffer, size_t size, rdmTask task, int dbn);
int32_t d_findco(int32_t set, rdmTask task, int dbn);
int32_t d_findfm(int32_t set, rdmTask task, int dbn);
int32_t d_findlm(int32_t set, rdmTask task, int dbn);
int32_t d_findnm(int32_t set, rdmTask task, int dbn);
int32_t d_findpm(int32_t set, rdmTask task, int dbn);
int32_t d_members(int32_t set, int32_t* count, rdmTask task, int dbn);
int32_t d_ismember(int32_t set, rdmTask task, int dbn);
int32_t d_isowner(int32_t set, rdmTask task, int dbn);

// ---- Dictionary information, options and errors ------------------------------------------
int32_t d_recnum(int32_t* index, int32_t type, rdmTask task, int dbn);
int32_t d_fldnum(int32_t* index, int32_t field, rdmTask task, int dbn);
int32_t d_setnum(int32_t* index, int32_t set, rdmTask task, int dbn);
// Copies engine information (layouts little-endian, see rdmInternals.h): at most size bytes,
// the rest of the buffer zeroed.
int32_t d_internals(rdmTask task, int32_t topic, int32_t item, int32_t index, void* buffer, size_t size);
int32_t d_on_opt(uint32_t bits, rdmTask task);
int32_t d_off_opt(uint32_t bits, rdmTask task);
int32_t d_def_opt(uint32_t bits, rdmTask task);
int32_t d_set_dberr(rdmErrorCallback callback, rdmTask task);
int32_t d_dberr(int32_t status, rdmTask task);

// ---- Without a task ----------------------------------------------------------------------
int32_t rdmEncodeDba(uint32_t file, uint32_t slot, rdmDba* dba);
int32_t rdmDecodeDba(rdmDba dba, int16_t* file, uint32_t* slot);

// ---- Record access without the task bracket ------------------------------------------------
// rdmBeginRecordAt enters the task and makes (file, slot) current; the reads that follow do not
// enter the task; rdmEnd leaves it and reports what is pending.
int32_t rdmBeginRecordAt(int dbn, uint32_t file, uint32_t slot, rdmTask task);
// The current record's slot in the page cache, header included; valid until the task's next
// page access.
int32_t rdmReadCurrent(const uint8_t** slot, rdmTask task);
int32_t rdmReadRecord(void* buffer, size_t size, rdmTask task);
// With a slot from rdmReadCurrent the field is taken from it without fetching the page again.
int32_t rdmReadField(int32_t field, void* buffer, size_t size, rdmTask task, const uint8_t* slot);
int32_t rdmReleaseCurrent(rdmTask task);
int32_t rdmEnd(rdmTask task);
// Enters, makes (file, slot) current, reads the field and leaves; a failing step returns at
// once without leaving the task.
int32_t rdmReadRecordAt(int32_t field, void* buffer, size_t size, int dbn, uint32_t file, uint32_t slot,
                        rdmTask task);

// ---- Memory of the port --------------------------------------------------------------------
// Kinds: 1 plain block, 2 zero-filled, 3 copy of the text at source (size ignored), 4 copy of
// size bytes from source. Other kinds give null.
constexpr int kRdmAllocPlain = 1;
constexpr int kRdmAllocZeroed = 2;
constexpr int kRdmAllocText = 3;
constexpr int kRdmAllocCopy = 4;
void* rdmAlloc(size_t size, uintptr_t unused, int kind, const void* source);
void rdmFree(void* block);
