#include "BoxLinkDecoders.h"

#include "CLayerRecordField.h"
#include "CRoutingConfig.h"
#include "CSegmentRef.h"
#include "EngMemory.h"
#include "GeoMetric.h"
#include "KindDecoder.h"
#include "RecordFields.h"

#include <algorithm>
#include <cstring>

namespace {

// ---- Box features --------------------------------------------------------------------------

CBoxRecordDecoder* Box(CRecordDecoder* d)
{
    return static_cast<CBoxRecordDecoder*>(d);
}

// The record box in degrees, as a geographic box.
CGeoBox BoxDegrees(const CRecordDecoder* d)
{
    const GeoPoint a = CCoordSystem::ToDegrees(d->scale, GeoMapPoint{d->box[0], d->box[1]});
    const GeoPoint b = CCoordSystem::ToDegrees(d->scale, GeoMapPoint{d->box[2], d->box[3]});
    return {std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.y, b.y), std::max(a.y, b.y)};
}

void BoxParse(CRecordDecoder* base)
{
    CBoxRecordDecoder* d = Box(base);
    PointLayerParse(d);
    d->level = 5;
    if (d->Remaining() < 5) {
        d->boxId = -1;
        d->boxValue = 0;
        d->boxType = 0;
        return;
    }
    d->boxType = TakeU8(d);
    const uint16_t word = TakeU16(d);
    d->boxId = word;
    d->boxValue = TakeU16(d);
    if (d->Remaining() >= 2) {
        d->boxId = static_cast<int32_t>(static_cast<uint32_t>(word) << 16 | TakeU16(d));
        if (d->Remaining() >= 2) {
            d->level = static_cast<int16_t>(TakeU16(d));
        }
    }
}

int BoxIntersect(CRecordDecoder* d, const CGeoBox& q, int* strict)
{
    const CGeoBox b = BoxDegrees(d);
    const int meets = !(b.maxX < q.minX || b.minX > q.maxX || b.maxY < q.minY || b.minY > q.maxY);
    if (strict != nullptr) {
        *strict = meets && q.minX <= b.minX && b.maxX <= q.maxX && q.minY <= b.minY && b.maxY <= q.maxY;
    }
    return meets;
}

double BoxDistance(CRecordDecoder* d, GeoPoint p)
{
    const CGeoBox b = BoxDegrees(d);
    const GeoPoint corners[5] = {{b.minX, b.minY}, {b.maxX, b.minY}, {b.maxX, b.maxY}, {b.minX, b.maxY}, {b.minX, b.minY}};
    double best = GeomDistancePointToSegment(d->coords, p, corners[0], corners[1]);
    for (int i = 1; i < 4; ++i) {
        best = std::min(best, GeomDistancePointToSegment(d->coords, p, corners[i], corners[i + 1]));
    }
    return best;
}

int BoxContains(CRecordDecoder* d, uintptr_t, uintptr_t, void* data, uintptr_t)
{
    if (data == nullptr) {
        return 0;
    }
    const GeoPoint p = *static_cast<const GeoPoint*>(data);
    const CGeoBox b = BoxDegrees(d);
    return b.minX <= p.x && p.x <= b.maxX && b.minY <= p.y && p.y <= b.maxY;
}

// ---- Road links ----------------------------------------------------------------------------

CLinkRecordDecoder* Link(CRecordDecoder* d)
{
    return static_cast<CLinkRecordDecoder*>(d);
}

constexpr uint32_t kBit31 = 0x80000000u;
constexpr uint32_t kBit30 = 0x40000000u;
constexpr uint32_t kTailBytes[2] = {CLinkTail::kShortBytes, CLinkTail::kLongBytes};

void SetHalf(CLinkDetailHalf* half, uint16_t word, uint32_t value, uint32_t otherCell)
{
    half->valid = 1;
    half->word = word;
    half->value = value;
    half->valueCopy = value;
    half->otherCell = otherCell;
    half->zero = 0;
}

// A half's value and cell: bit 30 set names the record's own cell (cleared), else a 32-bit cell
// id follows. keep: bits of v kept besides bits 0-29.
void TakeHalfCell(CRecordDecoder* d, uint32_t v, uint32_t keep, uint32_t* value, uint32_t* cell)
{
    if (v & kBit30) {
        *value = v & (0x3FFFFFFFu | keep);
        *cell = d->key.cellNumber;
    } else {
        *value = v & (0x3FFFFFFFu | keep);
        *cell = TakeU32(d);
    }
}

