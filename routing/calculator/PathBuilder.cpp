#include "PathBuilder.h"

#include "CRoutingConfig.h"
#include "cvnRCResultPath.h"
#include "cvnRCPathUnpack.h"

namespace {

constexpr double kHoursPerSecondKmh = 0.2777777777777778;   // 1 / 3.6

bool CosLatReady()
{
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    return config != nullptr && config->cosLat.ready;
}

}  // namespace

int FixedSegmentSink::Add(const CRoadSegment& segment)
{
    if (m_count >= m_capacity) {
        return 0;
    }
    m_data[m_count++].CopyFrom(segment);
    return 1;
}

void cvnRC_AddByTimeRule(const CRoadSegment& segment, uint32_t length, double& lengthTotal, double& timeTotal)
{
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    if (config == nullptr) {
        return;
    }
    const double distance = config->LengthToDistance(length);
    const uint32_t category = segment.SpeedCategory();
    const double speed = category < kRoutingMaxCategories ? config->settings.speeds[category] : 0.0;
    lengthTotal += distance;
    timeTotal += speed * distance * kHoursPerSecondKmh;
}

int PathBuilder::Build(const EndpointRecord& start, const EndpointRecord& destination, CRoutePath& path)
{
    if (Fill(start, destination, path) == 1) {
        return 1;
    }
    path.Clear();
    return 0;
}

int PathBuilder::Fill(const EndpointRecord& start, const EndpointRecord& destination, CRoutePath& path)
{
    path.GetStart() = start;
    path.GetDestination() = destination;

    // A direct result has no chain between its two segments.
    const bool direct = m_search.direct != 0;
    const uint32_t chain = direct ? 0 : m_search.chainCount;
    std::vector<CRoadSegment> startExtra;
    std::vector<CRoadSegment> destinationExtra;
    uint64_t count = 2;
    if (direct) {
        if (start.secondaryLayer != 0 || destination.secondaryLayer != 0) {
            return 0;
        }
    } else {
        count += chain;
        if (start.secondaryLayer != 0) {
            if (ExtraSegments(start, startExtra) == 0) {
                return 0;
            }
            count += startExtra.size();
        }
        if (destination.secondaryLayer != 0) {
            if (ExtraSegments(destination, destinationExtra) == 0) {
                return 0;
            }
            count += destinationExtra.size();
        }
    }
    if (count >= CRoutePath::kNoList || path.Allocate(static_cast<uint32_t>(count)) == 0) {
        return 0;
    }
    if (m_search.resultKind != cvnRCFoundRoute::kFound) {
        return 0;
    }
    const uint32_t n = path.GetSegmentCount();

    uint32_t p = 1;
    if (start.secondaryLayer != 0 && InsertExtra(start, startExtra, true, path, p) == 0) {
        return 0;
    }
    FixedSegmentSink sink(path.GetSegment(0) + p, chain);
    if (!direct) {
        if (m_search.pieces == nullptr || m_search.result == nullptr) {
            return 0;
        }
        cvnRCRouteTotals walk;
        if (m_search.pieces->FeedRoute(*m_search.result, sink, walk) == 0 || walk.cancelled) {
            return 0;
        }
        m_length += walk.length;
        m_time += walk.time;
    }
    p += chain;
    if (p >= n || sink.GetCount() != chain) {
        return 0;
    }
    if (destination.secondaryLayer != 0 && InsertExtra(destination, destinationExtra, false, path, p) == 0) {
        return 0;
    }

    CRoadSegment& first = *path.GetSegment(0);
    first = start.candidate.segment;
    if (start.secondaryLayer == 0) {
        cvnRC_AddByTimeRule(first, start.candidate.startDistance, m_length, m_time);
    }
    CRoadSegment& last = *path.GetSegment(n - 1);
    last = destination.candidate.segment.Reversed();
    if (destination.secondaryLayer == 0) {
        cvnRC_AddByTimeRule(destination.candidate.segment, destination.candidate.startDistance, m_length, m_time);
    }
    return path.IsConsistent();
}

int PathBuilder::ExtraSegments(const EndpointRecord& record, std::vector<CRoadSegment>& extra)
{
    extra.clear();
    const CRoadSegment& link = record.candidate.associated;
    if (!link.HasRestrictionRecord()) {
        return 1;
    }
    std::vector<CRoadSegment> chain;
    if (m_map.GetBaseSegments(link, m_recordSwitch, chain) == 0) {
        return 0;
    }
    CRoadSegment key = record.candidate.segment;
    if (m_recordSwitch != 0) {
        std::vector<CRoadSegment> linked;
        if (m_map.GetLinkedSegments(key, linked) != 0 && linked.size() == 1) {
            key = linked.front();
        }
    }
    for (size_t i = 0; i < chain.size(); ++i) {
        if (chain[i].SameSegment(key) != CRoadSegment::kDifferent) {
            extra.assign(chain.begin() + static_cast<std::ptrdiff_t>(i) + 1, chain.end());
            return 1;
        }
    }
    return 0;
}

int PathBuilder::InsertExtra(const EndpointRecord& record, const std::vector<CRoadSegment>& extra, bool isStart,
                             CRoutePath& path, uint32_t& p)
{
    const uint32_t n = path.GetSegmentCount();
    if (p >= n || !CosLatReady()) {
        return 0;
    }
    const auto count = static_cast<uint32_t>(extra.size());
    if (count == 0) {
        return 1;
    }
    if (count > n - p) {
        return 0;
    }
    for (uint32_t k = 0; k < count; ++k) {
        // The destination's chain runs away from it: taken from its far end, each turned.
        *path.GetSegment(p + k) = isStart ? extra[k] : extra[count - 1 - k].Reversed();
    }
    cvnRC_AddByTimeRule(record.candidate.segment, record.candidate.startDistance, m_length, m_time);
    p += count;
    return 1;
}
