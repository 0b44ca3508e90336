#include "cvnRCContext.h"

#include <algorithm>
#include <new>

namespace {

bool Ascending(const CRoadSegment& s) { return s.PointIndexA() < s.PointIndexB(); }

bool SameOriented(const CRoadSegment& a, const CRoadSegment& b)
{
    return a.SameId(b) && Ascending(a) == Ascending(b);
}

cvnRCSessionRouting* Slot(CMapSessionBase* session)
{
    if (session == nullptr) {
        return nullptr;
    }
    if (session->routing == nullptr) {
        auto* slot = new (std::nothrow) cvnRCSessionRouting();
        if (slot == nullptr) {
            return nullptr;
        }
        slot->context.session = session;
        session->routing.reset(slot);
    }
    return static_cast<cvnRCSessionRouting*>(session->routing.get());
}

}  // namespace

int cvnRCMoveList::Find(const CRoadSegment& from, const CRoadSegment& to) const
{
    for (size_t i = 0; i < m_moves.size(); ++i) {
        const cvnRCMoveRecord& m = m_moves[i];
        if (SameOriented(m.from, from) && m.from.PointIndexB() == from.PointIndexB() && SameOriented(m.to, to) &&
            m.to.PointIndexA() == to.PointIndexA()) {
            return static_cast<int>(i);
        }
    }
    return kNotFound;
}

int cvnRCMoveList::AddUnique(const CRoadSegment& from, const CRoadSegment& to)
{
    if (Find(from, to) != kNotFound) {
        return kAlreadyListed;
    }
    if (m_moves.size() >= 0xFFFF) {
        return kNoMemory;   // the count is 16-bit
    }
    try {
        m_moves.push_back({from, to});
    } catch (const std::bad_alloc&) {
        return kNoMemory;
    }
    return kAdded;
}

bool cvnRCMoveList::Contains(const CRoadSegment& from, const CRoadSegment& to, bool reverse) const
{
    if (reverse) {
        return Find(to.Reversed(), from.Reversed()) != kNotFound;
    }
    return Find(from, to) != kNotFound;
}

int cvnRCMoveList::CopyFrom(const cvnRCMoveList& other)
{
    if (this == &other) {
        return 1;
    }
    try {
        std::vector<cvnRCMoveRecord> copy(other.m_moves.size());
        std::copy(other.m_moves.begin(), other.m_moves.end(), copy.begin());
        m_moves.swap(copy);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return 1;
}

void cvnRCMoveList::Remove(uint32_t index)
{
    if (index < m_moves.size()) {
        m_moves.erase(m_moves.begin() + index);
    }
}

void cvnRCContext::AddStatistics(const uint32_t (&counters)[kRCStatisticsWords])
{
    for (uint32_t i = 0; i < kRCStatisticsWords; ++i) {
        // Words 4 and 7 of the record, counted from 1.
        statistics[i] = i == 3 || i == 6 ? std::max(statistics[i], counters[i]) : statistics[i] + counters[i];
    }
}

void cvnRCContext::ClearStatistics()
{
    std::fill(std::begin(statistics), std::end(statistics), 0u);
}

void cvnRCRouterState::RefreshPenaltyView()
{
    penaltyView.penalties = penalties;
    penaltyView.profileFlags = profile.flags;
    penaltyView.rampMode = profile.rampPenaltyMode;
    penaltyView.roundaboutMode = profile.roundaboutPenaltyMode;
    penaltyView.roundaboutPenaltiesGiven = profile.roundaboutPenaltiesGiven;
    penaltyView.alwaysPenaliseRoundabouts = profile.alwaysPenaliseRoundabouts;
    penaltyView.listener = penaltyListener;
}

cvnRCContext* cvnRC_GetContext(CMapSessionBase* session)
{
    cvnRCSessionRouting* slot = Slot(session);
    return slot == nullptr ? nullptr : &slot->context;
}

cvnRCRouterState* cvnRC_GetRouterState(CMapSessionBase* session)
{
    cvnRCSessionRouting* slot = Slot(session);
    return slot == nullptr ? nullptr : &slot->router;
}
