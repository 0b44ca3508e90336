#include "LineAreaDecoders.h"

#include "EngMemory.h"
#include "GeoContainment.h"
#include "GeoMetric.h"
#include "KindDecoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

constexpr uint32_t kFirstPointBytes[4] = {8, 4, 2, 0};
constexpr uint32_t kPairMarked = 4;   // pair-mode bit of a marked line block

uint16_t U16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

// A bound in degrees as map units, rounded half away from zero and held inside 32 bits.
int32_t ToUnits(double degrees, double origin, double scale)
{
    const double v = std::round((degrees - origin) / scale);
    if (!(v > std::numeric_limits<int32_t>::min())) {
        return std::numeric_limits<int32_t>::min();
    }
    if (!(v < std::numeric_limits<int32_t>::max())) {
        return std::numeric_limits<int32_t>::max();
    }
    return static_cast<int32_t>(v);
}

CMapBox QueryUnits(const CRecordDecoder* d, const CGeoBox& box)
{
    const int32_t x1 = ToUnits(box.minX, d->scale.origin[0], d->scale.scale[0]);
    const int32_t x2 = ToUnits(box.maxX, d->scale.origin[0], d->scale.scale[0]);
    const int32_t y1 = ToUnits(box.minY, d->scale.origin[1], d->scale.scale[1]);
    const int32_t y2 = ToUnits(box.maxY, d->scale.origin[1], d->scale.scale[1]);
    return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

bool BoxHoldsRecord(const CMapBox& q, const int32_t box[4])
{
    return q.minX <= box[0] && box[2] <= q.maxX && q.minY <= box[1] && box[3] <= q.maxY;
}

bool BoxMeetsRecord(const CMapBox& q, const int32_t box[4])
{
    return !(box[2] < q.minX || box[0] > q.maxX || box[3] < q.minY || box[1] > q.maxY);
}

void SetFlag(int* strict, int value)
{
    if (strict != nullptr) {
        *strict = value;
    }
}

// ---- Lines ------------------------------------------------------------------------------

CLineRecordDecoder* Line(CRecordDecoder* d)
{
    return static_cast<CLineRecordDecoder*>(d);
}

// The road feature's attribute block as the map database reads it: the block's text (the
// feature's extra bytes) first, its length at the length byte, the byte pair at the symbol and
// flag bytes, the text's presence as the presence word and the pair mode as the type word.
void FillFeatureBlock(CLineRecordDecoder* d)
{
    const CAttributeBlock& a = d->attributeBlock;
    CFeatureAttributeBlock& b = d->block;
    b = CFeatureAttributeBlock{};
    if (a.textPresent != 0) {
        const uint32_t length = std::min<uint32_t>(a.textLength, CAttributeBlock::kTextBytes);
        std::memcpy(b.data, a.text, length);
        b.data[CFeatureAttributeBlock::kLengthByte] = static_cast<uint8_t>(length);
        b.presence = 1;
    }
    if ((a.pairMode & 3u) != CAttributeBlock::kPairNone) {
        b.data[CFeatureAttributeBlock::kSymbolByte] = a.first;
        b.data[CFeatureAttributeBlock::kFlagByte] = a.second;
    }
    b.typeWord = a.pairMode;
}

void LineClear(CRecordDecoder* base)
{
    CLineRecordDecoder* d = Line(base);
    d->block = CFeatureAttributeBlock{};
    GivePointRoomBack(d->points, d->lender);
    d->points = nullptr;
    d->lender = nullptr;
    d->pointCount = 0;
    d->identifier = -1;
    d->typeByte = 255;
    d->attributeBlock.textPresent = 0;
    d->attributeBlock.textLength = 0;
    d->attributeBlock.pairMode = CAttributeBlock::kPairNone;
}

void LineParse(CRecordDecoder* base)
{
    CLineRecordDecoder* d = Line(base);
    if (d->failed || d->Remaining() < 4) {
        d->failed = 1;
        return;
    }
    const uint8_t* p = d->record + d->readOffset;
    const uint8_t marker = p[0];
    d->typeByte = p[1];
    const uint16_t shape = U16(p + 2);
    d->readOffset = static_cast<uint16_t>(d->readOffset + 4);
    const uint32_t n = shape & CLineRecordDecoder::kMaxPoints;
    const int mode = shape >> 13 & 3;
    const bool fixedEnds = (shape & 0x8000) != 0;
    if (n == 0 || (fixedEnds && n < 2)) {
        d->failed = 1;
        return;
    }
    // The shortest run the count allows must fit before room is taken for it.
    const uint32_t deltas = fixedEnds ? n - 2 : n - 1;
    if ((fixedEnds ? 0 : kFirstPointBytes[mode]) + 2 * deltas > d->Remaining()) {
        d->failed = 1;
        return;
    }
    auto* points = static_cast<GeoMapPoint*>(TakePointRoom(d->context, n * sizeof(GeoMapPoint), &d->lender));
    if (points == nullptr) {
        return;   // no array: the feature has no points
    }
    d->points = points;
    d->pointCount = static_cast<uint16_t>(n);
    const bool escapes = (d->layerFlags[kCoordFlagsByte] & kCoordEscapes) != 0 && !BoxIsPoint(d);
    if (fixedEnds) {
        CornerEnds(d->box, mode, &points[0], &points[n - 1]);
    } else {
        ReadFirstPoint(d, mode, &points[0]);
    }
    ReadDeltaPoints(d, points[0], deltas, escapes, points + 1);
    if (d->failed) {
        return;
    }
    uint32_t code = kNoFeatureCode;
    ReadFeatureCode(d, marker, &d->attributeBlock, &code);
    d->identifier = static_cast<int32_t>(code);
    if (d->layerFlags[kCoordFlagsByte] & kCoordMarkBlocks) {
        d->attributeBlock.pairMode |= kPairMarked;
    }
    FillFeatureBlock(d);
    CallRecordHook(d);
}

int LineIntersect(CRecordDecoder* base, const CGeoBox& box, int* strict)
{
    CLineRecordDecoder* d = Line(base);
    SetFlag(strict, 0);
    if (d->points == nullptr || d->pointCount == 0) {
        return 0;
    }
    const CMapBox q = QueryUnits(d, box);
    if (BoxHoldsRecord(q, d->box)) {
        SetFlag(strict, 1);
        return 1;
    }
    if (!BoxMeetsRecord(q, d->box)) {
        return 0;
    }
    if (d->pointCount == 1) {
        return GeomSegmentBoxTest(d->points[0], d->points[0], box, d->scale);
    }
    for (uint32_t i = 0; i + 1 < d->pointCount; ++i) {
        if (GeomSegmentBoxTest(d->points[i], d->points[i + 1], box, d->scale)) {
            return 1;
        }
    }
    return 0;
}

int LineOverlap(CRecordDecoder* base, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    CLineRecordDecoder* d = Line(base);
    return d->points != nullptr && GeoPointsInBox(d->points, d->pointCount, CMapBox{x1, y1, x2, y2});
}

// The least distance over the segments of points and its segment; a single point is a
// segment of no length.
double LeastSegmentDistance(const CRecordDecoder* d, const GeoMapPoint* points, uint32_t count, GeoPoint p,
                            uint32_t* segment)
{
    if (count == 1) {
        *segment = 0;
        return GeomDistancePointToSegmentMap(d->coords, p, points[0], points[0]);
    }
    double best = std::numeric_limits<double>::infinity();
    for (uint32_t i = 0; i + 1 < count; ++i) {
        const double v = GeomDistancePointToSegmentMap(d->coords, p, points[i], points[i + 1]);
        if (v < best) {
            best = v;
            *segment = i;
        }
    }
    return best;
}

double LineDistance(CRecordDecoder* base, GeoPoint p)
{
    CLineRecordDecoder* d = Line(base);
    if (d->points == nullptr || d->pointCount == 0) {
        return 0.0;
    }
    uint32_t segment = 0;
    return LeastSegmentDistance(d, d->points, d->pointCount, p, &segment);
}

void LineNearest(CRecordDecoder* base, GeoPoint p, double value, GeoPoint* outPoint, uint16_t* outPart)
{
    CLineRecordDecoder* d = Line(base);
    if (d->points == nullptr || d->pointCount < 2) {
        d->nearest.slots[0](d, p, value, outPoint, outPart);
        return;
    }
    uint32_t segment = 0;
    LeastSegmentDistance(d, d->points, d->pointCount, p, &segment);
    GeoPoint foot{};
    GeoFootPointMap(d->coords, p, d->points[segment], d->points[segment + 1], foot);
    if (outPoint != nullptr) {
        *outPoint = foot;
    }
    if (outPart != nullptr) {
        *outPart = static_cast<uint16_t>(segment);
    }
}

// ---- Areas ------------------------------------------------------------------------------

CAreaRecordDecoder* Area(CRecordDecoder* d)
{
    return static_cast<CAreaRecordDecoder*>(d);
}

bool AreaUsable(const CAreaRecordDecoder* d)
{
    return !d->failed && d->points != nullptr && d->ringStarts != nullptr;
}

void AreaClear(CRecordDecoder* base)
{
    CAreaRecordDecoder* d = Area(base);
    GivePointRoomBack(d->points, d->lender);
    d->points = nullptr;
    d->ringStarts = nullptr;
    d->edgeFlags = nullptr;
    d->lender = nullptr;
    d->pointCount = 0;
    d->ringCount = 0;
    d->identifier = -1;
    d->typeByte = 255;
    d->attributeBlock.textPresent = 0;
    d->attributeBlock.textLength = 0;
    d->attributeBlock.pairMode = CAttributeBlock::kPairNone;
}

void AreaParse(CRecordDecoder* base)
{
    CAreaRecordDecoder* d = Area(base);
    if (d->failed || d->Remaining() < 6) {
        d->failed = 1;
        return;
    }
    const uint8_t* p = d->record + d->readOffset;
    const uint8_t marker = p[0];
    d->typeByte = p[1];
    const uint32_t total = U16(p + 2);
    const uint16_t ringWord = U16(p + 4);
    d->readOffset = static_cast<uint16_t>(d->readOffset + 6);
    const uint32_t rings = ringWord & CAreaRecordDecoder::kMaxRings;
    const uint32_t stored = total + 2 * rings - 2;
    if (rings == 0 || stored > 0xFFFF || d->Remaining() < 2 * (rings - 1)) {
        d->failed = 1;
        return;
    }
    // Every ring holds at least one point; the starts grow and leave the last ring its point.
    // The shortest coding of the rings and the edge-flag byte must fit.
    const uint8_t* startWords = d->record + d->readOffset;
    d->readOffset = static_cast<uint16_t>(d->readOffset + 2 * (rings - 1));
    const uint32_t end = total + rings;
    uint32_t previous = 0;
    uint32_t shortest = 1;
    int mode = ringWord >> 14;
    for (uint32_t i = 1; i <= rings; ++i) {
        const uint32_t start = i < rings ? (U16(startWords + 2 * (i - 1)) & 0x3FFFu) : end;
        if (start < previous + 2) {
            d->failed = 1;
            return;
        }
        shortest += kFirstPointBytes[mode] + 2 * (start - previous - 2);
        previous = start;
        mode = i < rings ? U16(startWords + 2 * (i - 1)) >> 14 : 0;
    }
    if (shortest > d->Remaining()) {
        d->failed = 1;
        return;
    }
    // Points (stored + 1, a single ring's closing copy lies past the count), ring table, flags.
    const size_t pointBytes = (static_cast<size_t>(stored) + 1) * sizeof(GeoMapPoint);
    const size_t tableBytes = (static_cast<size_t>(rings) + 1) * sizeof(uint16_t);
    auto* room = static_cast<uint8_t*>(TakePointRoom(d->context, pointBytes + tableBytes + stored + 1, &d->lender));
    if (room == nullptr) {
        return;
    }
    d->points = reinterpret_cast<GeoMapPoint*>(room);
    d->ringStarts = reinterpret_cast<uint16_t*>(room + pointBytes);
    d->edgeFlags = room + pointBytes + tableBytes;
    d->pointCount = static_cast<uint16_t>(stored);
    d->ringCount = static_cast<uint16_t>(rings);
    d->ringStarts[0] = 0;
    for (uint32_t i = 1; i < rings; ++i) {
        d->ringStarts[i] = static_cast<uint16_t>(U16(startWords + 2 * (i - 1)) & 0x3FFFu);
    }
    d->ringStarts[rings] = static_cast<uint16_t>(end);

    const bool escapes = (d->layerFlags[kCoordFlagsByte] & kCoordEscapes) != 0 && !BoxIsPoint(d);
    GeoMapPoint* points = d->points;
    for (uint32_t i = 0; i < rings && !d->failed; ++i) {
        const uint32_t start = d->ringStarts[i];
        const uint32_t count = d->ringStarts[i + 1] - start - 1;
        const int ringMode = i == 0 ? ringWord >> 14 : U16(startWords + 2 * (i - 1)) >> 14;
        ReadFirstPoint(d, ringMode, &points[start]);
        ReadDeltaPoints(d, points[start], count - 1, escapes, points + start + 1);
        points[start + count] = points[start];
    }
    if (d->failed) {
        return;
    }
    uint32_t at = end;
    for (uint32_t ring = rings >= 2 ? rings - 2 : 0; ring >= 1 && at < stored; --ring) {
        points[at++] = points[d->ringStarts[ring]];
    }
    std::memset(d->edgeFlags, 0, stored + 1);
    if (d->Remaining() < 1) {
        d->failed = 1;
        return;
    }
    const uint8_t allFlagged = d->record[d->readOffset];
    d->readOffset = static_cast<uint16_t>(d->readOffset + 1);
    for (uint32_t i = 0; i < rings; ++i) {
        const uint32_t start = d->ringStarts[i];
        const uint32_t count = d->ringStarts[i + 1] - start - 1;
        if (allFlagged != 0) {
            std::memset(d->edgeFlags + start, 1, count);
        } else if (d->Remaining() < count) {
            d->failed = 1;
            return;
        } else {
            std::memcpy(d->edgeFlags + start, d->record + d->readOffset, count);
            d->readOffset = static_cast<uint16_t>(d->readOffset + count);
        }
    }
    if ((d->readOffset & 1) != 0 && d->Remaining() > 0) {
        d->readOffset = static_cast<uint16_t>(d->readOffset + 1);
    }
    uint32_t code = kNoFeatureCode;
    ReadFeatureCode(d, marker, &d->attributeBlock, &code);
    d->identifier = static_cast<int32_t>(code);
}

// Calls edge(a, b, firstIndex) for each ring edge, the closing edge last in each ring; stops
// when it answers true. Rings of one point give one edge of no length when withPoints.
template <class Edge>
void ForEachEdge(const CAreaRecordDecoder* d, bool withPoints, Edge edge)
{
    for (uint32_t i = 0; i < d->ringCount; ++i) {
        const uint32_t start = d->ringStarts[i];
        const uint32_t count = d->ringStarts[i + 1] - start - 1;
        if (count < 2) {
            if (withPoints && count == 1 && edge(d->points[start], d->points[start], start)) {
                return;
            }
            continue;
        }
        for (uint32_t j = 0; j < count; ++j) {
            if (edge(d->points[start + j], d->points[start + j + 1], start + j)) {
                return;
            }
        }
    }
}

int AreaContainsPoint(const CAreaRecordDecoder* d, GeoPoint p)
{
    return AreaUsable(d) ? GeomPointInPolygon(p, d->points, d->pointCount, d->scale) : 0;
}

int AreaIntersect(CRecordDecoder* base, const CGeoBox& box, int* strict)
{
    CAreaRecordDecoder* d = Area(base);
    SetFlag(strict, 0);
    if (!AreaUsable(d)) {
        return 0;
    }
    const CMapBox q = QueryUnits(d, box);
    if (BoxHoldsRecord(q, d->box)) {
        SetFlag(strict, 1);
        return 1;
    }
    if (!BoxMeetsRecord(q, d->box)) {
        return 0;
    }
    int hit = 0;
    ForEachEdge(d, false, [&](GeoMapPoint a, GeoMapPoint b, uint32_t) {
        hit = GeomSegmentBoxTest(a, b, box, d->scale);
        return hit != 0;
    });
    if (hit) {
        return 1;
    }
    return AreaContainsPoint(d, GeoPoint{(box.minX + box.maxX) * 0.5, (box.minY + box.maxY) * 0.5});
}

int AreaOverlap(CRecordDecoder* base, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    CAreaRecordDecoder* d = Area(base);
    if (!AreaUsable(d)) {
        return 0;
    }
    const GeoMapPoint centre{static_cast<int32_t>((static_cast<int64_t>(x1) + x2) / 2),
                             static_cast<int32_t>((static_cast<int64_t>(y1) + y2) / 2)};
    return GeoCrossingCount(centre, d->points, d->pointCount);
}

double AreaEdgeDistance(const CAreaRecordDecoder* d, GeoPoint p, uint32_t* firstIndex)
{
    double best = std::numeric_limits<double>::infinity();
    ForEachEdge(d, true, [&](GeoMapPoint a, GeoMapPoint b, uint32_t index) {
        const double v = GeomDistancePointToSegmentMap(d->coords, p, a, b);
        if (v < best) {
            best = v;
            *firstIndex = index;
        }
        return false;
    });
    return best;
}

double AreaDistance(CRecordDecoder* base, GeoPoint p)
{
    CAreaRecordDecoder* d = Area(base);
    if (!AreaUsable(d)) {
        return 0.0;
    }
    uint32_t index = 0;
    return AreaEdgeDistance(d, p, &index);
}

int AreaContains(CRecordDecoder* base, uintptr_t, uintptr_t, void* data, uintptr_t)
{
    return data != nullptr ? AreaContainsPoint(Area(base), *static_cast<const GeoPoint*>(data)) : 0;
}

void AreaNearest(CRecordDecoder* base, GeoPoint p, double skipContainment, GeoPoint* outPoint, uint16_t* outPart)
{
    CAreaRecordDecoder* d = Area(base);
    if (!AreaUsable(d)) {
        d->nearest.slots[0](d, p, skipContainment, outPoint, outPart);
        return;
    }
    GeoPoint result = p;
    uint32_t index = 0;
    if (skipContainment != 0.0 || !AreaContainsPoint(d, p)) {
        AreaEdgeDistance(d, p, &index);
        // The edge ends at the next stored point: for a ring's last point its closing copy.
        GeoFootPointMap(d->coords, p, d->points[index], d->points[index + 1], result);
    }
    if (outPoint != nullptr) {
        *outPoint = result;
    }
    if (outPart != nullptr) {
        *outPart = static_cast<uint16_t>(index);
    }
}

}  // namespace

