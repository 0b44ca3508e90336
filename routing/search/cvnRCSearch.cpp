#include "cvnRCSearch.h"

#include "RouteEndpoint.h"
#include "cvnRCChainCost.h"
#include "cvnRCContext.h"
#include "cvnRCOpenSet.h"
#include "cvnRCProfile.h"
#include "cvnRCSearchMemory.h"
#include "cvnRCSearchStats.h"
#include "cvnRCStartCandidates.h"
#include "cvnRCTraceSink.h"
#include "cvnRCTransitionEvaluator.h"

#include <algorithm>

namespace {

constexpr uint32_t kStart = static_cast<uint32_t>(cvnRCSide::kStart);
constexpr uint32_t kDest = static_cast<uint32_t>(cvnRCSide::kDestination);
constexpr uint32_t kKindBoth = 0;
constexpr uint32_t kKindForward = 3;
constexpr uint32_t kKindBackward = 4;
constexpr uint32_t kMarkedSegment = 1u << 21;

// The connection's cost over the chains it hands on: its own part (the meeting's move or walk,
// what the total holds beyond the two meeting nodes' stored costs) and both chains priced
// again. A chain that cannot be priced again, or prices above its stored cost, leaves the cost
// as it was.
uint32_t ChainsCost(cvnRCChainCost& chains, const cvnRCSearchResult& view, const cvnRCLevelPreparation& prep,
                    uint32_t cost)
{
    if (view.meetLevel >= view.levels) {
        return cost;
    }
    uint64_t stored = 0;
    uint64_t priced = 0;
    for (const cvnRCSide side : {cvnRCSide::kStart, cvnRCSide::kDestination}) {
        const uint32_t node = side == cvnRCSide::kStart ? view.meetStart : view.meetDest;
        const cvnRCFrontLevel& f = prep.Front(view.meetLevel, side);
        uint64_t chain = 0;
        if (f.workSet == nullptr || node >= f.workSet->Size() ||
            !chains.NodeCost(view, prep.FirstLevel(side), view.meetLevel, side, node, chain)) {
            return cost;
        }
        stored += f.workSet->Node(node)->distance;
        priced += chain;
    }
    if (stored > cost || priced >= stored) {
        return cost;
    }
    return static_cast<uint32_t>(cost - (stored - priced));
}

}   // namespace

cvnRCLevelMap cvnRC_BuildLevelMap(uint32_t levels, uint32_t lowest, double distance,
                                  const std::vector<cvnRCSearchSetUse>& use)
{
    cvnRCLevelMap map;
    map.fill(kRCNoLevel);
    for (uint32_t level = std::min(levels, kRCMaxSearchLevels); level-- > 1;) {
        for (uint32_t i = level; i-- > lowest;) {
            if (i < use.size() && use[i].used != 0 && use[i].minimumDistance <= distance) {
                map[level] = static_cast<uint8_t>(i);
                break;
            }
        }
    }
    return map;
}

cvnRCSearch::cvnRCSearch(const cvnRCSearchSetup& setup) : m_s(setup), m_prep(setup.context)
{
    m_s.context.levels = std::clamp<uint32_t>(m_s.context.levels, 1, kRCMaxSearchLevels);
    m_levelArray.resize(2 * m_s.context.levels);
    m_s.context.levelMap = m_levelMap.data();
    m_s.context.frontLevels = &m_levelArray;
    m_s.context.meeting = &m_meeting;
    m_s.context.best = &m_best;
    m_s.context.frontCounts = &m_counts;
    m_s.context.weight = &m_weight;
    m_s.context.profileFlags = m_s.profile != nullptr ? m_s.profile->flags : 0;
    const cvnRCGuideLine& line = m_s.guideLine;
    if (line.points != nullptr && line.count != 0) {
        m_guide = std::make_unique<cvnRCReferencePolyline>(line.points, line.count);
        m_s.context.guidePoints = line.count;
        if (m_s.context.evaluator != nullptr) {
            m_evaluatorLine = m_s.context.evaluator->Polyline();
            m_s.context.evaluator->SetPolyline(m_guide.get());
        }
    }
    m_prep = cvnRCLevelPreparation(m_s.context);
}

cvnRCSearch::~cvnRCSearch()
{
    // The evaluator outlives the search; the line it followed goes with the search.
    if (m_guide != nullptr && m_s.context.evaluator != nullptr) {
        m_s.context.evaluator->SetPolyline(m_evaluatorLine);
    }
}

