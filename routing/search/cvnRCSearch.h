// The route search over the levels of the road network: both fronts start at their first level
// and climb to the next admitted level each time their exits are counted, working each level in
// one run of both fronts or of one front alone, until a connection is known or a level ends the
// search. The cheapest connection seen, in a level or through the meeting table, is the result.
#pragma once

#include "cvnRCLevelPreparation.h"
#include "cvnRCOpenSet.h"
#include "cvnRCReferencePolyline.h"
#include "cvnRCResultPath.h"
#include "cvnRCStartCandidates.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class RouteEndpoint;
struct cvnRCIteration;
struct cvnRCProfile;
struct cvnRCRouterState;
struct cvnRCSearchSetUse;

constexpr uint32_t kRCMaxSearchLevels = 10;
using cvnRCLevelMap = std::array<uint8_t, kRCMaxSearchLevels>;

// For each level the next admitted level up: the highest level at or above lowest and below it
// whose search set is used at the distance. Level 0 never climbs.
cvnRCLevelMap cvnRC_BuildLevelMap(uint32_t levels, uint32_t lowest, double distance,
                                  const std::vector<cvnRCSearchSetUse>& use);

// Turns the connection into the route's pieces for the caller; the piece count, or
// kRCPieceFailed.
class IRCPieceCollector {
public:
    virtual ~IRCPieceCollector() = default;
    virtual uint32_t CollectPieces(cvnRCSearchResult& result) = 0;
};

// The meeting's base walk and the result's pieces over the path pieces: the walk of the best
// meeting between two points is kept as the connection's own piece.
class cvnRCSearchPieces final : public IRCBaseWalk, public IRCPieceCollector {
public:
    explicit cvnRCSearchPieces(cvnRCPathPieces& pieces) : m_pieces(pieces) {}

    bool Walk(const cvnRCNode& start, const cvnRCNode& destination, const CRoadSegment& first, uint32_t level,
              uint32_t& addedCost) override
    {
        m_last.Clear();
        return m_pieces.WalkBetween(start, destination, first, level, m_last, addedCost);
    }
    void AdoptLastWalk() override { m_best = m_last; }
    void ClearBestPiece() override { m_best.Clear(); }
    uint32_t CollectPieces(cvnRCSearchResult& result) override
    {
        result.bestPiece = m_best.Count() != 0 ? &m_best : nullptr;
        return m_pieces.CollectPieces(result);
    }
    const cvnRCPathPiece& BestPiece() const { return m_best; }

private:
    cvnRCPathPieces& m_pieces;
    cvnRCPathPiece m_last;
    cvnRCPathPiece m_best;
};

// The layer group of a candidate's layer: its group word (-1 for none) and top-level byte; false
// when the layer is unknown.
class IRCLayerGroups {
public:
    virtual ~IRCLayerGroups() = default;
    virtual bool LayerGroup(const CRoadSegment& segment, int32_t& group, uint8_t& topLevel) = 0;
};

// The scaled straight-line distance between two map points, in the profile's distance unit.
class IRCStraightLine {
public:
    virtual ~IRCStraightLine() = default;
    virtual double Distance(GeoMapPoint a, GeoMapPoint b) = 0;
};

// What Init needs beyond the level preparation's context to set a search up from two endpoints.
struct cvnRCSearchInitServices {
    cvnRCRouterState* router = nullptr;      // mode word, cancel flag, the chosen distance class
    IRCNodeValueSource* nodeValues = nullptr;
    IRCLayerGroups* layers = nullptr;        // none: the lowest level is 0
    IRCStraightLine* straightLine = nullptr; // none: the distance stays as set up
    bool traffic = false;                    // the candidates take the traffic node values
};

struct cvnRCSearchOutcome {
    uint32_t type = 0;     // the final state: 4 a route; 1, 2, 5 (cancelled), 7 (no candidates); 0 failed
    uint32_t cost = 0;
    uint32_t pieces = 0;
    bool empty = false;
    uint32_t startCandidate = 0;   // place in its candidate list where the route begins
    uint32_t destCandidate = 0;
};

// What the search is given; context holds what the level preparation shares with it (the
// search fills the level map, the work sets, the weight, the meeting table and the best
// connection itself).
struct cvnRCSearchSetup {
    cvnRCPreparationContext context;
    const cvnRCProfile* profile = nullptr;
    double distance = 0.0;             // straight line between the endpoints
    uint32_t lowestLevel = 0;          // the highest top level of the endpoints' layer group, or 0
    const std::atomic<uint32_t>* cancel = nullptr;
    bool superArcLayers = false;       // the routing configuration defines super-arc layers
    IRCPieceCollector* pieces = nullptr;
    cvnRCSearchInitServices init;
    // Followed when it has points: the search builds its distance table and hands it to the
    // evaluator for its lifetime.
    cvnRCGuideLine guideLine;
};

class cvnRCSearch {
public:
    static constexpr uint32_t kStateFailed = 0;
    static constexpr uint32_t kStateSearching = 6;
    static constexpr uint32_t kStateNoCandidates = 7;

    explicit cvnRCSearch(const cvnRCSearchSetup& setup);
    ~cvnRCSearch();
    cvnRCSearch(const cvnRCSearch&) = delete;
    cvnRCSearch& operator=(const cvnRCSearch&) = delete;