// The detail block of the extended form; b bytes stand before the tail.
void ReadDetailBlock(CLinkRecordDecoder* d)
{
    const uint32_t tailBytes = kTailBytes[d->selector != 0];
    const uint32_t left = d->Remaining();
    if (left <= tailBytes || left - tailBytes > 26) {
        d->failed = 1;
        return;
    }
    const uint32_t b = left - tailBytes;
    const uint8_t* block = d->record + d->readOffset;
    const uint16_t end = static_cast<uint16_t>(d->readOffset + b);
    bool both = false;
    if (b <= 6) {
        return;
    } else if (b <= 12) {
        both = false;
    } else if (b <= 16) {
        both = (block[5] & 0x40) != 0;
    } else {
        both = true;
    }
    if (!both) {
        const uint16_t word = TakeU16(d);
        const uint32_t v = TakeU32(d);
        uint32_t value = 0;
        uint32_t cell = 0;
        TakeHalfCell(d, v & ~kBit31, 0, &value, &cell);
        SetHalf(&d->halves[(v & kBit31) ? 0 : 1], word, value, cell);
    } else {
        const uint16_t firstWord = TakeU16(d);
        const uint32_t v = TakeU32(d);
        uint32_t value = 0;
        uint32_t cell = 0;
        TakeHalfCell(d, v, kBit31, &value, &cell);
        SetHalf(&d->halves[0], firstWord, value, cell);
        const uint32_t w = TakeU32(d);
        TakeHalfCell(d, w, 0, &value, &cell);
        SetHalf(&d->halves[1], TakeU16(d), value, cell);
    }
    // The halves stay inside the block: the extra and trailing bytes follow them.
    if (d->readOffset > end) {
        d->failed = 1;
    }
    if (d->failed) {
        d->halves[0].valid = 0;
        d->halves[1].valid = 0;
    }
}

void LinkParse(CRecordDecoder* base)
{
    CLinkRecordDecoder* d = Link(base);
    CDecodeContext* context = d->context;
    d->classCode = 0;
    d->firstNode = d->secondNode = 0;
    d->linkValue = d->extraPresent = d->selector = 0;
    d->longValue = 0;
    d->shortValue = 0;
    std::memset(d->halves, 0, sizeof d->halves);
    d->tail = CLinkTail{};
    d->extraByte = 0;
    std::memset(d->trailing, 0, sizeof d->trailing);
    std::memset(d->trailingPresent, 0, sizeof d->trailingPresent);

    FillArcValues(d);
    ReadLinkEnds(d, &d->ends);
    const uint8_t linkDetail = d->layerFlags[kLinkDetailByte];
    if (d->failed || d->Remaining() <= 10) {
        d->failed = 1;
        return;
    }
    const uint32_t h = TakeU32(d);
    d->firstNode = static_cast<uint16_t>(h & 0x1FFF);
    d->secondNode = static_cast<uint16_t>(h >> 13 & 0x1FFF);
    d->linkValue = static_cast<uint8_t>(h >> 26 & 3);
    d->classCode = static_cast<uint8_t>(h >> 28 & 7);
    if (linkDetail != 0) {
        d->extraPresent = 1;
        d->selector = static_cast<uint8_t>(h >> 31);
    } else {
        d->extraPresent = static_cast<uint8_t>(h >> 31);
    }
    d->longValue = TakeU32(d);
    d->shortValue = TakeU16(d);
    if (linkDetail != 0) {
        ReadDetailBlock(d);
    }
    const int classWordFirst = d->halves[0].valid == d->halves[1].valid ? 1 : 0;
    ChooseTail(d, &d->tail, linkDetail, 0, d->selector, classWordFirst);
    if (!d->failed) {
        if (d->Remaining() == 0) {
            d->extraPresent = 0;
        } else {
            if (d->extraPresent) {
                d->extraByte = TakeU8(d);
            }
            const uint32_t left = d->Remaining();
            if (left > CLinkRecordDecoder::kTrailingBytes) {
                d->failed = 1;
            } else {
                for (uint32_t i = 0; i < left; ++i) {
                    d->trailing[i] = TakeU8(d);
                    d->trailingPresent[i] = 1;
                }
            }
        }
    }
    FillArcValues(d);
    CallLinkHook(d, context);
    if (!d->failed && context != nullptr && context->validationHook != nullptr && context->validationHook(d) == 0) {
        d->failed = 1;
        FillArcValues(d);
        return;
    }
    if (!d->failed && context != nullptr && context->userValue != 0 && context->secondLinkHook != nullptr) {
        context->secondLinkHook(d, context->userValue, context->linkArgument, context->userValue);
    }
}

// ---- Links with sub-records ----------------------------------------------------------------

