// The engine's port: everything it needs of the world goes through here, and from here to the
// services the map engine installs: the database allocator, the lock registry and the database
// port record of file functions (EngSetDbPortState). Nothing here calls the operating system.
#pragma once

#include "EngFileCallbacks.h"

#include <cstddef>
#include <cstdint>

namespace rdmPort {

// ---- Engine and port start -------------------------------------------------------------
// The first task starts the engine (the port and the task registry lock), the last stops it.
// Counting and starting happen under one process-wide lock, so tasks opened and closed on
// several threads at once never start the engine twice or stop it under a live task.
void EngineStart();
void EngineStop();
// The task registry's lock of the lock registry; -1 while the engine is stopped or when the
// registry had no free slot.
int RegistryLock();
// For tests: how often the engine is started (live tasks), and whether the port holds its lock.
int EngineStarts();
bool PortHoldsGlobalLock();

// Holds the task registry lock for a scope; without a registry lock a process-wide mutex
// stands in, so the registry is never changed unguarded.
class CRegistryHold {
public:
    CRegistryHold();
    ~CRegistryHold();
    CRegistryHold(const CRegistryHold&) = delete;
    CRegistryHold& operator=(const CRegistryHold&) = delete;

private:
    int m_lock;
};

// ---- Locks (forwarded to the lock registry) ---------------------------------------------
constexpr int kLockKindPlain = 1;
int CreateLock(int kind);   // -1 unless kind is 1 and a slot is free
void DestroyLock(int lock);
void EnterLock(int lock);
void LeaveLock(int lock);

// ---- Files -----------------------------------------------------------------------------
constexpr int kOpenShared = 8;
constexpr int kOpenExclusive = 10;

bool IsOpen(const EngFileHandle& handle);
EngFileHandle OpenPath(const char* path);
// 0x7FFFFFFF (bit 31 either way) when the provider knows no such file.
uint32_t FileId(const char* path);
bool IsNoFileId(uint32_t id);
// The mode is passed for the record only: the provider always opens for reading.
EngFileHandle OpenById(uint32_t id, int mode);
void Close(EngFileHandle& handle);
int32_t Seek(const EngFileHandle& handle, int32_t offset, int origin);
// Bytes read, or -1 (the provider answers -1 when a system file gives fewer bytes).
int32_t Read(const EngFileHandle& handle, void* buffer, int32_t length);
int32_t ReadAt(const EngFileHandle& handle, int32_t offset, void* buffer, int32_t length);
// -1 when the size cannot be learnt.
int32_t Size(const EngFileHandle& handle);
// The provider's directory part of a path and its joining of a directory and a name, copied
// into out; false when there is no provider or the text does not fit.
bool DirectoryOf(const char* path, char* out, size_t room);
bool Join(const char* directory, const char* name, char* out, size_t room);

// ---- Paths -----------------------------------------------------------------------------
// The text after the last "\", else after the last ":", else the whole path.
const char* FilePart(const char* path);
// Directory: up to and including the last "\" (or the last ":" without a "\"), null when
// there is none; file name: the rest, or the whole path when nothing follows the separator.
// Both are copies from rdmAlloc (free with rdmFree); false when memory runs out.
bool SplitPath(const char* path, char** directory, char** name);
// path + ".dbd" into out; false when it does not fit.
bool DictionaryPath(const char* path, char* out, size_t room);

// ---- Decompression -----------------------------------------------------------------------
constexpr int kFormatDeflate = 64;
constexpr int kFormatUnsupported = 16;
// Inflates one zlib stream (RFC 1950) of sourceLength bytes into exactly pageSize bytes. All
// inflate state comes from the work area (kRdmWorkAreaSize bytes), taken afresh for every page.
// 0, -49 for a missing buffer, -901 for another format, a damaged stream or another length.
int32_t Inflate(int format, const uint8_t* source, uint32_t sourceLength, uint8_t* destination, uint32_t pageSize,
                void* workArea);

// ---- System error texts ---------------------------------------------------------------------
// The runtime library's texts of the error numbers 0-42 ("No error" for 0), "Unknown error"
// for any other number.
const char* SystemErrorText(int32_t number);

}  // namespace rdmPort
