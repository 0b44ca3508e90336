#include "CSegmentRef.h"

#include "CLayerRecordField.h"
#include "CRoutingConfig.h"

namespace {

uint32_t Bit(uint32_t word, uint32_t bit) { return (word >> bit) & 1u; }

// The direction code seen from the other end: one-way senses exchanged.
uint32_t Flipped(uint32_t code) { return code < 2 ? code ^ 1u : code; }

bool Canonical(const CRoadSegment& s) { return s.PointIndexB() >= s.PointIndexA(); }

const CMapRoutingRecord* LayerRecord(const CRoadSegment& segment)
{
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    const uint32_t layer = segment.LayerId();
    return config == nullptr || layer >= config->records.size() ? nullptr : &config->records[layer];
}

// Attribute numbers.
enum : uint32_t {
    kSpeedCat = 1, kContracc = 3, kArTraff = 4, kRamp = 5, kTollway = 6, kInterinter = 7, kManeuver = 8,
    kRoundabout = 9, kFerry = 10, kPaved = 11, kStBif = 12, kEnBif = 13, kTimeday = 18, kGhost = 19, kCurved = 20,
    kUrban = 23, kHghwType = 30, kExplType = 31, kArPedest = 33, kStBnd = 34
};

template <class Fields>
uint32_t Flag(const Fields& f, uint32_t attribute)
{
    return f.GetValue(attribute) != 0 ? 1u : 0u;
}

}  // namespace

CSegmentRef::CSegmentRef() : bytes{0x01, 0x00, 0xF7, 0xFF, 0xFF, 0x3F, 0xFF} {}

void CSegmentRef::FromSegment(CSegmentRef& reference, const CRoadSegment& s)
{
    const bool canonical = Canonical(s);
    const uint32_t word = s.featureId.layerWord;
    const uint32_t a = s.attributes;
    const uint32_t end = canonical ? s.PointIndexB() : s.PointIndexA();
    const uint32_t direction = canonical ? s.DirectionCode() : Flipped(s.DirectionCode());
    uint8_t* b = reference.bytes;
    b[0] = static_cast<uint8_t>(end);
    b[1] = static_cast<uint8_t>(end >> 8);
    b[2] = static_cast<uint8_t>(((word >> 10) & 7u) | direction << 3 | Bit(word, canonical ? 13 : 14) << 5 |
                                Bit(word, canonical ? 14 : 13) << 6 | Bit(word, 15) << 7);
    b[3] = static_cast<uint8_t>(((a >> 5) & 3u) | ((s.endWordA >> 13) & 7u) << 2 | ((s.endWordB >> 13) & 7u) << 5);
    b[4] = static_cast<uint8_t>(Bit(a, 11) | Bit(a, canonical ? 7 : 8) << 1 | Bit(a, canonical ? 8 : 7) << 2 |
                                ((a >> 19) & 7u) << 3 | ((a >> 24) & 3u) << 6);
    b[5] = static_cast<uint8_t>((a >> 26) & 0x3Fu);
    b[6] = static_cast<uint8_t>(((a >> 12) & 0x3Fu) | Bit(a, 22) << 6 | Bit(a, 23) << 7);
}

void CSegmentRef::ToSegment(const CSegmentRef& reference, CRoadSegment& s)
{
    const bool canonical = Canonical(s);
    const uint8_t* b = reference.bytes;
    const uint32_t direction = canonical ? (b[2] >> 3) & 3u : Flipped((b[2] >> 3) & 3u);
    const uint32_t bit13 = Bit(b[2], canonical ? 5 : 6);
    const uint32_t bit14 = Bit(b[2], canonical ? 6 : 5);
    s.featureId.layerWord = static_cast<uint16_t>((s.featureId.layerWord & 0x03FFu) | (b[2] & 7u) << 10 |
                                                  bit13 << 13 | bit14 << 14 | Bit(b[2], 7) << 15);
    s.endWordA = static_cast<uint16_t>((s.endWordA & 0x1FFFu) | ((b[3] >> 2) & 7u) << 13);
    s.endWordB = static_cast<uint16_t>((s.endWordB & 0x1FFFu) | ((b[3] >> 5) & 7u) << 13);
    const uint32_t bit7 = Bit(b[4], canonical ? 1 : 2);
    const uint32_t bit8 = Bit(b[4], canonical ? 2 : 1);
    // Kept: level slot (0-2), filled (9), bit 10. Bit 18 is cleared.
    uint32_t a = s.attributes & 0x607u;
    a |= direction << 3 | (b[3] & 3u) << 5 | bit7 << 7 | bit8 << 8 | Bit(b[4], 0) << 11;
    a |= (b[6] & 0x3Fu) << 12 | ((b[4] >> 3) & 7u) << 19 | Bit(b[6], 6) << 22 | Bit(b[6], 7) << 23;
    a |= ((b[4] >> 6) & 3u) << 24 | (b[5] & 0x3Fu) << 26;
    s.attributes = a;
}

