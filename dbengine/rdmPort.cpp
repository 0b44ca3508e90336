#include "rdmPort.h"

#include "rdmEngine.h"

#include "EngLocks.h"
#include "EngMemory.h"

#include <zlib.h>

#include <array>
#include <atomic>
#include <cstring>
#include <mutex>

namespace {

// ---- Engine and port state ----------------------------------------------------------------
std::mutex g_engineMutex;      // the start counter and everything started with it
int g_engineStarts = 0;        // live tasks
std::atomic<int> g_registryLock{-1};
std::mutex g_registryFallback;

int g_portStarts = 0;
bool g_portHasGlobalLock = false;
int g_globalLock = -1;
bool g_portStopping = false;

// The three platform checks of the port start; none can fail on this system.
bool PlatformChecksPass()
{
    return true;
}

// 0, or 2 when a platform check fails. Called with the engine mutex held.
int PortStart()
{
    if (++g_portStarts != 1) {
        return 0;
    }
    if (!g_portHasGlobalLock) {
        g_globalLock = rdmPort::CreateLock(rdmPort::kLockKindPlain);
        g_portHasGlobalLock = true;
    }
    if (!PlatformChecksPass()) {
        rdmPort::DestroyLock(g_globalLock);
        g_globalLock = -1;
        g_portHasGlobalLock = false;
        g_portStarts = 0;
        return 2;
    }
    return 0;
}

void PortStop()
{
    if (g_portStarts != 1) {
        if (g_portStarts > 0) {
            --g_portStarts;
        }
        return;
    }
    g_portStopping = true;
    rdmPort::DestroyLock(g_globalLock);
    g_globalLock = -1;
    g_portHasGlobalLock = false;
    g_portStopping = false;
    g_portStarts = 0;
}

const EngDbPortRecord* Record()
{
    return EngGetDbPortState();
}

// ---- System error texts -------------------------------------------------------------------
constexpr std::array<const char*, 43> kErrnoTexts = {
    "No error",
    "Operation not permitted",
    "No such file or directory",
    "No such process",
    "Interrupted function call",
    "Input/output error",
    "No such device or address",
    "Arg list too long",
    "Exec format error",
    "Bad file descriptor",
    "No child processes",
    "Resource temporarily unavailable",
    "Not enough space",
    "Permission denied",
    "Bad address",
    "Unknown error",
    "Resource device",
    "File exists",
    "Improper link",
    "No such device",
    "Not a directory",
    "Is a directory",
    "Invalid argument",
    "Too many open files in system",
    "Too many open files",
    "Inappropriate I/O control operation",
    "Unknown error",
    "File too large",
    "No space left on device",
    "Invalid seek",
    "Read-only file system",
    "Too many links",
    "Broken pipe",
    "Domain error",
    "Result too large",
    "Unknown error",
    "Resource deadlock avoided",
    "Unknown error",
    "Filename too long",
    "No locks available",
    "Function not implemented",
    "Directory not empty",
    "Illegal byte sequence",
};
static_assert(kErrnoTexts.back() != nullptr, "every error number up to 42 has a text");

// ---- Decompression ----------------------------------------------------------------------
// zlib's allocations, served in turn from the work area; nothing is given back before the
// next page starts the area afresh.
struct WorkArena {
    uint8_t* next;
    size_t left;
};

constexpr size_t kArenaAlign = 16;

voidpf ArenaAlloc(voidpf opaque, uInt items, uInt size)
{
    auto* arena = static_cast<WorkArena*>(opaque);
    const uint64_t bytes = (uint64_t{items} * size + kArenaAlign - 1) & ~uint64_t{kArenaAlign - 1};
    if (bytes == 0 || bytes > arena->left) {
        return Z_NULL;
    }
    void* block = arena->next;
    arena->next += bytes;
    arena->left -= static_cast<size_t>(bytes);
    return block;
}

void ArenaFree(voidpf, voidpf) {}

}  // namespace