CMultiLinkRecordDecoder* MultiLink(CRecordDecoder* d)
{
    return static_cast<CMultiLinkRecordDecoder*>(d);
}

void MultiLinkClear(CRecordDecoder* base)
{
    CMultiLinkRecordDecoder* d = MultiLink(base);
    EngPoolFreeHooked(d->subRecords);
    EngPoolFreeHooked(const_cast<GeoMapPoint*>(d->innerPoints));
    EngPoolFreeHooked(const_cast<CChainEntry*>(d->entries));
    d->subRecords = nullptr;
    d->subRecordCount = 0;
    static_cast<CChainRecordValues&>(*d) = CChainRecordValues{};
    d->armFirst = d->armLast = CArcRecordDecoder::kNoArm;
    d->cost = CArcRecordValues::kCostUnknown;
    d->endCodesAbsent = 1;
}

void MultiLinkParse(CRecordDecoder* base)
{
    CMultiLinkRecordDecoder* d = MultiLink(base);
    d->tail = CLinkTail{};
    ReadLinkEnds(d, &d->ends);
    if (d->failed) {
        return;
    }
    const uint32_t left = d->Remaining();
    uint32_t n = 0;
    if ((left + 3) % 20 == 0) {
        n = (left + 3) / 20;
    } else if (left >= 10 && (left - 10) % 20 == 0) {
        n = (left - 10) / 20;
    }
    if (n == 0) {
        d->failed = 1;
        return;
    }
    d->subRecordCount = static_cast<uint16_t>(n);
    d->subRecords = static_cast<CLinkSubRecord*>(EngPoolAllocZero(n * sizeof(CLinkSubRecord), 1));
    auto* inner = n > 1 ? static_cast<GeoMapPoint*>(EngPoolAllocZero((n - 1) * sizeof(GeoMapPoint), 1)) : nullptr;
    d->innerPoints = inner;
    const uint8_t* p = TakeField(d, 20 * n - 8);
    for (uint32_t i = 0; p != nullptr && d->subRecords != nullptr && i < n; ++i, p += 12) {
        d->subRecords[i].value = LoadU32(p);
        for (int w = 0; w < 4; ++w) {
            d->subRecords[i].words[w] = LoadU16(p + 4 + 2 * w);
        }
    }
    // The inner points follow the sub-records.
    p = d->failed ? nullptr : d->record + d->readOffset - 8 * (n - 1);
    for (uint32_t i = 0; p != nullptr && inner != nullptr && i + 1 < n; ++i, p += 8) {
        inner[i] = {static_cast<int32_t>(LoadU32(p)), static_cast<int32_t>(LoadU32(p + 4))};
    }
    ChooseTail(d, &d->tail, d->layerFlags[kLinkDetailByte], 1, 0, d->layerFlags[kLinkDetailByte] == 0);
    FillChainValues(d);
    CallLinkHook(d, d->context);
}

// The attribute word bits above bit 10 that the arc's route bytes and flag byte give through
// the route attribute layout of its map, for its segment in record direction.
uint32_t ArcAttributeFields(const CArcRecordValues& a, uint16_t mapIndex)
{
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    const CMapRoutingRecord* record =
        config != nullptr && mapIndex < config->records.size() ? &config->records[mapIndex] : nullptr;
    uint8_t bytes[kRouteByteCount] = {};
    uint32_t presence[kRouteByteCount] = {};
    for (uint32_t b = 0; b < kRouteByteCount; ++b) {
        bytes[b] = a.routeBytes[b];
        presence[b] = (a.routePresence >> b) & 1u;
    }
    CLayerRecordField fields;
    fields.Bind(record, bytes, presence, a.flagPresent, a.flagByte);
    CRoadSegment s = CRoadSegment::Empty();
    s.endWordA = a.nodeA;
    s.endWordB = a.nodeB;
    s.attributes = 0;
    FillSegmentBits(fields, s);
    return s.attributes & ~0x7FFu;
}

}  // namespace

void FillArcValues(CLinkRecordDecoder* d)
{
    CArcRecordValues& a = *d;
    a = CArcRecordValues{};
    a.armA = a.armB = CArcRecordDecoder::kNoArm;
    a.cost = CArcRecordValues::kCostUnknown;
    a.endCodesAbsent = 1;
    if (d->failed) {
        return;
    }
    a.endA = d->ends.first;
    a.endB = d->ends.last;
    a.recordNumber = d->longValue;
    a.value = d->shortValue;
    a.nodeA = d->firstNode;
    a.nodeB = d->secondNode;
    a.oneWay = d->linkValue;
    // The first half is the link at end A, the second at end B.
    for (int i = 0; i < 2; ++i) {
        const CLinkDetailHalf& h = d->halves[i];
        a.links[i] = CArcLink{h.valid, h.otherCell, h.word, h.value, h.valueCopy, h.zero};
    }
    for (uint32_t i = 0; i < CLinkRecordDecoder::kTrailingBytes; ++i) {
        a.routeBytes[i] = d->trailing[i];
        a.routePresence = static_cast<uint8_t>(a.routePresence | (d->trailingPresent[i] ? 1u << i : 0u));
    }
    a.flagPresent = d->extraPresent;
    a.flagByte = d->extraByte;
    a.level = d->extraPresent ? static_cast<uint16_t>(d->extraByte & 7) : 0;
    a.attributeFields = ArcAttributeFields(a, d->key.mapIndex);
}

