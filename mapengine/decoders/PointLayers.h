// The two intermediate decoder levels that several record kinds stack on, and the decoder of
// point features (record kind 11). The point level makes the feature one point, the record
// box's minimum corner; the two-point level makes it the straight link between two box
// corners. Both push a hit test and a distance; the point level also its parse.
#pragma once

#include "CTextRecordDecoder.h"
#include "PackedCodes.h"

#include <cstdint>

// The two-point level over a record layout of the map database (Base derives from
// CRecordDecoder), so that the link kinds are the arcs and chains the database reads.
template <class Base>
struct CTwoPointLevel : Base {
    CLinkEnds ends;
};
using CTwoPointRecordDecoder = CTwoPointLevel<CRecordDecoder>;

// Point features keep the attribute block their marker may flag.
struct CPointFeatureDecoder : CPointRecordDecoder {
    static constexpr uint8_t kKind = 11;
    static constexpr uint16_t kLevels = 3;
    CAttributeBlock block;
};

// Reset (operation stacks of depth) and the point level on top: 1, or 0 with nothing held.
int InitPointLayer(CPointRecordDecoder* decoder, uint16_t depth);
void PointLayerParse(CRecordDecoder* decoder);

// The two-point level's hit test and distance on given ends, and its reset.
int TwoPointIntersect(CRecordDecoder* decoder, const CLinkEnds& ends, const CGeoBox& box, int* strict);
double TwoPointDistance(CRecordDecoder* decoder, const CLinkEnds& ends, GeoPoint query);
int ResetTwoPointBase(CRecordDecoder* decoder, uint16_t depth);

template <class T>
int InitTwoPointLayer(T* d, uint16_t depth)
{
    if (!ResetTwoPointBase(d, depth)) {
        return 0;
    }
    d->ends = CLinkEnds{};
    CRecordDecoder::IntersectOp intersect = [](CRecordDecoder* r, const CGeoBox& box, int* strict) {
        return TwoPointIntersect(r, static_cast<T*>(r)->ends, box, strict);
    };
    CRecordDecoder::DistanceOp distance = [](CRecordDecoder* r, GeoPoint query) {
        return TwoPointDistance(r, static_cast<T*>(r)->ends, query);
    };
    return CRecordDecoder::Push(d, d->intersect, intersect) && CRecordDecoder::Push(d, d->distance, distance);
}

// The point level and the kind 11 parse (marker and second byte, then the feature code behind
// the marker): feature code -1 and second byte 255 when fewer than 2 bytes are left. The parse
// of a decoder made by CreatePointFeatureDecoder keeps the attribute block; other point
// decoders (the text kind builds on this one) read it and let it go.
int ResetToPointKind(CPointRecordDecoder* decoder, uint16_t depth);
// From the pool; null when memory runs out.
CPointFeatureDecoder* CreatePointFeatureDecoder();
uint8_t GetPointFeatureByte(const CPointRecordDecoder* decoder);
// The point in degrees through the decoder's transform.
GeoPoint GetDecoderPositionGeo(const CPointRecordDecoder* decoder);
