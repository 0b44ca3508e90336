// The streets of one map as the address of a place reads them: the map's road layers searched
// near a position like place layers, each road that a street record of the map's address view
// names delivered as that record (its place identifier over the record number), every other
// feature of those layers passed over. A record's position is its first road, its name the
// street's stored name. One group ("Roads") of every layer of the map that is not a place layer.
#pragma once

#include "CSessionLayerMap.h"
#include "CRecordDecoder.h"

#include <map>
#include <memory>
#include <tuple>
#include <vector>

class CAddressSearcher;
class CFeatureCursor;
class CMapSession;

class CSessionRoadMap final : public CSessionLayerMap {
public:
    // Null when the map has no road layer or no street names one of its roads, or when the
    // cursors cannot be made. The session and the searcher (over the map's address view) must
    // outlive the view. firstLayer: the engine layer of the map's first layer.
    static std::unique_ptr<CSessionRoadMap> Open(CMapSession& session, uint16_t mapNumber, uint16_t firstLayer,
                                                 CAddressSearcher& streets);
    ~CSessionRoadMap() override;
    CSessionRoadMap(const CSessionRoadMap&) = delete;
    CSessionRoadMap& operator=(const CSessionRoadMap&) = delete;

    // The street record that names a road of a layer item (its position words); -1 when none does.
    int32_t StreetOf(uint16_t item, const int32_t position[3]) const;

    // IPlaceSearchMap
    IPlaceCategorySource& Categories() override;
    bool ExternalNames() override { return false; }
    std::unique_ptr<IPlaceCellReader> OpenItem(uint16_t item, PlaceCellGrid* grid, bool* hasGrid) override;
    uint32_t RecordCount() override { return 0; }
    bool KeyBounds(int16_t, int32_t*, int32_t*) override { return false; }
    bool KeyText(int16_t, int32_t, char*, size_t) override { return false; }
    int32_t PlaceIdOfRecord(int32_t record) override;
    bool ReadPlaceName(int32_t placeId, char* buffer, size_t size) override;
    bool LoadBrowseRecord(int16_t, int32_t, uint8_t*, uint8_t*, int16_t*) override { return false; }

private:
    class Roads;
    class Reader;
    using Key = std::tuple<uint16_t, uint32_t, uint32_t>;   // layer item, cell, record in the cell

    CSessionRoadMap(CMapSession& session, CAddressSearcher& streets, std::vector<uint16_t> items,
                    std::unique_ptr<CFeatureCursor> readCursor, std::unique_ptr<CFeatureCursor> outCursor);

    // A road of the street was delivered at these words: the record's position from now on.
    void Delivered(int32_t street, const int32_t position[3]);

    // The output place's record positions: a street record's first road.
    bool ReadPositions(int32_t recordNumber, CFeaturePlaceRecord* out) override;

    CAddressSearcher& m_streets;
    std::unique_ptr<Roads> m_categories;
    std::map<Key, int32_t> m_streetOfRoad;
    // By record (from 1, at record - 1): its first road, or the road last delivered for it.
    std::vector<CFeaturePos> m_firstRoad;
};
