// The map engine's 32-byte road-segment record: the stretch of one road feature between two
// of its shape points. Plain data with nothing to free; copied by value.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

#include "CFeatureId.h"

class CRoadSegment {
public:
    // Every attribute bit but "filled" (bit 9): the empty segment.
    static constexpr uint32_t kEmptyAttributes = 0xFFFFFDFFu;
    static constexpr uint32_t kFilled = 0x200u;

    // Attribute word bits (the rest are read through the accessors below).
    static constexpr uint32_t kEndBNoSign = 0x80u;    // arc source; chain source: first piece
    static constexpr uint32_t kEndANoSign = 0x100u;   // arc source; chain source: last piece
    static constexpr uint32_t kNoHeadings = 0x40000u;
    static constexpr uint32_t kTimeDay = 0x80000u;
    static constexpr uint32_t kFerry = 0x100000u;
    static constexpr uint32_t kPedestrian = 0x200000u;
    static constexpr uint32_t kGhost = 0x1000000u;
    // Direction codes (bits 3-4) and sources (bits 5-6).
    static constexpr uint32_t kOneWayAToB = 0;
    static constexpr uint32_t kOneWayBToA = 1;
    static constexpr uint32_t kBothWays = 2;
    static constexpr uint32_t kClosed = 3;
    static constexpr uint32_t kSourceNone = 0;
    static constexpr uint32_t kSourceArc = 1;
    static constexpr uint32_t kSourceChainPiece = 2;
    static constexpr uint32_t kSourceSingleChain = 3;
    // SameSegment results.
    static constexpr int kDifferent = 0;
    static constexpr int kSameDirection = 1;
    static constexpr int kReversed = 2;

    // Every field -1 and the empty attribute word: what list creators put in unused slots.
    static CRoadSegment Empty()
    {
        CRoadSegment s;
        std::memset(static_cast<void*>(&s), 0xFF, sizeof s);
        s.attributes = kEmptyAttributes;
        return s;
    }

    static constexpr uint32_t Size() { return 32; }
    static void CopyTo(const CRoadSegment& source, CRoadSegment& destination) { std::memcpy(static_cast<void*>(&destination), &source, 32); }
    void CopyFrom(const CRoadSegment& source) { std::memcpy(static_cast<void*>(this), &source, 32); }

    bool IsFilled() const { return (attributes & kFilled) != 0; }

    uint32_t LayerId() const { return featureId.LayerId(); }
    uint32_t Level() const { return featureId.Level(); }
    uint32_t SpeedCategory() const { return (featureId.layerWord >> 10) & 7u; }
    uint32_t PointIndexA() const { return endWordA & 0x1FFFu; }
    uint32_t PointIndexB() const { return endWordB & 0x1FFFu; }
    uint32_t LevelSlot() const { return attributes & 7u; }
    uint32_t DirectionCode() const { return (attributes >> 3) & 3u; }
    uint32_t Source() const { return (attributes >> 5) & 3u; }
    uint32_t HeadingCodeA() const { return (attributes >> 12) & 7u; }
    uint32_t HeadingCodeB() const { return (attributes >> 15) & 7u; }
    // Only the last piece of a chain of several pieces carries a restriction record.
    bool HasRestrictionRecord() const { return Source() == kSourceChainPiece && (attributes & kEndANoSign) != 0; }
    // Compass degrees of a heading code: 90 - 45 x code, modulo 360.
    static uint32_t HeadingDegrees(uint32_t code) { return (450u - 45u * (code & 7u)) % 360u; }
    // The coordinate of a doubled word, the end flag shifted away.
    static int32_t Coordinate(int32_t word) { return word >> 1; }

    // End A (the start) and end B of a segment as a map point (x, y members or two words):
    // each doubled coordinate shifted right by one bit, arithmetically (-3 gives -2).
    template <class Point>
    static void GetStartPoint(Point& out, const CRoadSegment& segment)
    {
        out.x = segment.endAx >> 1;
        out.y = segment.endAy >> 1;
    }
    static void GetStartPoint(int32_t (&out)[2], const CRoadSegment& segment)
    {
        out[0] = segment.endAx >> 1;
        out[1] = segment.endAy >> 1;
    }
    template <class Point>
    static void GetEndPoint(Point& out, const CRoadSegment& segment)
    {
        out.x = segment.endBx >> 1;
        out.y = segment.endBy >> 1;
    }
    static void GetEndPoint(int32_t (&out)[2], const CRoadSegment& segment)
    {
        out[0] = segment.endBx >> 1;
        out[1] = segment.endBy >> 1;
    }

    // Bit 0 of end A's doubled x and y: kind 0 clears both, 1 sets y's, 2 sets x's, 3 both.
    void SetEndFlags(int kind)
    {
        endAx = (kind & 2) != 0 ? (endAx | 1) : (endAx & ~1);
        endAy = (kind & 1) != 0 ? (endAy | 1) : (endAy & ~1);
    }

    // Swaps the 13-bit node numbers (each word keeps its top three bits) and the two end flags
    // (bits 13 and 14) of the layer word.
    void SwapEndNodes()
    {
        const uint16_t a = endWordA;
        endWordA = static_cast<uint16_t>((a & 0xE000) | (endWordB & 0x1FFF));
        endWordB = static_cast<uint16_t>((endWordB & 0xE000) | (a & 0x1FFF));
        const uint16_t w = featureId.layerWord;
        featureId.layerWord = static_cast<uint16_t>((w & ~0x6000) | (w & 0x2000) << 1 | (w & 0x4000) >> 1);
    }

