#include "CSessionPlaceMap.h"

#include "CDbCollation.h"
#include "CDbSearchCursor.h"
#include "CDbTable.h"
#include "CEngLayerRecord.h"
#include "CFeatureCursor.h"
#include "CLayerItemCellReader.h"
#include "CLayerItemRef.h"
#include "CMapContext.h"
#include "CNameGroupTable.h"
#include "MainLayRecord.h"
#include "CMapSession.h"
#include "CPlaceTableCategories.h"
#include "CPlaceTableNameSource.h"
#include "ExternalDBase.h"

#include <algorithm>
#include <new>
#include <utility>

namespace {

constexpr uint8_t kPlaceRecordKind = 16;
// A place record's id: this top byte over its row in the POI table.
constexpr uint32_t kPlaceRecordIdTop = 0xF8000000u;

// The map's POI table among its tables: the one that has category fields.
CDbSearchCursor* PoiTableOf(CDbSearchCursorSet& cursors, const ExternalDBase& database, uint16_t mapNumber)
{
    uint16_t first = 0;
    uint16_t count = 0;
    if (!database.TablesOfMap(mapNumber, &first, &count))
        return nullptr;
    for (uint32_t t = first; t < static_cast<uint32_t>(first) + count; ++t) {
        CDbSearchCursor* cursor = cursors.Cursor(t);
        if (cursor != nullptr && cursor->HasTable() && cursor->GetFieldCount() > 0)
            return cursor;
    }
    return nullptr;
}

}  // namespace

std::unique_ptr<CSessionPlaceMap> CSessionPlaceMap::Open(CMapSession& session, uint16_t mapNumber)
{
    CMapContext* context = session.IsValid() ? session.GetContext() : nullptr;
    auto* database = context != nullptr ? dynamic_cast<ExternalDBase*>(context->addressDb) : nullptr;
    CDbSearchCursorSet* cursors = session.GetSearchCursors();
    if (database == nullptr || cursors == nullptr || database->Layers() == nullptr)
        return nullptr;
    CDbSearchCursor* table = PoiTableOf(*cursors, *database, mapNumber);
    if (table == nullptr)
        return nullptr;
    std::vector<uint16_t> items;
    for (uint16_t layer = 0; layer < database->LayerCount(); ++layer) {
        if (database->Layers()[layer].mapNumber != mapNumber)
            continue;
        // The kind is the layer's own, known once its item is selected.
        std::unique_ptr<CLayerItemRef> ref(session.CreateLayerItemRef());
        if (ref != nullptr && ref->Select(layer) == 1 && ref->GetGeoBox() != nullptr &&
            ref->GetKind() == kPlaceRecordKind)
            items.push_back(layer);
    }
    if (items.empty())
        return nullptr;
    std::unique_ptr<CFeatureCursor> readCursor(session.CreateFeatureCursor());
    std::unique_ptr<CFeatureCursor> outCursor(session.CreateFeatureCursor());
    if (readCursor == nullptr || outCursor == nullptr)
        return nullptr;
    // The place layers' name group carries the category distribution and the category groups.
    const CNameGroupTable* nameGroup = table->Reader() != nullptr ? table->Reader()->NameGroup() : nullptr;
    std::unique_ptr<CSessionPlaceMap> view(new (std::nothrow) CSessionPlaceMap(
        session, *table, nameGroup, std::move(items), std::move(readCursor), std::move(outCursor)));
    if (view == nullptr || view->m_out == nullptr || view->m_categories == nullptr)
        return nullptr;
    return view;
}