    // Sets the search up from the two endpoints: node order, candidates, distance and its class,
    // the level map, the open sets and the memory regions. False when a step failed; an endpoint
    // without candidates is no failure (State() gives 7).
    bool Init(const RouteEndpoint& start, const RouteEndpoint& destination, bool timeFlag);
    // Init, then the search; an Init that fails gives type 0.
    bool Run(const RouteEndpoint& start, const RouteEndpoint& destination, bool timeFlag,
             cvnRCSearchOutcome& result);
    uint32_t State() const { return m_best.state; }
    double Distance() const { return m_s.distance; }
    uint32_t LowestLevel() const { return m_s.lowestLevel; }
    const cvnRCNodeOrder& Order() const { return m_s.context.order; }
    const cvnRCStartCandidates& Candidates(cvnRCSide side) const
    {
        return m_candidates[static_cast<uint32_t>(side)];
    }
    // The endpoint candidate index that the outcome's chosen start (destination) candidate
    // carries; false when the outcome names a place outside its list.
    bool GetStartCandidate(const cvnRCSearchOutcome& outcome, uint32_t& index) const;
    bool GetDestCandidate(const cvnRCSearchOutcome& outcome, uint32_t& index) const;

    // The whole search; false when a step failed (type 0) or the result could not be handed over.
    bool Run(cvnRCSearchOutcome& result);

    const cvnRCLevelMap& LevelMap() const { return m_levelMap; }
    // What the path pieces read of the finished search.
    const cvnRCSearchResult& PieceView() const { return m_view; }
    const cvnRCBestConnection& Best() const { return m_best; }
    bool SmallPath() const { return m_smallPath; }
    uint32_t Level(cvnRCSide side) const { return side == cvnRCSide::kStart ? m_startLevel : m_destLevel; }
    // The first weight of each run, in the order the runs were made (for tests).
    const std::vector<cvnRCWeight>& RunWeights() const { return m_runWeights; }
    // How often the last search started again with its fronts held lower.
    uint32_t Restarts() const { return m_restarts; }
    cvnRCLevelPreparation& Preparation() { return m_prep; }
    cvnRCFrontLevel& Front(uint32_t level, cvnRCSide side) { return m_prep.Front(level, side); }

private:
    const cvnRCIteration* Iteration(uint32_t level) const;
    cvnRCWeight WeightAt(uint32_t level, uint32_t index) const;
    uint16_t ExtractionsAt(uint32_t level, uint32_t index) const;
    cvnRCLevelRunParams RunParams(uint32_t level, uint32_t kind, uint32_t value, bool extreme);
    void Reestimate(uint32_t level, cvnRCSide side);
    bool FrontsNear(const cvnRCWeight& first);
    bool BidirectionalPhase();
    bool UnidirectionalPhase();
    void TakeConnection(uint32_t level, uint32_t bound, const cvnRCLevelRun& run);
    bool FindCandidate(cvnRCSide side, uint32_t& candidate) const;
    uint32_t LowestAdmissibleLevel() const;
    bool Search(cvnRCSearchOutcome& result);
    // The phases until the search state is no longer "searching"; false when a phase failed.
    bool Climb();
    // Empties every level of both fronts and restarts at the endpoints with a level map that
    // admits no level above lowest; or, where both fronts climbed from an admitted level to one
    // no longer admitted, goes on at that level from where they left it.
    void Restart(uint32_t lowest);
    // Keeps what the fronts leave at level as they climb from it together.
    void HoldLeftLevel(uint32_t level, uint32_t weightIndex);
    // The level left, its open sets refilled, for a search whose levels start at lowest;
    // kRCNoLevel when none can be taken up again.
    uint32_t ResumeAt(uint32_t lowest);
    uint32_t& LevelOf(uint32_t side)
    {
        return side == static_cast<uint32_t>(cvnRCSide::kStart) ? m_startLevel : m_destLevel;
    }

    cvnRCSearchSetup m_s;
    cvnRCLevelMap m_levelMap{};
    std::vector<cvnRCFrontLevel> m_levelArray;   // two a level, by side
    cvnRCMeetingTable m_meeting;
    cvnRCBestConnection m_best;
    cvnRCPathCounts m_counts;
    cvnRCWeight m_weight;
    cvnRCLevelPreparation m_prep;
    // The level each front works at.
    uint32_t m_startLevel = 0;
    uint32_t m_destLevel = 0;
    bool m_smallPath = false;
    std::vector<cvnRCWeight> m_runWeights;
    cvnRCSearchResult m_view;
    cvnRCStartCandidates m_candidates[2];   // by side, built by Init
    OpenSetPair m_openSets;   // by side
    std::unique_ptr<cvnRCReferencePolyline> m_guide;
    const cvnRCReferencePolyline* m_evaluatorLine = nullptr;   // the evaluator's before this search
    bool m_initialised = false;
    uint32_t m_restarts = 0;
    // What both fronts left at a level as they climbed from it: the open entries (by side), the
    // path counts and the weight of its run. A search held back to the level goes on from
    // there: the level's work sets and those below are what a search from the start builds.
    struct LeftLevel {
        bool held = false;
        uint32_t next = kRCNoLevel;   // the level they climbed to
        uint32_t weightIndex = 0;
        cvnRCWeight weight;
        cvnRCPathCounts counts;
        std::vector<cvnRCOpenEntry> open[2];
    };
    std::vector<LeftLevel> m_left;   // by level
    uint32_t m_resumeLevel = kRCNoLevel;   // the level whose preparation the next phase skips
};
