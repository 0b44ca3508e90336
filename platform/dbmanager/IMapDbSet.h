// The map service's set of open map databases, as the handle manager uses it: create the
// set over the engine's memory, open the maps, lend map handles to threads, close.
// The platform does not link the map service: whoever starts the process (main, or a test
// with its stand-in) installs the maker of the set before the handle manager starts.
#pragma once

#include <cstdint>

// A map handle for one thread's queries; opaque outside the map service.
class CMapHandle;

// A stretch of memory the engine works in.
struct EngMemoryArea {
    void* start = nullptr;
    uint32_t size = 0;
};

// The drawing-resource tables handed to OpenMaps, all zero when none were loaded.
struct CDrawResourceParams {
    static constexpr int kTableCount = 6;
    const void* tables[kTableCount] = {};
    uint16_t counts[kTableCount] = {};
};

// The list of installed maps, as the map engine presents it (mapengine/config/CMapList.h);
// only passed on here.
class CMapList;

class IMapDbSet {
public:
    // Handles the engine lends at once.
    static constexpr int kMaxHandles = 16;

    virtual ~IMapDbSet() = default;

    // Creates and starts the engine over the container files: 0 when the maps are open.
    virtual int OpenMaps(const char* const* paths, uint16_t count, const CDrawResourceParams* params, int flags) = 0;
    // Null when no maps are open.
    virtual CMapList* GetMapList() = 0;
    // Non-zero while maps are open.
    virtual int IsOpen() = 0;
    // Null when kMaxHandles are out or the map cannot be opened.
    virtual CMapHandle* AcquireMap(int mode) = 0;
    // True when the handle was given back.
    virtual bool ReleaseMap(CMapHandle* handle) = 0;
    // 0; closes the maps and deletes the map list.
    virtual int Close() = 0;
};

// The engine's error callback: a small code (0 memory exhausted, 1 decompression failed,
// 2 decompression buffer or data error, 3 file access failed, 4 route set-up step failed).
using EngOpenCallback = void (*)(int errorCode);

// What makes the process-wide set and takes the engine's error callback.
struct CMapDbSetMaker {
    // The set over engineMemory; trafficArea (may be null) can be freed once OpenMaps
    // returned. Null when the set cannot be created.
    IMapDbSet* (*create)(const EngMemoryArea* engineMemory, int mode, const EngMemoryArea* trafficArea,
                         const EngMemoryArea* area) = nullptr;
    void (*setOpenCallback)(EngOpenCallback callback) = nullptr;
};

// Copies the maker (null uninstalls); install it while the handle manager is not running.
// Without a maker no set can be created.
void EngInstallMapDbSetMaker(const CMapDbSetMaker* maker);
// The set of the installed maker; null without one or when it fails.
IMapDbSet* EngCreateMapDbSet(const EngMemoryArea* engineMemory, int mode, const EngMemoryArea* trafficArea,
                             const EngMemoryArea* area);
// Hands the callback to the installed maker; nothing without one.
void EngSetOpenCallback(EngOpenCallback callback);