const cvnRCIteration* cvnRCSearch::Iteration(uint32_t level) const
{
    const cvnRCDistanceClass* c = m_s.context.distanceClass;
    return c != nullptr && level < c->iterations.size() ? &c->iterations[level] : nullptr;
}

cvnRCWeight cvnRCSearch::WeightAt(uint32_t level, uint32_t index) const
{
    const cvnRCIteration* it = Iteration(level);
    if (it == nullptr || index >= it->weights.size()) {
        return {1, 1};
    }
    const cvnRCFraction& f = it->weights[index];
    return {static_cast<uint16_t>(f.numerator), static_cast<uint16_t>(f.denominator)};
}

uint16_t cvnRCSearch::ExtractionsAt(uint32_t level, uint32_t index) const
{
    const cvnRCIteration* it = Iteration(level);
    return it != nullptr && index < it->extrasBeforeFirst.size() ? it->extrasBeforeFirst[index] : 0;
}

cvnRCLevelRunParams cvnRCSearch::RunParams(uint32_t level, uint32_t kind, uint32_t value, bool extreme)
{
    const cvnRCPreparationContext& c = m_s.context;
    const cvnRCProfile& profile = *m_s.profile;
    cvnRCLevelRunParams p;
    p.kind = kind;
    // The level run counts its fronts start side first.
    p.sets[0] = Front(level, cvnRCSide::kStart).workSet.get();
    p.sets[1] = Front(level, cvnRCSide::kDestination).workSet.get();
    p.open[0] = c.open[kStart];
    p.open[1] = c.open[kDest];
    p.endpoints[0] = c.endpoints[kStart];
    p.endpoints[1] = c.endpoints[kDest];
    if (!extreme && m_best.state != cvnRCBestConnection::kConnected && m_levelMap[level] != kRCNoLevel) {
        p.exits[0] = c.exits[kStart];
        p.exits[1] = c.exits[kDest];
    }
    p.stats = c.stats;
    p.level = static_cast<uint8_t>(level);
    p.alternate = profile.changeDirectionOften != 0;
    p.afterConnection = kind == kKindForward || kind == kKindBackward ? profile.oneDirectionExtraAfterConnection
                                                                       : profile.bidirectionalExtraAfterConnection;
    p.beforeConnection = value;
    p.minimumAfter = profile.minimumExtraAfterConnection == 0xFFFF ? -1 : profile.minimumExtraAfterConnection;
    p.percentageAfter = profile.extraAfterConnectionPercentage;
    p.weight = &m_weight;
    p.cancel = m_s.cancel;
    p.passThrough = profile.nodeReplaceMode != 0 && !m_s.superArcLayers;
    p.nextLevel = m_levelMap[level];
    p.front.progress = c.progress;
    p.front.trace = c.trace;
    p.front.evaluator = c.evaluator;
    p.front.counts = &m_counts;
    p.front.source = c.source;
    p.front.regions = c.regions;
    p.front.memory = c.memory;
    p.front.profileIndex = c.profileIndex;
    p.front.profileFlags = profile.flags;
    p.front.visitor = c.segmentCheck;
    p.front.costLimit = cvnRCSearchFront::CostLimit(profile.maxFrontSearchRadius);
    return p;
}

void cvnRCSearch::Reestimate(uint32_t level, cvnRCSide side)
{
    const uint32_t s = static_cast<uint32_t>(side);
    cvnRCFrontLevel& f = Front(level, side);
    if (f.workSet != nullptr && m_s.context.open[s] != nullptr) {
        cvnRC_Reestimate(f, *m_s.context.open[s], {m_s.context.endpoints[s ^ 1], &m_weight});
    }
}

bool cvnRCSearch::FrontsNear(const cvnRCWeight& first)
{
    const cvnRCPreparationContext& c = m_s.context;
    uint64_t reach[2] = {};
    for (const uint32_t s : {kStart, kDest}) {
        const OpenSet& open = *c.open[s];
        const cvnRCWorkSet* set = open.WorkSet();
        if (set == nullptr || open.Size() == 0) {
            return false;
        }
        uint32_t nearest = kRCExcludedCost;
        const cvnRCNode* best = nullptr;
        for (uint32_t slot = 1; slot <= open.Size(); ++slot) {
            const cvnRCNode* n = set->Node(open.At(slot).node);
            if (n == nullptr) {
                continue;
            }
            const uint32_t d = cvnRC_StraightEstimate({n->X(), n->Y()}, c.endpoints[s ^ 1]);
            if (best == nullptr || d < nearest) {
                nearest = d;
                best = n;
            }
        }
        if (best == nullptr) {
            return false;
        }
        reach[s] = cvnRC_StraightEstimate({best->X(), best->Y()}, c.endpoints[s]);
    }
    const uint64_t ce = reach[kStart] + reach[kDest];
    const uint64_t e = cvnRC_StraightEstimate(c.endpoints[kStart], c.endpoints[kDest]);
    return 2 * ce >= e && (first.numerator < first.denominator || 3 * ce >= 2 * e);
}

