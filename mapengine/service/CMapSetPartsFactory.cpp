#include "CMapSetPartsFactory.h"

#include "CArcDecoder.h"
#include "CAuxPairLists.h"
#include "CCellSideTables.h"
#include "CChainConnections.h"
#include "CConnectionFinderImpl.h"
#include "CJunctionRules.h"
#include "CMapEngine.h"
#include "CMapJunctionData.h"
#include "CMapLevelSources.h"
#include "CMapListNode.h"
#include "CMapSegmentGeometry.h"
#include "CMapSegmentIndex.h"
#include "CMapConnectionRecords.h"
#include "CMapSessions.h"
#include "CNodeDecoder.h"
#include "CRestrictionLoader.h"
#include "CRoadNetworkPositionGeometry.h"
#include "CRoadPositionFinder.h"
#include "CRouteHelper.h"
#include "CRoutingLayerMap.h"
#include "CSegmentAttributeReader.h"
#include "CSegmentGeometry.h"

#include <new>

namespace {

CMapSetPartsFactory g_service;

// The point records of the base tile loader and the link records of the link table; the
// decoders of these kinds settle their contents.
constexpr int kPointRecordKind = 11;
constexpr int kLinkRecordKind = 24;

// What the road network reads through besides the map set's segment geometry and attributes.
class CNetworkSeams final : public CRoadNetworkPart::Seams {
public:
    CNetworkSeams(CLayerData* layerData, IRoadRecordAccess& access, CSegmentGeometry& geometry,
                  CSegmentAttributeReader& features)
        : rules(layerData, &access),
          signs(layerData, &access),
          segments(geometry, features, access),
          junctions(geometry, rules, signs, features, access),
          levels(layerData, access, geometry),
          cells(layerData),
          view(cells)
    {
    }

    CJunctionRules rules;
    CRestrictionLoader signs;
    CMapSegmentGeometry segments;
    CMapJunctionData junctions;
    CLevelQueryPart levels;   // polylines of other layers covered by road segments
    // The routing layers' cells' traffic history records.
    CCellSideTables cells;
    CRoadNetworkView view;
};

// What the position finder reads through: the road network's answers about a segment, and the
// chain connections of a position (entries as they are, no detailed arcs asked for).
struct CPositionFinderSeams final : CRoadPositionFinder::Seams {
    CPositionFinderSeams(CRoadNetwork& network, CNodeDecoder& chains)
        : geometry(network, chains), connections(chains, nullptr)
    {
    }

    CRoadNetworkPositionGeometry geometry;
    CChainConnections connections;
};

// A decoder holder without its decoder (no decoder of the kind, or no memory) is no part.
template <typename Part>
CMapSetPart* WithDecoder(Part* part)
{
    if (part != nullptr && part->Decoder() == nullptr) {
        delete part;
        return nullptr;
    }
    return part;
}

}  // namespace

CCellIndexPart::CCellIndexPart(CArcDecoder& arcs, CSegmentGeometry& geometry, CRoadNetwork* network)
    : m_locator(geometry),
      m_restrictions(network != nullptr ? std::make_unique<Restrictions>(*network) : nullptr),
      m_walk(arcs, &m_locator, m_restrictions.get(), nullptr)
{
}

int CCellIndexPart::Locator::FindFeatureEnd(GeoMapPoint doubledPoint, const CFeatureEndKey& key)
{
    return m_geometry.FindArcAt(doubledPoint, key.mapIndex, &key, nullptr);
}

uint32_t CCellIndexPart::Locator::CurrentLevel() const { return m_geometry.Level(); }

int CCellIndexPart::Restrictions::GetTurnRestrictionKind(const CRoadSegment& from, const CRoadSegment& into, int,
                                                         uint8_t)
{
    return m_network.GetTurnRestrictionKind(from, into, nullptr);
}

void CMapSetPartsFactory::Install()
{
    if (CMapSetSessions::GetPartsFactory() == nullptr) {
        CMapSetSessions::SetPartsFactory(&g_service);
    }
}

void CMapSetPartsFactory::Uninstall()
{
    if (CMapSetSessions::GetPartsFactory() == &g_service) {
        CMapSetSessions::SetPartsFactory(nullptr);
    }
}

CMapSetPartsFactory& CMapSetPartsFactory::Service() { return g_service; }

