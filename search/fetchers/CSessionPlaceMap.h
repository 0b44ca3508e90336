// The place view of one map over a map session: the categories and subcategories of the map's
// POI table, the map's place layers as its one place group ("All places") and each layer
// item read through the engine's own cell reader. The table keys a category's names where its
// rows run together by name (its row range holds its rows only); a place record's id names
// its row there, so that a category also browses by name without a centre. The output place
// reads a place's attributes as its text parts, named as the table names them.
#pragma once

#include "CSessionLayerMap.h"
#include "CRecordDecoder.h"

#include <memory>
#include <vector>

class CDbSearchCursor;
class CFeatureCursor;
class CMapSession;
class CNameGroupTable;
class CPlaceLayerNameSources;
class CPlaceTableCategories;
class CPlaceTableNameSource;

class CSessionPlaceMap final : public CSessionLayerMap {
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
    bool ReadPlaceName(int32_t placeId, char* buffer, size_t size) override;
    // Stands the output place on the place of the row (of key's category), found once in a
    // scan of the place layers.
    bool LoadBrowseRecord(int16_t key, int32_t record, uint8_t* category, uint8_t* subcategory,
                          int16_t* group) override;

private:
    CSessionPlaceMap(CMapSession& session, CDbSearchCursor& table, const CNameGroupTable* nameGroup,
                     std::vector<uint16_t> items,
                     std::unique_ptr<CFeatureCursor> readCursor, std::unique_ptr<CFeatureCursor> outCursor);

    // The name of a row of the table, when it is of that field number (0: any).
    bool RowName(int32_t row, uint8_t fieldNumber, char* buffer, size_t size);
    // The place of a row in the layers; null when no place record names the row.
    const CFeaturePos* PlaceOfRow(int32_t row);

    // The output place's record positions: a row's place.
    bool ReadPositions(int32_t recordNumber, CFeaturePlaceRecord* out) override;

    CDbSearchCursor& m_table;
    std::unique_ptr<CPlaceTableCategories> m_categories;
    // The output place's text parts: a place's attributes by the table's names. They read the
    // categories.
    std::unique_ptr<CPlaceTableNameSource> m_names;
    std::unique_ptr<CPlaceLayerNameSources> m_nameSources;
    // By row (from 1, at row - 1): the place record naming it; an unknown map index where none.
    std::vector<CFeaturePos> m_rowPlaces;
    bool m_rowsScanned = false;
};