void cvnRCSearch::TakeConnection(uint32_t level, uint32_t bound, const cvnRCLevelRun& run)
{
    m_best = {cvnRCBestConnection::kConnected, bound, static_cast<uint8_t>(level),
              static_cast<uint32_t>(run.ConnectionNode(0)), static_cast<uint32_t>(run.ConnectionNode(1))};
    if (m_s.context.walk != nullptr) {
        m_s.context.walk->ClearBestPiece();
    }
}

bool cvnRCSearch::BidirectionalPhase()
{
    const uint32_t level = m_startLevel;
    cvnRCTraceSink* trace = m_s.context.trace;
    // A level taken up again keeps its open sets, their keys made with its run's weight.
    const bool resumed = m_resumeLevel == level;
    m_resumeLevel = kRCNoLevel;
    uint32_t i = resumed ? m_left[level].weightIndex : 0;
    const cvnRCWeight first = resumed ? m_left[level].weight : WeightAt(level, 0);
    m_weight = first;
    if (!resumed && !m_prep.PrepareLevel(level)) {
        return false;
    }
    cvnRCExitCounter* const* exits = m_s.context.exits;
    const bool exhausted = !resumed && exits[kStart] != nullptr && exits[kDest] != nullptr &&
                           exits[kStart]->Complete() && exits[kDest]->Complete();
    int result = 0;
    uint32_t bound = m_best.cost;
    std::unique_ptr<cvnRCLevelRun> run;
    if (!exhausted) {
        if (m_s.context.phases != nullptr) {
            m_s.context.phases->SetPhase(cvnRCSearchPhase::kLevelRun, level);
        }
        cvnRCTrace::DumpWorkSet(trace, *Front(level, cvnRCSide::kStart).workSet, cvnRCTraceSink::kDumpBeforeBidirectional,
                                level, kStart);
        cvnRCTrace::DumpWorkSet(trace, *Front(level, cvnRCSide::kDestination).workSet,
                                cvnRCTraceSink::kDumpBeforeBidirectional, level, kDest);
        if (trace != nullptr) {
            trace->BeginPhase(cvnRCTraceSink::kBidirectionalRun, level, kStart);
        }
        for (;; ++i) {
            m_runWeights.push_back(m_weight);
            run = std::make_unique<cvnRCLevelRun>(RunParams(level, kKindBoth, ExtractionsAt(level, i), false));
            result = run->Run(bound);
            if (result == cvnRCLevelRun::kFailure) {
                return false;
            }
            if (result != cvnRCLevelRun::kLimitBeforeConnection) {
                break;
            }
            const cvnRCIteration* it = Iteration(level);
            if (it == nullptr || i + 1 >= it->weights.size()) {
                return false;
            }
            run.reset();
            m_weight = WeightAt(level, i + 1);
            Reestimate(level, cvnRCSide::kStart);
            Reestimate(level, cvnRCSide::kDestination);
        }
    }
    // The extreme situation: fronts that climb here while they overlap or are close get one
    // more run without limits or exits.
    if ((result == cvnRCLevelRun::kGoUp || exhausted) && level < m_s.profile->exceptionalSituationLevels) {
        const cvnRCBox& a = Front(level, cvnRCSide::kStart).workSet->Box();
        const cvnRCBox& b = Front(level, cvnRCSide::kDestination).workSet->Box();
        const bool overlap = a.maxX >= b.minX && b.maxX >= a.minX && a.maxY >= b.minY && b.maxY >= a.minY;
        if (overlap || FrontsNear(first)) {
            if (first.numerator < first.denominator) {
                m_weight = {1, 1};
                Reestimate(level, cvnRCSide::kStart);
                Reestimate(level, cvnRCSide::kDestination);
            }
            run.reset();
            m_runWeights.push_back(m_weight);
            run = std::make_unique<cvnRCLevelRun>(RunParams(level, kKindBoth, 0, true));
            if (m_s.context.phases != nullptr) {
                m_s.context.phases->SetPhase(cvnRCSearchPhase::kExtraRun, level);
            }
            cvnRCTrace::DumpWorkSet(trace, *Front(level, cvnRCSide::kStart).workSet, cvnRCTraceSink::kDumpBeforeExtreme,
                                    level, kStart);
            cvnRCTrace::DumpWorkSet(trace, *Front(level, cvnRCSide::kDestination).workSet,
                                    cvnRCTraceSink::kDumpBeforeExtreme, level, kDest);
            if (trace != nullptr) {
                trace->BeginPhase(cvnRCTraceSink::kExtremeRun, level, kStart);
            }
            result = run->Run(bound);
            if (trace != nullptr) {
                trace->EndPhase();
            }
        }
    }
    if (m_best.state == cvnRCBestConnection::kConnected &&
        (result == cvnRCLevelRun::kNoConnection || result == cvnRCLevelRun::kGoUp ||
         result == cvnRCLevelRun::kLimitBeforeConnection)) {
        return true;
    }
    if (exhausted || result == cvnRCLevelRun::kGoUp) {
        HoldLeftLevel(level, i);
        m_best.state = cvnRCBestConnection::kSearching;
        m_startLevel = m_levelMap[m_startLevel];
        m_destLevel = m_levelMap[m_destLevel];
    } else if (result == cvnRCLevelRun::kConnected && bound < m_best.cost && run != nullptr) {
        TakeConnection(level, bound, *run);
    } else if (m_best.state == cvnRCBestConnection::kSearching) {
        m_best.state = static_cast<uint32_t>(result);
    }
    return true;
}

