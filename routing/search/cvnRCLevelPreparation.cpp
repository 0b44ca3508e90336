#include "cvnRCLevelPreparation.h"

#include "cvnRCOpenSet.h"
#include "cvnRCResultPath.h"
#include "cvnRCPathType.h"
#include "cvnRCProfile.h"
#include "cvnRCSearchMemory.h"
#include "cvnRCStartCandidates.h"
#include "cvnRCSuccessorGenerator.h"
#include "cvnRCTraceSink.h"
#include "cvnRCTransitionEvaluator.h"

#include <new>

namespace {

constexpr uint8_t kListMaskClosed = 1;

cvnRCSide Other(cvnRCSide side)
{
    return side == cvnRCSide::kStart ? cvnRCSide::kDestination : cvnRCSide::kStart;
}

uint32_t Index(cvnRCSide side) { return static_cast<uint32_t>(side); }

uint32_t FrontDirection(cvnRCSide side) { return static_cast<uint32_t>(cvnRC_LiftDirection(side)); }

}   // namespace

void cvnRCLevelPreparation::Phase(cvnRCSearchPhase phase, uint32_t level) const
{
    if (m_c.phases != nullptr) {
        m_c.phases->SetPhase(phase, level);
    }
}

uint32_t cvnRCLevelPreparation::FirstLevel(cvnRCSide side) const
{
    return m_c.nonRoutable[Index(side)] ? 0 : m_c.levels - 1;
}

uint8_t cvnRCLevelPreparation::SourceLevel(uint32_t level) const
{
    return static_cast<uint8_t>(cvnRC_LevelBelow(m_c.levelMap, m_c.levels, level));
}

bool cvnRCLevelPreparation::CreateWorkSets(uint32_t level)
{
    if (m_c.frontLevels == nullptr || m_c.frontLevels->size() < 2 * level + 2) {
        return false;
    }
    for (const cvnRCSide side : {cvnRCSide::kStart, cvnRCSide::kDestination}) {
        cvnRCFrontLevel& f = Front(level, side);
        f.origins.clear();
        f.workSet.reset(new (std::nothrow) cvnRCWorkSet(m_c.order, m_c.allocator));
        if (f.workSet == nullptr) {
            return false;
        }
        f.workSet->SetStats(m_c.stats);
    }
    return true;
}

bool cvnRCLevelPreparation::AddCandidates(uint32_t level, cvnRCSide side)
{
    const cvnRCStartCandidates* list = m_c.candidates[Index(side)];
    if (list == nullptr) {
        return false;
    }
    int32_t polyline = -1;
    if (m_c.guidePoints != 0) {
        polyline = side == cvnRCSide::kStart ? 0 : static_cast<int32_t>(m_c.guidePoints - 1);
    }
    cvnRCFrontLevel& f = Front(level, side);
    for (uint32_t i = 0; i < list->Count(); ++i) {
        const cvnRCNode& n = list->At(i).node;
        if (!cvnRC_AddToWorkSet(f, n, {i, CRoadSegment(), false, polyline}, (n.flags & kRCLiftedTraffic) != 0,
                                m_c.stats, m_c.trace, m_c.memory)) {
            return false;
        }
    }
    return true;
}

