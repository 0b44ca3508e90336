// The sessions that hang on a lent map: the ring of view sessions and the ring of default
// sessions, through which road-network clients, routing and address search reach a map
// without opening a view. A lent map is used by its borrower's thread only, so nothing here
// locks. Default sessions live from the first GetDefaultSession until the map's context is
// released or replaced, so no one may hold on to one across a re-attachment.
#pragma once

#include "CMapListNode.h"
#include "CMapSet.h"
#include "CRoadNetwork.h"
#include "IMapDbSession.h"
#include "RoutingDatabaseServices.h"

#include <cstdint>
#include <memory>
#include <utility>

class CElevationData;
class CMapNameTables;
struct CLayerTableEntry;

// What the route search keeps on a session (its context and router state); the session owns it.
class CMapSessionRouting {
public:
    virtual ~CMapSessionRouting() = default;
};

// A ring element: the anchor of a ring or a session. An empty ring's anchor points to itself.
class CMapSessionBase {
public:
    virtual ~CMapSessionBase() = default;
    // What a view session does when its map is cleared; nothing for the others.
    virtual void Release() {}
    // Deletes the session through its destructor; nothing for null.
    static void Delete(CMapSessionBase* session) { delete session; }

    CMapSessionBase* next = this;
    CMapListNode* node = nullptr;
    std::unique_ptr<CMapSessionRouting> routing;   // made by the route search on first use
};

// The road-network slot of a map set holds this.
class CRoadNetworkPart final : public CMapSetPart {
public:
    // What the network is built over besides the map set's own parts; it goes after the network.
    class Seams {
    public:
        virtual ~Seams() = default;
    };

    explicit CRoadNetworkPart(ISegmentGeometry& geometry, IJunctionData* junctions = nullptr)
        : m_network(geometry, junctions)
    {
    }
    // seams holds geometry and junctions.
    CRoadNetworkPart(std::unique_ptr<Seams> seams, ISegmentGeometry& geometry, IJunctionData* junctions,
                     CNodeDecoder* nodes, CSegmentAttributeReader* attributes)
        : m_seams(std::move(seams)), m_network(geometry, junctions, nodes, attributes)
    {
    }
    CRoadNetwork& Network() { return m_network; }

private:
    std::unique_ptr<Seams> m_seams;
    CRoadNetwork m_network;
};

// The connection-session slot of a map set holds one of these: the segment-name reader.
class CNameReaderPart : public CMapSetPart, public ISegmentNameReader {};

// A session with its own map set over the lent map, its sub-objects made on first use.
class CDefaultSession final : public CMapSessionBase, public IMapDbSession {
public:
    CDefaultSession(CMapListNode* map, IMapSetParts* parts);
    // Unlinks itself from its ring.
    ~CDefaultSession() override;

    CMapSet& MapSet() { return m_set; }
    // The lent map's context, the one a feature cursor is built on; null once released.
    CMapContext* GetMapContext() const { return node == nullptr ? nullptr : node->Context(); }
    void SetRoutingParams(const uint32_t (&params)[CMapSet::kRoutingParamCount]) { m_set.SetRoutingParams(params); }
    // The engine's layer table; null for a map without an open engine.
    CLayerTableEntry* GetLayerTable() const;
    // The map set's layer record list: its road layer files, open or not.
    bool IsLayerRecordListLoaded() const { return m_set.IsRoadLayerListLoaded(); }
    // Frees them and, with flag 1, opens them again.
    void FreeLayerRecords(int flag) { m_set.ReloadRoadLayerFiles(flag); }
    // 1 hands row 1 and the map set's search keys to the keyed attribute tables, which stay
    // locked for the session (their events cannot change under a timed calculation) until 0
    // hands the row back (CMapSet::LoadKeyedRow).
    int GetTileInfo(uint32_t value) { return m_set.LoadKeyedRow(value != 0 ? 1 : 0); }
    bool HoldsTileInfo() const { return m_set.HoldsKeyedRow(); }
    // The map set keeps no tile index: it has no tiles.
    uint32_t GetTileCount() const override { return 0; }

