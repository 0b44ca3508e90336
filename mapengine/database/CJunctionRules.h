// Turn restrictions and time-dependent access at junctions, read from the junction rule record
// (kind 20) at a segment's second end in the map's rule layer. The loader keeps the last record
// loaded, so the questions of one junction read it once.
#pragma once

#include "CDateTime.h"
#include "CJunctionRecordDecoders.h"
#include "CRoadSegment.h"
#include "CTileLoader.h"

#include <cstdint>

class IRoadRecordAccess;
struct CLayerData;

// A moment when start equals end, else an interval.
struct CTimeWindow {
    CDateTime start;
    CDateTime end;
};

struct CTurnRestriction {
    uint32_t timeBlocked = 0;   // a time rule or timed prohibition forbids the turn now
    uint32_t kind0 = 0;         // turn rules of the pair of arms by kind
    uint32_t kind1 = 0;
    uint32_t kindOther = 0;

    uint32_t GetTimeBlocked() const { return timeBlocked; }
    uint32_t GetKind0() const { return kind0; }
    uint32_t GetKind1() const { return kind1; }
};

// Growable list of (from-arm, to-arm, kind) on the process heap.
class CRulePairList {
public:
    struct Item {
        uint8_t fromArm;
        uint8_t toArm;
        uint32_t kind;
    };
    static constexpr uint32_t kGrowthStep = 10;

    CRulePairList() = default;
    ~CRulePairList() { Clear(); }
    CRulePairList(const CRulePairList&) = delete;
    CRulePairList& operator=(const CRulePairList&) = delete;

    // Takes the new capacity only when the block was obtained.
    int Reserve(uint32_t capacity);
    // 0, nothing added, when the block cannot grow.
    int Add(const Item& item);
    // Frees the block.
    void Clear();
    uint32_t Count() const { return m_count; }
    uint32_t Capacity() const { return m_capacity; }
    const Item& At(uint32_t i) const { return m_items[i]; }

private:
    Item* m_items = nullptr;
    uint32_t m_capacity = 0;
    uint32_t m_count = 0;
};

class CJunctionRules {
public:
    // Access, when given, serves the records instead of the layer data's cursors.
    CJunctionRules(CLayerData* layerData, IRoadRecordAccess* access);

    // The rule record at the point (map units) in the map's rule layer; 0 when none.
    int LoadRange(GeoMapPoint point, uint32_t mapIndex);

    // On the loaded record (none loaded: no rules).
    int ApplyTimeRules(int forward, uint8_t arm, const CTimeWindow& t) const;
    int MatchTimeRule(uint8_t fromArm, uint8_t toArm, const CTimeWindow& t) const;
    int HasRule(uint8_t fromArm, uint8_t toArm) const;
    int SumRules(uint8_t a, uint8_t b) const;
    void CombineRules(int forward1, int forward2, uint8_t fromArm, uint8_t toArm, const CTimeWindow* t,
                      CTurnRestriction& out) const;

    // The turn from s1 (arm a at the junction) into s2 (arm b); backwards: from s2 into s1,
    // both against their direction. Answers 1 when a rule record was evaluated.
    int GetRestriction(const CRoadSegment& s1, const CRoadSegment& s2, uint8_t a, uint8_t b, int backwards,
                       const CTimeWindow* t, CTurnRestriction& out);
    // code: 2 no rule, 1 not passable in the segment's direction, 0 passable, 3 not at all.
    // Answers 1 when a rule of the arm matched.
    int GetTimeAccess(const CRoadSegment& s, uint8_t arm, const CTimeWindow& t, uint32_t& code);
    // The kind-2 turn rules at the junction in record order; 1 when any.
    int ListKind2Rules(GeoMapPoint point, uint32_t mapIndex, CRulePairList& out);

    static constexpr uint32_t kRulesBit = 1u << 19;   // rules at the segment's second end

private:
    const CJunctionRuleRecordDecoder* Record() const;

    CTileLoader m_loader;
};
