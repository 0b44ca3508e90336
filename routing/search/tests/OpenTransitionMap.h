// A map through which every move is open: no turn restrictions, every layer routable and with
// level zero, no time rules, no traffic records.
#pragma once

#include "cvnRCTransitionEvaluator.h"

class OpenTransitionMap : public IRCTransitionMap {
public:
    uint32_t GetTurnRestrictionKind(const CRoadSegment&, const CRoadSegment&, uint32_t, uint8_t&, uint8_t&) override
    {
        return 0;
    }
    bool IsRoutableRoadLayer(uint32_t) override { return true; }
    bool LayerHasLevelZero(uint32_t) override { return true; }
    IRCTimeRules* TimeRulesFor(const CRoadSegment&) override { return nullptr; }
    bool TrafficRecordOf(const CRoadSegment&, uint32_t&) override { return false; }
};
