#include "CCellWalk.h"

#include "EngMemory.h"
#include "GeoMetric.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<ICellWalkServices*> g_services{nullptr};

template <class Walk>
Walk* MakePool(uint8_t** flags)
{
    // The objects and their flags in one block, as one pool.
    const size_t objects = sizeof(Walk) * CLayerDataBuffers::kPooled;
    auto* block = static_cast<unsigned char*>(EngPoolAlloc(objects + CLayerDataBuffers::kPooled, 1));
    if (block == nullptr) {
        return nullptr;
    }
    auto* walks = reinterpret_cast<Walk*>(block);
    for (int i = 0; i < CLayerDataBuffers::kPooled; ++i) {
        new (&walks[i]) Walk();
    }
    *flags = block + objects;
    return walks;
}

template <class Walk>
void FreePool(Walk* walks)
{
    if (walks != nullptr) {
        std::destroy_n(walks, CLayerDataBuffers::kPooled);
        EngPoolFree(walks);
    }
}

template <class Walk>
Walk* Acquire(Walk* walks, uint8_t* lent)
{
    for (int i = 0; walks != nullptr && i < CLayerDataBuffers::kPooled; ++i) {
        if (lent[i] == 0) {
            lent[i] = 1;
            return &walks[i];
        }
    }
    void* memory = EngPoolAlloc(sizeof(Walk), 1);
    return memory != nullptr ? new (memory) Walk() : nullptr;
}

template <class Walk>
void Release(Walk* walks, uint8_t* lent, Walk* walk)
{
    if (walk == nullptr) {
        return;
    }
    if (walks != nullptr && walk >= walks && walk < walks + CLayerDataBuffers::kPooled) {
        walk->Clear();
        lent[walk - walks] = 0;
        return;
    }
    walk->~Walk();
    EngPoolFree(walk);
}

template <class Walk>
int CountLent(const Walk* walks, const uint8_t* lent)
{
    return walks != nullptr ? static_cast<int>(std::count(lent, lent + CLayerDataBuffers::kPooled, 1)) : 0;
}

}  // namespace

void EngSetCellWalkServices(ICellWalkServices* services)
{
    g_services.store(services, std::memory_order_release);
}

ICellWalkServices* EngGetCellWalkServices()
{
    return g_services.load(std::memory_order_acquire);
}

// ---- CCellWalk ------------------------------------------------------------------------

int CCellWalk::Begin(const CMapBox& box, CLayerShared* walkLayer, CLayerData* data, uint8_t flag)
{
    ICellWalkServices* services = EngGetCellWalkServices();
    layer = walkLayer;
    queryBox = box;
    return services != nullptr ? services->Begin(this, box, walkLayer, data, flag) : 0;
}

int CCellWalk::NextCell()
{
    ICellWalkServices* services = EngGetCellWalkServices();
    return services != nullptr ? services->NextCell(this) : 0;
}

CCellWalk::~CCellWalk()
{
    if (ICellWalkServices* services = EngGetCellWalkServices()) {
        services->Forget(this);
    }
}

void CCellWalk::Clear()
{
    if (ICellWalkServices* services = EngGetCellWalkServices()) {
        services->Forget(this);
    }
    flags = 0;
    cellNumber = -1;
    layer = nullptr;
    cellBox = CMapBox{0, 0, 0, 0};
    queryBox = CMapBox{0, 0, 0, 0};
    suspended = 0;
}

void CCellWalk::EnsurePrepared()
{
    if (!(flags & kPrepared)) {
        Prepare();
        flags |= kPrepared;
    }
}

int CCellWalk::IsCellInsideBox(int32_t, int32_t)
{
    EnsurePrepared();
    return cellBox.minX >= queryBox.minX && cellBox.minY >= queryBox.minY && cellBox.maxX <= queryBox.maxX &&
                   cellBox.maxY <= queryBox.maxY
               ? 1
               : 0;
}

void CCellWalk::MovedToCell(int32_t number)
{
    cellNumber = number;
    flags = static_cast<uint8_t>((flags & ~kPrepared) | kOnCell);
}

// ---- Grid and indexed walks -------------------------------------------------------------

void CGridCellWalk::Prepare()
{
    if (ICellWalkServices* services = EngGetCellWalkServices()) {
        services->DecodePart(static_cast<uint32_t>(cellNumber), &cellBox, layer);
    }
}

void CGridCellWalk::Clear()
{
    CCellWalk::Clear();
    cellPosition[0] = cellPosition[1] = -1;
    for (auto& slot : slots) {
        std::fill(std::begin(slot), std::end(slot), -1);
    }
    gridFlags = static_cast<uint8_t>(gridFlags & ~0x03);
}

CIndexCellWalk::~CIndexCellWalk()
{
    if (textRecords != nullptr) {
        if (ICellWalkServices* services = EngGetCellWalkServices()) {
            services->ClearTextRecords(this);
        }
    }
}

