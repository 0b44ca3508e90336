// The map service's set of open map databases, as the handle manager uses it: create the
// set over the engine's memory, open the maps, lend map handles to threads, close.
// The map service defines these; until it is built the tests supply a stand-in.
#pragma once

#include <cstdint>

// A map handle for one thread's queries; opaque outside the map service.
class CMapHandle;

// A stretch of memory the engine works in.
struct EngMemoryArea {
    void* start = nullptr;
    uint32_t size = 0;
};

// What opening the maps takes besides the file list: the drawing-resource tables, all zero
// when none were loaded.
struct CMapStartParams {
    static constexpr int kTableCount = 6;
    const void* tables[kTableCount] = {};
    uint16_t counts[kTableCount] = {};
};

// The list of installed maps, as the map engine presents it (mapengine/config/CMapList.h);
// only passed on here.
class CMapList;

class CMapDbSet {
public:
    // Handles the engine lends at once.
    static constexpr int kMaxHandles = 16;

    // The process-wide set over engineMemory; trafficArea (may be null) can be freed once
    // OpenMaps returned. Null when the set cannot be created.
    static CMapDbSet* Create(const EngMemoryArea* engineMemory, int mode, const EngMemoryArea* trafficArea,
                             const EngMemoryArea* area);

    virtual ~CMapDbSet() = default;

    // Creates and starts the engine over the container files: 0 when the maps are open.
    virtual int OpenMaps(const char* const* paths, uint16_t count, const CMapStartParams* params, int flags) = 0;
    // Null when no maps are open.
    virtual CMapList* GetMapList() = 0;
    // Non-zero while maps are open.
    virtual int IsOpen() = 0;
    // Null when kMaxHandles are out or the map cannot be opened.
    virtual CMapHandle* AcquireMap(int mode) = 0;
    // True when the handle was given back.
    virtual bool ReleaseMap(CMapHandle* handle) = 0;
    // 0; closes the maps and deletes the map list.
    virtual int CloseAll() = 0;
};

// The engine's error callback: a small code (0 memory exhausted, 1 decompression failed,
// 2 decompression buffer or data error, 3 file access failed, 4 route set-up step failed).
using EngOpenCallback = void (*)(int errorCode);
void EngSetOpenCallback(EngOpenCallback callback);
