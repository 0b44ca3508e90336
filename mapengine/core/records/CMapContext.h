// What one user of the map engine needs to read map data: a view of the layer data, the
// address database objects, the coordinate system, the unit and marine tables, scale values
// and a private work buffer for the embedded database.
//
// The engine owns one context; each lent map gets a clone. A plain clone shares the source's
// objects (and must not outlive it); a session clone opens its own layer view and, when
// asked, its own database objects, so that two threads can read the same map set at once.
// A context is used by one thread at a time; the shared holders count across threads.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

struct CLayerData;
class IExternalDBase;
class CSearchTable;
class CMarineTypeTable;
class CCoordinateSystem;
class CUnitObject;
class IPlaceSearchConfig;
class IPhonemeSet;

// Two 32-bit scale values; allocated with EngAlloc, freed by the context that owns it.
struct MapScalePair {
    int32_t first;
    int32_t second;
};

class CMapContext {
public:
    // Bytes of the embedded database's work buffer of each context.
    static constexpr size_t kWorkBufferSize = 44376;

    CMapContext();
    ~CMapContext();
    CMapContext(const CMapContext&) = delete;
    CMapContext& operator=(const CMapContext&) = delete;

    // True once layer data, coordinate system, scale pair, unit object and marine table are set.
    bool IsValid() const;

    // A plain clone: shares everything but the coordinate system (copied) and the work buffer
    // (its own). Null when memory runs out; the clone is not checked further, IsValid tells.
    static CMapContext* Clone(const CMapContext& source);
    // A session clone with its own layer view (mode 2 when layerMode is set, else 1) and, with
    // ownDatabases, its own database objects on its own database handle.
    static CMapContext* CloneForSession(CMapContext& source, int layerMode, int ownDatabases);

    // The database handle: a cell of the database allocator holding the work buffer's address,
    // made on first request. Null when memory runs out.
    void* GetDbHandle();
    // Null when the work buffer could not be allocated.
    void* GetWorkBuffer() const;

    // Releases the contents; a plain clone gives back only its coordinate system.
    void Release();

    // Filled by the engine start-up; Release frees what this context owns.
    CLayerData* layerData = nullptr;
    IExternalDBase* addressDb = nullptr;
    CSearchTable* searchTable = nullptr;
    MapScalePair* scalePair = nullptr;
    CMarineTypeTable* marineTable = nullptr;
    CCoordinateSystem* coordSystem = nullptr;
    CUnitObject* unitObject = nullptr;
    uint32_t unitValue = 0;
    IPlaceSearchConfig* placeSearch = nullptr;
    IPhonemeSet* phonemeSet = nullptr;   // with the databases: owned when ownsDatabases
    double values[3] = {-1.0, 0.1, 1.0};
    int ownsDatabases = 1;   // 1: Release destroys addressDb, searchTable, placeSearch and phonemeSet
    int session = 1;         // 1 for the engine's own context and session clones

    // Number of contexts sharing this context's database handle (0 without one); for checks.
    int32_t DbHandleShares() const;

private:
    // A reference-counted holder of one block: the work buffer or the database handle cell.
    struct Holder {
        void* object;
        std::atomic<int32_t> count;
        void (*free)(void* object);
    };

    static Holder* NewHolder(void* object, void (*free)(void*));
    static void Share(Holder* holder);
    static void Drop(Holder*& holder);
    void ShareDbHandle(const CMapContext& source);

    Holder* m_workBuffer = nullptr;
    Holder* m_dbHandle = nullptr;
};
