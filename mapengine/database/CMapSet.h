// A query session's access object to one opened map (a lent map node): the hub through which
// the map service, the decoders and routing reach the road network, the record decoders, the
// segment geometry, the tile loaders and the routing-layer lists of the map.
//
// Almost everything it offers is a sub-object created on first request: a creation that fails
// leaves the slot empty and returns null, and the next request tries again. The destructor
// frees every sub-object once, in a fixed order (MapSetPart below). The classes of the
// sub-objects are built by the subsystems that own them; they reach the map set through
// IMapSetParts, installed by the map service (tests install counting doubles).
//
// A map set is used by its session's thread only; nothing here locks. The node's layer data,
// coordinate system and attribute store are shared by every map set of the node.
#pragma once

#include "CCoordSystem.h"
#include "CKeyedRow.h"

#include <cstdint>
#include <memory>
#include <vector>

class CMapListNode;
class CMapTextTables;
class CMapSet;
class CRoutingConfig;
class CTrafficAccess;
struct CLayerData;

// Base of every sub-object: owned by the map set, deleted through this.
class CMapSetPart {
public:
    virtual ~CMapSetPart() = default;
};

// The sub-objects, in the order the destructor frees them.
enum class MapSetPart : uint32_t {
    kRoutingLayers,
    kRoutableLayers,
    kTrafficAccess,          // exists only while the traffic database set is open
    kRoadLayerFiles,         // the open data file pairs of the node's arc and chain layers
    kSegmentGeometry,
    kConnectionFinderImpl,
    kConnectionFinder,       // one-word holder of the implementation
    kSegmentAttributes,
    kRoadNetwork,
    kNodeDecoder,            // record kind 18
    kArcDecoder,             // record kind 17
    kSegmentIndexReader,
    kCellIndex,
    kConnectionSession,
    kLevelQuery,
    kRouteSearch,            // filled by the route search, never created here
    kAux1,
    kAux2,
    kTileLoader,             // record kind 20
    kRouteHelper,            // record kind 21
    kRestrictionLoader,      // record kind 22
    kBaseTileLoader,         // record kind 11
    kLinkTable,              // record kind 24
    kLaneTable,              // record kind 23
    kPositionFinder,
    kRoutingView,
    kNodeMap,                // created and freed on the road network's request
    kCount
};

// The routing-layer and routable-layer lists (contents belong to the routing configuration
// code of the decoders).
class CLayerIdList final : public CMapSetPart {
public:
    std::vector<uint32_t> entries;
    int nonEmpty = 0;
};

// The traffic-access slot holds one of these: the map set's handle on the road events, made
// while the traffic database set is open.
class CTrafficAccessPart : public CMapSetPart {
public:
    // Null when the holder has none.
    virtual CTrafficAccess* Access() = 0;
};

// A record reader of the node's attribute store (code page, collation, field texts).
class CDbRecordReader;

// What the map set needs of the subsystems that build its sub-objects.
class IMapSetParts {
public:
    virtual ~IMapSetParts() = default;
    // A new sub-object of the kind for the set; null when it cannot be made. arg is the
    // session (an IMapDbSession, which outlives the set's parts) for kConnectionSession,
    // otherwise null.
    virtual CMapSetPart* Create(CMapSet& set, MapSetPart kind, void* arg) = 0;
    // Fills a routing (kRoutingLayers) or routable (kRoutableLayers) list for the node's layer
    // data; 0 on failure.
    virtual int FillLayerList(CMapSet& set, MapSetPart kind, CLayerIdList& list) = 0;
    // The routing-layer mappings the routing configuration recorded.
    virtual uint32_t RoutingLayerMappings() const = 0;
    // Whether the road layer files of the node are open.
    virtual bool IsLoaded(const CMapSetPart& roadLayerFiles) const = 0;
    // The reader of an engine layer in the node's attribute store; null when the store has no
    // tables or the layer or its reader index is out of range.
    virtual CDbRecordReader* GetLayerReader(CMapSet& set, uint32_t layer) = 0;
};

class CMapSet {
public:
    static constexpr uint32_t kRoutingParamCount = 7;

    // Creates and loads the road layer files; installs the routing configuration's segment cost
    // hook into the node's layer data when the routing settings ask for it.
    CMapSet(CMapListNode* node, IMapSetParts* parts);
    ~CMapSet();
    CMapSet(const CMapSet&) = delete;
    CMapSet& operator=(const CMapSet&) = delete;

