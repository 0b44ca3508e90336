// The core of the record decoders: one object per decoder, positioned on one record of a
// layer cell, with eight operation stacks. Each record kind is built in levels (2 or 3); a
// level pushes its operation onto a stack: for reset and destroy every slot runs, top first,
// for the others only the top slot is called. Slot 0 holds the base level's defaults.
//
// A record in a cell: unsigned 16-bit size, 16 bits the core does not read, the record's box
// relative to the cell origin (minimum x, minimum y, maximum x, maximum y, signed 32-bit), then
// the body at byte 20 (21 with the long header). All little-endian.
//
// Decoders live in pool kind 3 records and their slot arrays in pool kind 4 records; the
// kinds' decoders (CreateRecordDecoder) build on Reset and free through Destroy.
#pragma once

#include "CCoordSystem.h"
#include "CCoordScale.h"
#include "EngPoolKinds.h"
#include "GeoTypes.h"

#include <cstddef>
#include <cstdint>
#include <new>

class CCellRef;
class CLayerCell;
struct CLayerData;

// The record of one layer cell: map index and layer id (the layer's number within its map, as
// the layer cache finds layers by it), cell number, record index (1-based, 0 none).
struct CFeaturePos {
    uint16_t mapIndex = 0xFFFF;
    uint16_t layerId = 0;
    uint32_t cellNumber = 0xFFFFFFFFu;
    uint32_t recordIndex = 0;
};

struct CRecordDecoder {
    static constexpr uint8_t kStateEmpty = 0;
    static constexpr uint8_t kStatePositioned = 1;
    static constexpr uint8_t kStateParsed = 2;
    static constexpr uint8_t kBaseKind = 255;
    static constexpr uint16_t kHeaderSize = 20;
    static constexpr uint16_t kAttributeBytes = 80;
    static constexpr uint8_t kNoIdentifierFlag = 0x01;   // in the second layer flag byte

    // Destroy ends the object through this, so a kind's own members end too.
    virtual ~CRecordDecoder() = default;

    using ResetOp = void (*)(CRecordDecoder*);
    using DestroyOp = void (*)(CRecordDecoder*);
    using ParseOp = void (*)(CRecordDecoder*);
    using IntersectOp = int (*)(CRecordDecoder*, const CGeoBox& box, int* outFlag);
    using OverlapOp = int (*)(CRecordDecoder*, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    using DistanceOp = double (*)(CRecordDecoder*, GeoPoint point);
    using VisitOp = int (*)(CRecordDecoder*, uintptr_t a, uintptr_t b, void* data, uintptr_t c);
    using NearestOp = void (*)(CRecordDecoder*, GeoPoint point, double value, GeoPoint* outPoint, uint16_t* outPart);
    using AnyOp = void (*)();

    template <class Op>
    struct Stack {
        Op* slots = nullptr;
        uint16_t count = 0;
        Op Top() const { return slots[count - 1]; }
    };

    struct Attributes {
        uint8_t area[kAttributeBytes];
        uint8_t mask;        // bit 1 flag byte present, bit 2 class byte present
        uint8_t flags;       // bits 0-4 value offset (valid with bit 5), bit 6 label
        uint8_t classByte;   // bits 0-1
        uint32_t values[2];
    };

    // Base initialisation, the first step of every kind's initialiser: 1, or 0 when the slot
    // arrays cannot be allocated (nothing is then held).
    static int Reset(CRecordDecoder* decoder, uint16_t capacity);
    // Loads the record at pos from the cell (null: none); available is the number of the
    // cell's bytes from the record on, and a record whose size passes them, or that is too
    // short for its header, fails unread. The caller reads state and failed.
    static void LoadRecord(CRecordDecoder* decoder, const uint8_t* record, uint32_t available, const CFeaturePos& pos,
                           const CLayerCell* cell);
    // Loads the record at pos through cellRef, or without one through a reference made for the
    // load on the decoder's owner. The caller reads state and failed.
    static void Load(CRecordDecoder* decoder, const CFeaturePos& pos, CCellRef* cellRef);
    // The layer's scale and flag bytes and the cell's frame into the decoder; the cell's two
    // values to the owner.
    static void ReadCellFrame(CRecordDecoder* decoder, const CLayerCell* cell);
    static void ResetState(CRecordDecoder* decoder);
    // 0 for null; else runs the destroy chain, frees the object and returns 1.
    static int Destroy(CRecordDecoder* decoder);

    // Dispatch through the top slot, guarded by the state (see each).
    static int IntersectsBox(CRecordDecoder* decoder, const CGeoBox& box, int* outFlag);   // 0 unless parsed
    static int OverlapsBox(CRecordDecoder* decoder, int32_t x1, int32_t y1, int32_t x2, int32_t y2);   // 0
    static int Callback(CRecordDecoder* decoder, uintptr_t a, uintptr_t b, void* data, uintptr_t c);  // 1
    static double DistanceSquared(CRecordDecoder* decoder, GeoPoint point);                           // unguarded
    static double Distance(CRecordDecoder* decoder, GeoPoint point);                                  // 0.0
    static void GetNearestPoint(CRecordDecoder* decoder, GeoPoint point, double value, GeoPoint* outPoint,
                                uint16_t* outPart);   // part -1 unless parsed
    // The record box in degrees (west, east, south, north).
    static void GetBoundsGeo(const CRecordDecoder* decoder, CGeoBox* out);

    // Pushes op onto a stack (slot count); 0 when the stack is full.
    template <class Op>
    static int Push(CRecordDecoder* decoder, Stack<Op>& stack, Op op)
    {
        if (stack.count >= decoder->capacity) {
            return 0;
        }
        stack.slots[stack.count++] = op;
        return 1;
    }

    // Bytes of the record left from the read offset.
    uint32_t Remaining() const { return recordSize > readOffset ? recordSize - readOffset : 0u; }

    CCoordSystem coords;
    CCoordScale scale;          // the layer's, copied on load; coords.scale points here
    int32_t cellFrame[4];       // cell origin x, y and two further cell values
    uint8_t layerFlags[2];
    uint8_t state;
    uint32_t failed;
    uint8_t kind;
    CLayerData* owner;
    const uint8_t* record;
    uint16_t readOffset;
    uint16_t recordSize;
    CFeaturePos key;
    int32_t box[4];             // minimum x, minimum y, maximum x, maximum y, absolute
    uint32_t longHeader;
    uint16_t capacity;
    Stack<ResetOp> reset;
    Stack<DestroyOp> destroy;
    Stack<ParseOp> parse;
    Stack<IntersectOp> intersect;
    Stack<OverlapOp> overlap;
    Stack<DistanceOp> distance;
    Stack<VisitOp> visit;
    Stack<NearestOp> nearest;
    Attributes attributes;
};

// The pool record of one decoder of any kind. Kinds derive from CRecordDecoder and must fit.
struct alignas(alignof(std::max_align_t)) CRecordDecoderStorage {
    static constexpr size_t kBytes = 1024;
    unsigned char bytes[kBytes];
};

// A zeroed decoder record of the pool constructed as T; null when memory runs out.
template <class T>
T* NewPooledDecoder()
{
    static_assert(sizeof(T) <= sizeof(CRecordDecoderStorage) && alignof(T) <= alignof(CRecordDecoderStorage));
    void* memory = EngPoolAllocKind(kPoolKindRecordDecoder, 1);
    return memory != nullptr ? new (memory) T() : nullptr;
}
