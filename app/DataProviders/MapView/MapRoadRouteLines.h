// The road routes over the map: the calculated road path of the active route and the paths of
// the previewed alternatives. A road route is not a list of route points but a path of road
// segments; a route calculation hands it over as shared, reference-counted objects (the route
// data, its maneuver list and its path lists), the active route's over the bus (items
// 0x03000014, 0x03000013, 0x03000015), the alternatives through the route manager.
//
// Each pass clips the path to the view in runs of 100 segments; a chunk is one line record. The
// active route's chunks carry where the matched position lies (attribute 4) and where its
// maneuvers lie (attribute 3); the short straight connectors from the start position to the
// road and from the road to the destination are drawn whenever their ends are known.
//
// Threads: the bus callback of the active route runs on the producers' threads and touches only
// the received holders and items, each under its own lock; the pass copies them on the UI thread.
#pragma once

#include "CRoadSegment.h"
#include "MapRouteLayers.h"
#include "MapUserLayerItems.h"
#include "cvnBCComponent.h"
#include "cvnBoundingRectangle.h"
#include "cvnCDataItem.h"
#include "cvnCDataSmartPtr.h"
#include "cvnCRefCountedData.h"
#include "cvnCurrentManeuver.h"
#include "cvnMMResult.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// ---------------------------------------------------------------------------------------------
// What a road route calculation hands over.

// A point in store units (x then y), as the line records carry them.
struct RoadRoutePoint {
    uint32_t x = 0;
    uint32_t y = 0;
};
static_assert(sizeof(RoadRoutePoint) == 8, "vertex blocks are word pairs");

// One calculated road path: its segments in driving order, each with the shape points it runs
// over from its node A to its node B.
struct RoadRoutePath {
    enum Corner : int { kStartPosition = 0, kPathStart = 1, kPathEnd = 2, kDestination = 3 };

    struct Segment {
        CRoadSegment segment;
        std::vector<RoadRoutePoint> shape;
    };

    std::vector<Segment> segments;
    // The start position and where it meets the road, where the road ends and the destination.
    std::array<RoadRoutePoint, 4> corners{};
    std::array<bool, 4> hasCorner{};
    // Carries the points' words onto the map plane.
    cvnMdStoreTransform transform = StoreUnitTransform();
};

// The state word of a calculated result that may be shown.
constexpr bool IsShownRouteState(int32_t state) { return state == 1 || state == 2; }

// The path lists of a route (item 0x03000015): the path with the identity of its route.
class cvnRCPathListsData_t : public cvnCRefCountedData {
public:
    static constexpr uint32_t kDataId = 0x03000015;  // ACTIVE_ROUTELIST
    cvnRCPathListsData_t(RoadRoutePath path, uint32_t routeWord0, uint32_t routeWord1, int32_t state = 1);

    int32_t Status() const { return m_state; }
    const uint32_t* RouteWords() const { return m_route; }
    const RoadRoutePath& Path() const { return m_path; }

private:
    RoadRoutePath m_path;
    uint32_t m_route[2];
    int32_t m_state;
};

// One maneuver: the segments it covers; it lies at the start of the first.
struct RoadRouteManeuver {
    uint32_t firstSegment = 0;
    uint32_t lastSegment = 0;
};

// The maneuver list of a route (item 0x03000013).
class cvnRCManeuverListData_t : public cvnCRefCountedData {
public:
    static constexpr uint32_t kDataId = 0x03000013;
    cvnRCManeuverListData_t(std::vector<RoadRouteManeuver> maneuvers, uint32_t routeWord0, uint32_t routeWord1,
                            int32_t state = 1);

    int32_t Status() const { return m_state; }
    const uint32_t* RouteWords() const { return m_route; }
    const std::vector<RoadRouteManeuver>& Maneuvers() const { return m_maneuvers; }

private:
    std::vector<RoadRouteManeuver> m_maneuvers;
    uint32_t m_route[2];
    int32_t m_state;
};

// The result of a route calculation (item 0x03000014): its identity and, once calculated, its
// path lists.
class cvnRCRouteData_t : public cvnCRefCountedData {
public:
    static constexpr uint32_t kDataId = 0x03000014;
    using PathListsPtr = cvnCDataSmartPtr<cvnRCPathListsData_t>;

    cvnRCRouteData_t(uint32_t routeWord0, uint32_t routeWord1, cvnRCPathListsData_t* pathLists, int32_t state = 1);

    int32_t Status() const { return m_state; }
    const uint32_t* RouteWords() const { return m_route; }
    const PathListsPtr& PathLists() const { return m_pathLists; }

private:
    PathListsPtr m_pathLists;
    uint32_t m_route[2];
    int32_t m_state;
};