    // Lazy accessors. The road network asks for the segment geometry, both decoders and the
    // segment attributes; the connection finder for the segment index reader, both decoders
    // and the attributes; the position finder for the road network and the chain decoder; the
    // level query for the segment index reader and the road network.
    CMapSetPart* GetRoadNetwork();
    CMapSetPart* GetTileLoader() { return Lazy(MapSetPart::kTileLoader); }
    CMapSetPart* GetRouteHelper() { return Lazy(MapSetPart::kRouteHelper); }
    CMapSetPart* GetBaseTileLoader() { return Lazy(MapSetPart::kBaseTileLoader); }
    CMapSetPart* GetRestrictionLoader() { return Lazy(MapSetPart::kRestrictionLoader); }
    CMapSetPart* GetLinkTable() { return Lazy(MapSetPart::kLinkTable); }
    CMapSetPart* GetLaneTable() { return Lazy(MapSetPart::kLaneTable); }
    CMapSetPart* GetCellIndex();
    CMapSetPart* GetSegmentIndexReader() { return Lazy(MapSetPart::kSegmentIndexReader); }
    CMapSetPart* GetConnectionFinderImpl();
    CMapSetPart* GetConnectionFinder();
    CMapSetPart* GetSegmentGeometry() { return Lazy(MapSetPart::kSegmentGeometry); }
    CMapSetPart* GetNodeDecoder() { return Lazy(MapSetPart::kNodeDecoder); }
    CMapSetPart* GetArcDecoder() { return Lazy(MapSetPart::kArcDecoder); }
    // Later calls return the first session's object whatever session they pass.
    CMapSetPart* GetConnectionSession(void* session) { return Lazy(MapSetPart::kConnectionSession, session); }
    CMapSetPart* GetLevelQuery();
    CMapSetPart* GetRoadPositionFinder();
    CMapSetPart* GetSegmentAttributeReader() { return Lazy(MapSetPart::kSegmentAttributes); }
    // Null while the traffic database set is not open (the creation then fails).
    CMapSetPart* GetTimeRules() { return Lazy(MapSetPart::kTrafficAccess); }
    // The access inside that holder; null when there is none.
    CTrafficAccess* GetTimeRuleTable();
    // The routing view; null and nothing created when there are no routing layers.
    CMapSetPart* GetRoutingLayers();

    // The slots the route search and others fill; the map set owns what they hold.
    std::unique_ptr<CMapSetPart>& RouteSearchSlot() { return Slot(MapSetPart::kRouteSearch); }
    std::unique_ptr<CMapSetPart>& Aux1Slot() { return Slot(MapSetPart::kAux1); }
    std::unique_ptr<CMapSetPart>& Aux2Slot() { return Slot(MapSetPart::kAux2); }

    // Plain accessors.
    CMapListNode* GetNode() const { return m_node; }
    // The node's text-reader index, made when the node took its context; null when none.
    CMapTextTables* GetTextReaders() const;
    CLayerData* GetLayerData() const;
    // The coordinate system of the node's context; null when it has none.
    CCoordSystem* GetCoordSystem() const;
    // Set when the engine built the node on a plain copy of its base context.
    bool IsPrimaryNode() const;
    bool IsRoadLayerListLoaded() const;

    // Frees the open road layer files and, with flag 1, opens them again.
    void ReloadRoadLayerFiles(int flag);
    // Stores count keys sorted ascending as signed values; no values or count 0 empties the
    // list. 1, or 0 when the copy cannot be made (the list then empty).
    int SetSearchKey(const int32_t* values, uint32_t count);
    const std::vector<int32_t>& SearchKeys() const { return m_searchKeys; }

    // flag 1 takes row 1 of the routing configuration's keyed attribute tables for this map
    // set, with the search keys as the events its road network leaves out; the tables stay
    // locked shared until flag 0 gives the row back. The keys are copied when the row is
    // taken, so a later SetSearchKey does not change a held row. The tables' answer; 0
    // without tables or configuration, and for a 1 while the row is held or a 0 while it is
    // not, so the lock is never taken twice nor given back unheld. The destructor gives a
    // held row back.
    int LoadKeyedRow(int flag);
    bool HoldsKeyedRow() const { return m_rowConfig != nullptr; }
    // What the road network prices its segments through.
    const CKeyedRow& KeyedRow() const { return m_keyedRow; }

    void SetRoutingParams(const uint32_t (&params)[kRoutingParamCount]);
    const uint32_t* RoutingParams() const { return m_routingParams; }

    int LoadRoutingLayers();
    int LoadRoutableLayers();
    int HasRoutingLayers();
    int HasRoutableLayers();

    // Replaces the node map with a new empty one (none when that fails); FreeNodeMap frees it.
    void ResetNodeMap();
    void FreeNodeMap() { Slot(MapSetPart::kNodeMap).reset(); }
    CMapSetPart* GetNodeMap() const { return m_parts[static_cast<uint32_t>(MapSetPart::kNodeMap)].get(); }

    // The attribute record reader of one routing group layer of a layer set; null for any
    // index out of range.
    CDbRecordReader* GetLayerRecordReader(uint32_t layerSet, uint32_t group);

    // The sub-object in a slot, without creating it.
    CMapSetPart* Peek(MapSetPart kind) const { return m_parts[static_cast<uint32_t>(kind)].get(); }

private:
    std::unique_ptr<CMapSetPart>& Slot(MapSetPart kind) { return m_parts[static_cast<uint32_t>(kind)]; }
    CMapSetPart* Lazy(MapSetPart kind, void* arg = nullptr);
    int LoadList(MapSetPart kind);

    std::unique_ptr<CMapSetPart> m_parts[static_cast<uint32_t>(MapSetPart::kCount)];
    CMapListNode* m_node;   // borrowed
    IMapSetParts* m_factory;
    uint32_t m_routingParams[kRoutingParamCount] = {2, 0, 0, 0, 0, 0, 0};
    std::vector<int32_t> m_searchKeys;
    static constexpr uint32_t kKeyedRow = 1;
    CKeyedRow m_keyedRow;
    CRoutingConfig* m_rowConfig = nullptr;   // whose tables the row is held from
    std::vector<uint32_t> m_rowKeys;         // the keys of the held row, in the filter's order
    CEventKeySet m_rowFilter;
};
