// How a layer query visits the cells of a layer: box and point walks of the two layer
// organisations (a grid of cells, indexed cells), lent by a map context's walk pools, and the
// near walk base of the ring searches. Where the walks go next (begin, next cell, a grid
// cell's box from its number, the end of an index chain) is the cell containers' business,
// reached through ICellWalkServices.
#pragma once

#include "CCoordSystem.h"
#include "GeoTypes.h"

#include <cstdint>

class CLayerShared;
struct CLayerData;
class CCellWalk;
class CGridCellWalk;
class CIndexCellWalk;
class CNearCellWalk;

class ICellWalkServices {
public:
    virtual ~ICellWalkServices() = default;
    // 1 when the walk stands on its first cell of the box.
    virtual int Begin(CCellWalk* walk, const CMapBox& box, CLayerShared* layer, CLayerData* data, uint8_t flag) = 0;
    // 1 when the walk stands on a further cell.
    virtual int NextCell(CCellWalk* walk) = 0;
    // The box of a grid cell from its number.
    virtual void DecodePart(uint32_t cellCode, CMapBox* box, const CLayerShared* layer) = 0;
    // Follows an indexed walk's chain to its end.
    virtual void IndexChainLast(CIndexCellWalk* walk) = 0;
    // Frees an indexed walk's text records.
    virtual void ClearTextRecords(CIndexCellWalk* walk) = 0;
    // A near walk around p within radius (-1: the layer's farthest corner); 1 when set up.
    virtual int BeginNear(CNearCellWalk* walk, GeoMapPoint p, int32_t radius, CLayerShared* layer, CLayerData* data,
                          uint8_t stepwise) = 0;
    // Opens a suspended near walk's next ring; 1 when the walk stands on a cell of it.
    virtual int ContinueNear(CNearCellWalk* walk) = 0;
    // The walk is cleared or destroyed: whatever the services keep for it goes.
    virtual void Forget(CCellWalk*) {}
};

// Null clears; the services must outlive every walk.
void EngSetCellWalkServices(ICellWalkServices* services);
ICellWalkServices* EngGetCellWalkServices();

class CCellWalk {
public:
    static constexpr uint8_t kPrepared = 0x01;
    static constexpr uint8_t kOnCell = 0x02;

    CCellWalk() = default;
    CCellWalk(const CCellWalk&) = delete;
    CCellWalk& operator=(const CCellWalk&) = delete;

    // Slots in the order the queries know them.
    virtual void Prepare() = 0;
    virtual ~CCellWalk();
    virtual void Finish() {}
    virtual int Fourth() { return 0; }
    virtual int IsCellInside(int32_t a, int32_t b) { return IsCellInsideBox(a, b); }
    virtual int NextCell();
    virtual int Begin(const CMapBox& box, CLayerShared* layer, CLayerData* data, uint8_t flag);
    virtual int Continue() { return 0; }
    // Empties the walk for its next query: a pooled walk is cleared this way, not destroyed.
    virtual void Clear();

    void EnsurePrepared();
    // 1 when the prepared cell box lies inside the query box (edges may meet).
    int IsCellInsideBox(int32_t a, int32_t b);
    // A next-cell step calls this when the walk moves: the new cell is not prepared yet.
    void MovedToCell(int32_t number);

    uint8_t flags = 0;
    int32_t cellNumber = -1;
    CLayerShared* layer = nullptr;
    CMapBox cellBox{0, 0, 0, 0};
    CMapBox queryBox{0, 0, 0, 0};
    uint8_t suspended = 0;
};

class CGridCellWalk final : public CCellWalk {
public:
    static constexpr int kSlots = 32;

    CGridCellWalk() { Clear(); }
    void Prepare() override;
    void Clear() override;

    int32_t cellPosition[2];
    int32_t slots[kSlots][4];
    uint8_t gridFlags = 0;
};

class CIndexCellWalk final : public CCellWalk {
public:
    CIndexCellWalk() { ResetFields(); }
    ~CIndexCellWalk() override;
    void Prepare() override;
    void Finish() override;
    void Clear() override;

    CMapBox entryBox{0, 0, 0, 0};
    uint32_t chainPosition = 0;
    void* textRecords = nullptr;
    uint32_t textRecordCount = 0;
    int32_t value = -1;
    double unitFactor = 1.0;
    double scratch[2] = {-360.0, -360.0};

private:
    void ResetFields();
};

// The base of the ring walks around a point.
class CNearCellWalk : public CCellWalk {
public:
    static constexpr int32_t kDefaultRingWidth = 5000;

    int Fourth() override { return 1; }
    int Continue() override;
    int BeginNear(GeoMapPoint p, int32_t radius, CLayerShared* walkLayer, CLayerData* data, uint8_t stepwiseFlag);
    // -1 when the whole prepared cell lies within the radius of the point, else 0; the answer is
    // kept until the walk moves to another cell.
    int IsCellInside(int32_t a, int32_t b) override;
    // 1 when p lies within the radius.
    int IsNear(GeoMapPoint p);
    void ForgetCell() { insideFlags = 0; }

    CCoordSystem* coords = nullptr;
    GeoMapPoint point{0, 0};
    double radiusSquared = 0.0;
    int32_t maxRadius = 0;
    int32_t ringWidth = kDefaultRingWidth;
    int32_t outerRadius = 0;
    int32_t innerRadius = 0;
    int32_t ringCount = 0;
    uint8_t stepwise = 0;
    uint8_t insideFlags = 0;   // bit 1 answer kept, bit 0 the answer
};

// Near walks of the two organisations; made per query.
class CNearGridWalk final : public CNearCellWalk {
public:
    void Prepare() override;
};

class CNearIndexWalk final : public CNearCellWalk {
public:
    void Prepare() override { cellBox = entryBox; }
    CMapBox entryBox{0, 0, 0, 0};
};

// The two walk pools of a map context: 20 walks of each organisation, lent one query at a time;
// a walk asked for while all 20 are lent is made apart and destroyed on release.
struct CLayerDataBuffers {
    static constexpr int kPooled = 20;

    // From the engine pool; null when memory runs out.
    static CLayerDataBuffers* Create();
    static void Free(CLayerDataBuffers* buffers);

    // Null only when memory runs out.
    CGridCellWalk* AcquireGridWalk();
    CIndexCellWalk* AcquireIndexWalk();
    void ReleaseGridWalk(CGridCellWalk* walk);
    void ReleaseIndexWalk(CIndexCellWalk* walk);
    int LentGridWalks() const;
    int LentIndexWalks() const;

    CGridCellWalk* gridWalks = nullptr;     // kPooled objects
    uint8_t* gridLent = nullptr;            // kPooled flags
    CIndexCellWalk* indexWalks = nullptr;
    uint8_t* indexLent = nullptr;
};
