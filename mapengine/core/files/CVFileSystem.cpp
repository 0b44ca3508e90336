#include "CVFileSystem.h"

#include "CVFSImageHandler.h"
#include "EngContainers.h"
#include "EngHooks.h"
#include "EngServices.h"
#include "IContainerStream.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <new>
#include <string>

namespace {

// Used only to create the singleton.
std::mutex g_creationMutex;
std::atomic<CVFileSystem*> g_instance{nullptr};

char Folded(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(const char* a, const char* b)
{
    while (*a != '\0' && Folded(*a) == Folded(*b)) {
        ++a;
        ++b;
    }
    return Folded(*a) == Folded(*b);
}

}  // namespace

CVFileSystem::CVFileSystem(IEngLock* lock) : m_lock(lock)
{
}

CVFileSystem::~CVFileSystem()
{
    for (size_t index = 0; index < m_entries.size(); ++index) {
        if (m_entries[index] != nullptr) {
            RemoveEntry(static_cast<int>(index));
        }
    }
    delete m_lock;
}

CVFileSystem* CVFileSystem::GetInstance()
{
    CVFileSystem* vfs = g_instance.load(std::memory_order_acquire);
    if (vfs != nullptr) {
        return vfs;
    }
    std::lock_guard<std::mutex> creation(g_creationMutex);
    vfs = g_instance.load(std::memory_order_relaxed);
    if (vfs == nullptr) {
        CEngineServices* services = EngGetServices();
        IEngSyncProvider* sync = services ? services->SyncProvider() : nullptr;
        IEngLock* lock = sync ? sync->CreateLock() : nullptr;
        if (lock == nullptr) {
            return nullptr;
        }
        vfs = new (std::nothrow) CVFileSystem(lock);
        if (vfs == nullptr) {
            delete lock;
            return nullptr;
        }
        g_instance.store(vfs, std::memory_order_release);
    }
    return vfs;
}

CVFileSystem* CVFileSystem::Existing()
{
    return g_instance.load(std::memory_order_acquire);
}

void CVFileSystem::DestroyInstance()
{
    std::lock_guard<std::mutex> creation(g_creationMutex);
    delete g_instance.exchange(nullptr, std::memory_order_acq_rel);
}

void CVFileSystem::Lock()
{
    m_lock->Enter();
}

void CVFileSystem::Unlock()
{
    m_lock->Leave();
}

uint32_t CVFileSystem::MakeFileId(int entry, int fileIndex)
{
    // 0xFFFF in the file bits would let entry 0x7FFF alias the missing id.
    if (entry < 0 || entry >= kMaxEntries || fileIndex < 0 || fileIndex >= 0xFFFF) {
        return kNoFileId;
    }
    return static_cast<uint32_t>(entry) << 16 | static_cast<uint32_t>(fileIndex);
}

CVFSSubsystem* CVFileSystem::EntryAt(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_entries.size()) {
        return nullptr;
    }
    return m_entries[index];
}

CVFSSubsystem* CVFileSystem::EntryOfHandle(int32_t handle) const
{
    return handle < 0 ? nullptr : EntryAt(handle >> 16);
}

CVFSSubsystem* CVFileSystem::EntryOfId(uint32_t fileId, int* fileIndex) const
{
    if (fileId & 0x80000000u) {
        return nullptr;
    }
    *fileIndex = static_cast<int>(fileId & 0xFFFF);
    return EntryAt(static_cast<int>(fileId >> 16));
}

// ---- Mounting ---------------------------------------------------------------------------

