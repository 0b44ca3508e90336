#include "cvnRCCalculatorRecords.h"

#include <cstdlib>

namespace {

uint32_t Manhattan(GeoMapPoint a, GeoMapPoint b)
{
    return static_cast<uint32_t>(std::llabs(static_cast<int64_t>(a.x) - b.x) + std::llabs(static_cast<int64_t>(a.y) - b.y));
}

}  // namespace

void cvnRC_OptionsToPublic(const cvnRCRouterOptions& in, cvnRCRouteOptions& out)
{
    for (uint32_t i = 0; i < kRCProfileCount; ++i) {
        out.fallbacks[i] = in.fallbacks[i];
    }
    out.searchMode = in.searchMode;
    out.profileIndex = in.profileIndex;
    out.expandToBaseLevel = in.expandToBaseLevel == 1 ? 1 : 0;
    out.restrictionOption = in.restrictionOption == 1 ? 1 : 0;
    out.word = in.word;
    out.arrivalTolerancePercent = static_cast<int16_t>(in.arrivalTolerancePercent);
    out.timeRadius = in.timeRadius;
}

void cvnRC_OptionsFromPublic(const cvnRCRouteOptions& in, cvnRCRouterOptions& out)
{
    out = cvnRCRouterOptions{};
    for (uint32_t i = 0; i < kRCProfileCount; ++i) {
        out.fallbacks[i] = in.fallbacks[i];
    }
    out.searchMode = in.searchMode;
    out.profileIndex = in.profileIndex;
    out.expandToBaseLevel = in.expandToBaseLevel != 0 ? 1 : 0;
    out.restrictionOption = in.restrictionOption != 0 ? 1 : 0;
    out.word = in.word;
    out.arrivalTolerancePercent = static_cast<uint16_t>(in.arrivalTolerancePercent);
    out.timeRadius = in.timeRadius;
}

void cvnRC_ClearProfileFallbacks(cvnRCProfileFallback (&table)[kRCProfileCount])
{
    for (cvnRCProfileFallback& f : table) {
        f.distanceLimitKm = -1;
    }
}

bool cvnRC_SetProfileFallback(cvnRCProfileFallback (&table)[kRCProfileCount], const cvnRCProfileFallback& fallback,
                              uint32_t index)
{
    if (index >= kRCProfileCount || fallback.substitute >= kRCProfileCount) {
        return false;
    }
    table[index] = fallback;
    return true;
}

void cvnRCProgress::Begin(GeoMapPoint start, GeoMapPoint destination)
{
    m_steps = 0;
    m_closest[0] = start;
    m_closest[1] = destination;
    m_total = Manhattan(start, destination);
    m_lastPercent = 0.0f;
}

void cvnRCProgress::ReportStep(GeoMapPoint point, uint32_t distance, uint32_t direction)
{
    if (++m_steps < m_interval) {
        return;
    }
    m_steps = 0;
    const uint32_t side = direction & 1u;
    const uint32_t d = Manhattan(point, m_closest[side ^ 1u]);
    if (d < Manhattan(m_closest[0], m_closest[1])) {
        m_closest[side] = point;
        // Both endpoints at one point leave nothing to cover.
        m_lastPercent = m_total == 0 ? 100.0f
                                     : 100.0f - 100.0f * static_cast<float>(d) / static_cast<float>(m_total);
    }
    if (m_listener != nullptr) {
        m_listener->Report(m_lastPercent, direction);
        m_listener->Step(point.x, point.y, distance, m_values[0], direction, m_values[1]);
    }
}

void cvnRCProgress::ReportConnection(GeoMapPoint point, uint32_t total, bool rejected)
{
    if (m_listener != nullptr) {
        m_listener->Connection(point.x, point.y, total, rejected);
    }
}

void cvnRC_BuildRequest(const cvnRCRouteRequest* client, cvnRCProgress& progress, cvnRCCostAdjusterAdaptor& adjuster,
                        cvnRCRequest& out)
{
    out = cvnRCRequest{};
    progress.SetListener(nullptr);
    adjuster.SetClient(nullptr);
    if (client == nullptr) {
        return;
    }
    if (client->progress != nullptr) {
        progress.SetListener(client->progress);
        out.progressObserver = &progress;
    }
    if (client->costAdjuster != nullptr) {
        adjuster.SetClient(client->costAdjuster);
        // Held as the search's adjuster interface, the form the leg hands to the search.
        out.costAdjuster = static_cast<IRCCostAdjuster*>(&adjuster);
    }
    out.forbiddenMoves = client->forbiddenMoves != nullptr ? client->forbiddenMoves->list : nullptr;
    out.avoidedSegments = client->avoidedSegments;
    out.avoidedCount = client->avoidedSegments != nullptr ? client->avoidedCount : 0;
    out.departure = client->departure != nullptr ? client->departure->time : nullptr;
    out.traceSink = client->traceSink != nullptr ? client->traceSink->sink : nullptr;
    out.timeAreas = client->timeAreas;
    out.timeAreaCount = client->timeAreas != nullptr ? client->timeAreaCount : 0;
    out.trafficWanted = client->trafficWanted;
    out.timeRulesWanted = client->timeRulesWanted;
    out.searchKey = client->searchKey;
    out.searchKeyLength = client->searchKey != nullptr ? client->searchKeyLength : 0;
}
