// The engine's registry of mounted containers ("subsystem entries"). Entry indices are stable:
// a removed entry leaves a hole that the next plug reuses. A handle of an open container file
// is the entry index in bits 16 and up and the entry's open-file slot in bits 0-15; a file id
// is the entry index in bits 16-30 and the file's index in the entry's table in bits 0-15.
//
// Locking: the file-system lock guards the entries and their links and is held while an
// operation is forwarded to an entry; it is always taken before an entry's own lock.
#pragma once

#include "EngVirtualPath.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CVFSImageHandler;
class CVFSSubsystem;
class IEngLock;
struct EngMountRecord;

// A search over every entry: where it stopped and what it found.
struct CVFSFindState {
    int position = -1;    // the entry index whose search found the file
    int entry = -1;       // the entry that holds it (the same, or one linked to it)
    int fileIndex = -1;
    char containerName[kEngMaxPath + 1] = {};
    char fileName[17] = {};
};

class CVFileSystem {
public:
    static constexpr uint32_t kNoFileId = 0x7FFFFFFF;
    // Entry indices must fit the 15 bits of a file id.
    static constexpr int kMaxEntries = 0x7FFF;

    // The singleton, created on first use; null when it or its lock cannot be made.
    static CVFileSystem* GetInstance();
    static CVFileSystem* Get() { return GetInstance(); }
    // The singleton when it exists; never creates it.
    static CVFileSystem* Existing();
    // Removes every entry (deleting the owned ones) and forgets the use counts.
    static void DestroyInstance();

    // Mounts the record's container once and counts one use; the index, or -1. A new handler
    // is given back through handler (null when the mount failed); a container that was
    // already mounted leaves *handler untouched.
    static int MountImage(const EngMountRecord& record, CVFSImageHandler** handler);
    // Drops one use; the last one removes the entry. Unknown indices and unused entries are ignored.
    void ReleaseUse(int index);
    uint32_t GetUseCount(int index);

    // The entry must open and be ready; it goes to the lowest free index. -1 when refused.
    int AddImage(CVFSSubsystem* entry);
    int RemoveImage(int index);               // 1 / 0
    int FindImage(const char* name);          // case-insensitive on ASCII, -1 when absent
    int LinkEntries(int entry, int linked, int before);
    int LinkContainers(const char* name, const char* linkedName, int before);
    int CountPlugged();

    // These do not follow links; handles, or -1.
    int32_t OpenFile(const char* name, int entry);
    int32_t OpenByIndex(int fileIndex, int entry);
    int32_t OpenById(uint32_t fileId);

    // These follow links.
    bool FindFile(const char* name, int entry);
    uint32_t GetFileId(const char* name, int entry);   // kNoFileId when absent
    int FileExistsIn(const char* name, int entry);     // the entry's quick name test

    int CloseFile(int32_t handle);   // 1 when an open file was closed, -1 without an entry
    int32_t Seek(int32_t handle, int32_t distance, int origin);
    int32_t Tell(int32_t handle);
    int32_t GetSize(int32_t handle);
    int32_t Read(int32_t handle, void* buffer, int32_t length);
    int IsEof(int32_t handle);       // 1 also for a handle without an entry

    int GetContainerName(uint32_t fileId, char* buffer, size_t size);   // 1 / 0
    int GetFileName(uint32_t fileId, char* buffer, size_t size);        // 1 / 0
    int32_t GetFileSizeById(uint32_t fileId);                           // -1 when unknown

    // 1 when an entry from index 0 on (FindNext: after the state's position) holds the file.
    int FindFirst(const char* name, CVFSFindState* state);
    int FindNext(const char* name, CVFSFindState* state);

    void Dump();

    void Lock();
    void Unlock();

    // Holds the file-system lock for a scope.
    class Hold {
    public:
        explicit Hold(CVFileSystem* vfs) : m_vfs(vfs) { m_vfs->Lock(); }
        ~Hold() { m_vfs->Unlock(); }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        CVFileSystem* m_vfs;
    };

    static int32_t MakeHandle(int entry, uint16_t slot) { return static_cast<int32_t>(entry) << 16 | slot; }
    static uint32_t MakeFileId(int entry, int fileIndex);

private:
    explicit CVFileSystem(IEngLock* lock);
    ~CVFileSystem();
    CVFileSystem(const CVFileSystem&) = delete;
    CVFileSystem& operator=(const CVFileSystem&) = delete;

    CVFSSubsystem* EntryAt(int index) const;
    CVFSSubsystem* EntryOfHandle(int32_t handle) const;
    CVFSSubsystem* EntryOfId(uint32_t fileId, int* fileIndex) const;
    void RemoveEntry(int index);
    bool Search(int entry, const char* name, int* foundEntry, int* fileIndex);
    int FindFrom(int first, const char* name, CVFSFindState* state);

    std::vector<CVFSSubsystem*> m_entries;   // null marks a free index
    std::vector<uint32_t> m_useCounts;       // by entry index
    IEngLock* m_lock;
};