// ---- Line accessors and creation ---------------------------------------------------------

uint16_t CLineRecordDecoder::GetPointCount() const
{
    return state == kStateParsed && points != nullptr ? pointCount : 0;
}

int CLineRecordDecoder::CopyPoints(GeoMapPoint* out, int forward) const
{
    const uint16_t n = GetPointCount();
    for (uint16_t i = 0; i < n; ++i) {
        out[i] = forward ? points[i] : points[n - 1 - i];
    }
    return 1;
}

int InitLine(CLineRecordDecoder* d, uint16_t depth)
{
    if (!CRecordDecoder::Reset(d, depth)) {
        return 0;
    }
    d->longHeader = 0;
    d->kind = CLineRecordDecoder::kKind;
    d->identifier = -1;
    d->typeByte = 255;
    return CRecordDecoder::Push<CRecordDecoder::ResetOp>(d, d->reset, &LineClear) &&
           CRecordDecoder::Push<CRecordDecoder::DestroyOp>(d, d->destroy, &LineClear) &&
           CRecordDecoder::Push<CRecordDecoder::ParseOp>(d, d->parse, &LineParse) &&
           CRecordDecoder::Push<CRecordDecoder::IntersectOp>(d, d->intersect, &LineIntersect) &&
           CRecordDecoder::Push<CRecordDecoder::OverlapOp>(d, d->overlap, &LineOverlap) &&
           CRecordDecoder::Push<CRecordDecoder::DistanceOp>(d, d->distance, &LineDistance) &&
           CRecordDecoder::Push<CRecordDecoder::NearestOp>(d, d->nearest, &LineNearest);
}

