// The map session as an address searcher sees it: the session's table list (its search cursors
// over the context's address database) and, as the map's address layer, the first table whose
// reader carries address information (a name group gave it one). The session owns everything
// handed out; the adapter must not outlive it, and a searcher made over it must not either.
//
// One map of a map set is the same session looked at through that map's own tables only (its
// database's range of the global table list), so each map finds its own address layer.
//
// House numbers are placed on the map's features: a street record's feature reference names a
// line feature of the address layer's name group (the member of the reference's column) by its
// cell and its record in the cell, as the road network names its roads, and the point lies at
// the fraction of that feature's line, given as the search keeps points (longitude, negated
// latitude).
#pragma once

#include "CAddressSearcher.h"

#include <memory>

class CMapSession;

// The session's points on the address layer's line features.
class CSessionFeaturePoints final : public IFeaturePointSource {
public:
    CSessionFeaturePoints(CMapSession& session, IAddressSearchMap& map) : m_session(session), m_map(map) {}
    // False when the reference names no line feature of a member layer.
    bool PointAtFraction(const CDbRowItem& reference, double fraction, GeoPoint* out) override;

private:
    CMapSession& m_session;
    IAddressSearchMap& m_map;
};

class CSessionAddressMap final : public IAddressSearchMap {
public:
    explicit CSessionAddressMap(CMapSession& session) : m_session(session) {}
    // Only the tables firstTable to firstTable + tableCount - 1 are searched for the layer.
    CSessionAddressMap(CMapSession& session, uint16_t firstTable, uint16_t tableCount)
        : m_session(session), m_firstTable(firstTable), m_tableCount(tableCount)
    {
    }

    // First index 0 and the offset to the address layer; false without one.
    bool GetLayerDescriptor(uint16_t* firstIndex, uint16_t* offset) override;
    bool GetLayerRecord(uint16_t layer, LayerRecord* out) override;
    CDbSearchCursor* GetTable(uint16_t index) override;
    // The street table's name group names the map's code table through the session's table
    // set; there is no other.
    CDbTextTableHandle* GetCodeTable() override { return nullptr; }
    IFeaturePointSource* GetFeaturePoints() override { return &m_points; }

private:
    CMapSession& m_session;
    CSessionFeaturePoints m_points{m_session, *this};
    uint16_t m_firstTable = 0;
    uint16_t m_tableCount = 0xFFFF;
};
