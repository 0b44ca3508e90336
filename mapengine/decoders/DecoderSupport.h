// Pieces between the map database and the record decoders: the holder of a line decoder
// (record kind 13) with which the node readers load a road's geometry, the look-up of a road
// segment's line record, the subsystem's holder release and the two hooks the embedded
// database engine calls at its start.
#pragma once

#include "CRecordDecoder.h"

#include <cstddef>
#include <cstdint>

class CCellRef;
class CRoadSegment;
class IRoadRecordAccess;
struct CLayerData;

// Destroys the object a holder points to through its virtual destructor and empties the
// holder; an empty holder is left alone.
template <class T>
void EngDeleteHeld(T*& holder)
{
    delete holder;
    holder = nullptr;
}

// The embedded database engine's platform hooks: nothing to do, and the value handed back.
int EngDbNoop();
uintptr_t EngDbIdentity(uintptr_t value);

// A road feature as a segment names it.
struct CRoadFeatureRef {
    static constexpr uint8_t kNoLevel = 255;
    uint32_t recordNumber = 0;
    uint16_t value = 0;
    uint8_t routingLayer = 0;
    uint8_t level = kNoLevel;
};

// Where a routing layer keeps its road lines on a level: the engine layer of its file for the
// level, kNoLayer when it has none. The map set answers from its routing configuration.
class IRoadLineLayers {
public:
    static constexpr uint32_t kNoLayer = 0xFFFF;
    virtual ~IRoadLineLayers() = default;
    virtual uint32_t LineLayer(uint8_t routingLayer, uint8_t level) = 0;
};

class CDecoderHolder {
public:
    static constexpr int kLineKind = 13;

    static void* operator new(size_t size) noexcept;
    static void operator delete(void* block) noexcept;

    // A holder with a new line decoder reading through the map set's layer data; null when no
    // decoder of the kind can be made or memory runs out.
    static CDecoderHolder* Create(CLayerData* layerData);
    // Destroys the decoder, then the holder; null does nothing.
    static void Destroy(CDecoderHolder* holder);

    // Clears the error flag and loads the feature at pos (through cellRef when given); true
    // when the decoder reports no error.
    bool LoadFeature(const CFeaturePos& pos, CCellRef* cellRef);

    CRecordDecoder* decoder = nullptr;

private:
    CDecoderHolder() = default;
    ~CDecoderHolder() = default;
};

// The source's decoded line (box, identifiers, flags, point count and the line's fields) into
// the target, whose own points are given back; the source's points pass to the target and the
// source keeps none. False when the source's error flag is set or either holds no line decoder.
bool CopyDecodedLine(CDecoderHolder* target, CDecoderHolder* source);

// Loads the line record of a road feature: the routing layer's line layer on the level must
// hold records of kind 13; the record is the layer's (map index and layer id as the cell
// key), cell record number and value as the record index. True when the decoder reports no
// error.
bool LocateRoadLine(CDecoderHolder* holder, const CRoadFeatureRef& ref, IRoadLineLayers& layers,
                    IRoadRecordAccess& access);
// The same for a filled segment (attribute bit 9): the routing layer and level from bits 0-6
// and 7-9 of its layer word. Any other segment gives false and leaves the decoder as it is.
bool LocateSegmentLine(CDecoderHolder* holder, const CRoadSegment& segment, IRoadLineLayers& layers,
                       IRoadRecordAccess& access);