bool cvnRCLevelPreparation::Lift(uint32_t level, cvnRCSide side, cvnRCSuccessorGenerator& upper)
{
    const uint8_t b = SourceLevel(level);
    OpenSet* open = m_c.open[Index(side)];
    if (b == kRCNoLevel || open == nullptr || m_c.meeting == nullptr) {
        return false;
    }
    const cvnRCWorkSet* lowerSet = Front(b, side).workSet.get();
    if (lowerSet == nullptr || open->WorkSet() != lowerSet) {
        return false;
    }
    if (m_c.trace != nullptr) {
        m_c.trace->BeginPhase(cvnRCTraceSink::kLifting, level, Index(side));
    }
    cvnRCSuccessorGenerator lower(*m_c.source, nullptr, b, false, 0, false, m_c.profileIndex, m_c.stats);
    cvnRCLiftLevels levels;
    levels.lower = &lower;
    levels.upper = &upper;
    levels.evaluator = m_c.evaluator;
    levels.levels = m_c.segmentLevels;
    levels.upperLevel = level;
    levels.side = side;
    IRCMappedNodeSource* arcs = cvnRC_LiftDirection(side) == cvnRCDirection::kBackward && m_c.superArcsBackward != nullptr
                                    ? m_c.superArcsBackward
                                    : m_c.superArcs;
    levels.mapped = level == 0 ? arcs : nullptr;
    levels.cost = m_c.cost;
    levels.segmentCheck = m_c.segmentCheck;
    levels.memory = m_c.memory;
    cvnRCMeetingTrial meetings({Front(b, cvnRCSide::kStart).workSet.get(), Front(b, cvnRCSide::kDestination).workSet.get(),
                                b, m_c.evaluator, m_c.walk, m_c.progress, m_c.best});
    cvnRCChainFollower follower(levels);
    const bool ok = follower.LiftCandidates(*open, *lowerSet, b, Front(level, side), *m_c.meeting, &meetings,
                                            m_c.stats, m_c.trace);
    if (m_c.trace != nullptr) {
        m_c.trace->EndPhase();
    }
    return ok;
}

void cvnRCLevelPreparation::ResetExits(uint32_t level, cvnRCSide side)
{
    cvnRCExitCounter* exits = m_c.exits[Index(side)];
    if (exits == nullptr) {
        return;
    }
    uint16_t junctions = 0;
    uint16_t steps = 0;
    if (m_c.distanceClass != nullptr && level < m_c.distanceClass->iterations.size()) {
        const cvnRCIteration& it = m_c.distanceClass->iterations[level];
        junctions = static_cast<uint16_t>(it.initialContainerSize < 0 ? 0 : it.initialContainerSize);
        steps = static_cast<uint16_t>(it.extraQuantityAfterFirst < 0 ? 0 : it.extraQuantityAfterFirst);
    }
    const uint8_t next = m_c.levelMap[level];
    exits->Reset(static_cast<uint16_t>(level), next == kRCNoLevel ? cvnRCExitCounter::kOff : next, junctions, steps);
    exits->Bind(Front(level, side).workSet.get());
}

void cvnRCLevelPreparation::CountFront(cvnRCSide side)
{
    if (m_c.frontCounts == nullptr) {
        return;
    }
    // The counts name the start side first.
    const uint32_t f = side == cvnRCSide::kStart ? 0 : 1;
    cvnRCPathCounts& record = *m_c.frontCounts;
    record.active = f;
    const OpenSet& open = *m_c.open[Index(side)];
    const cvnRCWorkSet* set = open.WorkSet();
    if (set == nullptr || set->Size() == 0) {
        record.counts[f][0] = record.counts[f][1] = 1;
        return;
    }
    record.counts[f][0] = record.counts[f][1] = 0;
    const bool pedestrian = m_c.evaluator != nullptr && m_c.evaluator->Pedestrian();
    for (uint32_t slot = 1; slot <= open.Size(); ++slot) {
        const cvnRCNode* n = set->Node(open.At(slot).node);
        if (n != nullptr) {
            cvnRC_CountPathType(record, *n, pedestrian, 1);
        }
    }
}

