// Getting both fronts ready for a level: their work sets filled from the endpoint candidates at
// a front's first level, or from the frontier of the level below lifted up, connections that the
// two sets already make at one point, the open sets seeded, and every node expanded once.
#pragma once

#include "cvnRCLevelRun.h"
#include "cvnRCLevelSeeding.h"
#include "cvnRCLift.h"
#include "cvnRCMeetingTrial.h"

#include <cstdint>
#include <vector>

class cvnRCSearchMemory;
class cvnRCStartCandidates;
struct cvnRCDistanceClass;

constexpr uint8_t kRCNoLevel = 255;

// Phases reported to the calculation's progress listener.
enum class cvnRCSearchPhase : uint32_t { kSeeding = 0, kExpanding = 1, kLevelRun = 2, kExtraRun = 3 };

class IRCPhaseListener {
public:
    virtual ~IRCPhaseListener() = default;
    virtual void SetPhase(cvnRCSearchPhase phase, uint32_t level) = 0;
};

// What preparation works with; the search owns all of it. Per-side arrays are indexed by
// cvnRCSide (destination side first).
struct cvnRCPreparationContext {
    uint32_t levels = 1;                          // the base level is levels - 1
    const uint8_t* levelMap = nullptr;            // next admitted level up, kRCNoLevel for none
    // Two per level: the destination side at 2L, the start side at 2L + 1.
    std::vector<cvnRCFrontLevel>* frontLevels = nullptr;
    OpenSet* open[2] = {};
    const cvnRCStartCandidates* candidates[2] = {};
    bool nonRoutable[2] = {};                     // the candidates lie on a layer that is no routable road
    cvnRCExitCounter* exits[2] = {};
    const cvnRCDistanceClass* distanceClass = nullptr;   // the iteration of each level
    GeoMapPoint endpoints[2] = {};                // destination, start
    const cvnRCWeight* weight = nullptr;
    cvnRCNodeOrder order;
    cvnRCNodeAllocator allocator;
    cvnRCSearchMemory* memory = nullptr;          // releases memory once when an insertion fails
    // The road network's moves; it reads the query's level slot.
    ISuccessorSource* source = nullptr;
    SearchRegionManager* regions = nullptr;
    IRCSegmentLevels* segmentLevels = nullptr;
    IRCMappedNodeSource* superArcs = nullptr;     // null when the map has no super-arc layers
    // The side whose moves run backwards (the destination's) takes this one; null: superArcs
    // serves both sides.
    IRCMappedNodeSource* superArcsBackward = nullptr;
    const cvnRCSegmentCost* cost = nullptr;
    IRCSegmentVisitor* segmentCheck = nullptr;
    cvnRCTransitionEvaluator* evaluator = nullptr;
    IRCBaseWalk* walk = nullptr;
    IRCProgressObserver* progress = nullptr;
    IRCPhaseListener* phases = nullptr;
    cvnRCSearchStats* stats = nullptr;
    cvnRCTraceSink* trace = nullptr;
    cvnRCMeetingTable* meeting = nullptr;
    cvnRCBestConnection* best = nullptr;
    cvnRCPathCounts* frontCounts = nullptr;
    uint32_t guidePoints = 0;                     // points of the guide line, 0 without one
    uint32_t profileIndex = 0;
    int32_t profileFlags = 0;                     // the active profile's flag word (the search sets it)
};

class cvnRCLevelPreparation {
public:
    explicit cvnRCLevelPreparation(const cvnRCPreparationContext& context) : m_c(context) {}

    // Both fronts at level: work sets, candidates or lifted frontiers, connections at one
    // point, seeding and one expansion of each node. False at the first failing step.
    bool PrepareLevel(uint32_t level);
    // Seeds, sets the exit counter and expands one front with the level's generator.
    bool PrepareFront(uint32_t level, cvnRCSide side, cvnRCSuccessorGenerator& generator);
    // Every node of the front's work set expanded once, in index order.
    bool ExpandWorkSet(uint32_t level, cvnRCSide side, cvnRCSuccessorGenerator& generator);
    // The front's first level: 0 when its candidates lie on a layer that is not a routable road.
    uint32_t FirstLevel(cvnRCSide side) const;
    // The level below that climbs to level; kRCNoLevel when none.
    uint8_t SourceLevel(uint32_t level) const;

    cvnRCFrontLevel& Front(uint32_t level, cvnRCSide side) const
    {
        return (*m_c.frontLevels)[2 * level + static_cast<uint32_t>(side)];
    }

private:
    bool CreateWorkSets(uint32_t level);
    bool AddCandidates(uint32_t level, cvnRCSide side);
    bool Lift(uint32_t level, cvnRCSide side, cvnRCSuccessorGenerator& upper);
    void ResetExits(uint32_t level, cvnRCSide side);
    void CountFront(cvnRCSide side);
    void Phase(cvnRCSearchPhase phase, uint32_t level) const;

    cvnRCPreparationContext m_c;
};