int CVFileSystem::MountImage(const EngMountRecord& record, CVFSImageHandler** handler)
{
    const bool streamGiven = record.stream != nullptr && record.ownsStream != 0;
    CVFileSystem* vfs = GetInstance();
    if (vfs == nullptr) {
        if (streamGiven) {
            delete record.stream;
        }
        if (handler != nullptr) {
            *handler = nullptr;
        }
        return -1;
    }
    Hold hold(vfs);
    const char* path = record.path ? record.path : "";
    int index = vfs->FindImage(path);
    if (index < 0) {
        auto* created = new (std::nothrow) CVFSImageHandler(path, record.stream, record.ownsStream != 0, true);
        if (created == nullptr) {
            if (streamGiven) {
                delete record.stream;
            }
        } else {
            index = vfs->AddImage(created);
            if (index < 0) {
                delete created;
                created = nullptr;
            }
        }
        if (handler != nullptr) {
            *handler = created;
        }
        if (index < 0) {
            return -1;
        }
    } else if (streamGiven) {
        // The mounted image keeps its own stream; the one handed over is not needed.
        delete record.stream;
    }
    try {
        if (vfs->m_useCounts.size() <= static_cast<size_t>(index)) {
            vfs->m_useCounts.resize(static_cast<size_t>(index) + 1, 0);
        }
    } catch (const std::bad_alloc&) {
        // Without a count the image could never be released: take it out again.
        if (vfs->GetUseCount(index) == 0) {
            vfs->RemoveImage(index);
        }
        return -1;
    }
    ++vfs->m_useCounts[index];
    return index;
}

void CVFileSystem::ReleaseUse(int index)
{
    Hold hold(this);
    if (index < 0 || static_cast<size_t>(index) >= m_useCounts.size() || m_useCounts[index] == 0) {
        return;
    }
    if (--m_useCounts[index] == 0) {
        RemoveImage(index);
    }
}

uint32_t CVFileSystem::GetUseCount(int index)
{
    Hold hold(this);
    if (index < 0 || static_cast<size_t>(index) >= m_useCounts.size()) {
        return 0;
    }
    return m_useCounts[index];
}

// ---- Entries ----------------------------------------------------------------------------

int CVFileSystem::AddImage(CVFSSubsystem* entry)
{
    if (entry == nullptr) {
        return -1;
    }
    Hold hold(this);
    if (!entry->Open() || !entry->IsReady()) {
        return -1;
    }
    const auto hole = std::find(m_entries.begin(), m_entries.end(), nullptr);
    if (hole != m_entries.end()) {
        *hole = entry;
        return static_cast<int>(hole - m_entries.begin());
    }
    if (m_entries.size() >= static_cast<size_t>(kMaxEntries)) {
        entry->Close();
        return -1;
    }
    try {
        m_entries.push_back(entry);
    } catch (const std::bad_alloc&) {
        entry->Close();
        return -1;
    }
    return static_cast<int>(m_entries.size() - 1);
}

void CVFileSystem::RemoveEntry(int index)
{
    CVFSSubsystem* entry = m_entries[index];
    m_entries[index] = nullptr;
    entry->Close();
    if (entry->IsOwned()) {
        delete entry;
    }
    for (CVFSSubsystem* other : m_entries) {
        if (other != nullptr) {
            std::erase(other->linksBefore, index);
            std::erase(other->linksAfter, index);
        }
    }
    // A later image plugged in at this index starts without uses.
    if (static_cast<size_t>(index) < m_useCounts.size()) {
        m_useCounts[index] = 0;
    }
}

int CVFileSystem::RemoveImage(int index)
{
    Hold hold(this);
    if (EntryAt(index) == nullptr) {
        return 0;
    }
    RemoveEntry(index);
    return 1;
}

int CVFileSystem::FindImage(const char* name)
{
    if (name == nullptr) {
        return -1;
    }
    Hold hold(this);
    for (size_t index = 0; index < m_entries.size(); ++index) {
        CVFSSubsystem* entry = m_entries[index];
        if (entry != nullptr && SameName(entry->GetName(), name)) {
            return static_cast<int>(index);
        }
    }
    return -1;
}

