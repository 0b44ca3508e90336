// The address index of one map set over a map session: the set's place-group cursor comes from
// the session context's place groups (one per map set of the map list), and a map named by
// number is the session seen through the tables of that map's address database. The session
// owns the cursor and the tables; the index, and every handle and searcher made over it, must
// go before the session does.
#pragma once

#include "CAddressIndexHandle.h"
#include "CSessionAddressMap.h"

#include <cstdint>
#include <memory>
#include <vector>

class CMapSession;

class CSessionAddressIndex final : public IAddressIndexSession {
public:
    // mapSet: the index of the map set in the session's map list.
    CSessionAddressIndex(CMapSession& session, uint16_t mapSet) : m_session(session), m_mapSet(mapSet) {}
    ~CSessionAddressIndex() = default;
    CSessionAddressIndex(const CSessionAddressIndex&) = delete;
    CSessionAddressIndex& operator=(const CSessionAddressIndex&) = delete;

    // Null while the session has no context, when the context's place search is not a
    // place-group set, or when the set has no place-group database.
    CDbZipCursor* GetPlaceGroupCursor() override;
    // Null for 0xFFFF, without an address database or when no database belongs to the map.
    // One view per map, kept while the index lives.
    IAddressSearchMap* GetSearchMap(uint16_t mapNumber) override;

private:
    struct MapView {
        uint16_t number;
        std::unique_ptr<CSessionAddressMap> map;
    };

    CMapSession& m_session;
    uint16_t m_mapSet;
    std::vector<MapView> m_maps;
};