CLineRecordDecoder* CreateLineDecoder()
{
    return CreateKindDecoder<CLineRecordDecoder>(&InitLine, CLineRecordDecoder::kLevels);
}

void CallRecordHook(CLineRecordDecoder* d)
{
    CDecodeContext* c = d->context;
    if (!d->failed && d->points != nullptr && d->pointCount != 0 && c != nullptr && c->recordHook != nullptr) {
        c->recordHook(d, c->recordArgument, c);
    }
}

// ---- Area accessors and creation ---------------------------------------------------------

uint16_t CAreaRecordDecoder::GetRingCount() const
{
    return state == kStateParsed && AreaUsable(this) ? ringCount : 0;
}

uint16_t CAreaRecordDecoder::GetRingPointCount(uint32_t ring) const
{
    if (ring >= GetRingCount()) {
        return 0;
    }
    return static_cast<uint16_t>(ringStarts[ring + 1] - ringStarts[ring] - 1);
}

int CAreaRecordDecoder::CopyRing(uint32_t ring, GeoMapPoint* outPoints, uint8_t* outFlags) const
{
    if (ring >= GetRingCount()) {
        return 0;
    }
    const uint32_t start = ringStarts[ring];
    const uint32_t count = GetRingPointCount(ring);
    if (outPoints != nullptr) {
        std::copy(points + start, points + start + count, outPoints);
    }
    if (outFlags != nullptr) {
        std::copy(edgeFlags + start, edgeFlags + start + count, outFlags);
    }
    return 1;
}

