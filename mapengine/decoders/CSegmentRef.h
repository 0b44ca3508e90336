// The 7-byte reference of a segment along a chain of points: the segment's larger point index
// and its attribute bits, stored in canonical orientation (end B's index not below end A's),
// so that unpacking onto a segment whose point indexes are set restores its bits whichever
// way the segment runs. Also the fill of a segment's attribute bits from its layer's
// attribute fields.
#pragma once

#include "CRoadSegment.h"

#include <cstdint>
#include <type_traits>

class CLayerRecordField;

class CSegmentRef {
public:
    // The empty reference: the packing of the all-ones segment with nodes 0 and 1.
    CSegmentRef();

    static void FromSegment(CSegmentRef& reference, const CRoadSegment& segment);
    // Writes every bit the reference holds onto the segment, using the segment's own point
    // indexes for the orientation; clears bit 18 and leaves the other bits.
    static void ToSegment(const CSegmentRef& reference, CRoadSegment& segment);
    uint16_t GetEndIndex() const { return static_cast<uint16_t>(bytes[0] | bytes[1] << 8); }

    uint8_t bytes[7];
};

static_assert(sizeof(CSegmentRef) == 7, "a segment reference is 7 bytes");
static_assert(std::is_trivially_copyable_v<CSegmentRef> && alignof(CSegmentRef) == 1, "references are packed bytes");

// The eight-way class of a vector, y growing northwards: 0 east, 2 north, 4 west, 6 south.
inline uint32_t DirectionOctant(int64_t dx, int64_t dy) { return CRoadSegment::HeadingClass(dx, dy); }

// Attribute bits of a segment whose point indexes and layer id are set, from the layer's
// fields: unbound fields give the layer's defaults and no heading codes (bit 18); bound ones
// give the heading codes of their flag byte.
void FillSegmentBits(const CLayerRecordField& fields, CRoadSegment& segment);
// The defaults of the segment's layer in the current routing configuration.
void FillSegmentBitsDefault(CRoadSegment& segment);
// The defaults, then end A's bit 15, the speed category and bit 21 from the feature's label
// byte (null: the defaults stay).
void FillSegmentBitsFromLabel(const uint8_t* labelByte, CRoadSegment& segment);
