// One attempt at one search level: two fronts against each other, or one front alone, until
// they meet with the cheapest connection, a limit ends the run, or the exits to the next level
// are all counted. The result code tells the search what to do next.
#pragma once

#include "cvnRCMeeting.h"
#include "cvnRCSearchFront.h"

#include <atomic>
#include <cstdint>
#include <memory>

// Exits of a front to the more important roads above its level.
class cvnRCExitCounter final : public IRCExitCounter {
public:
    static constexpr uint16_t kOff = 0xFFFF;
    static constexpr uint16_t kMaxExits = 300;

    // junctionLimit: the level's ICONT_SZS (at most 300); stepLimit: EXTR_QTY_AFT_FRST.
    void Reset(uint16_t levelIndex, uint16_t slot, uint16_t junctionLimit, uint16_t stepLimit);
    // The segment lies above the counter's level in its layer's hierarchy.
    bool IsExit(const CRoadSegment& segment) const;
    // 1 when the counter is complete.
    int Count(bool nodeCounted, bool junctionCounted, bool isExit);
    uint16_t Exits() const { return m_exits; }
    bool Complete() const override { return m_complete; }
    // The work set tells whether another node at the junction was marked already.
    void Bind(cvnRCWorkSet* set) { m_set = set; }
    int CountExit(const CRoadSegment& segment, uint32_t node, bool& found) override;

private:
    uint16_t m_junctions = 0;
    uint16_t m_steps = 0;
    uint16_t m_junctionLimit = 0;
    uint16_t m_exits = 0;
    uint16_t m_level = 0;
    uint16_t m_slot = kOff;
    uint16_t m_stepLimit = 0;
    bool m_complete = false;
    cvnRCWorkSet* m_set = nullptr;
};

struct cvnRCLevelRunParams {
    uint32_t kind = 0;                    // 0-2 both fronts, 3 forward only, 4 backward only
    cvnRCWorkSet* sets[2] = {};
    OpenSet* open[2] = {};
    GeoMapPoint endpoints[2] = {};        // start, destination
    cvnRCExitCounter* exits[2] = {};
    cvnRCSearchStats* stats = nullptr;
    uint8_t level = 0;
    bool alternate = false;               // BIDIR_OFTEN_CHANGE_DIR 'Y'
    uint32_t afterConnection = 0;         // UDIR_ / BIDIR_EXTR_AFT_CNCT
    uint32_t beforeConnection = 0;        // IT%d_EXTR_BEF_FRST, 0 no limit
    int32_t minimumAfter = -1;            // EXTR_AFT_CNCT_MIN, -1 no percentage rule
    float percentageAfter = 0.0f;         // EXTR_AFT_CNCT_PERC
    const cvnRCWeight* weight = nullptr;
    const std::atomic<uint32_t>* cancel = nullptr;
    bool passThrough = false;             // the router asks for it (NODE_REPLACE_MODE, no super-arc layers)
    uint8_t nextLevel = 255;              // the search's level map at this level; 255 none
    // What every front gets alike.
    cvnRCFrontParams front;
};

class cvnRCLevelRun {
public:
    enum Result : int { kFailure = 0, kNoConnection = 1, kFrontFailed = 2, kConnected = 4, kCancelled = 5,
                        kGoUp = 6, kLimitBeforeConnection = 7 };

    explicit cvnRCLevelRun(const cvnRCLevelRunParams& params);
    cvnRCLevelRun(const cvnRCLevelRun&) = delete;
    cvnRCLevelRun& operator=(const cvnRCLevelRun&) = delete;

    int Run(uint32_t& bestCost);

    int32_t ConnectionNode(uint32_t front) const { return m_connection[front & 1]; }
    cvnRCSearchFront* Front(uint32_t i) const { return m_fronts[i & 1].get(); }
    uint32_t Limit() const { return m_limit; }
    uint64_t BoundCalls() const { return m_boundCalls; }
    uint64_t BoundScans() const { return m_boundScans; }

private:
    uint32_t ChooseFront(uint32_t last) const;

    cvnRCLevelRunParams m_p;
    bool m_two;
    uint32_t m_fixed;
    cvnRCMeeting m_meetings[2];
    cvnRCTarget m_targets[2];
    // Declared before the fronts, which read them, and detached from the open sets at the end.
    cvnRCOpenBound m_bounds[2];
    std::unique_ptr<cvnRCSearchFront> m_fronts[2];
    int32_t m_connection[2] = {-1, -1};
    bool m_done[2] = {false, false};
    uint32_t m_best = kRCExcludedCost;
    uint32_t m_limit = 0;
    uint64_t m_boundCalls = 0;
    uint64_t m_boundScans = 0;
};