int CVFileSystem::LinkEntries(int entry, int linked, int before)
{
    Hold hold(this);
    CVFSSubsystem* target = EntryAt(entry);
    if (target == nullptr || EntryAt(linked) == nullptr) {
        return 0;
    }
    try {
        (before ? target->linksBefore : target->linksAfter).push_back(linked);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return 1;
}

int CVFileSystem::LinkContainers(const char* name, const char* linkedName, int before)
{
    Hold hold(this);
    return LinkEntries(FindImage(name), FindImage(linkedName), before);
}

int CVFileSystem::CountPlugged()
{
    Hold hold(this);
    return static_cast<int>(std::count_if(m_entries.begin(), m_entries.end(), [](CVFSSubsystem* e) { return e != nullptr; }));
}

// ---- Searching --------------------------------------------------------------------------

bool CVFileSystem::Search(int entry, const char* name, int* foundEntry, int* fileIndex)
{
    CVFSSubsystem* subsystem = EntryAt(entry);
    // A busy entry is already being searched further up: this ends link cycles.
    if (subsystem == nullptr || subsystem->busy) {
        return false;
    }
    subsystem->busy = true;
    bool found = false;
    for (size_t i = 0; !found && i < subsystem->linksBefore.size(); ++i) {
        found = Search(subsystem->linksBefore[i], name, foundEntry, fileIndex);
    }
    if (!found) {
        const int index = subsystem->FindFile(name);
        if (index >= 0) {
            *foundEntry = entry;
            *fileIndex = index;
            found = true;
        }
    }
    for (size_t i = 0; !found && i < subsystem->linksAfter.size(); ++i) {
        found = Search(subsystem->linksAfter[i], name, foundEntry, fileIndex);
    }
    subsystem->busy = false;
    return found;
}

bool CVFileSystem::FindFile(const char* name, int entry)
{
    Hold hold(this);
    int foundEntry = -1;
    int fileIndex = -1;
    return Search(entry, name, &foundEntry, &fileIndex);
}

uint32_t CVFileSystem::GetFileId(const char* name, int entry)
{
    Hold hold(this);
    int foundEntry = -1;
    int fileIndex = -1;
    if (!Search(entry, name, &foundEntry, &fileIndex)) {
        return kNoFileId;
    }
    return MakeFileId(foundEntry, fileIndex);
}

int CVFileSystem::FileExistsIn(const char* name, int entry)
{
    Hold hold(this);
    CVFSSubsystem* subsystem = EntryAt(entry);
    return subsystem ? subsystem->MayContain(name) : 0;
}

int CVFileSystem::FindFrom(int first, const char* name, CVFSFindState* state)
{
    if (state == nullptr || name == nullptr) {
        return 0;
    }
    Hold hold(this);
    for (size_t index = first < 0 ? 0 : static_cast<size_t>(first); index < m_entries.size(); ++index) {
        int foundEntry = -1;
        int fileIndex = -1;
        if (!Search(static_cast<int>(index), name, &foundEntry, &fileIndex)) {
            continue;
        }
        CVFSSubsystem* found = m_entries[foundEntry];
        state->position = static_cast<int>(index);
        state->entry = foundEntry;
        state->fileIndex = fileIndex;
        if (!found->GetFileName(fileIndex, state->fileName, sizeof state->fileName)) {
            state->fileName[0] = '\0';
        }
        EngStrCopy(state->containerName, sizeof state->containerName, found->GetName());
        return 1;
    }
    return 0;
}

int CVFileSystem::FindFirst(const char* name, CVFSFindState* state)
{
    return FindFrom(0, name, state);
}

int CVFileSystem::FindNext(const char* name, CVFSFindState* state)
{
    return state ? FindFrom(state->position + 1, name, state) : 0;
}

// ---- Files ------------------------------------------------------------------------------

int32_t CVFileSystem::OpenFile(const char* name, int entry)
{
    Hold hold(this);
    CVFSSubsystem* subsystem = EntryAt(entry);
    const uint16_t slot = subsystem ? subsystem->OpenByName(name) : CVFSSubsystem::kNoSlot;
    return slot == CVFSSubsystem::kNoSlot ? -1 : MakeHandle(entry, slot);
}

int32_t CVFileSystem::OpenByIndex(int fileIndex, int entry)
{
    Hold hold(this);
    CVFSSubsystem* subsystem = EntryAt(entry);
    const uint16_t slot = subsystem ? subsystem->OpenByIndex(fileIndex) : CVFSSubsystem::kNoSlot;
    return slot == CVFSSubsystem::kNoSlot ? -1 : MakeHandle(entry, slot);
}

int32_t CVFileSystem::OpenById(uint32_t fileId)
{
    if (fileId & 0x80000000u) {
        return -1;
    }
    return OpenByIndex(static_cast<int>(fileId & 0xFFFF), static_cast<int>(fileId >> 16));
}

int CVFileSystem::CloseFile(int32_t handle)
{
    Hold hold(this);
    CVFSSubsystem* subsystem = EntryOfHandle(handle);
    return subsystem ? subsystem->CloseFile(static_cast<uint16_t>(handle & 0xFFFF)) : -1;
}

int32_t CVFileSystem::Seek(int32_t handle, int32_t distance, int origin)
{
    Hold hold(this);
    CVFSSubsystem* subsystem = EntryOfHandle(handle);
    return subsystem ? subsystem->Seek(static_cast<uint16_t>(handle & 0xFFFF), distance, origin) : -1;
}

int32_t CVFileSystem::Tell(int32_t handle)
{
    Hold hold(this);
    CVFSSubsystem* subsystem = EntryOfHandle(handle);
    return subsystem ? subsystem->Tell(static_cast<uint16_t>(handle & 0xFFFF)) : -1;
}

int32_t CVFileSystem::GetSize(int32_t handle)
{
    Hold hold(this);
    CVFSSubsystem* subsystem = EntryOfHandle(handle);
    return subsystem ? subsystem->GetOpenFileSize(static_cast<uint16_t>(handle & 0xFFFF)) : -1;
}

int32_t CVFileSystem::Read(int32_t handle, void* buffer, int32_t length)
{
    Hold hold(this);
    CVFSSubsystem* subsystem = EntryOfHandle(handle);
    return subsystem ? subsystem->Read(static_cast<uint16_t>(handle & 0xFFFF), buffer, length) : -1;
}

int CVFileSystem::IsEof(int32_t handle)
{
    Hold hold(this);
    CVFSSubsystem* subsystem = EntryOfHandle(handle);
    return subsystem ? subsystem->IsEof(static_cast<uint16_t>(handle & 0xFFFF)) : 1;
}

int CVFileSystem::GetContainerName(uint32_t fileId, char* buffer, size_t size)
{
    Hold hold(this);
    int fileIndex = -1;
    CVFSSubsystem* subsystem = EntryOfId(fileId, &fileIndex);
    if (subsystem == nullptr || buffer == nullptr || size == 0) {
        return 0;
    }
    const char* name = subsystem->GetName();
    if (std::char_traits<char>::length(name) >= size) {
        buffer[0] = '\0';
        return 0;
    }
    EngStrCopy(buffer, size, name);
    return 1;
}

int CVFileSystem::GetFileName(uint32_t fileId, char* buffer, size_t size)
{
    Hold hold(this);
    int fileIndex = -1;
    CVFSSubsystem* subsystem = EntryOfId(fileId, &fileIndex);
    return subsystem ? subsystem->GetFileName(fileIndex, buffer, size) : 0;
}

int32_t CVFileSystem::GetFileSizeById(uint32_t fileId)
{
    Hold hold(this);
    int fileIndex = -1;
    CVFSSubsystem* subsystem = EntryOfId(fileId, &fileIndex);
    return subsystem ? subsystem->GetFileSize(fileIndex) : -1;
}

void CVFileSystem::Dump()
{
    Hold hold(this);
    EngLogPrintf("CVFileSystem: %lu subsystem entries", static_cast<unsigned long>(m_entries.size()));
    for (size_t index = 0; index < m_entries.size(); ++index) {
        if (m_entries[index] != nullptr) {
            EngLogPrintf(" %ld - plugged:", static_cast<long>(index));
            m_entries[index]->Dump();
        } else {
            EngLogPrintf(" %ld - empty.", static_cast<long>(index));
        }
    }
}