bool cvnRCSearch::UnidirectionalPhase()
{
    const bool forward = m_startLevel >= m_destLevel;
    const uint32_t level = std::max(m_startLevel, m_destLevel);
    const cvnRCSide side = forward ? cvnRCSide::kStart : cvnRCSide::kDestination;
    const uint32_t s = static_cast<uint32_t>(side);
    cvnRCTraceSink* trace = m_s.context.trace;
    const cvnRCIteration* it = Iteration(level);
    uint32_t i = 0;
    if (level == m_s.context.levels - 1 && m_smallPath && it != nullptr && !it->weights.empty()) {
        i = static_cast<uint32_t>(it->weights.size() - 1);
    }
    m_weight = WeightAt(level, i);
    const bool* nonRoutable = m_s.context.nonRoutable;
    const bool prepare = (level == 0 && forward) ||
                         (level > 0 && ((forward && !nonRoutable[kStart]) ||
                                        (!forward && nonRoutable[kStart] && !nonRoutable[kDest])));
    bool exhausted = false;
    if (prepare) {
        if (!m_prep.PrepareLevel(level)) {
            m_best.state = kStateFailed;
            return false;
        }
        exhausted = m_s.context.exits[s] != nullptr && m_s.context.exits[s]->Complete();
    }
    int result = 0;
    uint32_t bound = m_best.cost;
    std::unique_ptr<cvnRCLevelRun> run;
    if (!exhausted) {
        if (Front(level, side).workSet == nullptr) {
            m_best.state = kStateFailed;
            return false;
        }
        if (m_s.context.phases != nullptr) {
            m_s.context.phases->SetPhase(cvnRCSearchPhase::kLevelRun, level);
        }
        cvnRCTrace::DumpWorkSet(trace, *Front(level, side).workSet, cvnRCTraceSink::kDumpBeforeUnidirectional, level, s);
        if (trace != nullptr) {
            trace->BeginPhase(cvnRCTraceSink::kUnidirectionalRun, level, s);
        }
        for (;; ++i) {
            m_runWeights.push_back(m_weight);
            run = std::make_unique<cvnRCLevelRun>(
                RunParams(level, forward ? kKindForward : kKindBackward, ExtractionsAt(level, i), false));
            result = run->Run(bound);
            if (result == cvnRCLevelRun::kFailure) {
                break;
            }
            if (result != cvnRCLevelRun::kLimitBeforeConnection) {
                break;
            }
            if (it == nullptr || i + 1 >= it->weights.size()) {
                result = cvnRCLevelRun::kFailure;
                break;
            }
            run.reset();
            m_weight = WeightAt(level, i + 1);
            Reestimate(level, side);
        }
        if (trace != nullptr) {
            trace->EndPhase();
        }
        if (result == cvnRCLevelRun::kFailure) {
            m_best.state = kStateFailed;
            return false;
        }
    }
    if (result == cvnRCLevelRun::kConnected) {
        if (bound < m_best.cost && run != nullptr) {
            TakeConnection(level, bound, *run);
        }
    } else if (m_best.state != cvnRCBestConnection::kConnected) {
        if (exhausted || result == cvnRCLevelRun::kGoUp) {
            m_best.state = cvnRCBestConnection::kSearching;
            LevelOf(s) = m_levelMap[LevelOf(s)];
        } else {
            m_best.state = static_cast<uint32_t>(result);
        }
    }
    return true;
}

