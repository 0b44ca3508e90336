#include "CRecordDecoder.h"

#include "CCellRef.h"
#include "CLayerCell.h"
#include "CLayerCellTable.h"
#include "CLayerShared.h"
#include "GeoMetric.h"
#include "MapDatabaseServices.h"

#include <cmath>
#include <cstring>

namespace {

uint16_t U16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}
int32_t I32(const uint8_t* p)
{
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

// ---- Base defaults ------------------------------------------------------------------

void BaseReset(CRecordDecoder* d)
{
    d->key = CFeaturePos{0xFFFF, 0, 0xFFFFFFFFu, 0xFFFF};
    d->state = CRecordDecoder::kStateEmpty;
    d->record = nullptr;
    d->readOffset = 0;
    d->recordSize = 0;
    d->attributes.mask = 0;
    d->attributes.flags = 0;
    d->attributes.classByte = 0;
    d->attributes.values[0] = d->attributes.values[1] = 0;
}

template <class Op>
void FreeStack(CRecordDecoder::Stack<Op>& stack)
{
    EngPoolFreeKind(kPoolKindDecoderSlot, stack.slots);
    stack.slots = nullptr;
    stack.count = 0;
}

void BaseDestroy(CRecordDecoder* d)
{
    FreeStack(d->reset);
    FreeStack(d->destroy);
    FreeStack(d->parse);
    FreeStack(d->intersect);
    FreeStack(d->overlap);
    FreeStack(d->distance);
    FreeStack(d->visit);
    FreeStack(d->nearest);
}

void BaseParse(CRecordDecoder*) {}

int BaseIntersect(CRecordDecoder*, const CGeoBox&, int* outFlag)
{
    if (outFlag != nullptr) {
        *outFlag = 0;
    }
    return 0;
}

int BaseOverlap(CRecordDecoder* d, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    return d->box[2] < x1 || d->box[0] > x2 || d->box[3] < y1 || d->box[1] > y2 ? 0 : 1;
}

double BaseDistance(CRecordDecoder*, GeoPoint)
{
    return 0.0;
}

int BaseVisit(CRecordDecoder*, uintptr_t, uintptr_t, void*, uintptr_t)
{
    return 1;
}

void BaseNearest(CRecordDecoder* d, GeoPoint, double, GeoPoint* outPoint, uint16_t* outPart)
{
    // The integer mean of the corners, in 64 bits so that wide boxes do not overflow.
    const GeoMapPoint centre{static_cast<int32_t>((static_cast<int64_t>(d->box[0]) + d->box[2]) / 2),
                             static_cast<int32_t>((static_cast<int64_t>(d->box[1]) + d->box[3]) / 2)};
    if (outPoint != nullptr) {
        *outPoint = CCoordSystem::ToDegrees(d->scale, centre);
    }
    if (outPart != nullptr) {
        *outPart = 0;
    }
}

template <class Op>
int MakeStack(CRecordDecoder::Stack<Op>& stack, uint16_t capacity, Op base)
{
    static_assert(sizeof(Op) == sizeof(CRecordDecoder::AnyOp));
    stack.slots = static_cast<Op*>(EngPoolAllocKind(kPoolKindDecoderSlot, capacity));
    if (stack.slots == nullptr) {
        return 0;
    }
    stack.slots[0] = base;
    stack.count = 1;
    return 1;
}

void RunResets(CRecordDecoder* d)
{
    for (uint16_t i = d->reset.count; i > 0; --i) {
        d->reset.slots[i - 1](d);
    }
}

}  // namespace

int CRecordDecoder::Reset(CRecordDecoder* d, uint16_t capacity)
{
    if (d == nullptr || capacity == 0) {
        return 0;
    }
    d->coords.k = 1.0;
    d->coords.scale = &d->scale;
    std::memset(d->cellFrame, 0, sizeof d->cellFrame);
    d->state = kStateEmpty;
    d->failed = 0;
    d->key = CFeaturePos{0xFFFF, 0xFFFF, 0xFFFFFFFFu, 0xFFFFFFFFu};
    d->readOffset = 0;
    d->recordSize = 0;
    d->record = nullptr;
    d->kind = kBaseKind;
    d->longHeader = 1;
    d->capacity = capacity;
    const int made = MakeStack<ResetOp>(d->reset, capacity, &BaseReset) &&
                     MakeStack<DestroyOp>(d->destroy, capacity, &BaseDestroy) &&
                     MakeStack<ParseOp>(d->parse, capacity, &BaseParse) &&
                     MakeStack<IntersectOp>(d->intersect, capacity, &BaseIntersect) &&
                     MakeStack<OverlapOp>(d->overlap, capacity, &BaseOverlap) &&
                     MakeStack<DistanceOp>(d->distance, capacity, &BaseDistance) &&
                     MakeStack<VisitOp>(d->visit, capacity, &BaseVisit) &&
                     MakeStack<NearestOp>(d->nearest, capacity, &BaseNearest);
    if (!made) {
        BaseDestroy(d);
        return 0;
    }
    d->attributes.mask = 0;
    d->attributes.flags = 0;
    d->attributes.classByte = 0;
    return 1;
}

