#include "cvnRCMeetingTrial.h"

#include "cvnRCLevelSeeding.h"
#include "cvnRCSearchFront.h"
#include "cvnRCTransitionEvaluator.h"

namespace {

cvnRCNode WithTrafficRule(const cvnRCWorkSet& set, uint32_t index)
{
    cvnRCNode n = *set.Node(index);
    n.flags = static_cast<uint8_t>((n.flags & ~kRCLiftedTraffic) |
                                   (cvnRC_ChainTouchesTraffic(set, index) ? kRCLiftedTraffic : 0));
    return n;
}

}   // namespace

bool cvnRCMeetingTrial::TryMeeting(const cvnRCMeetingRecord& start, const cvnRCMeetingRecord& destination,
                                   bool allowWalk)
{
    if (m_p.startSet == nullptr || m_p.destSet == nullptr || m_p.best == nullptr) {
        return true;
    }
    if (start.origin >= m_p.startSet->Size() || destination.origin >= m_p.destSet->Size()) {
        return false;
    }
    const cvnRCNode s = WithTrafficRule(*m_p.startSet, start.origin);
    const cvnRCNode d = WithTrafficRule(*m_p.destSet, destination.origin);
    uint64_t total = static_cast<uint64_t>(s.distance) + d.distance;
    if (total >= m_p.best->cost) {
        return true;
    }
    const bool samePoint = s.X() == d.X() && s.Y() == d.Y();
    if (samePoint) {
        cvnRCStepCost step;
        if (m_p.evaluator == nullptr || m_p.evaluator->EvaluateConnection(s, d, 0, step) == 0) {
            return true;
        }
        total += step.penalty;
    } else {
        uint32_t added = 0;
        if (!allowWalk || m_p.walk == nullptr || !m_p.walk->Walk(s, d, start.entry, m_p.lowerLevel, added)) {
            return true;
        }
        total += added;
    }
    const uint32_t cost = total > kRCMaxCost ? kRCMaxCost : static_cast<uint32_t>(total);
    const bool better = cost < m_p.best->cost;
    if (better) {
        *m_p.best = {cvnRCBestConnection::kConnected, cost, m_p.lowerLevel, start.origin, destination.origin};
        if (m_p.walk != nullptr) {
            if (samePoint) {
                m_p.walk->ClearBestPiece();
            } else {
                m_p.walk->AdoptLastWalk();
            }
        }
    }
    if (m_p.progress != nullptr) {
        m_p.progress->ReportConnection({d.X(), d.Y()}, cost, !better);
    }
    return true;
}
