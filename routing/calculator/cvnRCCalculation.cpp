#include "cvnRCCalculation.h"

#include "CRouteProfileTable.h"

#include <limits>
#include <numeric>

int32_t cvnRC_StatusForSearchType(uint32_t type)
{
    switch (type) {
    case 1:
        return kRCNoRoute;
    case 2:
    case 3:
        return kRCSearchExhausted;
    case 5:
        return kRCCancelled;
    case 7:
        return kRCNoCandidates;
    default:
        return kRCFailed;
    }
}

namespace {

// n1/d1 times n2/d2; a product past 32 bits is reduced by the common divisor, and one still too
// large keeps the ratio at 32-bit precision rather than wrapping.
cvnRCFraction Multiply(const cvnRCFraction& a, const cvnRCFraction& b)
{
    uint64_t n = static_cast<uint64_t>(a.numerator) * b.numerator;
    uint64_t d = static_cast<uint64_t>(a.denominator) * b.denominator;
    constexpr uint64_t kMax = std::numeric_limits<uint32_t>::max();
    if (n > kMax || d > kMax) {
        const uint64_t g = std::gcd(n, d);
        if (g > 1) {
            n /= g;
            d /= g;
        }
    }
    while (n > kMax || d > kMax) {
        n = (n + 1) / 2;
        d = (d + 1) / 2;
    }
    cvnRCFraction r;
    r.numerator = static_cast<uint32_t>(n);
    r.denominator = static_cast<uint32_t>(d);
    r.differs = r.numerator != r.denominator ? 1 : 0;
    return r;
}

}  // namespace

void cvnRC_ApplyAttributeActions(const cvnRCProfile& base, const uint32_t (&actions)[kRCAttributeCount],
                                 const CRouteProfileTable& table, cvnRCProfile& active)
{
    for (uint32_t a = 0; a < kRCAttributeCount; ++a) {
        active.attributeFactors[a] = base.attributeFactors[a];
        cvnRCAvoidEntry entry;
        if (actions[a] >= kRCActionCount || !table.GetAvoidEntry(a * kRCActionCount + actions[a], entry)) {
            continue;
        }
        for (uint32_t v = 0; v < kRCAttributeValues; ++v) {
            cvnRCFraction& f = active.attributeFactors[a].values[v];
            f = entry.multiply != 0 ? Multiply(f, entry.values[v]) : entry.values[v];
        }
    }
}

bool cvnRC_IsDistanceProfile(uint32_t profileIndex)
{
    return profileIndex == kRCShortest || profileIndex == kRCShortestDistAtr || profileIndex == kRCPedestrian ||
           profileIndex == kRCBike;
}

void cvnRC_ConvertPenalties(const cvnRCProfile& profile, uint32_t profileIndex, int16_t speedCategory0,
                            cvnRCLengthOf lengthOf, const void* scale, uint32_t (&out)[kRCPenaltyCount])
{
    const double v = static_cast<double>(speedCategory0);
    const double w = cvnRC_IsDistanceProfile(profileIndex) ? 2.0 * v * 0.002 * 3600.0 : v * 0.01 * 3600.0;
    for (uint32_t i = 0; i < kRCPenaltyCount; ++i) {
        const float p = i < kRCManeuverKinds ? profile.maneuverPenalties[i] : profile.entryPenalties[i - kRCManeuverKinds];
        out[i] = lengthOf(static_cast<double>(p) * w, scale);
    }
}

void cvnRCProfileFallbackGuard::Apply(double distanceKm)
{
    if (m_chosen >= kRCProfileCount) {
        return;
    }
    const cvnRCProfileFallback& f = m_options.fallbacks[m_chosen];
    if (f.distanceLimitKm != -1 && distanceKm > static_cast<double>(f.distanceLimitKm) &&
        f.substitute < kRCProfileCount) {
        m_options.profileIndex = f.substitute;
    }
}

bool cvnRC_LegStartFromStop(const RouteEndpoint& stop, const CRoutePath& arrived, bool uTurn, uint32_t uTurnPenalty,
                            RouteEndpoint& out)
{
    out = RouteEndpoint{};
    const CRoadSegment& end = arrived.GetDestination().candidate.segment;
    bool any = false;
    for (uint32_t i = 0; i < stop.GetCandidateCount(); ++i) {
        cvnRCEndpointCandidate c = *stop.GetCandidate(i);
        const int kind = c.segment.SameSegment(end);
        if (kind == CRoadSegment::kDifferent || c.segment.Level() != end.Level()) {
            continue;
        }
        // The arrival record points back along the arrival segment: the same way is the U-turn.
        if (kind == CRoadSegment::kSameDirection && uTurn) {
            const auto add = [uTurnPenalty](uint32_t& d) {
                const uint64_t sum = static_cast<uint64_t>(d) + uTurnPenalty;
                d = sum > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(sum);
            };
            add(c.startDistance);
            add(c.startDistanceCopy);
        }
        if (out.AddCandidate(c) == 0) {
            return false;
        }
        any = true;
    }
    if (!any) {
        out = RouteEndpoint{};
        return false;
    }
    out.SetPosition(stop.GetX(), stop.GetY());
    out.SetMapPoint(stop.GetMapX(), stop.GetMapY());
    return true;
}