using RoadRouteDataPtr = cvnCDataSmartPtr<cvnRCRouteData_t>;
using RoadManeuverListPtr = cvnCDataSmartPtr<cvnRCManeuverListData_t>;
using RoadPathListsPtr = cvnCDataSmartPtr<cvnRCPathListsData_t>;

// The route manager's calculated alternatives of a previewed route.
class IRoadRouteAlternatives {
public:
    virtual ~IRoadRouteAlternatives() = default;
    // Another value whenever the list was calculated again.
    virtual uint32_t ChangeStamp() const = 0;
    // Best first.
    virtual std::vector<RoadRouteDataPtr> Alternatives() const = 0;
};

// The program's route manager list, once one calculates alternatives in process; null until then.
void SetRoadRouteAlternatives(std::shared_ptr<IRoadRouteAlternatives> source);
std::shared_ptr<IRoadRouteAlternatives> InstalledRoadRouteAlternatives();

// The active road route of a calculation in process, which no bus component carries: every
// active road route item takes the three objects as the bus would bring its items, and an item
// made later takes the last ones. Empty holders withdraw the route. Any thread.
void PublishActiveRoadRoute(const RoadRouteDataPtr& route, const RoadManeuverListPtr& maneuvers,
                            const RoadPathListsPtr& paths);

// ---------------------------------------------------------------------------------------------
// The road network's path routines.

// One run of up to 100 path segments that meets the view.
struct RoadPathChunk {
    uint32_t firstSegment = 0;
    std::vector<RoadRoutePoint> vertices;
    // The vertex at which each segment of the run begins.
    std::vector<int32_t> segmentStarts;
};

namespace RoadPathRoutines {
constexpr uint32_t kRunSegments = 100;

// The rectangle (micro-degrees) enclosing the path's shape points; false for a path without any.
bool EnclosingRectangle(const RoadRoutePath& path, uint32_t first, uint32_t count, cvnBoundingRectangle_t& out);
// The runs of 100 segments whose enclosing rectangle meets the view's. The simplified variant
// keeps each segment's two end points only.
std::vector<RoadPathChunk> Clip(const RoadRoutePath& path, const cvnBoundingRectangle_t& view, bool simplified);
// Every shape point along the path, joints once.
std::vector<RoadRoutePoint> Points(const RoadRoutePath& path);
// The vertex of the chunk at which a position lies progress nodes into segment index.
int32_t ChunkVertexOf(const RoadRoutePath& path, const RoadPathChunk& chunk, uint32_t segment, int32_t progress,
                      bool simplified);
}  // namespace RoadPathRoutines

// Degrees to micro-degrees, halves away from zero.
int32_t RoadRouteMicrodegrees(double degrees);
// The view (west, north, east, south in degrees) as the path routines take it.
cvnBoundingRectangle_t RoadRouteViewRectangle(const double area[4]);

// ---------------------------------------------------------------------------------------------
// The items.

// What both items keep of the route they show: its corner points and path points.
class RoadRouteLineBase {
public:
    // The data to show from the next Refresh on.
    void SetCurrentData(const RoadRouteDataPtr& data) { m_current = data; }
    // Reads the corners and the points when the data to show changed.
    void Refresh();
    void ResetPoints();

    bool IsValid() const { return m_valid; }
    bool HasStartConnector() const { return m_valid && m_hasCorner[0] && m_hasCorner[1]; }
    bool HasEndConnector() const { return m_valid && m_hasCorner[2] && m_hasCorner[3]; }
    int32_t PathPointCount() const { return m_pointCount; }
    const RoadRoutePoint* PathPoints() const { return m_points.size() > 4 ? &m_points[4] : nullptr; }
    const cvnMdStoreTransform& PathTransform() const { return m_transform; }

protected:
    // The two points of connector 0 (start) or 1 (end).
    const RoadRoutePoint* Connector(int which) const { return &m_points[2 * static_cast<size_t>(which)]; }

private:
    bool m_valid = false;
    // Four corners, then the path's points.
    std::vector<RoadRoutePoint> m_points = std::vector<RoadRoutePoint>(4);
    int32_t m_pointCount = 0;
    std::array<bool, 4> m_hasCorner{};
    bool m_pathPoints = false;
    cvnMdStoreTransform m_transform = StoreUnitTransform();
    RoadRouteDataPtr m_current;
    RoadRouteDataPtr m_shown;
};

// Where the matched position lies on a route's path and where its maneuvers lie.
struct RoadRouteProgress {
    bool valid = false;      // the table belongs to the route data shown
    bool hasTable = false;   // maneuver list and path lists of one route
    uint32_t routeWords[2] = {0, 0};
    uint32_t segment = 0;
    int32_t progress = 0;   // nodes into the segment
    int16_t firstManeuver = 0;
    std::vector<uint32_t> maneuverSegments;
};

