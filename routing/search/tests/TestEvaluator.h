// A transition evaluator as the search tests wire it: the quickest profile's segment cost, the
// move penalties set (none unless set) and no through-traffic rule unless asked.
#pragma once

#include "cvnRCProfile.h"
#include "cvnRCSegmentCost.h"
#include "cvnRCTransitionEvaluator.h"

#include <cstdint>
#include <memory>

class TestEvaluator {
public:
    TestEvaluator() = default;
    // The profile must outlive the evaluator.
    explicit TestEvaluator(const cvnRCProfile& profile) : m_profile(&profile) {}
    TestEvaluator(const TestEvaluator&) = delete;
    TestEvaluator& operator=(const TestEvaluator&) = delete;

    void SetPenalties(uint32_t ferry, uint32_t toll, uint32_t controlledAccess)
    {
        m_penalties[kRCPenaltyFerry] = ferry;
        m_penalties[kRCPenaltyToll] = toll;
        m_penalties[kRCPenaltyControlledAccess] = controlledAccess;
    }

    // An evaluator over the map; a later call replaces it. A session's wiring keeps the
    // through-traffic rule the evaluator starts with.
    cvnRCTransitionEvaluator& Over(IRCTransitionMap& map, cvnRCTraceSink* trace = nullptr, bool throughRule = false)
    {
        m_cost = std::make_unique<cvnRCSegmentCost>(nullptr, nullptr, *m_profile, kRCQuickest, 0);
        m_view.penalties = m_penalties;
        m_evaluator = std::make_unique<cvnRCTransitionEvaluator>(map, *m_cost, m_view, m_params, trace, nullptr);
        if (!throughRule) {
            m_evaluator->SetThroughTrafficRule(false, false);
        }
        return *m_evaluator;
    }
    cvnRCTransitionEvaluator& Get() { return *m_evaluator; }
    cvnRCSegmentCost& Cost() { return *m_cost; }

private:
    cvnRCProfile m_ownProfile;
    const cvnRCProfile* m_profile = &m_ownProfile;
    uint32_t m_penalties[kRCPenaltyCount] = {};
    cvnRCPenaltyView m_view;
    cvnRCEvaluatorParams m_params;
    std::unique_ptr<cvnRCSegmentCost> m_cost;
    std::unique_ptr<cvnRCTransitionEvaluator> m_evaluator;
};
