#include "CMapSet.h"

#include "CMapContext.h"
#include "CMapListNode.h"
#include "CMapTextTables.h"
#include "CRoutingConfig.h"
#include "MapDatabaseServices.h"
#include "RoutingSegmentCostHook.h"

#include <algorithm>
#include <new>

CMapSet::CMapSet(CMapListNode* node, IMapSetParts* parts) : m_node(node), m_factory(parts)
{
    ReloadRoadLayerFiles(1);
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    CLayerData* layerData = GetLayerData();
    if (config != nullptr && layerData != nullptr &&
        (config->settings.tractRdsAsGate || config->settings.promoteSpeedCat[0] != -1))
        layerData->recordFilter = &RoutingSegmentCostHook;
}

CMapSet::~CMapSet()
{
    // The road layer files close first; then every slot in its order. The node map comes
    // last: the road network frees it when it is done with it, and one it left would be lost.
    LoadKeyedRow(0);
    ReloadRoadLayerFiles(0);
    for (std::unique_ptr<CMapSetPart>& part : m_parts)
        part.reset();
}

CMapSetPart* CMapSet::Lazy(MapSetPart kind, void* arg)
{
    std::unique_ptr<CMapSetPart>& slot = Slot(kind);
    if (!slot && m_factory != nullptr)
        slot.reset(m_factory->Create(*this, kind, arg));
    return slot.get();
}

CMapSetPart* CMapSet::GetRoadNetwork()
{
    if (Peek(MapSetPart::kRoadNetwork) == nullptr &&
        (GetSegmentGeometry() == nullptr || GetArcDecoder() == nullptr || GetNodeDecoder() == nullptr ||
         GetSegmentAttributeReader() == nullptr))
        return nullptr;
    return Lazy(MapSetPart::kRoadNetwork);
}

CMapSetPart* CMapSet::GetCellIndex()
{
    if (Peek(MapSetPart::kCellIndex) == nullptr && GetNodeDecoder() == nullptr)
        return nullptr;
    return Lazy(MapSetPart::kCellIndex);
}

CMapSetPart* CMapSet::GetConnectionFinderImpl()
{
    if (Peek(MapSetPart::kConnectionFinderImpl) == nullptr &&
        (GetSegmentIndexReader() == nullptr || GetArcDecoder() == nullptr || GetNodeDecoder() == nullptr ||
         GetSegmentAttributeReader() == nullptr))
        return nullptr;
    return Lazy(MapSetPart::kConnectionFinderImpl);
}

CMapSetPart* CMapSet::GetConnectionFinder()
{
    if (Peek(MapSetPart::kConnectionFinder) == nullptr && GetConnectionFinderImpl() == nullptr)
        return nullptr;
    return Lazy(MapSetPart::kConnectionFinder);
}

CMapSetPart* CMapSet::GetLevelQuery()
{
    if (Peek(MapSetPart::kLevelQuery) == nullptr && (GetSegmentIndexReader() == nullptr || GetRoadNetwork() == nullptr))
        return nullptr;
    return Lazy(MapSetPart::kLevelQuery);
}

CMapSetPart* CMapSet::GetRoadPositionFinder()
{
    if (Peek(MapSetPart::kPositionFinder) == nullptr && (GetRoadNetwork() == nullptr || GetNodeDecoder() == nullptr))
        return nullptr;
    return Lazy(MapSetPart::kPositionFinder);
}

CMapSetPart* CMapSet::GetRoutingLayers()
{
    if (Peek(MapSetPart::kRoutingLayers) == nullptr) {
        LoadRoutingLayers();
        if (Peek(MapSetPart::kRoutingLayers) == nullptr)
            return Peek(MapSetPart::kRoutingView);
    }
    return Lazy(MapSetPart::kRoutingView);
}

CLayerData* CMapSet::GetLayerData() const
{
    const CMapContext* context = m_node != nullptr ? m_node->Context() : nullptr;
    return context != nullptr ? context->layerData : nullptr;
}

CCoordSystem* CMapSet::GetCoordSystem() const
{
    const CMapContext* context = m_node != nullptr ? m_node->Context() : nullptr;
    return context != nullptr ? dynamic_cast<CCoordSystem*>(context->coordSystem) : nullptr;
}

bool CMapSet::IsPrimaryNode() const { return m_node != nullptr && m_node->IsPlainClone(); }

bool CMapSet::IsRoadLayerListLoaded() const
{
    const CMapSetPart* files = Peek(MapSetPart::kRoadLayerFiles);
    return files != nullptr && m_factory != nullptr && m_factory->IsLoaded(*files);
}

void CMapSet::ReloadRoadLayerFiles(int flag)
{
    Slot(MapSetPart::kRoadLayerFiles).reset();
    if (flag == 1)
        Lazy(MapSetPart::kRoadLayerFiles);
}

