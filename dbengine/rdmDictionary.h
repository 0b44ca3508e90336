// The task's joint dictionary tables: d_open reads the dictionary file of each database of
// its list and appends its tables to those of the databases before it, relocating every
// cross reference into one numbering; closing removes a database's entries and moves the
// later ones down; a clone shares the tables of its source.
//
// A dictionary's geometry is checked before anything is read with it: every index must lie in
// its table, every field, set pointer and member pointer in its record, every record in its
// slot and every file's slots in its page (-21).
#pragma once

#include "rdmTaskData.h"

namespace rdmDictionary {

// Limits of database names.
constexpr size_t kMaxNameLength = 524;
constexpr size_t kMaxDirectoryLength = 263;
constexpr size_t kMaxFileNameLength = 259;
constexpr size_t kMaxDictionaryPath = 528;
constexpr int16_t kMaxFiles = 255;

// The version number of a dictionary's first 6 bytes, 0 when none matches.
int16_t VersionOf(const uint8_t* bytes, size_t length);

// Opens the ";"-separated list; the task has nothing open (the caller closed it). On failure
// nothing is open afterwards.
int32_t Open(RdmTaskData& task, const char* names);
void CloseAll(RdmTaskData& task);
// One database, or all for -2. A clone closes only all of them (-54 otherwise).
int32_t Close(RdmTaskData& task, int dbn);
int32_t Clone(RdmTaskData& task, RdmTaskData& source);

// d_dbnum's matching: the database number, -4 when none matches, -35 for a name beyond the
// limits.
int32_t Find(const RdmTaskData& task, const char* name);

// The count and the first joint index of one of a database's tables (RdmTable order).
inline int16_t& Count(RdmDbDescriptor& db, int table)
{
    int16_t* counts[kRdmTableCount] = {&db.fileCount, &db.recordCount, &db.fieldCount, &db.setCount,
                                       &db.memberCount, &db.sortCount, &db.keyCount};
    return *counts[table];
}
inline int16_t Count(const RdmDbDescriptor& db, int table)
{
    return Count(const_cast<RdmDbDescriptor&>(db), table);
}
inline int16_t& First(RdmDbDescriptor& db, int table)
{
    int16_t* firsts[kRdmTableCount] = {&db.firstFile, &db.firstRecord, &db.firstField, &db.firstSet,
                                       &db.firstMember, &db.firstSort, &db.firstKey};
    return *firsts[table];
}

// Whether the database is of a compacted version (slots without a header).
inline bool IsCompactedDb(const RdmDbDescriptor& db)
{
    return db.compacted != 0;
}

}  // namespace rdmDictionary