    // The attribute word seen from the other end: end flags (bits 7, 8) and one-way codes 0 and
    // 1 exchanged, the direction groups (bits 12-14, 15-17) unless bit 18 keeps them, bits 22
    // and 23.
    void MirrorAttributes()
    {
        uint32_t a = attributes;
        a = (a & ~0x180u) | (a & 0x80u) << 1 | (a & 0x100u) >> 1;
        const uint32_t oneWay = (a >> 3) & 3;
        if (oneWay < 2) {
            a = (a & ~0x18u) | (oneWay ^ 1) << 3;
        }
        if ((a & 0x40000u) == 0) {
            a = (a & ~0x3F000u) | (a & 0x7000u) << 3 | (a & 0x38000u) >> 3;
        }
        a = (a & ~0xC00000u) | (a & 0x400000u) << 1 | (a & 0x800000u) >> 1;
        attributes = a;
    }

    // The record seen from the other end: nodes, coordinates (with their flags) and the
    // direction-dependent attribute bits exchanged. Twice restores every bit.
    void Reverse()
    {
        SwapEndNodes();
        std::swap(endAx, endBx);
        std::swap(endAy, endBy);
        MirrorAttributes();
    }
    CRoadSegment Reversed() const
    {
        CRoadSegment r = *this;
        r.Reverse();
        return r;
    }

    // Both filled and of one feature: layer id, level, record and element.
    bool SameId(const CRoadSegment& other) const
    {
        return IsFilled() && other.IsFilled() && SameFeature(*this, other);
    }
    // kSameDirection when the point indexes match end for end, kReversed when crosswise.
    int SameSegment(const CRoadSegment& other) const
    {
        if (!SameId(other)) {
            return kDifferent;
        }
        if (PointIndexA() == other.PointIndexA() && PointIndexB() == other.PointIndexB()) {
            return kSameDirection;
        }
        if (PointIndexA() == other.PointIndexB() && PointIndexB() == other.PointIndexA()) {
            return kReversed;
        }
        return kDifferent;
    }
    int Compare(const CRoadSegment& other) const { return SameSegment(other); }
    bool SameGeometry(const CRoadSegment& other) const { return SameGeometry(*this, other); }

    // Both filled, of one map, level, record and element, and running the same way (first node
    // below second).
    static bool SameGeometry(const CRoadSegment& a, const CRoadSegment& b)
    {
        return a.IsFilled() && b.IsFilled() && SameFeature(a, b) &&
               ((a.endWordA & 0x1FFF) < (a.endWordB & 0x1FFF)) == ((b.endWordA & 0x1FFF) < (b.endWordB & 0x1FFF));
    }
    // Both filled, of one feature (as SameGeometry) and ending at the same node.
    static bool SameDirected(const CRoadSegment& a, const CRoadSegment& b)
    {
        return a.IsFilled() && b.IsFilled() && SameFeature(a, b) && (a.endWordB & 0x1FFF) == (b.endWordB & 0x1FFF);
    }

    // The 8-way heading code of a direction: 0 or 4 when it is mostly along x (2|dx| >= 5|dy|),
    // 2 or 6 when mostly along y, else 1, 3, 5 or 7 by quadrant.
    static uint32_t HeadingClass(int64_t dx, int64_t dy)
    {
        const int64_t ax = dx < 0 ? -dx : dx;
        const int64_t ay = dy < 0 ? -dy : dy;
        if (2 * ax >= 5 * ay) {
            return dx >= 0 ? 0 : 4;
        }
        if (2 * ay >= 5 * ax) {
            return dy >= 0 ? 2 : 6;
        }
        return dx >= 0 ? (dy >= 0 ? 1 : 7) : (dy >= 0 ? 3 : 5);
    }

    // Heading classes of both ends from the feature's shape points (x, y members) into bits
    // 12-14 (end A) and 15-17 (end B), bit 18 cleared. false, the word unchanged, when the nodes
    // are equal or a neighbour point lies outside the count points.
    template <class Point>
    bool SetEndHeadings(const Point* points, uint32_t count)
    {
        const int64_t i = endWordA & 0x1FFF;
        const int64_t j = endWordB & 0x1FFF;
        const int64_t step = i <= j ? 1 : -1;
        const int64_t n = count;
        if (points == nullptr || i == j || i + step < 0 || i + step >= n || j - step < 0 || j - step >= n ||
            i >= n || j >= n) {
            return false;
        }
        const auto& a = points[i];
        const auto& a1 = points[i + step];
        const auto& b = points[j];
        const auto& b1 = points[j - step];
        const uint32_t classA = HeadingClass(static_cast<int64_t>(a.x) - a1.x, static_cast<int64_t>(a1.y) - a.y);
        const uint32_t classB = HeadingClass(static_cast<int64_t>(b.x) - b1.x, static_cast<int64_t>(b1.y) - b.y);
        attributes = (attributes & ~0x7F000u) | classA << 12 | classB << 15;
        return true;
    }

    CFeatureId featureId;
    uint16_t endWordA = 0;  // point index of end A in bits 0-12
    uint16_t endWordB = 0;
    int32_t endAx = 0;  // coordinates doubled, bit 0 an end flag
    int32_t endAy = 0;
    int32_t endBx = 0;
    int32_t endBy = 0;
    uint32_t attributes = kEmptyAttributes;

private:
    static bool SameFeature(const CRoadSegment& a, const CRoadSegment& b)
    {
        return (a.featureId.layerWord & 0x3FF) == (b.featureId.layerWord & 0x3FF) &&
               a.featureId.recordNumber == b.featureId.recordNumber &&
               a.featureId.elementIndex == b.featureId.elementIndex;
    }
};

static_assert(sizeof(CRoadSegment) == 32, "a road segment is 32 bytes");
static_assert(std::is_trivially_copyable_v<CRoadSegment>, "road segments are copied as bytes");
