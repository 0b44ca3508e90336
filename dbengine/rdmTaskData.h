// The engine's state of one user: the task, its joint dictionary tables, its page cache and
// its currency. Internal to the engine; callers see the task only as a handle and read the
// tables through d_internals.
#pragma once

#include "rdmEngine.h"

#include "EngFileCallbacks.h"

#include <cstddef>
#include <cstdint>

// ---- Dictionary entries (joint tables; every index is a joint index once loaded) ------------

struct RdmFileEntry {
    uint32_t fileId;        // from the file provider
    char type;              // 'd' data file, 'k' key file, others as read
    int16_t slotsPerPage;
    int16_t slotSize;
    int16_t pageSize;
    uint16_t flags;
    int16_t singleRecord;   // the one record type of a compacted version's data file, else -1
};

// File flags.
constexpr uint16_t kRdmFileNextPosition = 0x2;   // page lengths follow from the next position
constexpr uint16_t kRdmFileQueryFlags = 0x28;    // set on the files of a database "db_query"
constexpr uint16_t kRdmFileCompacted = 0xF0;
constexpr uint16_t kRdmFileFormat16 = 0x10;

struct RdmFileHandle {
    EngFileHandle handle;   // {0, 0} while closed
    char state;             // 'c' closed, 'o' open
    int32_t size;           // learnt when the file is opened
};

struct RdmRecordEntry {
    int16_t file;
    int16_t length;        // bytes of the slot used by the record, header included
    int16_t dataOffset;    // where the fields start within the slot
    int16_t firstField;
    int16_t fieldCount;    // -1: the database's system record
    int16_t flags;         // bit 0: two timestamps after the slot header
};

struct RdmFieldEntry {
    char keyType;          // 'n' no key, 'u' unique, others with duplicates
    char type;             // 'c' 'C' 's' 'i' 'l' 'f' 'F' 'd' 'g' 'k'
    int16_t length;
    int16_t dims[3];
    int16_t offset;        // position in the slot; for 'k' the first key entry
    int16_t record;
    int16_t flags;
};

struct RdmSetEntry {
    int16_t unused;
    int16_t owner;
    int16_t pointerOffset;
    int16_t firstMember;
    int16_t memberCount;
    int16_t flags;         // bit 0: the set pointer carries a timestamp (16 bytes, not 12)
};

struct RdmMemberEntry {
    int16_t record;
    int16_t pointerOffset;
    int16_t firstSort;
    int16_t sortCount;
};

struct RdmSortEntry {
    int16_t field;
    int16_t set;
};

struct RdmKeyEntry {
    int16_t keyField;
    int16_t field;
    int16_t position;
    int16_t order;
};

// ---- Per database ---------------------------------------------------------------------

constexpr size_t kRdmDirectorySize = 264;
constexpr size_t kRdmNameSize = 260;

struct RdmDbDescriptor {
    // count and first joint index of: files, records, fields, sets, members, sorts, keys
    int16_t fileCount, firstFile;
    int16_t recordCount, firstRecord;
    int16_t fieldCount, firstField;
    int16_t setCount, firstSet;
    int16_t memberCount, firstMember;
    int16_t sortCount, firstSort;
    int16_t keyCount, firstKey;
    int16_t keyFieldsBefore;
    int16_t pageSize;
    char directory[kRdmDirectorySize];
    char name[kRdmNameSize];
    int16_t version;
    int16_t compacted;
    int16_t slotHeader;
    int16_t slotHeaderAgain;
    int16_t slotHeaderPlus4;
};

struct RdmCurrencyEntry {
    rdmDba systemRecord;
    rdmDba savedCurrent;
    uint32_t savedWord;
};

struct RdmScanEntry {
    int16_t type;          // relative to the database; -1 none
    rdmDba last;           // 0 none
};

// The texts of the kept names of one database and the line of each record, field and set.
struct RdmNameBlock {
    char* text;
};

// ---- Page cache ------------------------------------------------------------------------

struct RdmCachePage {
    int16_t file;                 // joint file; -1 free
    int32_t page;
    RdmCachePage* hashPrev;
    RdmCachePage* hashNext;
    RdmCachePage* filePrev;
    RdmCachePage* fileNext;
    int16_t group;
    int16_t referenced;
    int16_t hold;
    int16_t bufferSize;
    uint8_t* buffer;
};

struct RdmCacheGroup {
    int16_t clock;                // -1 free group
    int16_t pages;
    uint32_t lookups;
    uint32_t hits;
};

struct RdmPageZero {
    uint32_t nextFree;            // 0: page zero not read
    RdmCachePage* firstPage;
};

// An inflated page of a compacted file, kept after it leaves the cache: reading the page again
// costs a copy instead of an inflation.
struct RdmKeptPage {
    int16_t file;                 // joint file; -1 free
    int16_t referenced;
    int32_t page;
    int32_t next;                 // next entry of its bucket; -1 none
    uint8_t* buffer;              // the cache's buffer size
};