int CMapSet::SetSearchKey(const int32_t* values, uint32_t count)
{
    m_searchKeys.clear();
    m_searchKeys.shrink_to_fit();
    if (values == nullptr || count == 0)
        return 1;
    try {
        m_searchKeys.assign(values, values + count);
    } catch (const std::bad_alloc&) {
        m_searchKeys.clear();
        return 0;
    }
    std::sort(m_searchKeys.begin(), m_searchKeys.end());
    return 1;
}

CTrafficAccess* CMapSet::GetTimeRuleTable()
{
    auto* holder = dynamic_cast<CTrafficAccessPart*>(GetTimeRules());
    return holder != nullptr ? holder->Access() : nullptr;
}

int CMapSet::LoadKeyedRow(int flag)
{
    CRoutingConfig* config = CRoutingConfig::GetCurrent();
    if (flag != 0) {
        if (m_rowConfig != nullptr || config == nullptr)
            return 0;
        // The filter searches unsigned: the keys are kept sorted signed, so -1 would be lost.
        try {
            m_rowKeys.assign(m_searchKeys.begin(), m_searchKeys.end());
        } catch (const std::bad_alloc&) {
            // Without its keys the search would price events it asked to leave out.
            m_rowKeys.clear();
            return 0;
        }
        std::sort(m_rowKeys.begin(), m_rowKeys.end());
        m_rowFilter.keys = m_rowKeys.data();
        m_rowFilter.count = static_cast<uint32_t>(m_rowKeys.size());
        const int result = config->LoadAttributeRow(m_keyedRow, kKeyedRow, true, &m_rowFilter);
        // Installing took the tables' lock only when the reader was reached.
        if (m_keyedRow.IsHeld())
            m_rowConfig = config;
        return result;
    }
    if (m_rowConfig == nullptr)
        return 0;
    CRoutingConfig* held = m_rowConfig;
    m_rowConfig = nullptr;
    int result = 0;
    // A configuration replaced since, or tables made anew, took the locked tables with them.
    if (held == config && held->GetAttributeTables() == m_keyedRow.Tables())
        result = held->LoadAttributeRow(m_keyedRow, kKeyedRow, false, nullptr);
    else
        m_keyedRow.LoadRow(kKeyedRow, nullptr, nullptr);
    m_rowFilter = CEventKeySet{};
    m_rowKeys.clear();
    return result;
}

void CMapSet::SetRoutingParams(const uint32_t (&params)[kRoutingParamCount])
{
    std::copy(params, params + kRoutingParamCount, m_routingParams);
}

int CMapSet::LoadList(MapSetPart kind)
{
    if (Peek(kind) != nullptr || m_factory == nullptr)
        return 1;
    auto list = std::unique_ptr<CLayerIdList>(new (std::nothrow) CLayerIdList);
    if (!list)
        return 0;
    if (!m_factory->FillLayerList(*this, kind, *list))
        return 0;
    Slot(kind) = std::move(list);
    return 1;
}

int CMapSet::LoadRoutingLayers()
{
    if (Peek(MapSetPart::kRoutingLayers) != nullptr)
        return 1;
    if (m_factory == nullptr || m_factory->RoutingLayerMappings() == 0)
        return 0;
    return LoadList(MapSetPart::kRoutingLayers);
}

int CMapSet::LoadRoutableLayers() { return LoadList(MapSetPart::kRoutableLayers); }

int CMapSet::HasRoutingLayers()
{
    LoadRoutingLayers();
    const auto* list = static_cast<const CLayerIdList*>(Peek(MapSetPart::kRoutingLayers));
    return list != nullptr && list->nonEmpty ? 1 : 0;
}

int CMapSet::HasRoutableLayers()
{
    LoadRoutableLayers();
    const auto* list = static_cast<const CLayerIdList*>(Peek(MapSetPart::kRoutableLayers));
    return list != nullptr && list->nonEmpty ? 1 : 0;
}

void CMapSet::ResetNodeMap()
{
    FreeNodeMap();
    Lazy(MapSetPart::kNodeMap);
}

CDbRecordReader* CMapSet::GetLayerRecordReader(uint32_t layerSet, uint32_t group)
{
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    if (config == nullptr || layerSet >= config->records.size() || m_factory == nullptr)
        return nullptr;
    const CMapRoutingRecord& record = config->records[layerSet];
    if (group >= record.groupCount || group >= kRoutingMaxGroups)
        return nullptr;
    return m_factory->GetLayerReader(*this, record.groupLayers[group]);
}

CMapTextTables* CMapSet::GetTextReaders() const
{
    return m_node != nullptr ? dynamic_cast<CMapTextTables*>(m_node->TextTables()) : nullptr;
}
