// An entry of the virtual file system: one mounted container. Besides its own files an entry
// can name other entries to be searched before and after it (companion containers of a map
// set); the busy flag stops a search that comes round to an entry again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CVFSSubsystem {
public:
    static constexpr uint16_t kNoSlot = 0xFFFF;

    explicit CVFSSubsystem(bool owned) : m_owned(owned) {}
    virtual ~CVFSSubsystem() = default;
    CVFSSubsystem(const CVFSSubsystem&) = delete;
    CVFSSubsystem& operator=(const CVFSSubsystem&) = delete;

    virtual int FindFile(const char* name) = 0;           // file index, -1 when absent
    virtual uint16_t OpenByName(const char* name) = 0;    // open-file slot, kNoSlot on failure
    virtual uint16_t OpenByIndex(int fileIndex) = 0;
    virtual int GetFileCount() = 0;                       // -1 before the table is loaded
    virtual int GetFileName(int fileIndex, char* buffer, size_t size) = 0;   // 1 / 0
    virtual int32_t GetFileSize(int fileIndex) = 0;       // -1 when there is no such file
    virtual int CloseFile(uint16_t slot) = 0;             // 1 when an open file was closed
    virtual int32_t Seek(uint16_t slot, int32_t distance, int origin) = 0;
    virtual int32_t Tell(uint16_t slot) = 0;
    virtual int32_t GetOpenFileSize(uint16_t slot) = 0;
    virtual int32_t Read(uint16_t slot, void* buffer, int32_t length) = 0;
    virtual int IsEof(uint16_t slot) = 0;
    virtual int MayContain(const char* name) = 0;
    virtual int IsReady() = 0;
    virtual int Open() = 0;
    virtual void Close() = 0;
    virtual const char* GetName() = 0;
    virtual void Dump() = 0;

    bool IsOwned() const { return m_owned; }

    // Entry indices searched before / after the entry's own files, and the flag of a search
    // in progress; all guarded by the file system's lock.
    std::vector<int> linksBefore;
    std::vector<int> linksAfter;
    bool busy = false;

private:
    bool m_owned;
};
