#include "CSegmentExpander.h"

#include <algorithm>

CSegmentExpander::CSegmentExpander(ISegmentExpansionSource& source) : source_(source)
{
}

bool CSegmentExpander::SameGroup(const CLocSegmentRef& a, const CLocSegmentRef& b)
{
    return a.cellId == b.cellId && a.layerWord == b.layerWord && a.layer == b.layer && a.condition == b.condition;
}

int CSegmentExpander::Expand(const CLocSegmentRef* references, uint32_t count, ISegmentExpansionVisitor& visitor,
                             IExpansionAttributeList& attributes, CIntBox& box)
{
    box.SetEmpty();
    visitor_ = &visitor;
    attributes_ = &attributes;
    box_ = &box;
    const uint16_t primary = source_.PrimaryLayerSet();
    for (uint32_t first = 0; references != nullptr && first < count;) {
        uint32_t end = first + 1;
        while (end < count && SameGroup(references[first], references[end])) {
            ++end;
        }
        const CLocSegmentRef& head = references[first];
        cell_ = {};
        if (!source_.LoadCell(head, cell_)) {
            return 0;
        }
        highestLevel_ = cell_.highestLevel;
        for (uint32_t level = head.condition; level <= highestLevel_; ++level) {
            if (head.layer == primary) {
                for (uint32_t k = first; k < end; ++k) {
                    if (!WalkSegments(references[k], level)) {
                        return 0;
                    }
                }
            } else if (!WalkLinks(references + first, end - first, level)) {
                return 0;
            }
        }
        first = end;
    }
    return 1;
}

int CSegmentExpander::UniteRun(uint32_t lo, uint32_t hi)
{
    if (cell_.points == nullptr || hi >= cell_.count) {
        return 0;
    }
    CIntBox run;
    run.OfPoints(cell_.points + lo, hi - lo + 1);
    box_->Union(run);
    return 1;
}

int CSegmentExpander::WalkSegments(const CLocSegmentRef& reference, uint32_t level)
{
    current_ = reference.firstSegment;
    while (current_ < reference.lastSegment) {
        CRoadSegment segment;
        if (!source_.SegmentAt(reference, level, current_, segment)) {
            return 0;
        }
        const uint32_t lo = std::min(segment.PointIndexA(), segment.PointIndexB());
        const uint32_t hi = std::max(segment.PointIndexA(), segment.PointIndexB());
        if (hi <= current_ || !UniteRun(lo, hi) || !visitor_->Visit(segment)) {
            return 0;
        }
        current_ = hi;
    }
    return 1;
}

int CSegmentExpander::WalkLinks(const CLocSegmentRef* group, uint32_t count, uint32_t level)
{
    const bool highest = level == highestLevel_;
    current_ = 0;
    for (uint32_t r = 0; r < count; ++r) {
        const CLocSegmentRef& reference = group[r];
        while (current_ < reference.lastSegment) {
            if (cell_.points == nullptr || current_ >= cell_.count) {
                return 0;
            }
            const GeoMapPoint at = cell_.points[current_];
            const GeoMapPoint doubled = {static_cast<int32_t>(static_cast<uint32_t>(at.x) * 2u + 1u),
                                         static_cast<int32_t>(static_cast<uint32_t>(at.y) * 2u + 1u)};
            CExpansionLink link;
            const bool found = source_.FindLink(reference, level, doubled, link) != 0;
            CRoadSegment segment;
            uint32_t from = 0;
            uint32_t to = 0;
            if (found) {
                segment = link.segment;
                from = link.secondNode & kNodeMask;
                to = link.firstNode & kNodeMask;
            } else if (highest && source_.SegmentAt(reference, level, reference.firstSegment, segment)) {
                from = std::min(segment.PointIndexA(), segment.PointIndexB());
                to = std::max(segment.PointIndexA(), segment.PointIndexB());
            } else {
                return 0;
            }
            if (to <= current_) {
                return 0;
            }
            current_ = to;
            if (to <= reference.firstSegment) {
                continue;
            }
            if (highest && (!UniteRun(std::min(from, to), std::max(from, to)) || !visitor_->Visit(segment))) {
                return 0;
            }
            if (!AppendLinkEntries(group, count, level, to, found ? &link : nullptr, segment)) {
                return 0;
            }
        }
    }
    return 1;
}

int CSegmentExpander::AppendLinkEntries(const CLocSegmentRef* group, uint32_t count, uint32_t level, uint32_t end,
                                        const CExpansionLink* link, const CRoadSegment& segment)
{
    uint8_t flags = static_cast<uint8_t>((level & CExpansionAttribute::kLevelMask) | CExpansionAttribute::kNoReverse);
    for (uint32_t k = 0; k < count; ++k) {
        if (group[k].firstSegment < end && group[k].direction == 0) {
            flags &= static_cast<uint8_t>(~CExpansionAttribute::kNoReverse);
            break;
        }
    }
    CExpansionAttribute own;
    if (link != nullptr) {
        own.secondId = link->secondId;
        own.thirdId = link->thirdId;
        own.key = link->key;
        const CLinkDetailHalf& h0 = link->halves[0];
        const CLinkDetailHalf& h1 = link->halves[1];
        if ((flags & CExpansionAttribute::kNoReverse) == 0 && (h0.valid != 0 || h1.valid != 0)) {
            const uint32_t combined = h0.valid != 0 && h1.valid != 0 ? h0.value + h1.value - link->linkId
                                      : h0.valid != 0              ? h0.value
                                                                   : h1.value;
            const uint8_t fieldByte = source_.LayerFieldByte(group[0]);
            for (const CLinkDetailHalf& half : link->halves) {
                CExpansionAttribute entry;
                entry.kind = CExpansionAttribute::kDetailHalf;
                entry.otherCell = half.valid != 0 ? half.otherCell : link->secondId;
                entry.otherWord = half.valid != 0 ? half.word : link->thirdId;
                entry.linkId = link->linkId;
                entry.secondId = link->secondId;
                entry.flags = flags;
                entry.key = link->key;
                entry.thirdId = link->thirdId;
                entry.combined = combined;
                entry.fieldByte = fieldByte;
                if (!attributes_->Append(entry)) {
                    return 0;
                }
            }
        }
    } else if (!source_.SegmentAttribute(segment, own)) {
        return 0;
    }
    own.kind = CExpansionAttribute::kLink;
    own.flags = flags;
    return attributes_->Append(own);
}