CSessionPlaceMap::CSessionPlaceMap(CMapSession& session, CDbSearchCursor& table, const CNameGroupTable* nameGroup,
                                   std::vector<uint16_t> items,
                                   std::unique_ptr<CFeatureCursor> readCursor,
                                   std::unique_ptr<CFeatureCursor> outCursor)
    : CSessionLayerMap(session, "All places", std::move(items), std::move(readCursor), std::move(outCursor)),
      m_table(table)
{
    m_categories.reset(new (std::nothrow) CPlaceTableCategories(table, nameGroup));
    if (m_categories != nullptr)
        m_names.reset(new (std::nothrow) CPlaceTableNameSource(*m_categories));
    if (m_names != nullptr)
        m_nameSources.reset(new (std::nothrow) CPlaceLayerNameSources(*m_names, PlaceItems()));
    if (m_outCursor != nullptr && m_nameSources != nullptr)
        m_outCursor->SetNameSources(m_nameSources.get());
}

CSessionPlaceMap::~CSessionPlaceMap()
{
    // The cursor is the base's and outlives the sources.
    if (m_outCursor != nullptr) {
        m_outCursor->Invalidate();
        m_outCursor->SetNameSources(nullptr);
    }
}

IPlaceCategorySource& CSessionPlaceMap::Categories()
{
    return *m_categories;
}

std::unique_ptr<IPlaceCellReader> CSessionPlaceMap::OpenItem(uint16_t item, PlaceCellGrid* grid, bool* hasGrid)
{
    std::unique_ptr<CLayerItemRef> ref(m_session.CreateLayerItemRef());
    if (ref == nullptr || ref->Select(item) != 1 || ref->GetGeoBox() == nullptr)
        return nullptr;
    std::unique_ptr<CLayerItemCellReader> reader(new (std::nothrow) CLayerItemCellReader(std::move(ref), *m_readCursor));
    if (reader == nullptr)
        return nullptr;
    const bool gridded = reader->Grid(grid);
    if (hasGrid != nullptr)
        *hasGrid = gridded;
    return reader;
}

uint32_t CSessionPlaceMap::RecordCount()
{
    return m_table.GetRecordCount();
}

bool CSessionPlaceMap::KeyBounds(int16_t key, int32_t* first, int32_t* last)
{
    if (first == nullptr || last == nullptr || key < 0 || static_cast<uint32_t>(key) >= m_table.GetFieldCount())
        return false;
    const CDbFieldDesc* desc =
        m_table.Table() != nullptr ? CDbTable::GetRecordType(m_table.Table(), static_cast<uint32_t>(key)) : nullptr;
    if (desc == nullptr)
        return false;
    // Only a field whose range holds exactly its rows runs by name; the range comes from the
    // map, so it is held to the table's own rows.
    const uint32_t rows = m_table.GetRecordCount();
    if (desc->firstRow == 0 || desc->lastRow < desc->firstRow || desc->lastRow > rows ||
        desc->rowCount != desc->lastRow - desc->firstRow + 1 || desc->lastRow > 0x7FFFFFFFu)
        return false;
    *first = static_cast<int32_t>(desc->firstRow);
    *last = static_cast<int32_t>(desc->lastRow);
    return true;
}

bool CSessionPlaceMap::RowName(int32_t row, uint8_t fieldNumber, char* buffer, size_t size)
{
    if (buffer == nullptr || size == 0)
        return false;
    buffer[0] = '\0';
    CDbTable* rows = m_table.Table();
    if (rows == nullptr || row < 1 || static_cast<uint32_t>(row) > m_table.GetRecordCount())
        return false;
    CDbRowInfo info;
    if (!rows->ReadRowInfo(static_cast<uint32_t>(row), &info) || (fieldNumber != 0 && info.field != fieldNumber))
        return false;
    // The table's text reader wants room for a whole name.
    char text[CPlaceRecord::kNameBytes + 2] = {};
    if (!rows->ReadText(info.nameId, text, sizeof text - 1, 1, 0, 1))
        return false;
    text[sizeof text - 1] = '\0';
    PlaceCopyCut(buffer, static_cast<unsigned>(std::min<size_t>(size - 1, 0xFFFF)), text, DefaultCollation().IsUtf8());
    return true;
}

