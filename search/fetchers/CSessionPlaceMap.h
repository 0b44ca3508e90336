// The place view of one map over a map session: the categories and subcategories of the map's
// POI table, the map's place layers as its one place group ("All places") and each layer
// item read through the engine's own cell reader. The table keys a category's names where its
// rows run together by name (its row range holds its rows only); a place record's id names
// its row there, so that a category also browses by name without a centre.
#pragma once

#include "CFeatureCursorPlace.h"
#include "CPlaceEngineBase.h"
#include "CPlaceSearchEngine.h"
#include "CRecordDecoder.h"

#include <memory>
#include <vector>

class CDbSearchCursor;
class CFeatureCursor;
class CMapSession;
class CNameGroupTable;
class CPlaceTableCategories;

class CSessionPlaceMap final : public IPlaceSearchMap, public IPlaceEngineMap, private IPlaceRecordPositions {
public:
    // Null when the session has no POI table for the map (of that number in the map list) or no
    // place layer, or when its cursors cannot be made. The session must outlive the view.
    static std::unique_ptr<CSessionPlaceMap> Open(CMapSession& session, uint16_t mapNumber);
    ~CSessionPlaceMap() override;
    CSessionPlaceMap(const CSessionPlaceMap&) = delete;
    CSessionPlaceMap& operator=(const CSessionPlaceMap&) = delete;

    // The layer items of the map's places, in layer order.
    const std::vector<uint16_t>& PlaceItems() const { return m_records.front().items; }

    // IPlaceSearchMap
    IPlaceCategorySource& Categories() override;
    bool ExternalNames() override { return false; }
    std::unique_ptr<IPlaceCellReader> OpenItem(uint16_t item, PlaceCellGrid* grid, bool* hasGrid) override;
    uint32_t RecordCount() override;
    bool KeyBounds(int16_t key, int32_t* first, int32_t* last) override;
    bool KeyText(int16_t key, int32_t record, char* buffer, size_t size) override;
    int32_t PlaceIdOfRecord(int32_t record) override;
    const CDbCollation& KeyCollation(int16_t) override;
    const CDbCollation& DefaultCollation() override;
    bool ReadPlaceName(int32_t placeId, char* buffer, size_t size) override;
    // Stands the output place on the place of the row (of key's category), found once in a
    // scan of the place layers.
    bool LoadBrowseRecord(int16_t key, int32_t record, uint8_t* category, uint8_t* subcategory,
                          int16_t* group) override;

    // IPlaceEngineMap
    bool HasPlaceTable() override { return true; }
    const PlaceGroupTable* GroupTable() override { return &m_groups; }
    const std::vector<PlaceMapRecord>& MapRecords() override { return m_records; }
    int CursorCount() override { return 0; }
    IPlaceTableCursor* Cursor(int) override { return nullptr; }
    IOutputPlaceOwner* FeatureOwner() override { return m_out.get(); }
    IPlaceFeature* CurrentFeature() override { return m_out.get(); }
    std::unique_ptr<CLayerItemRef> CreateLayerItemRef() override;

private:
    CSessionPlaceMap(CMapSession& session, CDbSearchCursor& table, const CNameGroupTable* nameGroup,
                     std::vector<uint16_t> items,
                     std::unique_ptr<CFeatureCursor> readCursor, std::unique_ptr<CFeatureCursor> outCursor);

    // The name of a row of the table, when it is of that field number (0: any).
    bool RowName(int32_t row, uint8_t fieldNumber, char* buffer, size_t size);
    // The place of a row in the layers; null when no place record names the row.
    const CFeaturePos* PlaceOfRow(int32_t row);

    // IPlaceRecordPositions: a row's place, for the output place.
    int Table() override { return 0; }
    bool Read(int32_t recordNumber, CFeaturePlaceRecord* out) override;

    CMapSession& m_session;
    CDbSearchCursor& m_table;
    std::unique_ptr<CFeatureCursor> m_readCursor;
    std::unique_ptr<CFeatureCursor> m_outCursor;
    std::unique_ptr<CFeatureCursorPlace> m_out;
    std::unique_ptr<CPlaceTableCategories> m_categories;
    PlaceGroupTable m_groups;
    std::vector<PlaceMapRecord> m_records;
    // By row (from 1, at row - 1): the place record naming it; an unknown map index where none.
    std::vector<CFeaturePos> m_rowPlaces;
    bool m_rowsScanned = false;
};