void CIndexCellWalk::ResetFields()
{
    entryBox = CMapBox{0, 0, 0, 0};
    chainPosition = 0;
    value = -1;
    unitFactor = 1.0;
    scratch[0] = scratch[1] = -360.0;
}

void CIndexCellWalk::Prepare()
{
    cellBox = entryBox;
}

void CIndexCellWalk::Finish()
{
    if (ICellWalkServices* services = EngGetCellWalkServices()) {
        services->IndexChainLast(this);
    }
}

void CIndexCellWalk::Clear()
{
    if (textRecords != nullptr) {
        if (ICellWalkServices* services = EngGetCellWalkServices()) {
            services->ClearTextRecords(this);
        }
    }
    textRecords = nullptr;
    textRecordCount = 0;
    CCellWalk::Clear();
    ResetFields();
}

// ---- Near walks ----------------------------------------------------------------------------

int CNearCellWalk::IsCellInside(int32_t, int32_t)
{
    if (insideFlags & 0x02) {
        return (insideFlags & 0x01) ? -1 : 0;
    }
    EnsurePrepared();
    if (coords == nullptr) {
        insideFlags = 0x02;
        return 0;
    }
    // The farthest point of the cell is a corner on its farther x edge.
    const int64_t toMin = std::llabs(static_cast<int64_t>(point.x) - cellBox.minX);
    const int64_t toMax = std::llabs(static_cast<int64_t>(point.x) - cellBox.maxX);
    const int32_t edge = toMin >= toMax ? cellBox.minX : cellBox.maxX;
    const double a = GeoDistanceSquared(*coords, point, GeoMapPoint{edge, cellBox.minY});
    const double b = GeoDistanceSquared(*coords, point, GeoMapPoint{edge, cellBox.maxY});
    const bool inside = std::max(a, b) <= radiusSquared;
    insideFlags = static_cast<uint8_t>(0x02 | (inside ? 0x01 : 0x00));
    return inside ? -1 : 0;
}

int CNearCellWalk::Continue()
{
    ICellWalkServices* services = EngGetCellWalkServices();
    return services != nullptr ? services->ContinueNear(this) : 0;
}

int CNearCellWalk::BeginNear(GeoMapPoint p, int32_t radius, CLayerShared* walkLayer, CLayerData* data,
                             uint8_t stepwiseFlag)
{
    ICellWalkServices* services = EngGetCellWalkServices();
    layer = walkLayer;
    point = p;
    stepwise = stepwiseFlag;
    return services != nullptr ? services->BeginNear(this, p, radius, walkLayer, data, stepwiseFlag) : 0;
}

void CNearGridWalk::Prepare()
{
    if (ICellWalkServices* services = EngGetCellWalkServices()) {
        services->DecodePart(static_cast<uint32_t>(cellNumber), &cellBox, layer);
    }
}

int CNearCellWalk::IsNear(GeoMapPoint p)
{
    return coords != nullptr && GeoDistanceSquared(*coords, point, p) <= radiusSquared ? 1 : 0;
}

// ---- Pools ----------------------------------------------------------------------------------

CLayerDataBuffers* CLayerDataBuffers::Create()
{
    void* memory = EngPoolAlloc(sizeof(CLayerDataBuffers), 1);
    if (memory == nullptr) {
        return nullptr;
    }
    auto* buffers = new (memory) CLayerDataBuffers();
    buffers->gridWalks = MakePool<CGridCellWalk>(&buffers->gridLent);
    buffers->indexWalks = MakePool<CIndexCellWalk>(&buffers->indexLent);
    if (buffers->gridWalks == nullptr || buffers->indexWalks == nullptr) {
        Free(buffers);
        return nullptr;
    }
    return buffers;
}

void CLayerDataBuffers::Free(CLayerDataBuffers* buffers)
{
    if (buffers != nullptr) {
        FreePool(buffers->gridWalks);
        FreePool(buffers->indexWalks);
        buffers->~CLayerDataBuffers();
        EngPoolFree(buffers);
    }
}

CGridCellWalk* CLayerDataBuffers::AcquireGridWalk()
{
    return Acquire(gridWalks, gridLent);
}

CIndexCellWalk* CLayerDataBuffers::AcquireIndexWalk()
{
    return Acquire(indexWalks, indexLent);
}

void CLayerDataBuffers::ReleaseGridWalk(CGridCellWalk* walk)
{
    Release(gridWalks, gridLent, walk);
}

void CLayerDataBuffers::ReleaseIndexWalk(CIndexCellWalk* walk)
{
    Release(indexWalks, indexLent, walk);
}

int CLayerDataBuffers::LentGridWalks() const
{
    return CountLent(gridWalks, gridLent);
}

int CLayerDataBuffers::LentIndexWalks() const
{
    return CountLent(indexWalks, indexLent);
}
