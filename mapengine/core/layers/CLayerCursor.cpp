#include "CLayerCache.h"
#include "CLayerCell.h"
#include "CLayerShared.h"
#include "MapDatabaseServices.h"

int CLayerCursor::Open(int layerIndex, CLayerCursor* cursor, CLayerData* layerData)
{
    if (cursor == nullptr) {
        return 0;
    }
    Close(cursor);
    if (layerIndex == -1) {
        return 0;
    }
    CLayerShared* record = CLayerCache::AcquireLayer(CLayerCache::Instance(), layerIndex, layerData);
    if (record == nullptr) {
        return 0;
    }
    cursor->record = record;
    cursor->layerData = layerData;
    cursor->mapIndex = static_cast<uint16_t>(record->mapIndex);
    cursor->cellNumber = static_cast<uint16_t>(record->cellNumber);
    return 1;
}

void CLayerCursor::DropCell(CLayerCursor* cursor)
{
    if (cursor != nullptr && cursor->cell != nullptr) {
        cursor->cell->ReleaseRef();
        cursor->cell = nullptr;
    }
}

void CLayerCursor::Close(CLayerCursor* cursor)
{
    if (cursor == nullptr) {
        return;
    }
    DropCell(cursor);
    if (cursor->record != nullptr) {
        cursor->record->ReleaseRef();
        cursor->record = nullptr;
    }
    cursor->layerData = nullptr;
    cursor->mapIndex = 0;
    cursor->cellNumber = 0;
}