void FillSegmentBits(const CLayerRecordField& f, CRoadSegment& s)
{
    const bool canonical = Canonical(s);
    const uint32_t start = Flag(f, kStBif);
    const uint32_t end = Flag(f, kEnBif);
    s.featureId.layerWord = static_cast<uint16_t>(
        (s.featureId.layerWord & 0x03FFu) | (f.GetValue(kSpeedCat) & 7u) << 10 | (canonical ? start : end) << 13 |
        (canonical ? end : start) << 14 | Flag(f, kInterinter) << 15);
    s.endWordA = static_cast<uint16_t>((s.endWordA & 0x1FFFu) | Flag(f, kContracc) << 13 | Flag(f, kRoundabout) << 14 |
                                       Flag(f, kArTraff) << 15);
    s.endWordB = static_cast<uint16_t>((s.endWordB & 0x1FFFu) | Flag(f, kManeuver) << 13 | Flag(f, kTollway) << 14 |
                                       Flag(f, kRamp) << 15);
    // Set by the map database, not here: level slot, direction, source, end flags, filled, bit 10.
    uint32_t a = s.attributes & 0x7FFu;
    a |= Flag(f, kStBnd) << 11 | Flag(f, kTimeday) << 19 | Flag(f, kFerry) << 20 | Flag(f, kArPedest) << 21;
    a |= Flag(f, kGhost) << 24 | Flag(f, kCurved) << 25 | Flag(f, kPaved) << 26 | Flag(f, kUrban) << 27;
    a |= (f.GetValue(kHghwType) & 3u) << 28 | (f.GetValue(kExplType) & 3u) << 30;
    if (!f.IsBound()) {
        a |= CRoadSegment::kNoHeadings;   // bits 12-17 keep whatever they held: meaningless now
        a |= s.attributes & 0x3F000u;
    } else {
        const uint32_t first = f.Level() & 7u;
        const uint32_t second = f.SecondLevel() & 7u;
        const uint32_t flagFirst = f.SameCellA();
        const uint32_t flagSecond = f.SameCellB();
        a |= (canonical ? first : second) << 12 | (canonical ? second : first) << 15;
        a |= (canonical ? flagFirst : flagSecond) << 22 | (canonical ? flagSecond : flagFirst) << 23;
    }
    s.attributes = a;
}

void FillSegmentBitsDefault(CRoadSegment& segment)
{
    CLayerRecordField fields;
    fields.Init(LayerRecord(segment));
    FillSegmentBits(fields, segment);
}

void FillSegmentBitsFromLabel(const uint8_t* labelByte, CRoadSegment& segment)
{
    FillSegmentBitsDefault(segment);
    if (labelByte == nullptr)
        return;
    CLayerNameField names;
    names.Init(LayerRecord(segment), labelByte);
    if (names.GetValue(kArTraff) != 0)
        segment.endWordA |= 0x8000u;
    else
        segment.endWordA &= 0x7FFFu;
    segment.featureId.layerWord =
        static_cast<uint16_t>((segment.featureId.layerWord & ~0x1C00u) | (names.GetValue(kSpeedCat) & 7u) << 10);
    segment.attributes = (segment.attributes & ~CRoadSegment::kPedestrian) |
                         (names.GetValue(kArPedest) != 0 ? CRoadSegment::kPedestrian : 0u);
}
