#include "cvnRCCreateCalculator.h"

#include "CMapSessions.h"
#include "CRouteProfileTable.h"
#include "SessionCalculationMap.h"
#include "SessionRouteLeg.h"

#include <new>

namespace {

// The calculator with what it reads of the map set: one object, gone with the calculator.
class SessionRouteCalculator final : public IRouteCalculator {
public:
    SessionRouteCalculator(CDefaultSession& session, cvnRCContext& context, cvnRCRouterState& router,
                           const CRouteProfileTable& profiles)
        : m_map(session), m_leg(session, context, router), m_calculator(context, router, profiles, m_map, m_leg)
    {
    }

    void Calculate(cvnRCCalcResult& result, const RouteEndpoint& start, const RouteEndpoint& destination,
                   CRoutePath& path, const cvnRCRouteRequest* request, const cvnRCStopListHolder* stops,
                   uint32_t timeFlag, const uint8_t* guideLines) override
    {
        m_calculator.Calculate(result, start, destination, path, request, stops, timeFlag, guideLines);
    }
    void CalculateSimple(cvnRCCalcResult& result, const RouteEndpoint& start, const RouteEndpoint& destination,
                         CRoutePath& path, const cvnRCRouteRequest* request, uint32_t timeFlag) override
    {
        m_calculator.CalculateSimple(result, start, destination, path, request, timeFlag);
    }
    cvnRCCancelHandle& GetCancelHandle() override { return m_calculator.GetCancelHandle(); }
    void GetOptions(cvnRCRouteOptions& out) const override { m_calculator.GetOptions(out); }
    void SetOptions(const cvnRCRouteOptions& options) override { m_calculator.SetOptions(options); }
    void GetStatistics(uint32_t (&out)[9]) const override { m_calculator.GetStatistics(out); }
    uint32_t GetAttributeAction(uint32_t attribute) const override
    {
        return m_calculator.GetAttributeAction(attribute);
    }
    void SetAttributeAction(uint32_t attribute, uint32_t action) override
    {
        m_calculator.SetAttributeAction(attribute, action);
    }

    bool IsComplete() const { return m_leg.IsComplete(); }

private:
    SessionCalculationMap m_map;
    SessionRouteLeg m_leg;
    cvnRCCalculator m_calculator;
};

}  // namespace

std::unique_ptr<IRouteCalculator> cvnRC_CreateCalculator(CMapListNode* map, const cvnRCCalculatorParams& params)
{
    return cvnRC_CreateCalculator(map, params, CRouteProfileTable::Instance());
}

std::unique_ptr<IRouteCalculator> cvnRC_CreateCalculator(CMapListNode* map, const cvnRCCalculatorParams& params,
                                                         const CRouteProfileTable& profiles)
{
    CDefaultSession* session = CMapSetSessions::GetDefaultSession(map);
    if (session == nullptr) {
        return nullptr;
    }
    const uint32_t routing[CMapSet::kRoutingParamCount] = {0, params.a, params.a + params.b, 0, 0, 0, 0};
    session->SetRoutingParams(routing);
    cvnRCContext* context = cvnRC_GetContext(session);
    cvnRCRouterState* router = cvnRC_GetRouterState(session);
    if (context == nullptr || router == nullptr) {
        return nullptr;
    }
    std::unique_ptr<SessionRouteCalculator> calculator(new (std::nothrow)
                                                          SessionRouteCalculator(*session, *context, *router, profiles));
    if (calculator == nullptr || !calculator->IsComplete()) {
        return nullptr;
    }
    return calculator;
}
