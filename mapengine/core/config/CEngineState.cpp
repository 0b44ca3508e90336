#include "CEngineState.h"

#include "CFastCacheCursor.h"
#include "CIniFile.h"
#include "CProviderFile.h"
#include "EngLittleEndian.h"
#include "EngMemory.h"
#include "EngServices.h"
#include "IEngLock.h"
#include "IFastCacheSource.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

namespace {

// directory + name into out; 1, or 0 (out empty) when memory runs out.
int Append(const CRefStrStd& directory, const char* name, CRefStrStd* out)
{
    const size_t head = static_cast<size_t>(directory.GetLength());
    const size_t tail = std::strlen(name);
    std::unique_ptr<char[]> joined(new (std::nothrow) char[head + tail + 1]);
    if (joined == nullptr) {
        out->Release();
        return 0;
    }
    std::memcpy(joined.get(), directory.c_str(), head);
    std::memcpy(joined.get() + head, name, tail + 1);
    return out->Assign(joined.get(), head + tail);
}

}  // namespace

uint32_t CEngineState::RecordSizeOf(int kind)
{
    switch (kind) {
    case kFastCacheLayer:
        return CFastCacheCursor::kLayerRecordSize;
    case kFastCacheDatabase:
        return CFastCacheCursor::kDatabaseRecordSize;
    case kFastCacheFileFlags:
        return CFastCacheCursor::kFileFlagRecordSize;
    default:
        return 0;
    }
}

bool CEngineState::IsUsableLayerScale(double scale)
{
    return scale > 0.0 && std::isfinite(scale);   // a NaN fails the comparison
}

bool CEngineState::IsLayerRecordUsable(const uint8_t* record)
{
    if (std::memcmp(record, kLayerMagic, sizeof kLayerMagic) != 0 || record[kLayerVersionOffset] > kLayerMaxVersion) {
        return false;
    }
    const uint32_t* scales = (record[kLayerFlagsOffset] & kLayerLayoutAFlag) != 0 ? kLayoutAScaleOffsets
                                                                                  : kLayoutBScaleOffsets;
    return IsUsableLayerScale(EngLeDouble(record + scales[0])) && IsUsableLayerScale(EngLeDouble(record + scales[1]));
}

CEngineState::CEngineState()
{
    CEngineServices* services = EngGetServices();
    IEngSyncProvider* sync = services != nullptr ? services->SyncProvider() : nullptr;
    m_lock = sync != nullptr ? sync->CreateLock() : nullptr;
}

CEngineState::~CEngineState()
{
    ReleaseCache();
    delete m_lock;
    ClearList();
    EngFree(m_entries);
}

void CEngineState::Lock()
{
    if (m_lock != nullptr) {
        m_lock->Enter();
    }
}

void CEngineState::Unlock()
{
    if (m_lock != nullptr) {
        m_lock->Leave();
    }
}

void CEngineState::ClearList()
{
    for (uint32_t i = 0; i < m_count; ++i) {
        std::destroy_at(&m_entries[i]);
    }
    m_count = 0;
    m_global = false;
    m_listLoaded = false;
}

bool CEngineState::AppendEntry(CFastCacheEntry& entry)
{
    if (m_count == m_capacity) {
        const uint32_t capacity = m_capacity + kGrowthStep;
        auto* entries = static_cast<CFastCacheEntry*>(EngAlloc(sizeof(CFastCacheEntry) * capacity));
        if (entries == nullptr) {
            return false;
        }
        for (uint32_t i = 0; i < m_count; ++i) {
            new (&entries[i]) CFastCacheEntry;
            for (int kind = 0; kind < kFastCacheKinds; ++kind) {
                entries[i].paths[kind].AssignShared(m_entries[i].paths[kind]);
            }
            std::destroy_at(&m_entries[i]);
        }
        EngFree(m_entries);
        m_entries = entries;
        m_capacity = capacity;
    }
    new (&m_entries[m_count]) CFastCacheEntry;
    for (int kind = 0; kind < kFastCacheKinds; ++kind) {
        m_entries[m_count].paths[kind].AssignShared(entry.paths[kind]);
    }
    ++m_count;
    return true;
}

