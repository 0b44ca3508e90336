// The fast start-up cache state of one engine start-up: the list of cache paths per map, and
// which cache file is loaded into the shared cursor (EngFastCacheCursor). Users hold the lock
// from before their first SelectCache to after their ReleaseCache.
//
// Cache files are outside input: a file whose size is not a whole number of records, that
// cannot be read, or (layer caches) holding a record without the layer magic, with a version
// above 1 or a scale that is not a positive finite number is rejected: the cursor stays empty,
// nothing is reported, and the start-up steps read the map files as usual.
#pragma once

#include "CFastCacheEntry.h"
#include "CRefStrStd.h"

#include <cstdint>

class IEngLock;
class IFastCacheSource;

class CEngineState {
public:
    static constexpr uint32_t kReleaseMap = 0xFFFF;
    static constexpr uint32_t kGrowthStep = 10;
    // Cache files of the whole map set, in the directory of its first entry, by kind.
    static constexpr const char* kGlobalNames[kFastCacheKinds] = {"fast_lay.dta", "fast_db.dta", "fast_cache.dta"};
    // Per-map cache files named in a map's configuration, by kind.
    static constexpr const char* kLauncherSection = "LAUNCHER_DATA";
    static constexpr const char* kLauncherKeys[kFastCacheKinds] = {"LAY", "ATTR_DB", "ARC_CACHE"};
    static constexpr uint32_t kMaxLauncherValue = 259;   // characters

    // Layer records hold a layer file's header; the parts of it checked before use.
    static constexpr char kLayerMagic[4] = {'M', 'H', 'G', 'O'};
    static constexpr uint32_t kLayerVersionOffset = 6;
    static constexpr uint32_t kLayerFlagsOffset = 7;
    static constexpr uint8_t kLayerMaxVersion = 1;
    static constexpr uint8_t kLayerLayoutAFlag = 0x80;
    static constexpr uint32_t kLayoutAScaleOffsets[2] = {8, 16};
    static constexpr uint32_t kLayoutBScaleOffsets[2] = {32, 40};

    // Whether a layer header's scale is usable: any other turns every coordinate into garbage.
    // The layer set-up applies the same test to headers from files and from cache records.
    static bool IsUsableLayerScale(double scale);

    // Record size of each kind.
    static uint32_t RecordSizeOf(int kind);
    // Whether a 92-byte layer record passes the checks above.
    static bool IsLayerRecordUsable(const uint8_t* record);

    CEngineState();
    ~CEngineState();
    CEngineState(const CEngineState&) = delete;
    CEngineState& operator=(const CEngineState&) = delete;

    // Builds the list: the map set's global cache files when any exists in the directory of
    // its first entry (one entry then serves every map), else each map's files named in its
    // configuration's LAUNCHER_DATA section, relative to the directory of the map's file.
    // Does nothing without a lock.
    void LoadCacheList(IFastCacheSource& source);

    void Lock();
    void Unlock();
    // Loads the map's cache of the kind into the cursor (entry 0 for every map with global
    // files); the same file twice in a row keeps the cursor as it is. kReleaseMap releases.
    // Nothing before the list is loaded.
    void SelectCache(uint32_t map, int kind);
    // Frees the loaded file and clears the cursor.
    void ReleaseCache();

    bool IsGlobal() const { return m_global; }
    bool IsListLoaded() const { return m_listLoaded; }
    bool IsCacheLoaded() const { return m_cacheLoaded; }
    uint32_t GetEntryCount() const { return m_count; }
    // Null outside the list.
    const CFastCacheEntry* GetEntry(uint32_t index) const { return index < m_count ? &m_entries[index] : nullptr; }

private:
    void ClearList();
    bool AppendEntry(CFastCacheEntry& entry);
    void LoadCacheFile(const CRefStrStd& path, uint32_t recordSize, int kind);

    IEngLock* m_lock = nullptr;
    bool m_global = false;
    bool m_listLoaded = false;
    bool m_cacheLoaded = false;
    CFastCacheEntry* m_entries = nullptr;
    uint32_t m_capacity = 0;
    uint32_t m_count = 0;
    CRefStrStd m_loadedPath;
};