bool cvnRCSearch::GetStartCandidate(const cvnRCSearchOutcome& outcome, uint32_t& index) const
{
    const cvnRCStartCandidates& starts = m_candidates[kStart];
    if (outcome.startCandidate >= starts.Count()) {
        return false;
    }
    index = starts.At(outcome.startCandidate).candidateIndex;
    return true;
}

bool cvnRCSearch::GetDestCandidate(const cvnRCSearchOutcome& outcome, uint32_t& index) const
{
    const cvnRCStartCandidates& destinations = m_candidates[kDest];
    if (outcome.destCandidate >= destinations.Count()) {
        return false;
    }
    index = destinations.At(outcome.destCandidate).candidateIndex;
    return true;
}

bool cvnRCSearch::FindCandidate(cvnRCSide side, uint32_t& candidate) const
{
    const uint32_t first = m_prep.FirstLevel(side);
    uint32_t level = m_best.level;
    uint32_t node = side == cvnRCSide::kStart ? m_best.start : m_best.destination;
    for (uint32_t hops = 0; hops <= kRCMaxSearchLevels; ++hops) {
        const cvnRCFrontLevel& f = m_prep.Front(level, side);
        if (f.workSet == nullptr || node >= f.workSet->Size()) {
            return false;
        }
        // The chain's first node in this level; bounded, as parent links are not to be trusted.
        for (uint32_t steps = 0; steps <= f.workSet->Size(); ++steps) {
            const uint32_t parent = f.workSet->Node(node)->Parent();
            if (parent == kRCNoParent) {
                break;
            }
            if (parent >= f.workSet->Size()) {
                return false;
            }
            node = parent;
        }
        const auto it = f.origins.find(node);
        if (it == f.origins.end()) {
            return false;
        }
        if (level == first) {
            candidate = it->second.origin;
            return true;
        }
        const uint8_t below = m_prep.SourceLevel(level);
        if (below == kRCNoLevel) {
            return false;
        }
        level = below;
        node = it->second.origin;
    }
    return false;
}

uint32_t cvnRCSearch::LowestAdmissibleLevel() const
{
    const cvnRCPreparationContext& c = m_s.context;
    if (m_s.init.layers == nullptr || c.nonRoutable[kStart] || c.nonRoutable[kDest]) {
        return 0;
    }
    int32_t group = -1;
    uint32_t top = 0;
    for (const cvnRCStartCandidates* list : c.candidates) {
        if (list == nullptr || list->Count() == 0) {
            return 0;
        }
        for (uint32_t i = 0; i < list->Count(); ++i) {
            int32_t g = -1;
            uint8_t t = 0;
            if (!m_s.init.layers->LayerGroup(list->At(i).node.segment, g, t) || g == -1 ||
                (group != -1 && g != group)) {
                return 0;
            }
            group = g;
            top = std::max<uint32_t>(top, t);
        }
    }
    return top;
}