class ActiveRoadRouteUserData final : public RoadRouteLineBase, public cvnMdLineUserData, public cvnBCComponent {
public:
    static constexpr uint32_t kRouteDataId = cvnRCRouteData_t::kDataId;
    static constexpr uint32_t kManeuverListId = cvnRCManeuverListData_t::kDataId;
    static constexpr uint32_t kPathListsId = cvnRCPathListsData_t::kDataId;
    static constexpr uint32_t kMatchingId = 0x02000007;
    static constexpr uint32_t kManeuverId = 0x03000009;
    static constexpr int kRouteSlots = 5;
    // Attribute kinds of the line records.
    static constexpr int32_t kManeuverVertices = 3;
    static constexpr int32_t kPositionVertex = 4;
    static constexpr int32_t kRoadRouteMark = 5;

    // With the program's styles.
    ActiveRoadRouteUserData();
    // Subscribes the route items, the map-matching result and the current maneuver where their
    // producers exist.
    explicit ActiveRoadRouteUserData(const RouteLayerContext& context);
    ~ActiveRoadRouteUserData() override;

    int32_t Prepare(const double area[4], int32_t zoomLevel, const int32_t home[6]) override;
    int32_t Next(OverlayPart* part) override;
    void Finish() override;

    cvnDataCallback GetCallback(uint32_t dataId) override;
    // What the callback does with an item; safe on any thread. False for an item it does not take.
    bool Receive(uint32_t dataId, cvnData* item);

    // Whether a calculated path arrived.
    bool HasPath() const;
    const RoadRouteProgress& Progress(int slot = 0) const { return m_slots[static_cast<size_t>(slot)].table; }

private:
    struct Held {
        RoadRouteDataPtr route;
        RoadManeuverListPtr maneuvers;
        RoadPathListsPtr paths;
    };
    struct Slot {
        Held received;
        Held current;
        Held changed;   // non-empty: taken over at the next pass even when equal
        RoadRouteProgress table;
    };

    static int OnData(cvnBCComponent* consumer, cvnBCComponent* producer, uint32_t dataId, cvnData* item);
    // true when the route data changed.
    bool CopyReceived(Slot& slot);
    void RebuildTable(Slot& slot);
    void AdvanceProgress(Slot& slot, const cvnMMResult_t& result);
    const RoadRoutePath* SlotPath(int slot) const;
    void ClipSlot(int slot);
    // The next slot from slot on that has a path; kRouteSlots for none.
    int NextPathSlot(int slot) const;
    void FillChunkRecord(OverlayPart* part, int slot, const RoadPathChunk& chunk);

    std::array<Slot, kRouteSlots> m_slots;
    std::vector<RoadPathChunk> m_chunks;
    cvnBoundingRectangle_t m_view;
    bool m_simplified = false;
    const SymbolVariants* m_routeStyle = nullptr;
    const SymbolVariants* m_connectorStyle = nullptr;
    cvnCDataItem<cvnMMResult_t> m_matchingItem{kMatchingId, true};
    cvnCDataItem<cvnCurrentManeuver_t> m_maneuverItem{kManeuverId, true};
    int m_stage = 0;
    int m_route = 0;
    size_t m_chunk = 0;
    bool m_prepared = false;
    // The record's attributes, kept until the next record.
    std::vector<int32_t> m_maneuverVertices;
};

class RoadRoutePreviewUserData final : public RoadRouteLineBase, public cvnMdLineUserData {
public:
    static constexpr int kMostAlternatives = 6;

    // alternatives: how many of the list are drawn (outside 0..5: 6).
    RoadRoutePreviewUserData(int alternatives, std::shared_ptr<IRoadRouteAlternatives> source);
    RoadRoutePreviewUserData(int alternatives, std::shared_ptr<IRoadRouteAlternatives> source,
                             const RouteLayerContext& context);

    int32_t Prepare(const double area[4], int32_t zoomLevel, const int32_t home[6]) override;
    int32_t Next(OverlayPart* part) override;
    void Finish() override;

    // Whether one of the drawn alternatives has a path.
    bool HasPath() const;
    int AlternativeCount() const { return m_count; }

private:
    const RoadRoutePath* PathOf(size_t alternative) const;
    void ClipAlternative();
    // The next alternative from i on that has a path; the list's size for none.
    size_t NextPathAlternative(size_t i) const;

    int m_count;
    std::shared_ptr<IRoadRouteAlternatives> m_source;
    std::vector<RoadRouteDataPtr> m_alternatives;
    uint32_t m_stamp = 0;
    bool m_hasStamp = false;
    std::vector<RoadPathChunk> m_chunks;
    cvnBoundingRectangle_t m_view;
    bool m_simplified = false;
    const SymbolVariants* m_style = nullptr;
    bool m_endPending = false;
    size_t m_alternative = 0;
    size_t m_chunk = 0;
    bool m_prepared = false;
};
