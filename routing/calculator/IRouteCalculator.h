// The route calculator: a client's way to a route on an open map set's road network. It turns
// the client's request into the engine's, runs the calculation on the session's routing
// context and gives access to the options, the statistics and the road-attribute actions.
// The route manager's routing service creates one on its worker thread; no bus component
// answers route requests through it.
#pragma once

#include "cvnRCCalculate.h"
#include "cvnRCCalculatorRecords.h"

#include <cstdint>

struct cvnRCStopListHolder {
    uint32_t reserved = 0;
    const RouteStopList* list = nullptr;
};

class IRouteCalculator {
public:
    virtual ~IRouteCalculator() = default;
    // Status 0 for a route (statuses 0-10).
    virtual void Calculate(cvnRCCalcResult& result, const RouteEndpoint& start, const RouteEndpoint& destination,
                           CRoutePath& path, const cvnRCRouteRequest* request, const cvnRCStopListHolder* stops,
                           uint32_t timeFlag, const uint8_t* guideLines) = 0;
    // Status 1 for a route; 0, 2 or 3 otherwise.
    virtual void CalculateSimple(cvnRCCalcResult& result, const RouteEndpoint& start, const RouteEndpoint& destination,
                                 CRoutePath& path, const cvnRCRouteRequest* request, uint32_t timeFlag) = 0;
    virtual cvnRCCancelHandle& GetCancelHandle() = 0;
    virtual void GetOptions(cvnRCRouteOptions& out) const = 0;
    virtual void SetOptions(const cvnRCRouteOptions& options) = 0;
    virtual void GetStatistics(uint32_t (&out)[9]) const = 0;
    // kRCNoAction for an attribute outside 0-6.
    virtual uint32_t GetAttributeAction(uint32_t attribute) const = 0;
    // Ignored for an attribute outside 0-6 or an action outside 0-4.
    virtual void SetAttributeAction(uint32_t attribute, uint32_t action) = 0;
};

// Over a routing context and router state that it does not own; what it reads of the map and
// how one leg is calculated come through the seams.
class cvnRCCalculator final : public IRouteCalculator {
public:
    cvnRCCalculator(cvnRCContext& context, cvnRCRouterState& router, const CRouteProfileTable& profiles,
                    IRCCalculationMap& map, IRCLegCalculator& leg)
        : m_context(context), m_router(router), m_calculation(context, router, profiles, map, leg),
          m_cancel(&router.cancel)
    {
    }

    void Calculate(cvnRCCalcResult& result, const RouteEndpoint& start, const RouteEndpoint& destination,
                   CRoutePath& path, const cvnRCRouteRequest* request, const cvnRCStopListHolder* stops,
                   uint32_t timeFlag, const uint8_t* guideLines) override;
    void CalculateSimple(cvnRCCalcResult& result, const RouteEndpoint& start, const RouteEndpoint& destination,
                         CRoutePath& path, const cvnRCRouteRequest* request, uint32_t timeFlag) override;
    cvnRCCancelHandle& GetCancelHandle() override { return m_cancel; }
    void GetOptions(cvnRCRouteOptions& out) const override { cvnRC_OptionsToPublic(m_router.options, out); }
    void SetOptions(const cvnRCRouteOptions& options) override
    {
        cvnRC_OptionsFromPublic(options, m_router.options);
    }
    void GetStatistics(uint32_t (&out)[9]) const override;
    uint32_t GetAttributeAction(uint32_t attribute) const override;
    void SetAttributeAction(uint32_t attribute, uint32_t action) override;

    // The request the last calculation was given (for tests).
    const cvnRCRequest& Request() const { return m_request; }

private:
    cvnRCContext& m_context;
    cvnRCRouterState& m_router;
    cvnRCCalculation m_calculation;
    cvnRCCancelHandle m_cancel;
    cvnRCProgress m_progress;
    cvnRCCostAdjusterAdaptor m_adjuster;
    cvnRCRequest m_request;
};
