#include "CLegendEngineServices.h"

#include "CEngLayerRecord.h"
#include "CIconTable.h"
#include "CLegendPart.h"
#include "CLayerCache.h"
#include "CLayerShared.h"
#include "CLegendHandler.h"
#include "CMapData.h"
#include "CMapEngine.h"
#include "CMapRecord.h"
#include "CRefStrStd.h"

namespace {

CLegendEngineServices g_services;

CMapData* OpenMapData()
{
    CMapEngine* engine = CMapEngine::Instance();
    return engine != nullptr ? &engine->MapData() : nullptr;
}

// The record kind the layer's file gives; the layer record's own when the file is not read.
uint8_t RecordKind(uint32_t layer, const CEngLayerRecord& record)
{
    CLayerCache* cache = CLayerCache::Instance();
    const CLayerShared* shared = cache != nullptr ? cache->Layer(layer) : nullptr;
    return shared != nullptr && shared->IsSetUp() && shared->recordKind != CLayerShared::kNoKind ? shared->recordKind
                                                                                                 : record.recordKind;
}

}  // namespace

void CLegendEngineServices::Install()
{
    if (LegendGetServices() != nullptr) {
        return;
    }
    LegendSetServices(&g_services);
    CLegendPart::Install();
}

void CLegendEngineServices::Remove()
{
    if (LegendGetServices() != &g_services) {
        return;
    }
    CLegendHandler::SetFactory(nullptr);
    LegendSetServices(nullptr);
}

IIconTable* CLegendEngineServices::CreateIconTable()
{
    const CMapData* data = OpenMapData();
    return new CIconTable(data != nullptr ? data->semanticTypes : nullptr);
}

bool CLegendEngineServices::GetLayerFacts(uint32_t layer, LegendLayerFacts* facts)
{
    const CMapData* data = OpenMapData();
    if (facts == nullptr || data == nullptr || data->layerRecords == nullptr || layer >= data->layerCount ||
        layer >= data->layerRecordCount) {
        return false;
    }
    const CEngLayerRecord& record = data->layerRecords[layer];
    *facts = LegendLayerFacts{};
    facts->recordKind = RecordKind(layer, record);
    facts->semanticType = record.semanticType;
    facts->name = record.name;
    return true;
}

uint32_t CLegendEngineServices::GetOpenMapCount()
{
    const CMapData* data = OpenMapData();
    return data != nullptr && data->mapRecords != nullptr ? data->mapCount : 0;
}

bool CLegendEngineServices::GetMapPaths(uint32_t map, CRefStrStd* directory, CRefStrStd* container)
{
    const CMapData* data = OpenMapData();
    if (data == nullptr || data->mapRecords == nullptr || map >= data->mapCount) {
        return false;
    }
    const CMapRecord& record = data->mapRecords[map];
    if (directory != nullptr) {
        *directory = record.texts[CMapRecord::kFolderText];
    }
    if (container != nullptr) {
        *container = record.texts[CMapRecord::kContainerText];
    }
    return true;
}