bool CSessionPlaceMap::KeyText(int16_t key, int32_t record, char* buffer, size_t size)
{
    if (key < 0 || key >= 0xFF)
        return false;
    return RowName(record, static_cast<uint8_t>(key + 1), buffer, size);
}

int32_t CSessionPlaceMap::PlaceIdOfRecord(int32_t record)
{
    return static_cast<int32_t>(kPlaceRecordIdTop | (static_cast<uint32_t>(record) & 0xFFFFFFu));
}

bool CSessionPlaceMap::ReadPlaceName(int32_t placeId, char* buffer, size_t size)
{
    const auto id = static_cast<uint32_t>(placeId);
    if ((id & 0xFF000000u) != kPlaceRecordIdTop)
        return false;
    return RowName(static_cast<int32_t>(id & 0xFFFFFFu), 0, buffer, size);
}

const CFeaturePos* CSessionPlaceMap::PlaceOfRow(int32_t row)
{
    const uint32_t rows = m_table.GetRecordCount();
    if (row < 1 || static_cast<uint32_t>(row) > rows)
        return nullptr;
    if (!m_rowsScanned) {
        m_rowsScanned = true;
        m_rowPlaces.assign(rows, CFeaturePos{});
        for (const uint16_t item : PlaceItems()) {
            PlaceCellGrid grid;
            bool gridded = false;
            std::unique_ptr<IPlaceCellReader> reader = OpenItem(item, &grid, &gridded);
            if (reader == nullptr || !reader->StartBox(-180.0, 180.0, -90.0, 90.0))
                continue;
            while (IPlaceNearFeature* place = reader->Next()) {
                const auto id = static_cast<uint32_t>(place->Identifier());
                const uint32_t at = id & 0xFFFFFFu;
                if ((id & 0xFF000000u) != kPlaceRecordIdTop || at < 1 || at > rows)
                    continue;
                int32_t words[3] = {};
                place->Position(words);
                const auto first = static_cast<uint32_t>(words[0]);
                m_rowPlaces[at - 1] = CFeaturePos{static_cast<uint16_t>(first & 0xFFFFu), static_cast<uint16_t>(first >> 16),
                                                  static_cast<uint32_t>(words[1]), static_cast<uint32_t>(words[2])};
            }
            reader->Close();
        }
    }
    const CFeaturePos& place = m_rowPlaces[static_cast<size_t>(row - 1)];
    return place.mapIndex != 0xFFFF ? &place : nullptr;
}

bool CSessionPlaceMap::ReadPositions(int32_t recordNumber, CFeaturePlaceRecord* out)
{
    const CFeaturePos* place = PlaceOfRow(recordNumber);
    if (out == nullptr || place == nullptr)
        return false;
    *out = CFeaturePlaceRecord{};
    out->loaded = true;
    out->positions = place;
    out->positionCount = 1;
    return true;
}

bool CSessionPlaceMap::LoadBrowseRecord(int16_t key, int32_t record, uint8_t* category, uint8_t* subcategory,
                                        int16_t* group)
{
    CDbTable* rows = m_table.Table();
    if (category == nullptr || subcategory == nullptr || group == nullptr || rows == nullptr || record < 1 ||
        static_cast<uint32_t>(record) > m_table.GetRecordCount())
        return false;
    CDbRowInfo info;
    if (!rows->ReadRowInfo(static_cast<uint32_t>(record), &info) || (key >= 0 && info.field != key + 1))
        return false;
    const CFeaturePos* place = PlaceOfRow(record);
    int32_t words[3] = {};
    if (place == nullptr)
        return false;
    CFeatureCursorPlace::PositionWords(place->mapIndex, place->layerId, place->cellNumber, place->recordIndex, words);
    if (!m_out->MoveToFeature(words))
        return false;
    *category = info.field;
    *subcategory = info.subField;
    *group = static_cast<int16_t>(info.value2 == 0xFFFF ? 0 : info.value2);
    return true;
}