bool cvnRCSearch::Init(const RouteEndpoint& start, const RouteEndpoint& destination, bool timeFlag)
{
    (void)timeFlag;   // time rules come to the candidates through the evaluator
    cvnRCPreparationContext& c = m_s.context;
    cvnRCRouterState* router = m_s.init.router;
    m_initialised = false;
    m_best = cvnRCBestConnection();
    m_runWeights.clear();
    if (m_s.profile == nullptr || c.cost == nullptr || c.evaluator == nullptr) {
        return false;
    }
    const bool pedestrian = c.profileIndex == cvnRCTransitionEvaluator::kPedestrianProfile;
    const uint32_t mode = router != nullptr ? router->options.searchMode : 1;
    c.order = cvnRCNodeOrder();
    c.order.mode = mode == 0 ? 1 : mode == 1 ? 2 : 3;
    if (c.order.mode == 3) {
        c.order.classThreshold = static_cast<uint16_t>(m_s.profile->mixedModeLevels);
    }
    c.order.useAttributeBit = pedestrian ? 1 : 0;
    const GeoMapPoint from{start.GetMapX(), start.GetMapY()};
    const GeoMapPoint to{destination.GetMapX(), destination.GetMapY()};
    c.evaluator->SetOrigin(from);
    if (m_candidates[kStart].Build(*c.cost, *c.evaluator, start, 0, m_s.init.traffic, m_s.init.nodeValues) == 0 ||
        m_candidates[kDest].Build(*c.cost, *c.evaluator, destination, 1, m_s.init.traffic, m_s.init.nodeValues) ==
            0) {
        return false;
    }
    c.candidates[kStart] = &m_candidates[kStart];
    c.candidates[kDest] = &m_candidates[kDest];
    c.endpoints[kStart] = from;
    c.endpoints[kDest] = to;
    m_prep = cvnRCLevelPreparation(c);
    m_initialised = true;
    if (m_candidates[kStart].Count() == 0 || m_candidates[kDest].Count() == 0) {
        m_best.state = kStateNoCandidates;
        return true;
    }
    if (router != nullptr) {
        router->cancel.store(0);
    }
    if (c.stats != nullptr) {
        c.stats->Clear();
    }
    c.nonRoutable[kStart] = m_candidates[kStart].Secondary();
    c.nonRoutable[kDest] = m_candidates[kDest].Secondary();
    m_startLevel = c.nonRoutable[kStart] ? 0 : c.levels - 1;
    m_destLevel = c.nonRoutable[kDest] ? 0 : c.levels - 1;
    m_best.state = kStateSearching;
    bool marked = false;
    for (uint32_t i = 0; i < m_candidates[kStart].Count(); ++i) {
        marked = marked || (m_candidates[kStart].At(i).node.segment.attributes & kMarkedSegment) != 0;
    }
    if (pedestrian) {
        c.evaluator->SetThroughTrafficRule(!marked, marked);
    } else {
        c.evaluator->SetThroughTrafficRule(true, false);
    }
    if (m_s.init.straightLine != nullptr) {
        m_s.distance = m_s.init.straightLine->Distance(from, to);
    }
    // The last class's limit is the largest double, so a profile with classes always gives one.
    const std::vector<cvnRCDistanceClass>& classes = m_s.profile->classes;
    const auto chosen = std::find_if(classes.begin(), classes.end(),
                                     [&](const cvnRCDistanceClass& k) { return m_s.distance <= k.upperLimit; });
    if (chosen != classes.end()) {
        c.distanceClass = &*chosen;
        if (router != nullptr) {
            router->distanceClass = c.distanceClass;
        }
    }
    if (m_s.init.layers != nullptr) {
        m_s.lowestLevel = LowestAdmissibleLevel();
    }
    m_levelMap = cvnRC_BuildLevelMap(c.levels, m_s.lowestLevel, m_s.distance, m_s.profile->levelUse);
    m_smallPath = m_s.profile->smallPathLengthGiven != 0 && m_s.distance < m_s.profile->smallPathLength;
    if (c.open[kStart] == nullptr || c.open[kDest] == nullptr) {
        if (m_openSets.Create(c.stats) == 0) {
            return false;
        }
        for (const uint32_t s : {kStart, kDest}) {
            if (c.open[s] == nullptr) {
                c.open[s] = m_openSets.Front(s);
            }
            if (c.open[s] == nullptr) {
                return false;   // a heap that could not be allocated
            }
        }
    }
    if (c.regions != nullptr) {
        const auto admitted = static_cast<uint32_t>(
            std::count_if(m_levelMap.begin(), m_levelMap.end(), [](uint8_t l) { return l != kRCNoLevel; }));
        c.regions->ResetForSearch(1 + admitted, m_candidates[kDest].Count(), 0, 0);
    }
    m_prep = cvnRCLevelPreparation(c);
    return true;
}

bool cvnRCSearch::Run(const RouteEndpoint& start, const RouteEndpoint& destination, bool timeFlag,
                      cvnRCSearchOutcome& result)
{
    result = cvnRCSearchOutcome();
    if (!Init(start, destination, timeFlag)) {
        result.type = kStateFailed;
        return false;
    }
    return Search(result);
}

