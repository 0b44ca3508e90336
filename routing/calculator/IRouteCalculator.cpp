#include "IRouteCalculator.h"

void cvnRCCalculator::Calculate(cvnRCCalcResult& result, const RouteEndpoint& start, const RouteEndpoint& destination,
                                CRoutePath& path, const cvnRCRouteRequest* request, const cvnRCStopListHolder* stops,
                                uint32_t timeFlag, const uint8_t* guideLines)
{
    result = cvnRCCalcResult{};
    cvnRC_BuildRequest(request, m_progress, m_adjuster, m_request);
    const cvnRCLegResult r = m_calculation.Calculate(start, destination, path, &m_request,
                                                     stops != nullptr ? stops->list : nullptr, timeFlag & 0xFFu,
                                                     guideLines);
    result.status = r.status;
    result.length = r.length;
    result.time = r.time;
    result.cost = r.cost;
}

void cvnRCCalculator::CalculateSimple(cvnRCCalcResult& result, const RouteEndpoint& start,
                                      const RouteEndpoint& destination, CRoutePath& path,
                                      const cvnRCRouteRequest* request, uint32_t timeFlag)
{
    result = cvnRCCalcResult{};
    result.status = 0;
    cvnRC_BuildRequest(request, m_progress, m_adjuster, m_request);
    const cvnRCLegResult r = m_calculation.CalculateSimple(start, destination, path, &m_request, timeFlag & 0xFFu);
    result.status = r.status;
    result.length = r.length;
    result.time = r.time;
    result.cost = r.cost;
}

void cvnRCCalculator::GetStatistics(uint32_t (&out)[9]) const
{
    for (uint32_t i = 0; i < 9; ++i) {
        out[i] = m_context.statistics[i];
    }
}

uint32_t cvnRCCalculator::GetAttributeAction(uint32_t attribute) const
{
    return attribute < kRCAttributeCount ? m_context.attributeActions[attribute] : kRCNoAction;
}

void cvnRCCalculator::SetAttributeAction(uint32_t attribute, uint32_t action)
{
    if (attribute < kRCAttributeCount && action <= kRCNoAction) {
        m_context.attributeActions[attribute] = action;
    }
}