struct RdmKeptPages {
    RdmKeptPage* entries;
    int32_t count;                // entries made, each with its buffer
    int32_t capacity;             // entries allocated
    int32_t limit;                // the bound: never more entries than this
    int32_t* buckets;             // first entry of each bucket; -1 none
    uint32_t bucketCount;         // a power of two, at least the capacity
    int32_t clock;
};

struct RdmPageCache {
    RdmCachePage* pages;
    int16_t pageCount;            // 8 until d_setpages
    RdmCachePage** buckets;
    int16_t bucketCount;
    RdmCacheGroup* groups;
    int16_t groupCapacity;
    int16_t groupsInUse;
    bool preallocated;
    uint16_t bufferSize;          // the largest page size
    uint8_t* compressed;          // twice the largest page size
    RdmKeptPages kept;
    uint32_t inflations;          // pages inflated since the cache was made
};

// ---- The task -----------------------------------------------------------------------------

// A set walk: members reached since the member currency was last set other than by a step, and
// the owner's member count (kRdmWalkUnbounded until read). A walk that reaches more members
// than its owner counts has met a cycle or a broken chain.
constexpr uint32_t kRdmWalkUnbounded = 0xFFFFFFFFu;
struct RdmWalk {
    uint32_t steps;
    uint32_t limit;
};

struct RdmErrorRecord {
    int32_t code;
    int32_t internal;
    int32_t sysErrno;
    const char* file;
    int32_t line;
};

// Joint table counts, in the order the descriptor keeps them.
enum RdmTable { kRdmFiles, kRdmRecords, kRdmFields, kRdmSets, kRdmMembers, kRdmSorts, kRdmKeys, kRdmTableCount };

struct RdmTaskData {
    RdmErrorRecord error;
    RdmPageCache cache;
    RdmCachePage* lastRecordPage;
    int16_t recordGroup;
    int16_t keyGroup;
    char* tempDirectory;
    int32_t openState;            // 0 none, 1 shared, 2 exclusive
    int16_t reporting;            // 1 while the error callback runs
    int32_t keyFields;
    uint32_t options;
    uint32_t namedOptions;
    RdmPageZero* pageZero;        // per joint file
    uint16_t largestPageSize;
    rdmDba currentRecord;
    rdmDba* currentOwner;         // per joint set
    rdmDba* currentMember;
    RdmWalk* walks;               // per joint set

    int16_t counts[kRdmTableCount];
    RdmFileEntry* files;
    RdmFileHandle* handles;
    RdmRecordEntry* records;
    RdmFieldEntry* fields;
    RdmSetEntry* sets;
    RdmMemberEntry* members;
    RdmSortEntry* sorts;
    RdmKeyEntry* keys;
    const char** recordNames;
    const char** fieldNames;
    const char** setNames;
    rdmErrorCallback callback;

    int32_t loadedDb;             // -1 before the first open, -3 after all are closed
    int32_t currentDb;
    int16_t dbCount;
    RdmCurrencyEntry* currency;   // of the loaded database
    RdmDbDescriptor* descriptor;
    RdmScanEntry* scan;
    RdmCurrencyEntry* currencies;
    RdmDbDescriptor* descriptors;
    RdmScanEntry* scans;
    RdmNameBlock* nameBlocks;     // per database, with option 0x200000

    int32_t status;
    char mode;
    char modeSecond;
    int16_t clone;
    void* workArea;
    int32_t openFiles;
};

namespace rdmTasks {

// Task entry: resolves the default task (made on first use), refuses a null task (-52) and a
// call from inside the error callback (-947), clears the status and the error record, checks
// the database number (-3: none needed; -1, -2: the current one) and loads that database's
// currency. Returns the status; the task argument is replaced by the task.
int32_t Enter(rdmTask& task, int dbn);
// Task exit: reports a pending error unless the status is -52 or -947; returns status.
int32_t Leave(int32_t status, rdmTask task);
// Records a status as the engine does for its own errors; returns it.
int32_t Record(int32_t code, rdmTask task);
// Switches the loaded database's currency to dbn (0 <= dbn < dbCount).
void LoadDatabase(RdmTaskData& task, int dbn);

// Serialises calls made through the default task for their duration.
class CDefaultTaskHold {
public:
    explicit CDefaultTaskHold(rdmTask task);
    ~CDefaultTaskHold();
    CDefaultTaskHold(const CDefaultTaskHold&) = delete;
    CDefaultTaskHold& operator=(const CDefaultTaskHold&) = delete;

private:
    bool m_held;
};

// The default task, null until made; for tests and d_internals.
rdmTask DefaultTask();
// The number of live tasks in the registry (tests).
int LiveTasks();

}  // namespace rdmTasks