bool cvnRCSearch::Run(cvnRCSearchOutcome& result)
{
    result = cvnRCSearchOutcome();
    cvnRCPreparationContext& c = m_s.context;
    m_best = cvnRCBestConnection();
    m_runWeights.clear();
    if (m_s.profile == nullptr || c.candidates[kStart] == nullptr || c.candidates[kDest] == nullptr) {
        return false;
    }
    if (c.candidates[kStart]->Count() == 0 || c.candidates[kDest]->Count() == 0) {
        result.type = kStateNoCandidates;
        return true;
    }
    m_startLevel = c.nonRoutable[kStart] ? 0 : c.levels - 1;
    m_destLevel = c.nonRoutable[kDest] ? 0 : c.levels - 1;
    m_levelMap = cvnRC_BuildLevelMap(c.levels, m_s.lowestLevel, m_s.distance, m_s.profile->levelUse);
    m_smallPath = m_s.profile->smallPathLengthGiven != 0 && m_s.distance < m_s.profile->smallPathLength;
    return Search(result);
}

bool cvnRCSearch::Climb()
{
    bool ok = true;
    // Each phase either ends the search or moves a front up; the levels bound the loop.
    for (uint32_t phases = 0; ok && m_best.state == cvnRCBestConnection::kSearching; ++phases) {
        if (phases > 4 * kRCMaxSearchLevels || m_startLevel == kRCNoLevel || m_destLevel == kRCNoLevel) {
            return false;
        }
        const cvnRCIteration* it = Iteration(m_startLevel);
        ok = m_startLevel == m_destLevel && it != nullptr && it->solveType == 1 ? BidirectionalPhase()
                                                                                      : UnidirectionalPhase();
    }
    return ok;
}

void cvnRCSearch::HoldLeftLevel(uint32_t level, uint32_t weightIndex)
{
    const cvnRCPreparationContext& c = m_s.context;
    if (level >= m_left.size()) {
        return;
    }
    LeftLevel& left = m_left[level];
    left.held = false;
    for (const uint32_t s : {kStart, kDest}) {
        const OpenSet* open = c.open[s];
        const cvnRCFrontLevel& f = Front(level, static_cast<cvnRCSide>(s));
        if (open == nullptr || f.workSet == nullptr || open->WorkSet() != f.workSet.get()) {
            return;
        }
        try {
            left.open[s].clear();
            for (uint32_t slot = 1; slot <= open->Size(); ++slot) {
                left.open[s].push_back(open->At(slot));
            }
        } catch (const std::bad_alloc&) {
            left.open[s].clear();
            return;
        }
    }
    left.next = m_levelMap[level];
    left.weightIndex = weightIndex;
    left.weight = m_weight;
    left.counts = m_counts;
    left.held = true;
}

uint32_t cvnRCSearch::ResumeAt(uint32_t lowest)
{
    cvnRCPreparationContext& c = m_s.context;
    // The highest level left for one the new map no longer admits; the levels below it were
    // worked as a search from the start works them, since each climbed to the next one kept.
    uint32_t level = kRCNoLevel;
    for (uint32_t l = lowest; l < m_left.size() && l < c.levels; ++l) {
        if (m_left[l].held && m_left[l].next < lowest) {
            level = l;
            break;
        }
    }
    if (level == kRCNoLevel) {
        return kRCNoLevel;
    }
    LeftLevel& left = m_left[level];
    left.held = false;
    for (const uint32_t s : {kStart, kDest}) {
        OpenSet* open = c.open[s];
        cvnRCWorkSet* set = Front(level, static_cast<cvnRCSide>(s)).workSet.get();
        if (open == nullptr || set == nullptr) {
            return kRCNoLevel;
        }
        open->Bind(set);
        for (const cvnRCOpenEntry& e : left.open[s]) {
            if (e.node >= set->Size() || open->Push(e.node, e.key, e.cost, e.reference) != 0) {
                return kRCNoLevel;
            }
        }
    }
    m_weight = left.weight;
    m_counts = left.counts;
    return level;
}