IRoadRecordAccess& CMapSetPartsFactory::AccessOf(CMapSet& set)
{
    if (m_records != nullptr) {
        return *m_records;
    }
    CLayerData* layerData = set.GetLayerData();
    std::lock_guard<std::mutex> hold(m_lock);
    for (const LayerAccess& known : m_accesses) {
        if (known.layerData == layerData) {
            return *known.access;
        }
    }
    m_accesses.push_back({layerData, std::make_unique<CLayerRecordAccess>(layerData)});
    return *m_accesses.back().access;
}

CMapSetPart* CMapSetPartsFactory::Create(CMapSet& set, MapSetPart kind, void* arg)
{
    if (kind == MapSetPart::kRoadLayerFiles) {
        return CreateRoadLayerFiles(set);
    }
    CLayerData* layerData = set.GetLayerData();
    if (layerData == nullptr && m_records == nullptr) {
        return nullptr;
    }
    try {
        IRoadRecordAccess& access = AccessOf(set);
        switch (kind) {
        case MapSetPart::kSegmentAttributes:
            return new CSegmentAttributeReader(layerData, access);
        case MapSetPart::kArcDecoder:
            return WithDecoder(new CArcDecoder(layerData, access));
        case MapSetPart::kNodeDecoder:
            return WithDecoder(new CNodeDecoder(layerData, access));
        case MapSetPart::kSegmentGeometry: {
            auto* features = dynamic_cast<CSegmentAttributeReader*>(set.GetSegmentAttributeReader());
            if (features == nullptr) {
                return nullptr;
            }
            // Without an index the roads are followed along arcs only.
            auto* index = dynamic_cast<CMapSegmentIndex*>(set.GetSegmentIndexReader());
            auto* geometry = new CSegmentGeometry(layerData, access, *features, index, nullptr);
            geometry->Init();
            return geometry;
        }
        case MapSetPart::kSegmentIndexReader: {
            auto* index = new CMapSegmentIndex(access);
            if (!index->Ready()) {
                delete index;
                return nullptr;
            }
            return index;
        }
        case MapSetPart::kConnectionFinderImpl: {
            auto* arcs = dynamic_cast<CArcDecoder*>(set.GetArcDecoder());
            auto* nodes = dynamic_cast<CNodeDecoder*>(set.GetNodeDecoder());
            auto* attributes = dynamic_cast<CSegmentAttributeReader*>(set.GetSegmentAttributeReader());
            return arcs == nullptr || nodes == nullptr ? nullptr
                                                       : new CConnectionFinderImpl(*arcs, *nodes, attributes, access);
        }
        case MapSetPart::kRoadNetwork:
            return CreateRoadNetwork(set, access);
        case MapSetPart::kRouteHelper: {
            auto* arcs = dynamic_cast<CArcDecoder*>(set.GetArcDecoder());
            return arcs == nullptr ? nullptr : new CRouteHelper(layerData, *arcs, &access);
        }
        case MapSetPart::kRestrictionLoader:
            return new CRestrictionLoader(layerData, &access);
        case MapSetPart::kTileLoader:
            return WithDecoder(new CTileLoaderPart(set, layerData, CJunctionRuleRecordDecoder::kKind, &access));
        case MapSetPart::kBaseTileLoader:
            return WithDecoder(new CTileLoaderPart(set, layerData, kPointRecordKind, &access));
        case MapSetPart::kLinkTable:
            return WithDecoder(new CTileLoaderPart(set, layerData, kLinkRecordKind, &access));
        case MapSetPart::kLaneTable: {
            auto* arcs = dynamic_cast<CArcDecoder*>(set.GetArcDecoder());
            return arcs == nullptr ? nullptr : new CLaneTablePart(set, layerData, &access, *arcs);
        }
        case MapSetPart::kCellIndex: {
            auto* arcs = dynamic_cast<CArcDecoder*>(set.GetArcDecoder());
            auto* geometry = dynamic_cast<CSegmentGeometry*>(set.GetSegmentGeometry());
            auto* network = static_cast<CRoadNetworkPart*>(set.GetRoadNetwork());
            return arcs == nullptr || geometry == nullptr
                       ? nullptr
                       : new CCellIndexPart(*arcs, *geometry, network != nullptr ? &network->Network() : nullptr);
        }
        case MapSetPart::kConnectionFinder: {
            auto* impl = dynamic_cast<CConnectionFinderImpl*>(set.GetConnectionFinderImpl());
            return impl == nullptr ? nullptr : new CConnectionFinderPart(*impl);
        }
        case MapSetPart::kConnectionSession: {
            // The reader reads the segments' own names and shapes through the session.
            auto records = std::make_unique<CMapConnectionRecords>(static_cast<IMapDbSession*>(arg));
            auto* reader = new CConnectionSession(records.get());
            records.release();
            return reader;
        }
        case MapSetPart::kNodeMap: {
            auto* map = new CNodeMapPart;
            if (!map->IsReady()) {
                delete map;   // no engine allocator to take nodes from
                return nullptr;
            }
            return map;
        }
        case MapSetPart::kPositionFinder: {
            auto* network = dynamic_cast<CRoadNetworkPart*>(set.GetRoadNetwork());
            auto* chains = dynamic_cast<CNodeDecoder*>(set.GetNodeDecoder());
            if (network == nullptr || chains == nullptr) {
                return nullptr;
            }
            auto* attributes = dynamic_cast<CSegmentAttributeReader*>(set.GetSegmentAttributeReader());
            auto seams = std::make_unique<CPositionFinderSeams>(network->Network(), *chains);
            CPositionFinderSeams& own = *seams;
            return new CRoadPositionFinder(layerData, access, &own.geometry, chains, attributes, &own.connections,
                                           std::move(seams));
        }
        case MapSetPart::kLevelQuery: {
            auto* geometry = dynamic_cast<CSegmentGeometry*>(set.GetSegmentGeometry());
            if (geometry == nullptr) {
                return nullptr;
            }
            auto* query = new CLevelQueryPart(layerData, access, *geometry);
            if (!query->Ready()) {
                delete query;
                return nullptr;
            }
            return query;
        }
        default:
            return nullptr;
        }
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

CMapSetPart* CMapSetPartsFactory::CreateRoadNetwork(CMapSet& set, IRoadRecordAccess& access)
{
    auto* geometry = dynamic_cast<CSegmentGeometry*>(set.GetSegmentGeometry());
    auto* features = dynamic_cast<CSegmentAttributeReader*>(set.GetSegmentAttributeReader());
    auto* nodes = dynamic_cast<CNodeDecoder*>(set.GetNodeDecoder());
    if (geometry == nullptr || features == nullptr || nodes == nullptr) {
        return nullptr;
    }
    CLayerData* layerData = set.GetLayerData();
    auto seams = std::make_unique<CNetworkSeams>(layerData, access, *geometry, *features);
    CNetworkSeams& own = *seams;
    auto* part = new CRoadNetworkPart(std::move(seams), own.segments, &own.junctions, nodes, features);
    CRoadRecordSources sources;
    sources.access = &access;
    sources.arcs = &geometry->Arcs();
    sources.segments = geometry;
    sources.rules = &own.rules;
    sources.levels = own.levels.Ready() ? &own.levels.Query() : nullptr;
    sources.view = &own.view;
    // A segment's speed-limit entry, where the map has no per-point data.
    sources.routeHelper = dynamic_cast<CRouteHelper*>(set.GetRouteHelper());
    sources.layerData = layerData;
    sources.keyedRow = &set.KeyedRow();
    part->Network().SetRecordSources(sources);
    return part;
}

CMapSetPart* CMapSetPartsFactory::CreateRoadLayerFiles(CMapSet& set)
{
    const CMapListNode* node = set.GetNode();
    CMapEngine* engine = node != nullptr ? node->Engine() : nullptr;
    CLayerData* layerData = set.GetLayerData();
    if (engine == nullptr || !engine->IsOpen() || layerData == nullptr) {
        return nullptr;
    }
    const CMapData& data = engine->MapData();
    auto* files = new (std::nothrow) CLayerRecordList;
    if (files == nullptr) {
        return nullptr;
    }
    if (!files->Load(data.layerRecords, data.layerRecordCount, layerData, engine->StartupState())) {
        delete files;
        return nullptr;
    }
    return files;
}

uint32_t CMapSetPartsFactory::RoutingLayerMappings() const { return RoutingLayerMap::MappedCount(); }

bool CMapSetPartsFactory::IsLoaded(const CMapSetPart& roadLayerFiles) const
{
    const auto* files = dynamic_cast<const CLayerRecordList*>(&roadLayerFiles);
    return files != nullptr && files->IsLoaded();
}