void FillChainValues(CMultiLinkRecordDecoder* d)
{
    auto* entries = d->failed || d->subRecords == nullptr ? nullptr : static_cast<CChainEntry*>(
        EngPoolAllocZero(d->subRecordCount * sizeof(CChainEntry), 1));
    d->entries = entries;
    d->firstEnd = d->ends.first;
    d->lastEnd = d->ends.last;
    // The record stores no direction, cost or end codes: nothing forbids a way, the cost is
    // not known.
    d->oneWay = static_cast<uint8_t>(CRoadSegment::kBothWays);
    d->cost = CArcRecordValues::kCostUnknown;
    d->endCodesAbsent = 1;
    // A chain whose entries or inner points could not be held is empty: its points are read by index.
    if (entries == nullptr || (d->subRecordCount > 1 && d->innerPoints == nullptr)) {
        d->entryCount = 0;
        return;
    }
    for (uint32_t i = 0; i < d->subRecordCount; ++i) {
        const CLinkSubRecord& r = d->subRecords[i];
        entries[i] = CChainEntry{r.value, r.words[0], r.words[1], r.words[2], r.words[3]};
    }
    d->entryCount = d->subRecordCount;
}

int InitBox(CBoxRecordDecoder* d, uint16_t depth)
{
    if (!InitPointLayer(d, depth)) {
        return 0;
    }
    d->kind = CBoxRecordDecoder::kKind;
    d->identifier = -1;
    d->boxType = 10;
    d->boxId = -1;
    d->boxValue = 0;
    d->level = 5;
    return CRecordDecoder::Push<CRecordDecoder::ParseOp>(d, d->parse, &BoxParse) &&
           CRecordDecoder::Push<CRecordDecoder::IntersectOp>(d, d->intersect, &BoxIntersect) &&
           CRecordDecoder::Push<CRecordDecoder::DistanceOp>(d, d->distance, &BoxDistance) &&
           CRecordDecoder::Push<CRecordDecoder::VisitOp>(d, d->visit, &BoxContains);
}

int InitLink(CLinkRecordDecoder* d, uint16_t depth)
{
    if (!InitTwoPointLayer(d, depth)) {
        return 0;
    }
    d->kind = CLinkRecordDecoder::kKind;
    FillArcValues(d);
    return CRecordDecoder::Push<CRecordDecoder::ParseOp>(d, d->parse, &LinkParse);
}

int InitMultiLink(CMultiLinkRecordDecoder* d, uint16_t depth)
{
    if (!InitTwoPointLayer(d, depth)) {
        return 0;
    }
    d->kind = CMultiLinkRecordDecoder::kKind;
    d->armFirst = d->armLast = CArcRecordDecoder::kNoArm;
    return CRecordDecoder::Push<CRecordDecoder::ResetOp>(d, d->reset, &MultiLinkClear) &&
           CRecordDecoder::Push<CRecordDecoder::DestroyOp>(d, d->destroy, &MultiLinkClear) &&
           CRecordDecoder::Push<CRecordDecoder::ParseOp>(d, d->parse, &MultiLinkParse);
}

CBoxRecordDecoder* CreateBoxDecoder()
{
    return CreateKindDecoder<CBoxRecordDecoder>(&InitBox, CBoxRecordDecoder::kLevels);
}

CLinkRecordDecoder* CreateLinkDecoder()
{
    return CreateKindDecoder<CLinkRecordDecoder>(&InitLink, CLinkRecordDecoder::kLevels);
}

CMultiLinkRecordDecoder* CreateMultiLinkDecoder()
{
    return CreateKindDecoder<CMultiLinkRecordDecoder>(&InitMultiLink, CMultiLinkRecordDecoder::kLevels);
}

uint16_t GetBoxValue(const CBoxRecordDecoder* d)
{
    return d->boxValue;
}

uint8_t GetBoxType(const CBoxRecordDecoder* d)
{
    return d->boxType;
}