void CRecordDecoder::ReadCellFrame(CRecordDecoder* d, const CLayerCell* cell)
{
    const CLayerShared* layer = cell->table != nullptr ? cell->table->record : nullptr;
    if (layer != nullptr) {
        d->scale.scale[0] = layer->xScale;
        d->scale.scale[1] = layer->yScale;
        d->scale.origin[0] = layer->xOffset;
        d->scale.origin[1] = layer->yOffset;
        d->layerFlags[0] = layer->common[4];
        d->layerFlags[1] = layer->Flags();
    }
    d->coords.scale = &d->scale;
    for (int i = 0; i < 4; ++i) {
        d->cellFrame[i] = static_cast<int32_t>(cell->header[i]);
    }
    if (d->owner != nullptr) {
        d->owner->cellValues[0] = cell->values[0];
        d->owner->cellValues[1] = cell->values[1];
    }
}

void CRecordDecoder::LoadRecord(CRecordDecoder* d, const uint8_t* record, uint32_t available, const CFeaturePos& pos,
                                const CLayerCell* cell)
{
    if (d == nullptr) {
        return;
    }
    RunResets(d);
    // Cleared per record: a decoder that met one broken record must still read the next.
    d->failed = 0;
    d->key = pos;
    const uint16_t bodyStart = static_cast<uint16_t>(kHeaderSize + (d->longHeader ? 1 : 0));
    // The size comes from the file: it must cover the header and stay inside the cell.
    if (record != nullptr && cell != nullptr && available >= kHeaderSize && U16(record) >= bodyStart &&
        U16(record) <= available) {
        ReadCellFrame(d, cell);
        d->record = record;
        d->recordSize = U16(record);
        d->readOffset = bodyStart;
        // The relative box is 32-bit; the sums wrap like the stored coordinates do.
        for (int i = 0; i < 4; ++i) {
            const uint32_t origin = static_cast<uint32_t>(d->cellFrame[i & 1]);
            d->box[i] = static_cast<int32_t>(static_cast<uint32_t>(I32(record + 4 + 4 * i)) + origin);
        }
        d->state = kStatePositioned;
    } else {
        d->failed = 1;
    }
    if (!d->failed) {
        d->parse.Top()(d);
        if (!d->failed) {
            d->state = kStateParsed;
        }
    }
}

void CRecordDecoder::Load(CRecordDecoder* d, const CFeaturePos& pos, CCellRef* cellRef)
{
    if (d == nullptr) {
        return;
    }
    CCellRef temporary;
    if (cellRef == nullptr) {
        CCellRef::Make(&temporary, d->owner, pos);
        cellRef = &temporary;
    }
    LoadRecord(d, cellRef->Record(), cellRef->Available(), pos, cellRef->Cell());
}

void CRecordDecoder::ResetState(CRecordDecoder* d)
{
    if (d != nullptr) {
        RunResets(d);
    }
}

int CRecordDecoder::Destroy(CRecordDecoder* d)
{
    if (d == nullptr) {
        return 0;
    }
    // Kinds' releases first, the base's freeing of the slot arrays last; the count is read
    // before each call because slot 0 frees the array itself.
    for (uint16_t i = d->destroy.count; i > 0; --i) {
        d->destroy.slots[i - 1](d);
    }
    d->~CRecordDecoder();
    EngPoolFreeKind(kPoolKindRecordDecoder, d);
    return 1;
}

int CRecordDecoder::IntersectsBox(CRecordDecoder* d, const CGeoBox& box, int* outFlag)
{
    return d->state == kStateParsed ? d->intersect.Top()(d, box, outFlag) : 0;
}

int CRecordDecoder::OverlapsBox(CRecordDecoder* d, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    return d->state == kStateParsed ? d->overlap.Top()(d, x1, y1, x2, y2) : 0;
}

int CRecordDecoder::Callback(CRecordDecoder* d, uintptr_t a, uintptr_t b, void* data, uintptr_t c)
{
    return d->state == kStateParsed ? d->visit.Top()(d, a, b, data, c) : 1;
}

double CRecordDecoder::DistanceSquared(CRecordDecoder* d, GeoPoint point)
{
    GeoSetLatitudeFactor(d->coords, point);
    return d->distance.Top()(d, point);
}

double CRecordDecoder::Distance(CRecordDecoder* d, GeoPoint point)
{
    if (d->state != kStateParsed) {
        return 0.0;
    }
    GeoSetLatitudeFactor(d->coords, point);
    return std::sqrt(d->distance.Top()(d, point));
}

void CRecordDecoder::GetNearestPoint(CRecordDecoder* d, GeoPoint point, double value, GeoPoint* outPoint,
                                     uint16_t* outPart)
{
    if (d->state != kStateParsed) {
        if (outPart != nullptr) {
            *outPart = 0xFFFF;
        }
        return;
    }
    GeoSetLatitudeFactor(d->coords, point);
    d->nearest.Top()(d, point, value, outPoint, outPart);
}

void CRecordDecoder::GetBoundsGeo(const CRecordDecoder* d, CGeoBox* out)
{
    const CCoordScale& s = d->scale;
    out->minX = d->box[0] * s.scale[0] + s.origin[0];
    out->maxX = d->box[2] * s.scale[0] + s.origin[0];
    out->minY = d->box[1] * s.scale[1] + s.origin[1];
    out->maxY = d->box[3] * s.scale[1] + s.origin[1];
}
