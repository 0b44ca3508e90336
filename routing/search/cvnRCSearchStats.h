// The counters of one route search, added into the calculation's statistics after the run.
// The open sets report to them as their observer, the geometry reader through its own face,
// and the work sets count their insertions and lookups.
#pragma once

#include "cvnRCOpenSet.h"

#include <cstdint>

constexpr uint32_t kRCSearchCounterCount = 10;

// Told of every shape the search reads.
class IGeometryReadCounter {
public:
    virtual ~IGeometryReadCounter() = default;
    virtual void GeometryRead() = 0;
};

class cvnRCSearchStats final : public IOpenSetObserver, public IGeometryReadCounter {
public:
    // The counters in the order the calculation adds them up.
    enum Counter : uint32_t {
        kOpenAdded,
        kOpenRemoved,
        kOpenUpdated,
        kOpenPeak,           // both open sets together
        kInsertions,
        kLookups,
        kInsertionsPeak,     // the insertions again: the calculation keeps their maximum
        kExpansions,
        kGeometryReads,
        kSuccessorQueries,
    };

    void Reset(uint32_t oldSize) override { m_held = m_held >= oldSize ? m_held - oldSize : 0; }
    void Removed(uint32_t) override
    {
        ++m_counters[kOpenRemoved];
        m_held = m_held != 0 ? m_held - 1 : 0;
    }
    void Updated(uint32_t) override { ++m_counters[kOpenUpdated]; }
    void Added(uint32_t) override;
    void GeometryRead() override { ++m_counters[kGeometryReads]; }

    void CountInsertion()
    {
        ++m_counters[kInsertions];
        ++m_counters[kInsertionsPeak];
    }
    void CountLookup() { ++m_counters[kLookups]; }
    void CountExpansion() { ++m_counters[kExpansions]; }
    void CountSuccessorQuery() { ++m_counters[kSuccessorQueries]; }

    // The counters and the entries held, all 0.
    void Clear();
    void GetStats(uint32_t (&out)[kRCSearchCounterCount]) const;
    uint32_t Get(Counter c) const { return m_counters[c]; }
    uint32_t Held() const { return m_held; }

private:
    uint32_t m_counters[kRCSearchCounterCount] = {};
    uint32_t m_held = 0;
};
