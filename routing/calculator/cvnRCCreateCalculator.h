// The route calculator's factory: a calculator over a map set's default session that
// calculates over that map set's road network. The route manager's routing service calls it
// in process (besides tests and benchmarks); no component, subscription or bus path answers
// route requests through it.
#pragma once

#include "IRouteCalculator.h"

#include <cstdint>
#include <memory>

class CMapListNode;
class CRouteProfileTable;

// The pair the factory hands to the session's routing parameters as {0, a, a + b, 0, 0, 0, 0}.
struct cvnRCCalculatorParams {
    uint32_t a = 0;
    uint32_t b = 0;
};

// Null when the map set has no default session or memory runs out. The calculator uses the
// session's routing context, which stays with the session, and everything it reads of the map
// set goes with it; it must not outlive the session (a default session goes with its map's
// context). The profiles are the map engine's table.
std::unique_ptr<IRouteCalculator> cvnRC_CreateCalculator(CMapListNode* map, const cvnRCCalculatorParams& params);
// The same over a given profile table, which must outlive the calculator.
std::unique_ptr<IRouteCalculator> cvnRC_CreateCalculator(CMapListNode* map, const cvnRCCalculatorParams& params,
                                                         const CRouteProfileTable& profiles);
