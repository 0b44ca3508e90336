#include "MapPathReads.h"

#include "CConnectionFinderImpl.h"
#include "CNodeDecoder.h"
#include "CRoutingConfig.h"
#include "CSegmentList.h"
#include "IRoadRecordAccess.h"

namespace {

void AppendAll(const CSegmentList& list, std::vector<CRoadSegment>& out)
{
    for (uint32_t i = 0; i < list.GetCount(); ++i) {
        out.push_back(*list.GetAtConst(i));
    }
}

// The routing record of a segment's map; null without one.
const CMapRoutingRecord* RecordOf(const CRoadSegment& segment)
{
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    const uint32_t map = segment.featureId.layerWord & 0x7Fu;
    return config != nullptr && map < config->records.size() ? &config->records[map] : nullptr;
}

uint32_t LevelBits(const CRoadSegment& segment)
{
    return (segment.featureId.layerWord >> 7) & 7u;
}

// Hands every chain of the super-arc layer with an end at the segment's end B to take, its
// entries from that end on (atFirst: left at its first end). 0 for an unfilled segment or a
// record that cannot be read, 1 without a super-arc layer.
template <typename Take>
int ListChainsAt(CNodeDecoder& chains, IRoadRecordAccess& access, const CRoadSegment& from, Take take)
{
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    if (!from.IsFilled()) {
        return 0;
    }
    if (config == nullptr || config->approximated.superArcLayer < 0) {
        return 1;
    }
    const GeoMapPoint at{from.endBx >> 1, from.endBy >> 1};
    std::vector<CFeaturePos> found;
    if (!access.FindAtPoint(static_cast<uint32_t>(config->approximated.superArcLayer), at, found)) {
        return 0;
    }
    for (const CFeaturePos& pos : found) {
        if (!chains.LoadRange(pos) || chains.Decoder() == nullptr) {
            return 0;
        }
        const CChainRecordDecoder& c = *chains.Decoder();
        const uint32_t n = c.entryCount;
        const bool atFirst = c.firstEnd.x == at.x && c.firstEnd.y == at.y;
        const bool atLast = c.lastEnd.x == at.x && c.lastEnd.y == at.y;
        if (n == 0 || (!atFirst && !atLast)) {
            continue;   // runs through the point without an end there
        }
        // A ring starting and ending at the point leaves it both ways.
        for (int reversed = atFirst ? 0 : 1; reversed <= (atLast ? 1 : 0); ++reversed) {
            std::vector<CRoadSegment> list;
            for (uint32_t k = 0; k < n; ++k) {
                CRoadSegment s;
                if (!chains.GetEntrySegment(reversed ? n - 1 - k : k, &s, reversed, nullptr)) {
                    return 0;
                }
                list.push_back(s);
            }
            take(c, list, reversed == 0);
        }
    }
    return 1;
}

}  // namespace

bool MapPathReads::IsRoutableRoadLayer(uint32_t layer)
{
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    return config != nullptr && config->IsNonRoutable(layer) == 0;
}

int MapPathReads::GetLinkedSegments(const CRoadSegment& segment, std::vector<CRoadSegment>& out)
{
    CSegmentList list;
    if (m_finder == nullptr || !m_finder->GetLinkedSegments(segment, 0, list)) {
        return 0;
    }
    AppendAll(list, out);
    return 1;
}

int MapPathReads::MapToLevel(const CRoadSegment& segment, uint32_t level, std::vector<CRoadSegment>& out)
{
    CSegmentList list;
    if (m_finder == nullptr || !m_finder->MapToLevel(segment, level, list)) {
        return 0;
    }
    AppendAll(list, out);
    return 1;
}

int MapPathReads::GetSuperArcs(const CRoadSegment& from, uint32_t, uint8_t, std::vector<cvnRCSuperArc>& out)
{
    std::vector<cvnRCSuperArc> arcs;
    const auto take = [&](const CChainRecordDecoder& c, std::vector<CRoadSegment>& chain, bool) {
        cvnRCSuperArc arc;
        arc.segments = std::move(chain);
        arc.length = c.length;
        arcs.push_back(std::move(arc));
    };
    const int ok = ListChainsAt(m_chains, m_access, from, take);
    if (ok) {
        out.insert(out.end(), arcs.begin(), arcs.end());
    }
    return ok;
}

uint32_t MapPathReads::CountedLevels(const CRoadSegment& segment)
{
    const CMapRoutingRecord* r = RecordOf(segment);
    if (r == nullptr || r->mapType != CMapRoutingRecord::kDetail) {
        return 0;
    }
    uint32_t bits = 0;
    const uint32_t sets = r->routingSetCount < kRoutingMaxSets ? r->routingSetCount : kRoutingMaxSets;
    for (uint32_t j = 0; j < sets; ++j) {
        if (LevelBits(segment) < r->routingSets[j]) {
            bits |= 1u << j;
        }
    }
    return bits;
}

uint32_t MapPathReads::LevelIndex(const CRoadSegment& segment)
{
    const uint32_t bits = CountedLevels(segment);
    for (uint32_t j = 0; j < kRoutingMaxSets; ++j) {
        if ((bits >> j & 1u) != 0) {
            return j;
        }
    }
    return kNoLevel;
}

bool MapSuperArcs::MappedNodes(const CRoadSegment& at, uint32_t, uint8_t, std::vector<cvnRCSuperArc>& out)
{
    std::vector<cvnRCSuperArc> arcs;
    const bool backward = m_direction == cvnRCDirection::kBackward;
    const auto take = [&](const CChainRecordDecoder& c, std::vector<CRoadSegment>& chain, bool atFirst) {
        // As the segment geometry expands a chain: a one-way code forbids one end for each
        // direction of travel, code 3 both.
        const uint8_t code = c.oneWay & 3u;
        const uint8_t forbidding = backward == atFirst ? 1 : 0;
        if (code == 3 || code == forbidding || c.cost == 0xFFFFFFFFu) {
            return;
        }
        cvnRCSuperArc node;
        node.segments = std::move(chain);
        node.length = c.length;
        node.cost = c.cost;
        arcs.push_back(std::move(node));
    };
    const int ok = ListChainsAt(m_chains, m_access, at, take);
    if (ok) {
        out.insert(out.end(), arcs.begin(), arcs.end());
    }
    return ok != 0;
}