bool cvnRCLevelPreparation::ExpandWorkSet(uint32_t level, cvnRCSide side, cvnRCSuccessorGenerator& generator)
{
    cvnRCWorkSet& set = *Front(level, side).workSet;
    OpenSet& open = *m_c.open[Index(side)];
    const uint32_t direction = FrontDirection(side);
    if (generator.Cache() != nullptr) {
        for (uint32_t k = 0; k < set.Size(); ++k) {
            uint32_t count = 0;
            generator.GetSuccessors(set.Node(k)->segment, direction, count, 0);
        }
    }
    cvnRCFrontParams p;
    p.own = &set;
    p.ownOpen = &open;
    p.exits = m_c.levelMap[level] == kRCNoLevel ? nullptr : m_c.exits[Index(side)];
    p.progress = m_c.progress;
    p.stats = m_c.stats;
    p.target = {m_c.endpoints[Index(Other(side))], m_c.weight};
    p.direction = direction;
    p.level = static_cast<uint8_t>(level);
    p.trace = m_c.trace;
    p.evaluator = m_c.evaluator;
    p.source = m_c.source;
    p.regions = m_c.regions;
    p.memory = m_c.memory;
    p.profileIndex = m_c.profileIndex;
    p.profileFlags = m_c.profileFlags;
    p.visitor = m_c.segmentCheck;
    cvnRCSearchFront front(p);
    if (m_c.trace != nullptr) {
        m_c.trace->BeginPhase(cvnRCTraceSink::kPreparationExpansion, level, Index(side));
    }
    // The nodes the expansion adds are the level run's to take.
    const uint32_t seeded = set.Size();
    for (uint32_t k = 0; k < seeded; ++k) {
        cvnRCNode& n = *set.Node(k);
        cvnRCExtracted e;
        e.node = k;
        const uint16_t slot = open.SlotOf(k);
        if (slot != 0 && slot <= open.Size() && open.At(slot).node == k) {
            e.polylineValue = open.At(slot).reference;
            open.RemoveAt(slot);
        }
        n.flags = static_cast<uint8_t>((n.flags & ~kRCListMask) | kListMaskClosed);
        const int answer = front.ProcessNode(e, nullptr, nullptr);
        if (answer != cvnRCSearchFront::kExpanded && answer != cvnRCSearchFront::kDone) {
            return false;
        }
    }
    return true;
}

bool cvnRCLevelPreparation::PrepareFront(uint32_t level, cvnRCSide side, cvnRCSuccessorGenerator& generator)
{
    cvnRCFrontLevel& f = Front(level, side);
    OpenSet* open = m_c.open[Index(side)];
    if (f.workSet == nullptr || open == nullptr) {
        return false;
    }
    Phase(cvnRCSearchPhase::kSeeding, level);
    if (m_c.progress != nullptr && level + 1 < m_c.levels) {
        for (uint32_t k = 0; k < f.workSet->Size(); ++k) {
            const cvnRCNode& n = *f.workSet->Node(k);
            m_c.progress->ReportStep({n.X(), n.Y()}, n.distance, FrontDirection(side));
        }
    }
    if (!cvnRC_SeedOpenSet(f, *open, {m_c.endpoints[Index(Other(side))], m_c.weight})) {
        return false;
    }
    ResetExits(level, side);
    Phase(cvnRCSearchPhase::kExpanding, level);
    if (!ExpandWorkSet(level, side, generator)) {
        return false;
    }
    CountFront(side);
    return true;
}

bool cvnRCLevelPreparation::PrepareLevel(uint32_t level)
{
    if (level >= m_c.levels || m_c.levelMap == nullptr || m_c.source == nullptr || m_c.evaluator == nullptr) {
        return false;
    }
    cvnRCSuccessorGenerator generator(*m_c.source, m_c.regions, level, true, 0, true, m_c.profileIndex, m_c.stats);
    if (!CreateWorkSets(level)) {
        return false;
    }
    if (m_c.meeting != nullptr) {
        m_c.meeting->Clear();
    }
    for (const cvnRCSide side : {cvnRCSide::kStart, cvnRCSide::kDestination}) {
        bool ok = true;
        if (level == FirstLevel(side)) {
            ok = AddCandidates(level, side);
        } else if (!m_c.nonRoutable[Index(side)]) {
            ok = Lift(level, side, generator);
        }
        if (!ok) {
            return false;
        }
    }
    if (!m_c.nonRoutable[0] || !m_c.nonRoutable[1]) {
        const cvnRCLevelConnection c =
            cvnRC_ConnectInLevel(*Front(level, cvnRCSide::kStart).workSet, *Front(level, cvnRCSide::kDestination).workSet,
                                 *m_c.evaluator, m_c.best != nullptr ? m_c.best->cost : kRCExcludedCost, m_c.stats,
                                 m_c.progress);
        if (c.found && m_c.best != nullptr) {
            *m_c.best = {cvnRCBestConnection::kConnected, c.cost, static_cast<uint8_t>(level), c.start, c.destination};
            if (m_c.walk != nullptr) {
                m_c.walk->ClearBestPiece();
            }
        }
    }
    return PrepareFront(level, cvnRCSide::kStart, generator) && PrepareFront(level, cvnRCSide::kDestination, generator);
}
