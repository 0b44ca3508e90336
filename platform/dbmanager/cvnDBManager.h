// The map-database handle manager: owns the engine's memory region, the set of open maps
// and the drawing-resource tables, and lends map handles to threads. A thread obtains one
// handle and keeps it until it gives it back; only that thread may give it back.
#pragma once

#include <cstdint>
#include <memory>

#include "IMapDbSet.h"
#include "cvnOSAbstraction.h"

class DrawResourceTable;

class cvnDBManager {
public:
    // Left free beyond the engine's pool and the traffic area, in bytes.
    static constexpr uint32_t kSpareBytes = 512000;
    // What the engine's handle requests ask for.
    static constexpr int kHandleMode = 3;
    // Used when Init is given no drawing-resource path.
    static constexpr const char* kDefaultDrawResPath = "\\HDD\\APP\\draw_res.bin";

    cvnDBManager();
    // Frees whatever Shutdown did not.
    ~cvnDBManager();
    cvnDBManager(const cvnDBManager&) = delete;
    cvnDBManager& operator=(const cvnDBManager&) = delete;

    // Reserves heapSize + trafficHeapSize + kSpareBytes, opens the maps (mapCount paths of
    // mapFiles) and prepares initialHandles free handles. 0; -1 on any failure (logged; what
    // was created stays for Shutdown). A missing drawing-resource file is logged only.
    int Init(uint32_t heapSize, uint32_t trafficHeapSize, const char* const* mapFiles, uint32_t mapCount,
             int initialHandles, const char* drawResPath);

    // 0 with the calling thread's handle (the same one until it gives it back); -1 with null.
    int ObtainHandle(CMapHandle*& handle);
    // 0 when the handle was the calling thread's: it went back to the engine, or, when the
    // engine keeps it lent, to the pool's free handles until the maps close; -1 otherwise.
    int ReleaseHandle(CMapHandle* handle);
    // The open maps; null without maps.
    CMapList* GetMapList() const;
    // Closes the maps, frees the region and the handle entries. 0, or -1 at the first failure.
    // A second call does nothing more.
    int Shutdown();

private:
    struct Entry;
    class Guard;

    void FreeEntries();
    void Append(Entry* entry);

    IMapDbSet* m_instance = nullptr;
    void* m_region = nullptr;
    // Absent when it could not be allocated: the operations then run without locking.
    cvnOSCriticalSection_t* m_lock = nullptr;
    Entry* m_head = nullptr;
    std::unique_ptr<DrawResourceTable> m_drawResources;
};