void CEngineState::LoadCacheList(IFastCacheSource& source)
{
    if (m_lock == nullptr) {
        return;
    }
    ReleaseCache();
    ClearList();

    CFastCacheEntry global;
    CRefStrStd firstPath;
    if (source.GetFirstEntryPath(&firstPath)) {
        CRefStrStd directory;
        CProviderFile::GetDirectory(firstPath.c_str(), &directory);
        for (int kind = 0; kind < kFastCacheKinds; ++kind) {
            CRefStrStd path;
            if (Append(directory, kGlobalNames[kind], &path) && CProviderFile::Exists(path.c_str())) {
                m_global = true;
                global.paths[kind] = path;
            }
        }
    }
    if (m_global) {
        AppendEntry(global);
    } else {
        const uint32_t maps = source.GetMapCount();
        for (uint32_t map = 0; map < maps; ++map) {
            CFastCacheEntry entry;
            CIniFile* ini = source.GetIniFile(map);
            CRefStrStd mapPath;
            if (ini != nullptr && source.GetMapPath(map, &mapPath)) {
                CRefStrStd directory;
                CProviderFile::GetDirectory(mapPath.c_str(), &directory);
                for (int kind = 0; kind < kFastCacheKinds; ++kind) {
                    char value[kMaxLauncherValue + 1];
                    if (ini->GetString(kLauncherSection, kLauncherKeys[kind], "", value, sizeof value) > 0) {
                        Append(directory, value, &entry.paths[kind]);
                    }
                }
            }
            if (!AppendEntry(entry)) {
                break;
            }
        }
    }
    m_listLoaded = true;
}

void CEngineState::SelectCache(uint32_t map, int kind)
{
    if (map == kReleaseMap) {
        ReleaseCache();
        return;
    }
    const uint32_t recordSize = RecordSizeOf(kind);
    if (!m_listLoaded || recordSize == 0) {
        return;
    }
    const CFastCacheEntry* entry = GetEntry(m_global ? 0 : map);
    const CRefStrStd none;
    LoadCacheFile(entry != nullptr ? entry->paths[kind] : none, recordSize, kind);
}

void CEngineState::ReleaseCache()
{
    EngFastCacheCursor.Clear();
    m_cacheLoaded = false;
    m_loadedPath.Release();
}

void CEngineState::LoadCacheFile(const CRefStrStd& path, uint32_t recordSize, int kind)
{
    if (m_cacheLoaded && std::strcmp(m_loadedPath.c_str(), path.c_str()) == 0) {
        return;
    }
    ReleaseCache();
    if (!path.IsEmpty() && CProviderFile::Exists(path.c_str())) {
        CProviderFile file(path.c_str());
        const int32_t size = file.Size();
        // A rejected file is not reported: the start-up steps simply read the map files.
        if (file.IsOpen() && size >= 0 && static_cast<uint32_t>(size) % recordSize == 0) {
            const size_t words = (static_cast<size_t>(size) + 3) / 4 * 4;
            auto* buffer = static_cast<uint8_t*>(EngPoolAlloc(words, 1));
            bool usable = buffer != nullptr && file.ReadFromStart(buffer, size);
            for (int32_t at = 0; usable && kind == kFastCacheLayer && at < size; at += static_cast<int32_t>(recordSize)) {
                usable = IsLayerRecordUsable(buffer + at);
            }
            if (usable) {
                EngFastCacheCursor.Attach(buffer, static_cast<size_t>(size), recordSize);
            } else {
                EngPoolFree(buffer);
            }
        }
    }
    m_cacheLoaded = true;
    m_loadedPath = path;
}