    CRoadNetwork* GetRoadNetwork() override;
    CConnectionFinderHolder* GetConnectionFinder() override;
    ISegmentNameReader* GetConnectionState() override;
    int GetSegmentNameRecord(const CRoadSegment& segment, CSegmentNameRecord& out, int flag) override;
    int GetLayerCode(uint32_t layer, uint16_t& code) override;
    int GetSegmentNameOffset(const CRoadSegment& segment, uint32_t levelLayer, int32_t& offset) override;
    int ReadAddressRecord(uint32_t layer, int32_t nameOffset, CAddressRecord& out) override;
    IDbCollation* GetLayerCodePage(uint32_t layer) override;
    bool IsMetroAreaName(const char* name, const bvCDbStringComparator& comparator) override;

private:
    // The map's name tables, read on the first name asked for; null when they cannot be made.
    CMapNameTables* Names();

    CMapSet m_set;
    CConnectionFinderHolder m_finder = nullptr;
    std::unique_ptr<CMapNameTables> m_names;
    bool m_namesTried = false;
};

class CMapSetSessions final : public IMapListNodeSessions {
public:
    static constexpr uint32_t kViewRing = 0;
    static constexpr uint32_t kDefaultRing = 1;

    // The parts factory the default sessions' map sets are made with (the map service's; tests
    // install their own). Null: default sessions cannot be made.
    static void SetPartsFactory(IMapSetParts* parts);
    static IMapSetParts* GetPartsFactory();

    // The map's sessions, made on first request; null for no map or no memory.
    static CMapSetSessions* Of(CMapListNode* map);
    // The first default session, made when there is none; null for no map, a map without a
    // context or whose engine is not open, no parts factory or no memory.
    static CDefaultSession* GetDefaultSession(CMapListNode* map);
    static CRoadNetwork* GetDefaultRoadNetwork(CMapListNode* map);

    explicit CMapSetSessions(CMapListNode* map) : m_map(map) {}
    // Deletes every view and every default session, then gives the elevation data back.
    ~CMapSetSessions() override;
    CMapSetSessions(const CMapSetSessions&) = delete;
    CMapSetSessions& operator=(const CMapSetSessions&) = delete;

    // Links the session directly behind the ring's first element (behind the anchor when the
    // ring is empty).
    void AddSession(CMapSessionBase* session, uint32_t ring);
    CMapSessionBase* FirstSession(uint32_t ring) { return Anchor(ring)->next; }
    CMapSessionBase* RingEnd(uint32_t ring) { return Anchor(ring); }
    bool IsRingEmpty(uint32_t ring) const { return m_anchors[ring & 1].next == &m_anchors[ring & 1]; }
    // Calls visit with every element from the first up to the anchor.
    template <typename Visit>
    void ForEachSession(uint32_t ring, Visit visit)
    {
        CMapSessionBase* end = RingEnd(ring);
        for (CMapSessionBase* s = FirstSession(ring); s != end;) {
            CMapSessionBase* following = s->next;   // the visit may delete s
            visit(*s);
            s = following;
        }
    }
    // With deleteViews every view session is deleted, else each is released; then every
    // default session is deleted.
    void DestroySessions(bool deleteViews);

    // The map's elevation data, opened once whether or not there is any; null when there is
    // none. The holder holds the data (null when there is none).
    CElevationData* GetElevation();
    CElevationData** GetElevationHolder();

    // The context goes: view sessions are released, default sessions deleted, the elevation
    // data handed back.
    void OnContextReleased() override;
    // A new context: every view session, in ring order, is bound again, the first to a plain
    // copy of it and every other to a per-session copy, with elevation as it was opened.
    void OnContextAttached() override;

private:
    CMapSessionBase* Anchor(uint32_t ring) { return &m_anchors[ring & 1]; }
    void DeleteRing(uint32_t ring);
    void ReturnElevation();

    CMapListNode* m_map;
    CMapSessionBase m_anchors[2];
    CElevationData* m_elevation = nullptr;
    CElevationData* m_elevationHolder = nullptr;
    bool m_elevationTried = false;
};
