// The map service's maker of a map set's sub-objects: the map database's readers over the
// node's layer data (road layer files, segment attributes, both road-record decoders, segment
// index and geometry, connection finder with its holder, route helper, sign tiles, the tile
// loaders of junction rules, point records and link records, the lane table, position finder,
// node map, level query), the road network over them and the segment-name reader over the
// session. Kinds without a reader over layer data yet are not made (null). Any session's thread: the only shared state, one record access per layer
// data, is locked.
#pragma once

#include "CFeatureWalk.h"
#include "CLaneTable.h"
#include "CMapSet.h"
#include "CNodeMap.h"
#include "CTileLoader.h"
#include "IRoadRecordAccess.h"

#include <memory>
#include <mutex>
#include <vector>

class CConnectionFinderImpl;
class CRoadNetwork;
class CSegmentGeometry;

// The cell-index slot: the feature walk along arcs, knowing a feature end where the map set's
// segment geometry finds its arc at the geometry's current level, and asking the map set's road
// network for turn restrictions.
class CCellIndexPart final : public CMapSetPart {
public:
    // network may be null: a walk that checks restrictions then finds none.
    CCellIndexPart(CArcDecoder& arcs, CSegmentGeometry& geometry, CRoadNetwork* network);
    CFeatureWalk& Walk() { return m_walk; }

private:
    class Locator final : public IFeatureEndLocator {
    public:
        explicit Locator(CSegmentGeometry& geometry) : m_geometry(geometry) {}
        int FindFeatureEnd(GeoMapPoint doubledPoint, const CFeatureEndKey& key) override;
        uint32_t CurrentLevel() const override;

    private:
        CSegmentGeometry& m_geometry;
    };
    class Restrictions final : public ITurnRestrictionSource {
    public:
        explicit Restrictions(CRoadNetwork& network) : m_network(network) {}
        // The junction rules between the two segments; the walk's mode and arm are not needed
        // there, as the rules are read for the segments' own ends.
        int GetTurnRestrictionKind(const CRoadSegment& from, const CRoadSegment& into, int, uint8_t) override;

    private:
        CRoadNetwork& m_network;
    };

    Locator m_locator;
    std::unique_ptr<Restrictions> m_restrictions;
    CFeatureWalk m_walk;
};

// The tile-loader slots (record kinds 20, 11 and 24): a loader of the slot's kind with the map
// set it serves.
class CTileLoaderPart final : public CMapSetPart {
public:
    CTileLoaderPart(CMapSet& set, CLayerData* layerData, int recordKind, IRoadRecordAccess* access)
        : m_set(set), m_loader(layerData, recordKind, access)
    {
    }
    CTileLoader& Loader() { return m_loader; }
    // Null when no decoder of the kind could be made.
    CRecordDecoder* Decoder() const { return m_loader.Decoder(); }
    CMapSet& MapSet() const { return m_set; }

private:
    CMapSet& m_set;
    CTileLoader m_loader;
};

// The lane-table slot (record kind 23), with the map set it serves.
class CLaneTablePart final : public CMapSetPart {
public:
    CLaneTablePart(CMapSet& set, CLayerData* layerData, IRoadRecordAccess* access, CArcDecoder& arcs)
        : m_set(set), m_table(layerData, access, arcs)
    {
    }
    CLaneTable& Table() { return m_table; }
    CMapSet& MapSet() const { return m_set; }

private:
    CMapSet& m_set;
    CLaneTable m_table;
};

// The connection-finder slot: the one-word holder of the map set's finder.
class CConnectionFinderPart final : public CMapSetPart {
public:
    explicit CConnectionFinderPart(CConnectionFinderImpl& impl) : m_impl(impl) {}
    CConnectionFinderImpl& Impl() const { return m_impl; }

private:
    CConnectionFinderImpl& m_impl;
};

// The node-map slot: an empty node map, made and freed on the road network's request.
class CNodeMapPart final : public CMapSetPart {
public:
    CNodeMap& Map() { return m_map; }
    bool IsReady() const { return m_map.IsReady(); }

private:
    CNodeMap m_map;
};

class CMapSetPartsFactory final : public IMapSetParts {
public:
    // Every map set reads its node's layer data; with records, every map set reads those
    // instead (they must outlive the factory and every part it made).
    explicit CMapSetPartsFactory(IRoadRecordAccess* records = nullptr) : m_records(records) {}
    CMapSetPartsFactory(const CMapSetPartsFactory&) = delete;
    CMapSetPartsFactory& operator=(const CMapSetPartsFactory&) = delete;

    // The map service's factory, made sessions' factory unless one is installed already.
    static void Install();
    // Takes the map service's factory away again; another one installed stays.
    static void Uninstall();
    static CMapSetPartsFactory& Service();

    CMapSetPart* Create(CMapSet& set, MapSetPart kind, void* arg) override;
    // No routing-layer lists: the routing configuration fills none yet.
    int FillLayerList(CMapSet&, MapSetPart, CLayerIdList&) override { return 0; }
    // The mappings the map-set configuration's check left in the routing-layer map.
    uint32_t RoutingLayerMappings() const override;
    bool IsLoaded(const CMapSetPart& roadLayerFiles) const override;
    // The node's attribute store keeps no record readers yet.
    CDbRecordReader* GetLayerReader(CMapSet&, uint32_t) override { return nullptr; }

private:
    // The record access the set's parts share; it lives as long as the factory.
    IRoadRecordAccess& AccessOf(CMapSet& set);
    CMapSetPart* CreateRoadNetwork(CMapSet& set, IRoadRecordAccess& access);
    static CMapSetPart* CreateRoadLayerFiles(CMapSet& set);

    IRoadRecordAccess* m_records;
    std::mutex m_lock;
    struct LayerAccess {
        CLayerData* layerData;
        std::unique_ptr<CLayerRecordAccess> access;
    };
    // One per layer data a map set was made over; a layer data at a reused address gets the
    // same access, which keeps nothing but the address.
    std::vector<LayerAccess> m_accesses;
};
