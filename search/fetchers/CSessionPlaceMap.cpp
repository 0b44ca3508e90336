#include "CSessionPlaceMap.h"

#include "CDbCollation.h"
#include "CDbSearchCursor.h"
#include "CEngLayerRecord.h"
#include "CFeatureCursor.h"
#include "CLayerItemCellReader.h"
#include "CLayerItemRef.h"
#include "CMapContext.h"
#include "CNameGroupTable.h"
#include "MainLayRecord.h"
#include "CMapSession.h"
#include "CPlaceTableCategories.h"
#include "ExternalDBase.h"

#include <new>
#include <utility>

namespace {

constexpr uint8_t kPlaceRecordKind = 16;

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
    : m_session(session), m_readCursor(std::move(readCursor)), m_outCursor(std::move(outCursor))
{
    m_out.reset(new (std::nothrow) CFeatureCursorPlace(*m_outCursor));
    m_categories.reset(new (std::nothrow) CPlaceTableCategories(table, nameGroup));
    m_groups.recordIndex = {0};
    m_records.push_back(PlaceMapRecord{0, "All places", false, std::move(items)});
}

CSessionPlaceMap::~CSessionPlaceMap() = default;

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

const CDbCollation& CSessionPlaceMap::KeyCollation(int16_t)
{
    return DbNoCaseCollation();
}

const CDbCollation& CSessionPlaceMap::DefaultCollation()
{
    return DbNoCaseCollation();
}

std::unique_ptr<CLayerItemRef> CSessionPlaceMap::CreateLayerItemRef()
{
    return std::unique_ptr<CLayerItemRef>(m_session.CreateLayerItemRef());
}