uint16_t CAreaRecordDecoder::GetStoredPointCount() const
{
    return state == kStateParsed && AreaUsable(this) ? pointCount : 0;
}

int CAreaRecordDecoder::CopyAll(GeoMapPoint* outPoints, uint8_t* outFlags) const
{
    if (GetRingCount() == 0) {
        return 0;
    }
    if (outPoints != nullptr) {
        std::copy(points, points + pointCount, outPoints);
    }
    if (outFlags != nullptr) {
        std::copy(edgeFlags, edgeFlags + pointCount, outFlags);
    }
    return 1;
}

int InitArea(CAreaRecordDecoder* d, uint16_t depth)
{
    if (!CRecordDecoder::Reset(d, depth)) {
        return 0;
    }
    d->longHeader = 0;
    d->kind = CAreaRecordDecoder::kKind;
    d->identifier = -1;
    d->typeByte = 255;
    return CRecordDecoder::Push<CRecordDecoder::ResetOp>(d, d->reset, &AreaClear) &&
           CRecordDecoder::Push<CRecordDecoder::DestroyOp>(d, d->destroy, &AreaClear) &&
           CRecordDecoder::Push<CRecordDecoder::ParseOp>(d, d->parse, &AreaParse) &&
           CRecordDecoder::Push<CRecordDecoder::IntersectOp>(d, d->intersect, &AreaIntersect) &&
           CRecordDecoder::Push<CRecordDecoder::OverlapOp>(d, d->overlap, &AreaOverlap) &&
           CRecordDecoder::Push<CRecordDecoder::DistanceOp>(d, d->distance, &AreaDistance) &&
           CRecordDecoder::Push<CRecordDecoder::VisitOp>(d, d->visit, &AreaContains) &&
           CRecordDecoder::Push<CRecordDecoder::NearestOp>(d, d->nearest, &AreaNearest);
}

CAreaRecordDecoder* CreateAreaDecoder()
{
    return CreateKindDecoder<CAreaRecordDecoder>(&InitArea, CAreaRecordDecoder::kLevels);
}
