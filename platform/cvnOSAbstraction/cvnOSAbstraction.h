// Operating-system abstraction of the engine side: files, search, shared memory,
// threads, named events, waits, virtual memory and critical sections.
// Every function is a thin wrapper over the host layer; the result codes differ per
// function and callers test them, so keep them exactly.
#pragma once

#include <cstdint>
#include <cstdio>

using cvnHANDLE = void*;

// A file that failed to open; every other failed handle is null.
#define CVN_INVALID_HANDLE_VALUE (reinterpret_cast<cvnHANDLE>(static_cast<intptr_t>(-1)))

constexpr uint32_t CVN_FILE_ATTRIBUTE_READONLY = 0x1;
constexpr uint32_t CVN_FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr uint32_t CVN_FILE_ATTRIBUTE_NORMAL = 0x80;

// Open flags of cvnOS_CreateFile.
constexpr uint32_t CVN_OPEN_READ = 0x1;
constexpr uint32_t CVN_OPEN_WRITE = 0x2;
constexpr uint32_t CVN_OPEN_READWRITE = 0x4;
constexpr uint32_t CVN_OPEN_APPEND = 0x8;
constexpr uint32_t CVN_OPEN_ALWAYS = 0x100;
constexpr uint32_t CVN_OPEN_TRUNCATE = 0x200;
constexpr uint32_t CVN_OPEN_CREATE_NEW = 0x400;

// Wait results.
constexpr uint32_t CVN_WAIT_OBJECT_0 = 0;
constexpr uint32_t CVN_WAIT_TIMEOUT = 258;
constexpr uint32_t CVN_WAIT_FAILED = 0xFFFFFFFF;
constexpr uint32_t CVN_INFINITE = 0xFFFFFFFF;
constexpr uint32_t CVN_STILL_ACTIVE = 259;
constexpr uint32_t CVN_MAX_WAIT_OBJECTS = 63;

// Thread priorities: 0 time-critical ... 7 idle.
constexpr int CVN_THREAD_PRIORITY_TIME_CRITICAL = 0;
constexpr int CVN_THREAD_PRIORITY_HIGHEST = 1;
constexpr int CVN_THREAD_PRIORITY_NORMAL = 3;

constexpr int CVN_MAX_PATH = 260;

// Times are signed 64-bit seconds since 1970, stored as two words, low word first.
struct cvnOSFileInfo_t {
    uint32_t attributes;
    uint32_t creationTime[2];
    uint32_t lastAccessTime[2];
    uint32_t lastWriteTime[2];
    uint32_t sizeHigh;
    uint32_t sizeLow;
};

struct cvnOSFindData_t {
    uint32_t attributes;
    uint32_t creationTime[2];
    uint32_t lastAccessTime[2];
    uint32_t lastWriteTime[2];
    uint32_t sizeHigh;
    uint32_t sizeLow;
    char16_t name[CVN_MAX_PATH];
};

inline int64_t cvnOS_TimeSeconds(const uint32_t words[2])
{
    return static_cast<int64_t>((static_cast<uint64_t>(words[1]) << 32) | words[0]);
}

// Embedded in its owner; the layer allocates nothing. Recursive for its owner: the thread that
// holds it is noted beside the lock, so that entering again and leaving an inner hold take no
// atomic operation and no call.
struct cvnOSCriticalSection_t {
    const void* owner;   // the holding thread (cvnOS_ThreadTag), null when free; read atomically
    uint32_t depth;      // the holder's entries
    alignas(16) unsigned char storage[48];   // the lock under it
};

using cvnOSThreadProc = uint32_t (*)(void* argument);

// Files and directories
cvnHANDLE cvnOS_CreateFile(const char16_t* path, uint32_t flags);
int cvnOS_CloseFile(cvnHANDLE handle);
int cvnOS_FlushFile(cvnHANDLE file);
uint32_t cvnOS_SeekFile(cvnHANDLE file, int32_t distance, int origin);
int32_t cvnOS_ReadFile(cvnHANDLE file, void* buffer, uint32_t count);
int32_t cvnOS_WriteFile(cvnHANDLE file, const void* buffer, uint32_t count);
int cvnOS_GetFileInfo(const char16_t* path, cvnOSFileInfo_t* info);
int cvnOS_GetFileTime(const char16_t* path, int64_t* seconds);
int cvnOS_SetFileTime(const char16_t* path, int64_t seconds);
int cvnOS_GetFileSize(cvnHANDLE file, uint32_t* size);
int cvnOS_TruncateFileByName(const char16_t* path, uint32_t length);
int cvnOS_TruncateFile(cvnHANDLE file, uint32_t length);
int cvnOS_MoveFile(const char16_t* from, const char16_t* to);
int cvnOS_CopyFile(const char16_t* from, const char16_t* to, int failIfExists);
int cvnOS_CreateDirectory(const char16_t* path);
int cvnOS_DeleteFile(const char16_t* path);
cvnHANDLE cvnOS_FindFirst(const char16_t* pattern, cvnOSFindData_t* data);
int cvnOS_FindNext(cvnHANDLE search, cvnOSFindData_t* data);
int cvnOS_FindClose(cvnHANDLE search);
int cvnOS_IsDirectory(const cvnOSFindData_t* data);
uint32_t cvnOS_GetLastError();
FILE* cvnOS_OpenStream(const char16_t* path, const char16_t* mode);

