// Decoders of line records (kind 13: one polyline) and area records (kind 12: closed rings
// stored as one outline). Both turn the packed record into points in map units, a feature code
// or attribute block and a class byte, and answer the feature reader's geometry: box hit test
// in degrees and in map units, distance, containment (areas) and nearest point.
//
// Line payload: marker, class byte, shape word (bits 0-12 points n, 13-14 first-point mode or
// corner code, bit 15 ends fixed at box corners), first point, delta run, code.
// Area payload: marker, class byte, point total c, ring word (bits 0-13 rings r, 14-15 first
// ring's mode), r - 1 ring starts (bits 0-13 index in the stored array, 14-15 mode), per ring
// first point and delta run, edge-flag byte (0: one flag byte per ring point follow), padding
// to an even position, code. The stored array holds each ring closed by a copy of its first
// point, then r - 2 return points (first points of rings r - 2 down to 1): c + 2r - 2 points.
#pragma once

#include "CRoadRecordDecoders.h"
#include "CTextRecordDecoder.h"
#include "DecodeContext.h"
#include "PackedCodes.h"

#include <cstdint>

struct CLineRecordDecoder : CRoadFeatureRecordDecoder {
    static constexpr uint16_t kLevels = 2;
    static constexpr uint16_t kMaxPoints = 0x1FFF;

    // Need the record parsed; CopyPoints answers 1 with nothing copied otherwise.
    uint16_t GetPointCount() const;
    // Forward, or last point first.
    int CopyPoints(GeoMapPoint* out, int forward) const;
    uint8_t GetClass() const { return typeByte; }

    CAttributeBlock attributeBlock;
    CDecodeContext* context;     // null: no hooks, points always owned
    CDecodeContext* lender;      // whose buffer points is; null when owned
};

struct CAreaRecordDecoder : CShapeRecordDecoder {
    static constexpr uint8_t kKind = 12;
    static constexpr uint16_t kLevels = 2;
    static constexpr uint16_t kMaxRings = 0x3FFF;

    // Need the record parsed without error; 0 otherwise.
    uint16_t GetRingCount() const;
    // 0 for a ring out of range.
    uint16_t GetRingPointCount(uint32_t ring) const;
    // The ring's points (its closing copy not included) and their edge flags; either out may be
    // null. 1 on success.
    int CopyRing(uint32_t ring, GeoMapPoint* points, uint8_t* flags) const;
    uint16_t GetStoredPointCount() const;
    int CopyAll(GeoMapPoint* points, uint8_t* flags) const;
    uint8_t GetClass() const { return typeByte; }

    CAttributeBlock attributeBlock;
    uint16_t* ringStarts;        // ringCount + 1 entries, the last c + r
    uint8_t* edgeFlags;          // pointCount + 1 entries
    uint16_t ringCount;
    CDecodeContext* context;
    CDecodeContext* lender;
};

// Reset at depth with this kind's entry on every stack; 1, or 0 with nothing held.
int InitLine(CLineRecordDecoder* decoder, uint16_t depth);
int InitArea(CAreaRecordDecoder* decoder, uint16_t depth);
// From the pool; null when memory runs out.
CLineRecordDecoder* CreateLineDecoder();
CAreaRecordDecoder* CreateAreaDecoder();

// The context's record hook after a line parsed without error and with points.
void CallRecordHook(CLineRecordDecoder* decoder);
