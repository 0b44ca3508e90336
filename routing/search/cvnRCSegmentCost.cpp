#include "cvnRCSegmentCost.h"

#include "CRoutingConfig.h"
#include "cvnRCBlockedSet.h"
#include "cvnRCContext.h"

namespace {

constexpr uint32_t kSpeedNumerator[8] = {13, 23, 19, 4, 3, 2, 1, 1};
constexpr uint32_t kSpeedDenominator[8] = {10, 20, 20, 5, 5, 5, 5, 10};

bool DistanceBased(uint32_t profile)
{
    return profile == kRCShortest || profile == kRCShortestDistAtr || profile == kRCPedestrian || profile == kRCBike;
}

const CMapRoutingRecord* Layer(uint32_t layer)
{
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    return config == nullptr || layer >= config->records.size() ? nullptr : &config->records[layer];
}

// The segment's value of each attribute group: C_A, PAVED, URBAN, HIGHWAY_TYPE, EXPL_TYPE,
// TOLL_WAY, FERRY.
void GroupValues(const CRoadSegment& s, uint32_t (&values)[kRCAttributeCount])
{
    values[0] = (s.endWordA >> 13) & 1u;
    values[1] = (s.attributes >> 26) & 1u;
    values[2] = (s.attributes >> 27) & 1u;
    values[3] = (s.attributes >> 28) & 3u;
    values[4] = (s.attributes >> 30) & 3u;
    values[5] = (s.endWordB >> 14) & 1u;
    values[6] = (s.attributes & CRoadSegment::kFerry) != 0 ? 1u : 0u;
}

}  // namespace

cvnRCSegmentCost::cvnRCSegmentCost(const cvnRCRouterState& router, uint32_t surchargeOff)
    : cvnRCSegmentCost(router.forbiddenMoves, &router.blocked, router.profile, router.options.profileIndex,
                       router.borderCheck, surchargeOff)
{
    m_router = &router;
}

cvnRCSegmentCost::cvnRCSegmentCost(const cvnRCMoveList* moves, const BlockedSet* blocked,
                                   const cvnRCProfile& profile, uint32_t profileIndex, uint32_t borderCheck,
                                   uint32_t surchargeOff)
    : m_moves(moves), m_blocked(blocked), m_profile(profile), m_profileIndex(profileIndex),
      m_borderCheck(borderCheck), m_surchargeOff(surchargeOff)
{
}

inline const cvnRCMoveList* cvnRCSegmentCost::Moves() const
{
    return m_router != nullptr ? m_router->forbiddenMoves : m_moves;
}

inline uint32_t cvnRCSegmentCost::ProfileIndex() const
{
    return m_router != nullptr ? m_router->options.profileIndex : m_profileIndex;
}

inline uint32_t cvnRCSegmentCost::BorderCheck() const
{
    return m_router != nullptr ? m_router->borderCheck : m_borderCheck;
}

uint32_t cvnRCSegmentCost::Scale(uint32_t cost, uint32_t n, uint32_t d)
{
    const uint64_t q = static_cast<uint64_t>(cost) * n / d;
    return q > kRCMaxCost ? kRCMaxCost : static_cast<uint32_t>(q);
}

void cvnRCSegmentCost::ApplyProfileFactors(const CRoadSegment& segment, uint32_t& cost) const
{
    // Worked on a local: the caller's word may alias what the loop reads.
    uint32_t c = cost;
    if (DistanceBased(ProfileIndex())) {
        const uint32_t speed = segment.SpeedCategory();
        c = Scale(c, kSpeedNumerator[speed], kSpeedDenominator[speed]);
        const CMapRoutingRecord* layer = Layer(segment.LayerId());
        if (m_surchargeOff == 0 && layer != nullptr && layer->primLsQty >= 0 &&
            segment.Level() >= static_cast<uint32_t>(layer->primLsQty)) {
            c = Scale(c, 3, 2);
        }
    }
    // Group by group, in order, until the cost is excluded. Most segments meet no factor that
    // differs: all seven are looked at together first.
    uint32_t values[kRCAttributeCount];
    GroupValues(segment, values);
    const cvnRCAttributeFactors* factors = m_profile.attributeFactors;
    static_assert(kRCAttributeCount == 7, "seven attribute groups");
    const auto at = [&](uint32_t group) -> const cvnRCFraction& { return factors[group].values[values[group]]; };
    if ((at(0).differs | at(1).differs | at(2).differs | at(3).differs | at(4).differs | at(5).differs |
         at(6).differs) != 0) {
        for (uint32_t group = 0; group < kRCAttributeCount && c != kRCExcludedCost; ++group) {
            const cvnRCFraction& f = at(group);
            if (f.differs != 0) {
                c = f.denominator == 0 ? kRCExcludedCost : Scale(c, f.numerator, f.denominator);
            }
        }
    }
    cost = c;
}

int cvnRCSegmentCost::GetSegmentCost(const CRoadSegment& segment, uint32_t direction, uint32_t length,
                                     uint32_t& cost, uint32_t& excluded) const
{
    excluded = m_profile.forbidFerry != 0 && (segment.attributes & CRoadSegment::kFerry) != 0 ? 1 : 0;
    if (cost == kRCExcludedCost) {
        excluded = 1;
    } else if (excluded == 0) {
        if (m_blocked != nullptr) {
            m_blocked->Lookup(segment, direction, length, cost);
        }
        if (cost != kRCExcludedCost) {
            ApplyProfileFactors(segment, cost);
        }
    }
    if (cost == kRCExcludedCost) {
        excluded = 1;
    }
    return 1;
}

int cvnRCSegmentCost::GetPiecesCost(const CRoadSegment* pieces, uint32_t count, uint32_t direction,
                                    uint32_t length, uint32_t& cost, uint32_t& excluded) const
{
    excluded = cost == kRCExcludedCost ? 1 : 0;
    for (uint32_t i = 0; i < count && excluded == 0; ++i) {
        if (m_blocked != nullptr && m_blocked->Lookup(pieces[i], direction, length, cost) != 0) {
            excluded = 1;
        }
    }
    if (excluded == 0 && count > 0) {
        ApplyProfileFactors(pieces[count - 1], cost);
    }
    if (cost == kRCExcludedCost) {
        excluded = 1;
    }
    return 1;
}

int cvnRCSegmentCost::CheckBorder(const CRoadSegment& from, const CRoadSegment& to, uint32_t& borderCrossed) const
{
    borderCrossed = BorderCheck();
    if (borderCrossed == 0) {
        return 0;
    }
    borderCrossed = 0;
    if (from.LayerId() == to.LayerId()) {
        return 0;
    }
    const CMapRoutingRecord* a = Layer(from.LayerId());
    const CMapRoutingRecord* b = Layer(to.LayerId());
    if (a == nullptr || b == nullptr || a->countryCode == -1 || b->countryCode == -1) {
        return 0;
    }
    borderCrossed = a->countryCode != b->countryCode ? 1 : 0;
    return borderCrossed != 0 && m_profile.forbidCountryBorder != 0 ? 1 : 0;
}

int cvnRCSegmentCost::IsMoveForbidden(const CRoadSegment& from, const CRoadSegment& to, uint32_t direction,
                                      uint32_t& borderCrossed) const
{
    // Without the border check no layer is read: spared the call, as most searches run so.
    if (BorderCheck() == 0) {
        borderCrossed = 0;
    } else if (int border = CheckBorder(from, to, borderCrossed)) {
        return border;
    }
    const cvnRCMoveList* moves = Moves();
    return moves != nullptr && moves->Contains(from, to, direction == 1) ? 1 : 0;
}