// Shared memory (the mapping handle is closed with cvnOS_CloseFile)
cvnHANDLE cvnOS_CreateSharedMemory(const char16_t* name, uint32_t size);
void* cvnOS_MapSharedMemory(cvnHANDLE mapping, uint32_t count);
int cvnOS_UnmapSharedMemory(void* view);

// Threads
cvnHANDLE cvnOS_CreateThread(uint32_t stackSize, cvnOSThreadProc entry, void* argument, int priority,
                             int startNow);
int cvnOS_ResumeThread(cvnHANDLE thread);
// The priority the thread was given (kept as asked: the host schedules every thread alike);
// -1 for a handle that is no thread.
int cvnOS_GetThreadPriority(cvnHANDLE thread);
int cvnOS_KillThread(cvnHANDLE thread);
uint32_t cvnOS_JoinThread(cvnHANDLE thread, uint32_t timeoutMs);
int cvnOS_CloseThread(cvnHANDLE thread);
void cvnOS_Sleep(uint32_t ms);

// Events and waits
cvnHANDLE cvnOS_CreateEvent(int group, int index, int initiallySet, int manualReset);
int cvnOS_SetEvent(cvnHANDLE event);
int cvnOS_ResetEvent(cvnHANDLE event);
int cvnOS_CloseEvent(cvnHANDLE event);
uint32_t cvnOS_WaitForObject(cvnHANDLE handle, uint32_t timeoutMs);
uint32_t cvnOS_WaitForObjects(uint32_t count, const cvnHANDLE* handles, uint32_t timeoutMs, uint32_t* index);

// Virtual memory
int cvnOS_VirtualAlloc(uint32_t size, void** address);
int cvnOS_VirtualFree(void* address);

// Failures that the layer logs (a refused cvnOS_VirtualFree) go to this reporter; the error
// log installs its writer here. Null restores the default, which writes the debug output.
using cvnOSErrorReporter = void (*)(const char* source, int line, const char* text);
void cvnOS_SetErrorReporter(cvnOSErrorReporter reporter);

// Critical sections
int cvnOS_InitCS(cvnOSCriticalSection_t* cs);
int cvnOS_TryEnterCS(cvnOSCriticalSection_t* cs);
void cvnOS_DeleteCS(cvnOSCriticalSection_t* cs);
// The calling thread, as critical sections note their holder: distinct among live threads.
inline const void* cvnOS_ThreadTag()
{
#if defined(__has_builtin) && __has_builtin(__builtin_thread_pointer)
    return __builtin_thread_pointer();
#else
    static thread_local char tag;
    return &tag;
#endif
}
// The first entry and the last leave, which take the lock itself.
int cvnOS_EnterCSFirst(cvnOSCriticalSection_t* cs);
int cvnOS_LeaveCSLast(cvnOSCriticalSection_t* cs);
inline int cvnOS_EnterCS(cvnOSCriticalSection_t* cs)
{
    // Only the holder finds itself noted: another thread's entry cannot make it so.
    if (cs != nullptr && __atomic_load_n(&cs->owner, __ATOMIC_RELAXED) == cvnOS_ThreadTag()) {
        ++cs->depth;
        return 0;
    }
    return cvnOS_EnterCSFirst(cs);
}
inline int cvnOS_LeaveCS(cvnOSCriticalSection_t* cs)
{
    // The depth is the holder's: read only once the thread knows it holds the section.
    if (cs != nullptr && __atomic_load_n(&cs->owner, __ATOMIC_RELAXED) == cvnOS_ThreadTag() && cs->depth > 1) {
        --cs->depth;
        return 0;
    }
    return cvnOS_LeaveCSLast(cs);
}
