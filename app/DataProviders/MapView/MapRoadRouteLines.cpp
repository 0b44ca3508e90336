#include "MapRoadRouteLines.h"

#include "DegreesToMicrodegrees.h"
#include "cvnCManager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <mutex>
#include <utility>

namespace {

// Room the route objects take on the bus beside their header.
constexpr int32_t kRouteObjectSize = 48;
constexpr uint8_t kMark = 1;

std::mutex g_alternativesLock;
std::shared_ptr<IRoadRouteAlternatives> g_alternatives;

// The active road route handed over in process and the items that take it.
struct PublishedRoute {
    std::mutex lock;
    std::vector<ActiveRoadRouteUserData*> items;
    RoadRouteDataPtr route;
    RoadManeuverListPtr maneuvers;
    RoadPathListsPtr paths;
};

PublishedRoute& Published()
{
    static PublishedRoute published;
    return published;
}

// Under the lock: what a withdrawal hands over is a result that may not be shown.
void HandOver(PublishedRoute& p, ActiveRoadRouteUserData& item)
{
    RoadPathListsPtr paths = p.paths;
    RoadManeuverListPtr maneuvers = p.maneuvers;
    RoadRouteDataPtr route = p.route;
    if (paths.IsEmpty())
        paths.Assign(new cvnRCPathListsData_t({}, 0, 0, 0));
    if (maneuvers.IsEmpty())
        maneuvers.Assign(new cvnRCManeuverListData_t({}, 0, 0, 0));
    if (route.IsEmpty())
        route.Assign(new cvnRCRouteData_t(0, 0, nullptr, 0));
    item.Receive(cvnRCPathListsData_t::kDataId, paths.Get());
    item.Receive(cvnRCManeuverListData_t::kDataId, maneuvers.Get());
    item.Receive(cvnRCRouteData_t::kDataId, route.Get());
}

const SymbolVariants* LineStyle(const RouteLayerContext& context, const char* name)
{
    return FindUserLayerStyle(context.symbols, context.skin, kLineStyleTable, kLineStyleCategory, name);
}

// A point's place in micro-degrees through the path's transform (the plane's y is minus the
// latitude).
void MicrodegreesOf(const cvnMdStoreTransform& t, const RoadRoutePoint& p, int32_t& longitude, int32_t& latitude)
{
    longitude = RoadRouteMicrodegrees(p.x * t.scaleX + t.offsetX);
    latitude = RoadRouteMicrodegrees(-(p.y * t.scaleY + t.offsetY));
}

bool LongitudesMeet(int32_t west, int32_t east, int32_t viewWest, int32_t viewEast)
{
    return west <= viewEast && east >= viewWest;
}

// A view across the date line has its west edge east of its east edge: either side counts.
bool Meets(const cvnBoundingRectangle_t& a, const cvnBoundingRectangle_t& view)
{
    if (a.south > view.north || a.north < view.south)
        return false;
    if (view.west <= view.east)
        return LongitudesMeet(a.west, a.east, view.west, view.east);
    return LongitudesMeet(a.west, a.east, view.west, 180000000) || LongitudesMeet(a.west, a.east, -180000000, view.east);
}

bool SamePoint(const RoadRoutePoint& a, const RoadRoutePoint& b) { return a.x == b.x && a.y == b.y; }

uint32_t NodeSpan(const CRoadSegment& s)
{
    const int32_t d = static_cast<int32_t>(s.PointIndexB()) - static_cast<int32_t>(s.PointIndexA());
    return static_cast<uint32_t>(d < 0 ? -d : d);
}

// The line record's attributes: a list of (kind, length, data) with the data padded to 4 bytes.
void PackAttributes(OverlayPart* part, std::initializer_list<std::pair<int32_t, std::pair<const void*, int32_t>>> list)
{
    int32_t kinds[3] = {};
    int32_t lengths[3] = {};
    const void* datas[3] = {};
    int32_t n = 0;
    for (const auto& [kind, data] : list) {
        if (n == 3)
            break;
        kinds[n] = kind;
        datas[n] = data.first;
        lengths[n] = data.second;
        ++n;
    }
    // Nothing taken (no kind above 1 with data) leaves the blob empty.
    part->blob.BuildMultiPart(n, kinds, lengths, datas);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The route objects.

cvnRCPathListsData_t::cvnRCPathListsData_t(RoadRoutePath path, uint32_t routeWord0, uint32_t routeWord1,
                                           int32_t state)
    : cvnCRefCountedData(kDataId, kRouteObjectSize, true), m_path(std::move(path)), m_route{routeWord0, routeWord1},
      m_state(state)
{
}

cvnRCManeuverListData_t::cvnRCManeuverListData_t(std::vector<RoadRouteManeuver> maneuvers, uint32_t routeWord0,
                                                 uint32_t routeWord1, int32_t state)
    : cvnCRefCountedData(kDataId, kRouteObjectSize, true), m_maneuvers(std::move(maneuvers)),
      m_route{routeWord0, routeWord1}, m_state(state)
{
}

cvnRCRouteData_t::cvnRCRouteData_t(uint32_t routeWord0, uint32_t routeWord1, cvnRCPathListsData_t* pathLists,
                                   int32_t state)
    : cvnCRefCountedData(kDataId, kRouteObjectSize, true), m_pathLists(pathLists), m_route{routeWord0, routeWord1},
      m_state(state)
{
}

void PublishActiveRoadRoute(const RoadRouteDataPtr& route, const RoadManeuverListPtr& maneuvers,
                            const RoadPathListsPtr& paths)
{
    PublishedRoute& p = Published();
    std::lock_guard<std::mutex> hold(p.lock);
    p.route = route;
    p.maneuvers = maneuvers;
    p.paths = paths;
    for (ActiveRoadRouteUserData* item : p.items)
        HandOver(p, *item);
}

void SetRoadRouteAlternatives(std::shared_ptr<IRoadRouteAlternatives> source)
{
    std::lock_guard<std::mutex> guard(g_alternativesLock);
    g_alternatives = std::move(source);
}

std::shared_ptr<IRoadRouteAlternatives> InstalledRoadRouteAlternatives()
{
    std::lock_guard<std::mutex> guard(g_alternativesLock);
    return g_alternatives;
}

// ---------------------------------------------------------------------------------------------
// Path routines.

int32_t RoadRouteMicrodegrees(double degrees)
{
    // Words of a foreign transform may lie anywhere; the result keeps to the type's range.
    if (!std::isfinite(degrees))
        return 0;
    return DegreesToMicrodegrees(std::clamp(degrees, -2000.0, 2000.0));
}

cvnBoundingRectangle_t RoadRouteViewRectangle(const double area[4])
{
    cvnBoundingRectangle_t r;
    r.north = RoadRouteMicrodegrees(area[1]);
    r.south = RoadRouteMicrodegrees(area[3]);
    r.west = RoadRouteMicrodegrees(area[0]);
    r.east = RoadRouteMicrodegrees(area[2]);
    return r;
}

bool RoadPathRoutines::EnclosingRectangle(const RoadRoutePath& path, uint32_t first, uint32_t count,
                                          cvnBoundingRectangle_t& out)
{
    bool any = false;
    const size_t end = std::min<size_t>(path.segments.size(), static_cast<size_t>(first) + count);
    for (size_t s = first; s < end; ++s) {
        for (const RoadRoutePoint& p : path.segments[s].shape) {
            int32_t longitude = 0, latitude = 0;
            MicrodegreesOf(path.transform, p, longitude, latitude);
            if (!any) {
                out.north = out.south = latitude;
                out.west = out.east = longitude;
                any = true;
                continue;
            }
            out.north = std::max(out.north, latitude);
            out.south = std::min(out.south, latitude);
            out.west = std::min(out.west, longitude);
            out.east = std::max(out.east, longitude);
        }
    }
    return any;
}

std::vector<RoadPathChunk> RoadPathRoutines::Clip(const RoadRoutePath& path, const cvnBoundingRectangle_t& view,
                                                  bool simplified)
{
    std::vector<RoadPathChunk> chunks;
    const size_t n = path.segments.size();
    for (size_t run = 0; run < n; run += kRunSegments) {
        const uint32_t count = static_cast<uint32_t>(std::min<size_t>(kRunSegments, n - run));
        cvnBoundingRectangle_t box;
        if (!EnclosingRectangle(path, static_cast<uint32_t>(run), count, box) || !Meets(box, view))
            continue;
        RoadPathChunk chunk;
        chunk.firstSegment = static_cast<uint32_t>(run);
        chunk.segmentStarts.reserve(count);
        for (size_t s = run; s < run + count; ++s) {
            const std::vector<RoadRoutePoint>& shape = path.segments[s].shape;
            // A segment begins where the one before ended.
            const bool joined = !shape.empty() && !chunk.vertices.empty() && SamePoint(chunk.vertices.back(), shape[0]);
            chunk.segmentStarts.push_back(static_cast<int32_t>(chunk.vertices.size()) - (joined ? 1 : 0));
            if (shape.empty())
                continue;
            if (!joined)
                chunk.vertices.push_back(shape.front());
            if (shape.size() < 2)
                continue;
            if (simplified) {
                chunk.vertices.push_back(shape.back());
            } else {
                chunk.vertices.insert(chunk.vertices.end(), shape.begin() + 1, shape.end());
            }
        }
        // A single point is no line.
        if (chunk.vertices.size() >= 2)
            chunks.push_back(std::move(chunk));
    }
    return chunks;
}

std::vector<RoadRoutePoint> RoadPathRoutines::Points(const RoadRoutePath& path)
{
    std::vector<RoadRoutePoint> points;
    for (const RoadRoutePath::Segment& s : path.segments) {
        for (size_t i = 0; i < s.shape.size(); ++i) {
            if (i == 0 && !points.empty() && SamePoint(points.back(), s.shape[0]))
                continue;
            points.push_back(s.shape[i]);
        }
    }
    return points;
}

int32_t RoadPathRoutines::ChunkVertexOf(const RoadRoutePath& path, const RoadPathChunk& chunk, uint32_t segment,
                                        int32_t progress, bool simplified)
{
    if (chunk.vertices.empty() || segment < chunk.firstSegment || segment >= path.segments.size())
        return 0;
    const size_t k = segment - chunk.firstSegment;
    if (k >= chunk.segmentStarts.size())
        return static_cast<int32_t>(chunk.vertices.size()) - 1;
    const RoadRoutePath::Segment& s = path.segments[segment];
    const int32_t last = s.shape.empty() ? 0 : static_cast<int32_t>(s.shape.size()) - 1;
    int32_t offset = 0;
    if (simplified) {
        // Only the two ends are there: the far one once the whole segment is passed.
        const int32_t span = static_cast<int32_t>(NodeSpan(s.segment));
        offset = last > 0 && span > 0 && progress >= span ? 1 : 0;
    } else {
        offset = std::clamp(progress, 0, last);
    }
    const int32_t at = chunk.segmentStarts[k] + offset;
    return std::clamp(at, 0, static_cast<int32_t>(chunk.vertices.size()) - 1);
}

// ---------------------------------------------------------------------------------------------
// Shared part.

void RoadRouteLineBase::ResetPoints()
{
    m_valid = false;
    m_points.assign(4, RoadRoutePoint{});
    m_pointCount = 0;
    m_hasCorner.fill(false);
    m_pathPoints = false;
    m_transform = StoreUnitTransform();
    // Read again at the next Refresh.
    m_shown.Reset();
}

void RoadRouteLineBase::Refresh()
{
    cvnRCRouteData_t* data = m_current.Get();
    if (data == m_shown.Get())
        return;
    ResetPoints();
    m_shown = m_current;
    const cvnRCPathListsData_t* lists = data != nullptr ? data->PathLists().Get() : nullptr;
    if (lists == nullptr)
        return;
    const RoadRoutePath& path = lists->Path();
    for (size_t k = 0; k < 4; ++k) {
        if (path.hasCorner[k]) {
            m_points[k] = path.corners[k];
            m_hasCorner[k] = true;
        }
    }
    const std::vector<RoadRoutePoint> points = RoadPathRoutines::Points(path);
    m_points.insert(m_points.end(), points.begin(), points.end());
    m_pointCount = static_cast<int32_t>(points.size());
    m_pathPoints = true;
    m_transform = path.transform;
    m_valid = true;
}

// ---------------------------------------------------------------------------------------------
// The active route.

ActiveRoadRouteUserData::ActiveRoadRouteUserData() : ActiveRoadRouteUserData(ProgramRouteLayerContext()) {}

ActiveRoadRouteUserData::ActiveRoadRouteUserData(const RouteLayerContext& context)
    : cvnMdLineUserData(MapDrawKindItem::kMapUnits), m_routeStyle(LineStyle(context, "VN_ACTIVE_ROUTE")),
      m_connectorStyle(LineStyle(context, "NON_ROAD_PATH"))
{
    // No component calculates road routes here: the route items find no producer.
    for (uint32_t id : {kRouteDataId, kManeuverListId, kPathListsId, kMatchingId, kManeuverId}) {
        if (cvnBCComponent* producer = cvnCManager::GetComponent(id))
            Subscribe(producer, id, CVN_DEFAULT_PRIORITY);
    }
    // The route calculated in process instead.
    PublishedRoute& p = Published();
    std::lock_guard<std::mutex> hold(p.lock);
    p.items.push_back(this);
    if (!p.route.IsEmpty() || !p.paths.IsEmpty())
        HandOver(p, *this);
}

ActiveRoadRouteUserData::~ActiveRoadRouteUserData()
{
    {
        PublishedRoute& p = Published();
        std::lock_guard<std::mutex> hold(p.lock);
        p.items.erase(std::remove(p.items.begin(), p.items.end(), this), p.items.end());
    }
    // Before the members go: a delivery runs under the producer's lock, which this waits for.
    UnsubscribeAll();
}

cvnDataCallback ActiveRoadRouteUserData::GetCallback(uint32_t) { return &ActiveRoadRouteUserData::OnData; }

int ActiveRoadRouteUserData::OnData(cvnBCComponent* consumer, cvnBCComponent*, uint32_t dataId, cvnData* item)
{
    if (auto* self = dynamic_cast<ActiveRoadRouteUserData*>(consumer))
        self->Receive(dataId, item);
    return 0;
}

namespace {

// A result that may not be shown empties the slot.
template <class T>
T* Showable(cvnData* item)
{
    T* object = dynamic_cast<T*>(item);
    return object != nullptr && IsShownRouteState(object->Status()) ? object : nullptr;
}

template <class T>
bool TakeReceived(cvnData* item, cvnCDataSmartPtr<T>& received, cvnCDataSmartPtr<T>& changed)
{
    if (dynamic_cast<T*>(item) == nullptr)
        return false;
    T* object = Showable<T>(item);
    received.Assign(object);
    changed.Assign(object);
    return true;
}

// The current copy takes the received one when it differs or was marked.
template <class T>
bool TakeCurrent(cvnCDataSmartPtr<T>& received, cvnCDataSmartPtr<T>& current, cvnCDataSmartPtr<T>& changed)
{
    if (received.Get() == current.Get() && changed.IsEmpty())
        return false;
    // The mark goes first: one set while copying is taken at the next pass.
    changed.Reset();
    current = received;
    return true;
}

bool SameWords(const uint32_t* a, const uint32_t* b) { return a[0] == b[0] && a[1] == b[1]; }

}  // namespace

bool ActiveRoadRouteUserData::Receive(uint32_t dataId, cvnData* item)
{
    if (item == nullptr)
        return false;
    Slot& slot = m_slots[0];
    switch (dataId) {
    case kMatchingId:
        return m_matchingItem.SetData(item) == 0;
    case kManeuverId:
        return m_maneuverItem.SetData(item) == 0;
    case kRouteDataId:
        return TakeReceived(item, slot.received.route, slot.changed.route);
    case kManeuverListId:
        return TakeReceived(item, slot.received.maneuvers, slot.changed.maneuvers);
    case kPathListsId:
        return TakeReceived(item, slot.received.paths, slot.changed.paths);
    default:
        return false;
    }
}

bool ActiveRoadRouteUserData::HasPath() const
{
    return std::any_of(m_slots.begin(), m_slots.end(), [](const Slot& slot) {
        return !slot.received.paths.IsEmpty() || !slot.current.paths.IsEmpty();
    });
}

bool ActiveRoadRouteUserData::CopyReceived(Slot& slot)
{
    const bool maneuvers = TakeCurrent(slot.received.maneuvers, slot.current.maneuvers, slot.changed.maneuvers);
    const bool paths = TakeCurrent(slot.received.paths, slot.current.paths, slot.changed.paths);
    if (maneuvers || paths)
        RebuildTable(slot);
    const bool route = TakeCurrent(slot.received.route, slot.current.route, slot.changed.route);
    if (maneuvers || paths || route) {
        const cvnRCRouteData_t* data = slot.current.route.Get();
        slot.table.valid = slot.table.hasTable && data != nullptr && SameWords(data->RouteWords(), slot.table.routeWords);
    }
    return route;
}

void ActiveRoadRouteUserData::RebuildTable(Slot& slot)
{
    slot.table = RoadRouteProgress{};
    const cvnRCManeuverListData_t* maneuvers = slot.current.maneuvers.Get();
    const cvnRCPathListsData_t* paths = slot.current.paths.Get();
    auto usable = [](int32_t state) { return state != 0 && state != 3; };
    if (maneuvers == nullptr || paths == nullptr || !usable(maneuvers->Status()) || !usable(paths->Status()) ||
        !SameWords(maneuvers->RouteWords(), paths->RouteWords()))
        return;
    slot.table.hasTable = true;
    slot.table.routeWords[0] = maneuvers->RouteWords()[0];
    slot.table.routeWords[1] = maneuvers->RouteWords()[1];
    const size_t segments = paths->Path().segments.size();
    for (const RoadRouteManeuver& m : maneuvers->Maneuvers()) {
        // A maneuver beyond the path lies in no chunk.
        slot.table.maneuverSegments.push_back(m.firstSegment < segments ? m.firstSegment : UINT32_MAX);
    }
}

void ActiveRoadRouteUserData::AdvanceProgress(Slot& slot, const cvnMMResult_t& result)
{
    const cvnRCPathListsData_t* paths = slot.current.paths.Get();
    if (paths == nullptr)
        return;
    const std::vector<RoadRoutePath::Segment>& segments = paths->Path().segments;
    RoadRouteProgress& table = slot.table;
    size_t i = table.segment;
    while (i < segments.size() && segments[i].segment.Compare(result.segment) != CRoadSegment::kSameDirection)
        ++i;
    if (i >= segments.size())
        return;
    const CRoadSegment& on = segments[i].segment;
    const int orientation = on.Compare(result.routeSegment);
    if (orientation == CRoadSegment::kDifferent)
        return;
    const int32_t nodes = static_cast<int32_t>(on.PointIndexB()) - static_cast<int32_t>(on.PointIndexA());
    const int32_t fraction = orientation == CRoadSegment::kSameDirection ? 255 - result.fraction : result.fraction;
    const int32_t progress = std::abs(nodes * fraction / 255);
    table.segment = static_cast<uint32_t>(i);
    table.progress = progress;
    if (progress == std::abs(nodes) && i + 1 < segments.size()) {
        table.segment = static_cast<uint32_t>(i + 1);
        table.progress = 0;
    }
}

const RoadRoutePath* ActiveRoadRouteUserData::SlotPath(int slot) const
{
    const cvnRCPathListsData_t* paths = m_slots[static_cast<size_t>(slot)].current.paths.Get();
    return paths != nullptr ? &paths->Path() : nullptr;
}

int ActiveRoadRouteUserData::NextPathSlot(int slot) const
{
    while (slot < kRouteSlots && SlotPath(slot) == nullptr)
        ++slot;
    return slot;
}

void ActiveRoadRouteUserData::ClipSlot(int slot)
{
    m_chunk = 0;
    const RoadRoutePath* path = SlotPath(slot);
    m_chunks = path != nullptr ? RoadPathRoutines::Clip(*path, m_view, m_simplified) : std::vector<RoadPathChunk>{};
}

int32_t ActiveRoadRouteUserData::Prepare(const double area[4], int32_t zoomLevel, const int32_t[6])
{
    m_prepared = false;
    m_chunks.clear();
    if (area == nullptr)
        return 0;
    m_view = RoadRouteViewRectangle(area);
    bool routeChanged = false;
    for (size_t i = 0; i < m_slots.size(); ++i) {
        const bool changed = CopyReceived(m_slots[i]);
        routeChanged = routeChanged || (i == 0 && changed);
    }
    if (routeChanged) {
        ResetPoints();
        SetCurrentData(m_slots[0].current.route);
    }

    cvnMMResult_t result;
    if (m_matchingItem.Lock() == 0) {
        m_matchingItem.GetRecord(result);
        m_matchingItem.Unlock();
        AdvanceProgress(m_slots[0], result);
    }
    // A maneuver already reached (distance 0) is behind; without the record the first is passed.
    int32_t first = 1;
    if (m_maneuverItem.Lock() == 0) {
        const cvnCurrentManeuver_t& maneuver = m_maneuverItem.Record();
        first = maneuver.index + (maneuver.distance == 0 ? 1 : 0);
        m_maneuverItem.Unlock();
    }
    m_slots[0].table.firstManeuver = static_cast<int16_t>(first);

    m_simplified = zoomLevel > 20;
    Refresh();
    m_route = NextPathSlot(0);
    m_chunk = 0;
    if (m_route < kRouteSlots) {
        ClipSlot(m_route);
        SetStoreTransform(SlotPath(m_route)->transform);
    } else {
        if (!IsValid() && !HasEndConnector())
            return 0;
        SetStoreTransform(PathTransform());
    }
    m_stage = -2;
    m_prepared = true;
    return 1;
}

void ActiveRoadRouteUserData::FillChunkRecord(OverlayPart* part, int slot, const RoadPathChunk& chunk)
{
    const auto count = static_cast<int32_t>(chunk.vertices.size());
    FillRecord(part, chunk.vertices.data(), count, m_routeStyle);
    const RoadRoutePath& path = *SlotPath(slot);
    const RoadRouteProgress& table = m_slots[static_cast<size_t>(slot)].table;
    const uint32_t end = chunk.firstSegment + static_cast<uint32_t>(chunk.segmentStarts.size());

    int32_t position = count;
    if (table.valid) {
        if (table.segment < chunk.firstSegment)
            position = 0;
        else if (table.segment < end)
            position = RoadPathRoutines::ChunkVertexOf(path, chunk, table.segment, table.progress, m_simplified);
    }
    m_maneuverVertices.clear();
    const size_t from = table.firstManeuver > 0 ? static_cast<size_t>(table.firstManeuver) : 0;
    for (size_t k = from; k < table.maneuverSegments.size(); ++k) {
        const uint32_t segment = table.maneuverSegments[k];
        if (segment < chunk.firstSegment || segment >= end)
            continue;
        const int32_t vertex = RoadPathRoutines::ChunkVertexOf(path, chunk, segment, 0, m_simplified);
        if (m_maneuverVertices.empty() || m_maneuverVertices.back() != vertex)
            m_maneuverVertices.push_back(vertex);
    }
    const auto maneuverBytes = static_cast<int32_t>(m_maneuverVertices.size() * sizeof(int32_t));
    PackAttributes(part, {{kPositionVertex, {&position, 4}},
                          {kRoadRouteMark, {&kMark, 1}},
                          {kManeuverVertices, {m_maneuverVertices.data(), maneuverBytes}}});
}

int32_t ActiveRoadRouteUserData::Next(OverlayPart* part)
{
    if (part == nullptr || !m_prepared)
        return 0;
    if (m_stage == -2) {
        m_stage = -1;
        if (HasStartConnector()) {
            FillRecord(part, Connector(0), 2, m_connectorStyle);
            PackAttributes(part, {{kRoadRouteMark, {&kMark, 1}}});
            return 1;
        }
    }
    if (m_stage == -1) {
        m_stage = 0;
        if (HasEndConnector()) {
            FillRecord(part, Connector(1), 2, m_connectorStyle);
            PackAttributes(part, {{kRoadRouteMark, {&kMark, 1}}});
            return 1;
        }
    }
    while (m_route < kRouteSlots) {
        if (m_chunk < m_chunks.size()) {
            FillChunkRecord(part, m_route, m_chunks[m_chunk++]);
            return 1;
        }
        m_route = NextPathSlot(m_route + 1);
        m_chunks.clear();
        if (m_route < kRouteSlots)
            ClipSlot(m_route);
    }
    return 0;
}

void ActiveRoadRouteUserData::Finish()
{
    m_chunks.clear();
    m_chunks.shrink_to_fit();
    m_prepared = false;
}

// ---------------------------------------------------------------------------------------------
// The preview.

RoadRoutePreviewUserData::RoadRoutePreviewUserData(int alternatives, std::shared_ptr<IRoadRouteAlternatives> source)
    : RoadRoutePreviewUserData(alternatives, std::move(source), ProgramRouteLayerContext())
{
}

RoadRoutePreviewUserData::RoadRoutePreviewUserData(int alternatives, std::shared_ptr<IRoadRouteAlternatives> source,
                                                   const RouteLayerContext& context)
    : cvnMdLineUserData(MapDrawKindItem::kMapUnits),
      m_count(alternatives >= 0 && alternatives < kMostAlternatives ? alternatives : kMostAlternatives),
      m_source(std::move(source)), m_style(LineStyle(context, "VN_PREVIEW_ROUTE"))
{
}

namespace {

const RoadRoutePath* PathOfData(const RoadRouteDataPtr& data)
{
    const cvnRCRouteData_t* route = data.Get();
    const cvnRCPathListsData_t* lists = route != nullptr ? route->PathLists().Get() : nullptr;
    return lists != nullptr ? &lists->Path() : nullptr;
}

}  // namespace

bool RoadRoutePreviewUserData::HasPath() const
{
    if (m_source == nullptr)
        return false;
    const std::vector<RoadRouteDataPtr> list = m_source->Alternatives();
    const size_t n = std::min(list.size(), static_cast<size_t>(m_count));
    for (size_t i = 0; i < n; ++i) {
        if (PathOfData(list[i]) != nullptr)
            return true;
    }
    return false;
}

const RoadRoutePath* RoadRoutePreviewUserData::PathOf(size_t alternative) const
{
    return alternative < m_alternatives.size() ? PathOfData(m_alternatives[alternative]) : nullptr;
}

size_t RoadRoutePreviewUserData::NextPathAlternative(size_t i) const
{
    while (i < m_alternatives.size() && PathOf(i) == nullptr)
        ++i;
    return i;
}

void RoadRoutePreviewUserData::ClipAlternative()
{
    m_chunk = 0;
    const RoadRoutePath* path = PathOf(m_alternative);
    m_chunks = path != nullptr ? RoadPathRoutines::Clip(*path, m_view, m_simplified) : std::vector<RoadPathChunk>{};
}

int32_t RoadRoutePreviewUserData::Prepare(const double area[4], int32_t zoomLevel, const int32_t[6])
{
    m_prepared = false;
    m_chunks.clear();
    if (m_count == 0 || area == nullptr)
        return 0;
    m_view = RoadRouteViewRectangle(area);
    m_simplified = zoomLevel > 18;
    const uint32_t stamp = m_source != nullptr ? m_source->ChangeStamp() : 0;
    if (!m_hasStamp || stamp != m_stamp) {
        ResetPoints();
        m_stamp = stamp;
        m_hasStamp = true;
    }
    m_alternatives = m_source != nullptr ? m_source->Alternatives() : std::vector<RoadRouteDataPtr>{};
    if (m_alternatives.size() > static_cast<size_t>(m_count))
        m_alternatives.erase(m_alternatives.begin() + m_count, m_alternatives.end());
    m_alternative = NextPathAlternative(0);
    SetCurrentData(m_alternative < m_alternatives.size() ? m_alternatives[m_alternative] : RoadRouteDataPtr());
    Refresh();
    if (m_alternative < m_alternatives.size())
        ClipAlternative();
    else if (!HasEndConnector())
        return 0;
    m_endPending = HasEndConnector();
    SetStoreTransform(PathTransform());
    m_prepared = true;
    return 1;
}

int32_t RoadRoutePreviewUserData::Next(OverlayPart* part)
{
    if (part == nullptr || !m_prepared)
        return 0;
    if (m_endPending) {
        m_endPending = false;
        FillRecord(part, Connector(1), 2, m_style);
        part->blob.Free();
        return 1;
    }
    while (m_alternative < m_alternatives.size()) {
        if (m_chunk < m_chunks.size()) {
            const RoadPathChunk& chunk = m_chunks[m_chunk++];
            FillRecord(part, chunk.vertices.data(), static_cast<int32_t>(chunk.vertices.size()), m_style);
            part->blob.Free();
            return 1;
        }
        m_alternative = NextPathAlternative(m_alternative + 1);
        m_chunks.clear();
        if (m_alternative < m_alternatives.size())
            ClipAlternative();
    }
    return 0;
}

void RoadRoutePreviewUserData::Finish()
{
    m_chunks.clear();
    m_chunks.shrink_to_fit();
    // The alternatives' objects go back to the route manager.
    m_alternatives.clear();
    m_prepared = false;
}
