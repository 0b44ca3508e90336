// Storage synchronisation: the index brought into line with the data files in the store's
// folders. Objects of files that vanished or changed leave the index, changed and new files
// are read in, and unchanged files with many deleted entries are compacted and read again.
#pragma once

#include <cstdint>

class UGDS;
class CSortedFileList;

// Another owner of some kinds (speed traps, custom POIs, the address book) may read their files
// and drop their objects; without one the store's own readers and removals do.
struct UgdsSyncKindHooks {
    // The number of objects read, or a negative value.
    int (*read)(UGDS& engine, const char16_t* path, uint32_t storage) = nullptr;
    // 1, or 0 on the first failure; the objects whose text lies in the slot.
    int (*drop)(UGDS& engine, uint32_t slot) = nullptr;
};
// kind 8, 16 or 512; null hooks remove the owner.
void PTHI_SetSyncKindHooks(uint32_t kind, const UgdsSyncKindHooks* hooks);

bool SynchronizeDBWithGPXs(UGDS& engine, uint32_t storageMask);
bool PTHI_ScanFolders(UGDS& engine, CSortedFileList& known, CSortedFileList& read, uint32_t kind,
                      uint32_t storageMask);
int PTHI_DeleteFileObjects(UGDS& engine, uint32_t slot, uint32_t kind);
// The geocache-extension file of the init block: a changed or vanished one loses its links,
// one on disk is read again and attached by code. False when the store is inconsistent.
bool PTHI_SyncGcExtensionsFile(UGDS& engine, CSortedFileList& known, CSortedFileList& read);
// The extension file read in a new record, each entry attached to the stored geocache of its
// code; false without a free slot or its record.
bool PTHI_ReadGcExtensionsFile(UGDS& engine, const char16_t* path);
