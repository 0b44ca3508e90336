// Driving a maneuver generator over a fixture network in the tests and the benchmark.
#pragma once

#include "ManeuverFixture.h"
#include "cvnManeuverGenerator.h"

#include <string>

class cvnManeuverGeneratorTestAccess {
public:
    static int WalkRoad(cvnManeuverGenerator& g, const CRoadSegment& s, int d) { return g.WalkRoad(s, d); }
    static int WalkFerry(cvnManeuverGenerator& g, const CRoadSegment& ferry, int d)
    {
        g.m_reference = ferry;
        return g.WalkFerry(d);
    }
    static int NameRampByTarget(cvnManeuverGenerator& g, const CRoadSegment& ramp, std::u16string& out)
    {
        char16_t text[80] = {};
        const int r = g.NameRampByTarget(ramp, 1, text, 80);
        out = text;
        return r;
    }
    static int TurnClass(cvnManeuverGenerator& g, const CRoadSegment& a, const CRoadSegment& b)
    {
        return g.TurnClass(a, true, b);
    }
    static const cvnManeuver& Forward(cvnManeuverGenerator& g) { return g.m_forward; }
};

namespace cvnManeuverTesting {

// Map units are 10^-5 degree: micro-degrees are ten times as many.
inline cvnMMResult_t Matched(const CRoadSegment& s, GeoMapPoint at, int32_t toEnd, int32_t fromStart)
{
    cvnMMResult_t r;
    r.state = cvnMMResult_t::kMatched;
    r.segment = s;
    r.matchedLongitude = at.x * 10;
    r.matchedLatitude = at.y * 10;
    r.distanceToEnd = toEnd;
    r.distanceFromStart = fromStart;
    return r;
}

inline std::string Narrow(const char16_t* text)
{
    std::string s;
    for (; text != nullptr && *text != u'\0'; ++text)
        s.push_back(static_cast<char>(*text));
    return s;
}

}  // namespace cvnManeuverTesting
