#include "EngFileStream.h"

#include "EngFileCallbacks.h"
#include "EngHooks.h"
#include "EngLocks.h"
#include "EngMemory.h"

#include <atomic>
#include <new>

namespace {

constexpr uint32_t kNoFileId = 0x7FFFFFFF;
constexpr uint32_t kBadFileId = 0xFFFFFFFF;

struct Hooks {
    std::atomic<EngFileHandle (*)(const char*)> open{nullptr};
    std::atomic<int (*)(intptr_t, int)> close{nullptr};
    std::atomic<int32_t (*)(intptr_t, int, int32_t, int)> seek{nullptr};
    std::atomic<int32_t (*)(intptr_t, int, void*, int32_t)> read{nullptr};
    std::atomic<uint32_t (*)(const char*)> getFileId{nullptr};
    std::atomic<EngFileHandle (*)(uint32_t)> openById{nullptr};
    std::atomic<int (*)(uint32_t, char*, uint32_t)> getNameById{nullptr};
    std::atomic<bool> ready{false};
};

Hooks g_hooks;

bool Ready()
{
    return g_hooks.ready.load(std::memory_order_acquire);
}

bool Mapped(const CEngineStream* stream)
{
    return stream != nullptr && stream->kind != 0;
}

int32_t Failed()
{
    EngReportError(kEngErrorFile);
    return -1;
}

int32_t ReadLocked(CEngineStream* stream, int32_t length, void* buffer)
{
    if (!Ready() || !Mapped(stream)) {
        return Failed();
    }
    const int32_t done = g_hooks.read.load(std::memory_order_relaxed)(stream->handle, stream->kind, buffer, length);
    return done < 0 ? Failed() : done;
}

int32_t ReadAtLocked(CEngineStream* stream, int origin, int32_t offset, int32_t length, void* buffer)
{
    if (!Ready() || !Mapped(stream) ||
        g_hooks.seek.load(std::memory_order_relaxed)(stream->handle, stream->kind, offset, origin) < 0) {
        return Failed();
    }
    return ReadLocked(stream, length, buffer);
}

void CloseLocked(CEngineStream* stream)
{
    if (stream == nullptr) {
        return;
    }
    if (stream->kind != 0 && Ready()) {
        g_hooks.close.load(std::memory_order_relaxed)(stream->handle, stream->kind);
    }
    stream->handle = -1;
    stream->kind = 0;
}

CEngineStream* NewRecord()
{
    void* memory = EngPoolAlloc(sizeof(CEngineStream), 1);
    return memory ? new (memory) CEngineStream : nullptr;
}

}  // namespace

void EngSetFileHooks(const EngFileCallbacks* table)
{
    const EngFileCallbacks empty{};
    const EngFileCallbacks& t = table ? *table : empty;
    g_hooks.ready.store(false, std::memory_order_release);
    g_hooks.open.store(t.Open, std::memory_order_relaxed);
    g_hooks.close.store(t.Close, std::memory_order_relaxed);
    g_hooks.seek.store(t.Seek, std::memory_order_relaxed);
    g_hooks.read.store(t.Read, std::memory_order_relaxed);
    g_hooks.getFileId.store(t.GetFileId, std::memory_order_relaxed);
    g_hooks.openById.store(t.OpenById, std::memory_order_relaxed);
    g_hooks.getNameById.store(t.GetNameById, std::memory_order_relaxed);
    const bool all = t.Open && t.Close && t.Seek && t.Read && t.GetFileId && t.OpenById && t.GetNameById;
    g_hooks.ready.store(all, std::memory_order_release);
}

int EngFileHooksReady()
{
    return Ready() ? 1 : 0;
}

int EngFileOpen(const char* path, CEngineStream* stream)
{
    CEngLockGuard lock(kEngLockFiles);
    if (stream == nullptr) {
        return 0;
    }
    stream->handle = -1;
    stream->kind = 0;
    stream->fileId = kNoFileId;
    if (path == nullptr || !Ready()) {
        return 0;
    }
    const uint32_t id = g_hooks.getFileId.load(std::memory_order_relaxed)(path);
    if (id == kNoFileId || id == kBadFileId) {
        return 0;
    }
    stream->fileId = id;
    return 1;
}

CEngineStream* EngFileCreate(const char* path)
{
    CEngLockGuard lock(kEngLockFiles);
    CEngineStream* stream = NewRecord();
    if (stream != nullptr && !EngFileOpen(path, stream)) {
        EngPoolFree(stream);
        stream = nullptr;
    }
    return stream;
}

int EngFileMap(CEngineStream* stream)
{
    CEngLockGuard lock(kEngLockFiles);
    if (stream == nullptr || !Ready()) {
        return 0;
    }
    if (stream->kind != 0) {
        return 1;
    }
    const EngFileHandle opened = g_hooks.openById.load(std::memory_order_relaxed)(stream->fileId);
    if (opened.kind == 0) {
        stream->handle = -1;
        EngReportError(kEngErrorFile);
        return 0;
    }
    stream->handle = opened.handle;
    stream->kind = opened.kind;
    return 1;
}

void EngFileClose(CEngineStream* stream)
{
    CEngLockGuard lock(kEngLockFiles);
    CloseLocked(stream);
}

void EngFileCloseLocked(CEngineStream* stream)
{
    CEngLockGuard outer(kEngLockFiles);
    EngFileClose(stream);
}

int32_t EngFileSeek(CEngineStream* stream, int origin, int32_t offset)
{
    CEngLockGuard lock(kEngLockFiles);
    if (!Mapped(stream) || !Ready()) {
        return -1;
    }
    const int32_t position = g_hooks.seek.load(std::memory_order_relaxed)(stream->handle, stream->kind, offset, origin);
    return position < 0 ? Failed() : position;
}

int32_t EngFileRead(CEngineStream* stream, int32_t length, void* buffer)
{
    CEngLockGuard lock(kEngLockFiles);
    return ReadLocked(stream, length, buffer);
}

int32_t EngFileReadAt(CEngineStream* stream, int origin, int32_t offset, int32_t length, void* buffer)
{
    CEngLockGuard lock(kEngLockFiles);
    return ReadAtLocked(stream, origin, offset, length, buffer);
}

int32_t EngFileReadExact(CEngineStream* stream, int origin, int32_t offset, int32_t length, void* buffer)
{
    CEngLockGuard lock(kEngLockFiles);
    const int32_t done = ReadAtLocked(stream, origin, offset, length, buffer);
    if (done < 0) {
        return -1;   // already reported
    }
    return done == length ? length : Failed();
}

int EngFileGetInfo(CEngineStream* stream, char* buffer, uint32_t size)
{
    CEngLockGuard lock(kEngLockFiles);
    if (stream == nullptr || !Ready()) {
        return 0;
    }
    return g_hooks.getNameById.load(std::memory_order_relaxed)(stream->fileId, buffer, size);
}

int EngFileDuplicate(const CEngineStream* source, CEngineStream* destination)
{
    CEngLockGuard lock(kEngLockFiles);
    if (source == nullptr || destination == nullptr) {
        return 0;
    }
    destination->fileId = source->fileId;
    destination->handle = -1;
    destination->kind = 0;
    return Mapped(source) ? EngFileMap(destination) : 1;
}

CEngineStream* EngFileDuplicateNew(const CEngineStream* source)
{
    CEngLockGuard lock(kEngLockFiles);
    if (source == nullptr) {
        return nullptr;
    }
    CEngineStream* stream = NewRecord();
    if (stream != nullptr && !EngFileDuplicate(source, stream)) {
        EngPoolFree(stream);
        stream = nullptr;
    }
    return stream;
}
