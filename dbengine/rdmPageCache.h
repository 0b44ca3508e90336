// The task's page cache: database addresses become pointers into cached pages of the data
// files, pages are found through a prime-sized hash of (file + page) and replaced by a clock.
// Files are opened on their first page-zero or page read. Compacted files hold their pages
// deflated or stored at positions that the next file of the table, their index file, gives.
// Their inflated pages are also kept past the cache pages, within a bound of 64 MiB a task
// (cache.kept.limit pages of the largest page size), so a page is inflated once while kept.
//
// Everything read from the files is bounded before use: next free slots by the 24-bit slot
// range and the file's pages, index slots by the index file, page lengths by the page size.
#pragma once

#include "rdmTaskData.h"

namespace rdmCache {

// The header of a new task: the page count only.
void CreateHeader(RdmTaskData& task, int16_t pages);
// Everything the cache holds (the task is closing).
void FreeHeader(RdmTaskData& task);
bool HasPages(const RdmTaskData& task);
// d_setpages: at least 5 pages; -20 while the cache has its pages.
int32_t SetPages(RdmTaskData& task, int16_t pages);
// The smallest prime not below pages made odd.
int16_t BucketCountFor(int16_t pages);

// At the end of d_open and d_clone: groups, pages, buckets, buffers and the page-zero entries
// of all files of the joint file table. -904 (nothing kept) when memory runs out.
int32_t Create(RdmTaskData& task);
// Closing all: gives up the pages, closes every file and frees what Create made.
void Destroy(RdmTaskData& task);
// Closing one database: its files' pages are given up, its files closed, its page-zero
// entries removed; later files move down by count.
void ReleaseDatabase(RdmTaskData& task, int16_t firstFile, int16_t count);

// -6 unless the address names a slot of a data file of the loaded database (the slot range is
// checked once page zero is known).
int32_t ValidAddress(RdmTaskData& task, rdmDba dba);
// A pointer to the slot of a record of the loaded database in its cached page; with hold the
// page stays until ReleaseSlot with hold.
int32_t Slot(RdmTaskData& task, rdmDba dba, uint8_t** slot, bool hold);
// -902 when the slot's page has left the cache; with hold the hold count goes down.
int32_t ReleaseSlot(RdmTaskData& task, rdmDba dba, bool hold);
// The file's next free slot, reading page zero when needed; 0 when it cannot be read (the
// status is recorded).
uint32_t NextFree(RdmTaskData& task, int16_t file);
// Page zero of a joint file (opening the file when needed); 0 or the error.
int32_t ReadPageZero(RdmTaskData& task, int16_t file);

// Tests: the cache page that holds (file, page), or null.
const RdmCachePage* Find(const RdmTaskData& task, int16_t file, int32_t page);

}  // namespace rdmCache
