// The row of the keyed attribute tables a map set holds while a timed route calculation runs:
// the road events' cost lookups, and the event keys the search asked to leave out. The routing
// configuration hands the row over (and takes the tables' shared lock for as long as it is
// held); the map set's road network prices its segments through it.
#pragma once

#include "CSegmentCosts.h"
#include "RoutingDatabaseServices.h"

#include <cstdint>

class CRoadSegment;

class CKeyedRow final : public IAttributeRowReader {
public:
    // tables null gives the row back. userData: the keys to leave out (a CEventKeySet that
    // outlives the hold), or null for none. Never fails.
    int LoadRow(uint32_t row, ITimeRules* tables, void* userData) override;

    bool IsHeld() const { return m_tables != nullptr; }
    uint32_t Row() const { return m_row; }
    // Null while the row is not held.
    ITimeRules* Tables() const { return m_tables; }
    // Null when no key is left out.
    const CEventKeySet* Filter() const { return m_filter; }

    // The segment's cost on base under the whole-segment values of the events on it (its map,
    // level, record and element), leaving out those the filter names. 1 with cost written when
    // an event applied; 0, cost untouched, when none did, the row is not held or the tables
    // are not the road events'.
    int ApplyCosts(const CRoadSegment& segment, uint32_t& cost) const;

private:
    uint32_t m_row = 0;
    ITimeRules* m_tables = nullptr;
    const CEventKeySet* m_filter = nullptr;
};