void cvnRCSearch::Restart(uint32_t lowest)
{
    cvnRCPreparationContext& c = m_s.context;
    const uint32_t resume = ResumeAt(lowest);
    if (resume != kRCNoLevel) {
        // The levels above are given up; the one taken up again and those below stay.
        for (uint32_t level = 0; level < resume; ++level) {
            for (const cvnRCSide side : {cvnRCSide::kStart, cvnRCSide::kDestination}) {
                cvnRCFrontLevel& f = Front(level, side);
                f.origins.clear();
                f.workSet.reset();
            }
            m_left[level].held = false;
        }
        m_meeting.Clear();
        m_best = cvnRCBestConnection();
        m_best.state = kStateSearching;
        if (c.walk != nullptr) {
            c.walk->ClearBestPiece();
        }
        m_startLevel = resume;
        m_destLevel = resume;
        m_resumeLevel = resume;
        m_levelMap = cvnRC_BuildLevelMap(c.levels, lowest, m_s.distance, m_s.profile->levelUse);
        if (c.regions != nullptr) {
            const auto admitted = static_cast<uint32_t>(
                std::count_if(m_levelMap.begin(), m_levelMap.end(), [](uint8_t l) { return l != kRCNoLevel; }));
            c.regions->ResetForSearch(1 + admitted, c.candidates[kDest] != nullptr ? c.candidates[kDest]->Count() : 0,
                                      0, 0);
        }
        return;
    }
    m_resumeLevel = kRCNoLevel;
    for (LeftLevel& left : m_left) {
        left.held = false;
    }
    // The open sets point into the work sets given up here; seeding binds them again.
    for (OpenSet* open : c.open) {
        if (open != nullptr) {
            open->Bind(nullptr);
        }
    }
    for (cvnRCFrontLevel& f : m_levelArray) {
        f.origins.clear();
        f.workSet.reset();
    }
    m_meeting.Clear();
    m_best = cvnRCBestConnection();
    m_best.state = kStateSearching;
    if (c.walk != nullptr) {
        c.walk->ClearBestPiece();
    }
    m_startLevel = c.levels - 1;
    m_destLevel = c.levels - 1;
    m_levelMap = cvnRC_BuildLevelMap(c.levels, lowest, m_s.distance, m_s.profile->levelUse);
    if (c.regions != nullptr) {
        const auto admitted = static_cast<uint32_t>(
            std::count_if(m_levelMap.begin(), m_levelMap.end(), [](uint8_t l) { return l != kRCNoLevel; }));
        c.regions->ResetForSearch(1 + admitted, c.candidates[kDest] != nullptr ? c.candidates[kDest]->Count() : 0, 0,
                                  0);
    }
}

bool cvnRCSearch::Search(cvnRCSearchOutcome& result)
{
    cvnRCPreparationContext& c = m_s.context;
    if (m_best.state == kStateNoCandidates) {
        result.type = kStateNoCandidates;
        return true;
    }
    m_restarts = 0;
    m_resumeLevel = kRCNoLevel;
    m_left.assign(c.levels, LeftLevel{});
    bool ok = Climb();
    // Fronts that climbed into a level where they cannot meet (its few roads cut by one-way
    // stretches, say) end without a connection although there is one below. Search again with
    // the fronts held one level lower each time, down to the base level alone (going on at the
    // level both fronts climbed from where there is one); a front that starts at level 0 has no
    // lower level to keep to.
    const auto climbs = [this] {
        return std::any_of(m_levelMap.begin(), m_levelMap.end(), [](uint8_t l) { return l != kRCNoLevel; });
    };
    for (uint32_t lowest = m_s.lowestLevel + 1;
         ok && m_best.state == cvnRCLevelRun::kNoConnection && !c.nonRoutable[kStart] && !c.nonRoutable[kDest] &&
         climbs() && lowest < c.levels;
         ++lowest) {
        Restart(lowest);
        ++m_restarts;
        ok = Climb();
    }
    if (!ok) {
        result.type = kStateFailed;
        return false;
    }
    result.type = m_best.state;
    if (m_best.state != cvnRCBestConnection::kConnected) {
        return true;
    }
    m_view = cvnRCSearchResult();
    m_view.levels = c.levels;
    m_view.levelMap = m_levelMap.data();
    m_view.meetLevel = m_best.level;
    m_view.meetStart = m_best.start;
    m_view.meetDest = m_best.destination;
    m_view.fronts = m_levelArray.data();
    m_view.frontCount = static_cast<uint32_t>(m_levelArray.size());
    if (c.source != nullptr && c.evaluator != nullptr) {
        cvnRCChainCost chains(*c.source, *c.evaluator, c.profileIndex);
        m_best.cost = ChainsCost(chains, m_view, m_prep, m_best.cost);
    }
    result.cost = m_best.cost;
    result.pieces = m_s.pieces != nullptr ? m_s.pieces->CollectPieces(m_view) : 0;
    result.empty = result.pieces == 0;
    m_view.resultEmpty = result.empty;
    return FindCandidate(cvnRCSide::kStart, result.startCandidate) &&
           FindCandidate(cvnRCSide::kDestination, result.destCandidate);
}