namespace rdmPort {

// ---- Engine and port start -------------------------------------------------------------

void EngineStart()
{
    std::lock_guard<std::mutex> lock(g_engineMutex);
    if (g_engineStarts == 0 && PortStart() == 0) {
        g_registryLock.store(CreateLock(kLockKindPlain), std::memory_order_release);
        // The engine keeps no further process-wide data to reset.
    }
    ++g_engineStarts;
}

void EngineStop()
{
    std::lock_guard<std::mutex> lock(g_engineMutex);
    if (g_engineStarts <= 0) {
        return;
    }
    if (--g_engineStarts == 0) {
        DestroyLock(g_registryLock.exchange(-1, std::memory_order_acq_rel));
        PortStop();
    }
}

int RegistryLock()
{
    return g_registryLock.load(std::memory_order_acquire);
}

int EngineStarts()
{
    std::lock_guard<std::mutex> lock(g_engineMutex);
    return g_engineStarts;
}

bool PortHoldsGlobalLock()
{
    std::lock_guard<std::mutex> lock(g_engineMutex);
    return g_portHasGlobalLock && !g_portStopping;
}

CRegistryHold::CRegistryHold() : m_lock(RegistryLock())
{
    if (m_lock >= 0) {
        EnterLock(m_lock);
    } else {
        g_registryFallback.lock();
    }
}

CRegistryHold::~CRegistryHold()
{
    if (m_lock >= 0) {
        LeaveLock(m_lock);
    } else {
        g_registryFallback.unlock();
    }
}

// ---- Locks -------------------------------------------------------------------------------

int CreateLock(int kind)
{
    return kind == kLockKindPlain ? EngLockCreate() : -1;
}

void DestroyLock(int lock)
{
    EngLockDestroy(lock);
}

void EnterLock(int lock)
{
    EngLockAcquire(lock);
}

void LeaveLock(int lock)
{
    EngLockRelease(lock);
}

// ---- Files -------------------------------------------------------------------------------

bool IsOpen(const EngFileHandle& handle)
{
    return handle.kind != 0;
}

EngFileHandle OpenPath(const char* path)
{
    const EngDbPortRecord* record = Record();
    if (record == nullptr || path == nullptr) {
        return EngFileHandle{-1, 0};
    }
    return record->Open(path);
}

uint32_t FileId(const char* path)
{
    const EngDbPortRecord* record = Record();
    if (record == nullptr || record->GetFileId == nullptr || path == nullptr) {
        return 0x7FFFFFFFu;
    }
    return record->GetFileId(path);
}

bool IsNoFileId(uint32_t id)
{
    return (id & 0x7FFFFFFFu) == 0x7FFFFFFFu;
}

EngFileHandle OpenById(uint32_t id, int)
{
    const EngDbPortRecord* record = Record();
    if (record == nullptr || record->OpenById == nullptr || IsNoFileId(id)) {
        return EngFileHandle{-1, 0};
    }
    return record->OpenById(id);
}

void Close(EngFileHandle& handle)
{
    const EngDbPortRecord* record = Record();
    if (record != nullptr && IsOpen(handle)) {
        record->Close(handle.handle, handle.kind);
    }
    handle = EngFileHandle{0, 0};
}

int32_t Seek(const EngFileHandle& handle, int32_t offset, int origin)
{
    const EngDbPortRecord* record = Record();
    if (record == nullptr || !IsOpen(handle)) {
        return -1;
    }
    return record->Seek(handle.handle, handle.kind, offset, origin);
}

int32_t Read(const EngFileHandle& handle, void* buffer, int32_t length)
{
    const EngDbPortRecord* record = Record();
    if (record == nullptr || !IsOpen(handle)) {
        return -1;
    }
    return record->Read(handle.handle, handle.kind, buffer, length);
}

int32_t ReadAt(const EngFileHandle& handle, int32_t offset, void* buffer, int32_t length)
{
    if (Seek(handle, offset, 0) != offset) {
        return -1;
    }
    return Read(handle, buffer, length);
}

int32_t Size(const EngFileHandle& handle)
{
    const int32_t position = Seek(handle, 0, 1);
    if (position < 0) {
        return -1;
    }
    const int32_t size = Seek(handle, 0, 2);
    Seek(handle, position, 0);
    return size;
}

namespace {

bool CopyText(const char* text, char* out, size_t room)
{
    if (text == nullptr || room == 0) {
        return false;
    }
    const size_t length = std::strlen(text);
    if (length >= room) {
        return false;
    }
    std::memcpy(out, text, length + 1);
    return true;
}

}  // namespace

bool DirectoryOf(const char* path, char* out, size_t room)
{
    const EngDbPortRecord* record = Record();
    return record != nullptr && path != nullptr && CopyText(record->GetDirectory(path), out, room);
}

bool Join(const char* directory, const char* name, char* out, size_t room)
{
    const EngDbPortRecord* record = Record();
    return record != nullptr && directory != nullptr && name != nullptr &&
           CopyText(record->JoinPath(directory, name), out, room);
}

// ---- Paths -------------------------------------------------------------------------------

const char* FilePart(const char* path)
{
    if (path == nullptr) {
        return nullptr;
    }
    if (const char* slash = std::strrchr(path, '\\')) {
        return slash + 1;
    }
    if (const char* colon = std::strrchr(path, ':')) {
        return colon + 1;
    }
    return path;
}

bool SplitPath(const char* path, char** directory, char** name)
{
    *directory = nullptr;
    *name = nullptr;
    if (path == nullptr) {
        return false;
    }
    const char* separator = std::strrchr(path, '\\');
    if (separator == nullptr) {
        separator = std::strrchr(path, ':');
    }
    if (separator != nullptr) {
        const size_t length = static_cast<size_t>(separator - path) + 1;
        *directory = static_cast<char*>(rdmAlloc(length + 1, 0, kRdmAllocPlain, nullptr));
        if (*directory == nullptr) {
            return false;
        }
        std::memcpy(*directory, path, length);
        (*directory)[length] = '\0';
    }
    const char* rest = separator != nullptr && separator[1] != '\0' ? separator + 1 : path;
    *name = static_cast<char*>(rdmAlloc(0, 0, kRdmAllocText, rest));
    if (*name == nullptr) {
        rdmFree(*directory);
        *directory = nullptr;
        return false;
    }
    return true;
}

bool DictionaryPath(const char* path, char* out, size_t room)
{
    static constexpr char kSuffix[] = ".dbd";
    const size_t length = std::strlen(path);
    if (length + sizeof kSuffix > room) {
        return false;
    }
    std::memcpy(out, path, length);
    std::memcpy(out + length, kSuffix, sizeof kSuffix);
    return true;
}

// ---- Decompression -----------------------------------------------------------------------

int32_t Inflate(int format, const uint8_t* source, uint32_t sourceLength, uint8_t* destination, uint32_t pageSize,
                void* workArea)
{
    if (source == nullptr || destination == nullptr || workArea == nullptr) {
        return kRdmInvalidPointer;
    }
    if (format != kFormatDeflate) {
        return kRdmSystem;
    }
    const auto base = reinterpret_cast<uintptr_t>(workArea);
    const uintptr_t aligned = (base + kArenaAlign - 1) & ~uintptr_t{kArenaAlign - 1};
    WorkArena arena{reinterpret_cast<uint8_t*>(aligned), kRdmWorkAreaSize - (aligned - base)};

    z_stream stream{};
    stream.zalloc = &ArenaAlloc;
    stream.zfree = &ArenaFree;
    stream.opaque = &arena;
    if (inflateInit(&stream) != Z_OK) {
        return kRdmSystem;
    }
    stream.next_in = const_cast<Bytef*>(source);
    stream.avail_in = sourceLength;
    stream.next_out = destination;
    stream.avail_out = pageSize;
    const int result = inflate(&stream, Z_FINISH);
    const uLong produced = stream.total_out;
    inflateEnd(&stream);
    return result == Z_STREAM_END && produced == pageSize ? kRdmOkay : kRdmSystem;
}

// ---- System error texts ---------------------------------------------------------------------

const char* SystemErrorText(int32_t number)
{
    if (number < 0 || static_cast<size_t>(number) >= kErrnoTexts.size()) {
        return "Unknown error";
    }
    return kErrnoTexts[static_cast<size_t>(number)];
}

}  // namespace rdmPort

// ---- Memory ---------------------------------------------------------------------------------

void* rdmAlloc(size_t size, uintptr_t, int kind, const void* source)
{
    switch (kind) {
    case kRdmAllocPlain:
        return EngDbMalloc(size);
    case kRdmAllocZeroed:
        return EngDbCalloc(size, 1);
    case kRdmAllocText: {
        if (source == nullptr) {
            return nullptr;
        }
        const size_t length = std::strlen(static_cast<const char*>(source)) + 1;
        void* copy = EngDbMalloc(length);
        if (copy != nullptr) {
            std::memcpy(copy, source, length);
        }
        return copy;
    }
    case kRdmAllocCopy: {
        if (source == nullptr && size > 0) {
            return nullptr;
        }
        void* copy = EngDbMalloc(size);
        if (copy != nullptr && size > 0) {
            std::memcpy(copy, source, size);
        }
        return copy;
    }
    default:
        return nullptr;
    }
}

void rdmFree(void* block)
{
    EngDbFree(block, 0);
}
