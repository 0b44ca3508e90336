#include "PointLayers.h"

#include "GeoContainment.h"
#include "GeoMetric.h"

namespace {

GeoPoint Degrees(const CRecordDecoder* d, GeoMapPoint p)
{
    return CCoordSystem::ToDegrees(d->scale, p);
}

int PointIntersect(CRecordDecoder* decoder, const CGeoBox& box, int* strict)
{
    const GeoPoint p = Degrees(decoder, static_cast<CPointRecordDecoder*>(decoder)->point);
    const int inside = box.minX <= p.x && p.x <= box.maxX && box.minY <= p.y && p.y <= box.maxY;
    if (strict != nullptr) {
        *strict = box.minX < p.x && p.x < box.maxX && box.minY < p.y && p.y < box.maxY;
    }
    return inside;
}

double PointDistance(CRecordDecoder* decoder, GeoPoint query)
{
    const GeoPoint p = Degrees(decoder, static_cast<CPointRecordDecoder*>(decoder)->point);
    const double dx = query.x - p.x;
    const double dy = query.y - p.y;
    return decoder->coords.k * dx * dx + dy * dy;
}

bool StrictlyInside(GeoPoint p, const CGeoBox& box)
{
    return box.minX < p.x && p.x < box.maxX && box.minY < p.y && p.y < box.maxY;
}

}  // namespace

int TwoPointIntersect(CRecordDecoder* decoder, const CLinkEnds& ends, const CGeoBox& box, int* strict)
{
    const int meets = GeomSegmentBoxTest(ends.first, ends.last, box, decoder->scale);
    if (strict != nullptr) {
        *strict = meets && StrictlyInside(Degrees(decoder, ends.first), box) &&
                  StrictlyInside(Degrees(decoder, ends.last), box);
    }
    return meets;
}

double TwoPointDistance(CRecordDecoder* decoder, const CLinkEnds& ends, GeoPoint query)
{
    return GeomDistancePointToSegmentMap(decoder->coords, query, ends.first, ends.last);
}

namespace {

// Marker and second byte, then the feature code; block receives the attribute block.
void ParsePointKind(CPointRecordDecoder* d, CAttributeBlock* block)
{
    PointLayerParse(d);
    d->identifier = -1;
    d->typeBytes[0] = 255;
    d->typeBytes[1] = 255;
    if (d->failed || d->Remaining() < 2) {
        return;
    }
    const uint8_t marker = d->record[d->readOffset];
    d->typeBytes[0] = marker;
    d->typeBytes[1] = d->record[d->readOffset + 1];
    d->readOffset = static_cast<uint16_t>(d->readOffset + 2);
    uint32_t code = kNoFeatureCode;
    ReadFeatureCode(d, marker, block, &code);
    d->identifier = static_cast<int32_t>(code);
}

void PointKindParse(CRecordDecoder* decoder)
{
    CAttributeBlock block;
    ParsePointKind(static_cast<CPointRecordDecoder*>(decoder), &block);
}

void PointFeatureParse(CRecordDecoder* decoder)
{
    auto* d = static_cast<CPointFeatureDecoder*>(decoder);
    ParsePointKind(d, &d->block);
}

}  // namespace

void PointLayerParse(CRecordDecoder* decoder)
{
    static_cast<CPointRecordDecoder*>(decoder)->point = {decoder->box[0], decoder->box[1]};
}

int InitPointLayer(CPointRecordDecoder* d, uint16_t depth)
{
    if (!CRecordDecoder::Reset(d, depth)) {
        return 0;
    }
    d->longHeader = 0;
    d->point = {0, 0};
    return CRecordDecoder::Push<CRecordDecoder::ParseOp>(d, d->parse, &PointLayerParse) &&
           CRecordDecoder::Push<CRecordDecoder::IntersectOp>(d, d->intersect, &PointIntersect) &&
           CRecordDecoder::Push<CRecordDecoder::DistanceOp>(d, d->distance, &PointDistance);
}

int ResetTwoPointBase(CRecordDecoder* d, uint16_t depth)
{
    if (!CRecordDecoder::Reset(d, depth)) {
        return 0;
    }
    d->longHeader = 0;
    return 1;
}

int ResetToPointKind(CPointRecordDecoder* d, uint16_t depth)
{
    if (!InitPointLayer(d, depth)) {
        return 0;
    }
    d->identifier = -1;
    d->typeBytes[0] = 255;
    d->typeBytes[1] = 255;
    d->kind = CPointFeatureDecoder::kKind;
    return CRecordDecoder::Push<CRecordDecoder::ParseOp>(d, d->parse, &PointKindParse);
}

CPointFeatureDecoder* CreatePointFeatureDecoder()
{
    CPointFeatureDecoder* d = NewPooledDecoder<CPointFeatureDecoder>();
    if (d == nullptr) {
        return nullptr;
    }
    if (!ResetToPointKind(d, CPointFeatureDecoder::kLevels)) {
        if (d->destroy.slots != nullptr) {
            CRecordDecoder::Destroy(d);
        } else {
            d->~CPointFeatureDecoder();
            EngPoolFreeKind(kPoolKindRecordDecoder, d);
        }
        return nullptr;
    }
    d->parse.slots[d->parse.count - 1] = &PointFeatureParse;
    return d;
}

uint8_t GetPointFeatureByte(const CPointRecordDecoder* d)
{
    return d->typeBytes[1];
}

GeoPoint GetDecoderPositionGeo(const CPointRecordDecoder* d)
{
    return Degrees(d, d->point);
}
