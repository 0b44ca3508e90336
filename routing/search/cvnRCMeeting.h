// Where the two fronts of a level run meet, what the connection costs and of what kind it is,
// and the two distance estimates: the weighted one that orders an open set and the bound with
// which nodes that cannot beat the best connection are dropped.
#pragma once

#include "GeoManhattan.h"
#include "GeoTypes.h"
#include "cvnRCOpenSet.h"
#include "cvnRCWorkSet.h"

#include <cstdint>
#include <vector>
class cvnRCTransitionEvaluator;

struct cvnRCWeight {
    uint32_t numerator = 1;
    uint32_t denominator = 1;
};

struct cvnRCTarget {
    GeoMapPoint point{0, 0};
    const cvnRCWeight* weight = nullptr;   // null: 1/1
};

struct cvnRCMeeting {
    bool ready = false;
    int32_t bestNode = -1;
    bool acceptUnparented = false;
    uint32_t direction = 0;
    cvnRCTransitionEvaluator* evaluator = nullptr;
    cvnRCWorkSet* other = nullptr;

    // Binds to the other front's work set and recomputes its box.
    void Bind(cvnRCTransitionEvaluator& e, cvnRCWorkSet& otherSet, uint32_t ownDirection);
};

// The straight (Manhattan) estimate between two map points; 0 when it cannot be measured, so
// that it never overestimates.
uint32_t cvnRC_StraightEstimate(GeoMapPoint a, GeoMapPoint b);

// Node indices of the set's nodes at the point, in the set's order.
void cvnRC_NodesAtPoint(cvnRCWorkSet& set, const cvnRCNode& at, std::vector<uint32_t>& out);

// The cheapest eligible node of the other front at the node's point: its cost in cost, its index
// in otherNode; the flags of its chain when asked for (null: not walked, a caller that may refuse
// the connection walks the chain only once it takes it). The skip list takes every eligible one.
int cvnRC_FindMeeting(cvnRCMeeting& meeting, const cvnRCNode& node, uint32_t& cost, uint32_t& otherNode,
                      uint32_t* chainFlag, uint32_t* ferryFlag, std::vector<CRoadSegment>* skipList);
int cvnRC_ChainsLoop(uint32_t a, const cvnRCWorkSet& own, uint32_t b, const cvnRCWorkSet& other);
int cvnRC_ChainReachesFlagged(uint32_t node, const cvnRCWorkSet& set);
int cvnRC_ChainHasFerry(uint32_t node, const cvnRCWorkSet& set);

// cost + estimate x weight, in 64 bits and saturated one below the excluded mark.
uint32_t cvnRC_WeightedEstimate(const cvnRCTarget& target, const cvnRCNode& node);
// The remaining cost's lower estimate: over the other front's nodes at the point and its open
// entries when both are given, else the straight estimate to the target. scanned counts the
// entries looked at (for the benchmark).
uint32_t cvnRC_BoundEstimate(cvnRCWorkSet* otherSet, OpenSet* otherOpen, const cvnRCTarget& target,
                             const cvnRCNode& node, uint64_t* scanned = nullptr);

// A summary of one front's open set that gives, in constant time, a lower limit of the bound
// estimate over that set: b(p, O) >= b(p, root) - b(O, root) for the straight measure, so the
// least (cost - b(O, root)) over the open entries bounds every entry at once, fast roads (their
// 20/23) apart. Measured back from the point the set's nodes head for (the other front's root),
// b(p, O) >= b(O, away) - b(p, away) - 1 (the measure's truncations): the least
// (cost + b(O, away)) bounds them too, most tightly for the other front's own nodes, which lie
// between that root and this set. The least values are kept in heaps; an entry that left the
// open set, or whose node changed since, is dropped when it comes to the top.
class cvnRCOpenBound final : public IOpenSetObserver {
public:
    cvnRCOpenBound() = default;
    cvnRCOpenBound(const cvnRCOpenBound&) = delete;
    cvnRCOpenBound& operator=(const cvnRCOpenBound&) = delete;
    ~cvnRCOpenBound() override { Detach(); }

    // Follows the open set (bound to its work set), whose front grew from root towards away
    // (null: not known, the bound leaves that measure out). The heaps are made from the open
    // entries at the first Lower and kept from then on: a search asks for no bound before its
    // fronts meet, and most of its additions come before that.
    void Attach(OpenSet& open, GeoMapPoint root, const GeoMapPoint* away = nullptr);
    void Detach();
    // The lower limit over the open entries for a node at p; false when the set is empty.
    bool Lower(GeoMapPoint p, uint32_t& out);
    // Whether the set's changes reach this summary (it is attached and no later one took over).
    bool Following() const { return m_open != nullptr && m_open->Follower() == this; }
    OpenSet* Open() const { return m_open; }

    void Reset(uint32_t oldSize) override;
    void Removed(uint32_t) override {}
    void Updated(uint32_t slot) override { Take(slot); }
    void Added(uint32_t slot) override { Take(slot); }

private:
    // Per group (0 other roads, 1 fast roads): the least cost - b(O, root) and the least
    // cost + b(O, away) (fast roads: 23 cost + 20 b(O, away), kept whole).
    static constexpr uint32_t kPerGroup = 2;
    static constexpr uint32_t kHeaps = 2 * kPerGroup;

    // A heap of words, least first: the value above, the node index in the low 24 bits.
    struct Heap {
        std::vector<uint64_t> words;
        void Push(uint64_t word);
        void Pop();
    };

    // Rebuilding appends and orders each heap once at the end.
    void Take(uint32_t slot, bool rebuilding = false);
    void Rebuild();
    void Forget();
    // The node's value in each heap of its group.
    void Values(const cvnRCNode& n, bool fast, int64_t (&out)[kPerGroup]) const;
    bool Current(uint64_t word, uint32_t h) const;
    // The least current value of heap h; false when it holds none.
    bool Least(uint32_t h, int64_t& out);

    // A least value found, good while neither the open set nor its work set changed since: the
    // other front asks for every successor of one expansion, and its own set stays as it is.
    struct Known {
        bool valid = false;
        bool held = false;
        int64_t value = 0;
        uint64_t open = 0;
        uint64_t set = 0;
    };

    OpenSet* m_open = nullptr;
    GeoMapPoint m_root{0, 0};
    GeoMapPoint m_away{0, 0};
    bool m_back = false;
    bool m_kept = false;   // the heaps follow the set (from the first Lower on)
    CManhattanTable m_table;
    Heap m_heaps[kHeaps];
    Known m_known[kHeaps];
};

// BoundEstimate with the other front's open set summed up by its follower: never above the
// full scan over the open entries (equal to it while they lie at the root), in constant time
// where the scan reads every entry; the other front's nodes at the point count as in the scan.
uint32_t cvnRC_TrackedBoundEstimate(cvnRCWorkSet* otherSet, cvnRCOpenBound* otherBound, const cvnRCTarget& target,
                                    const cvnRCNode& node);
