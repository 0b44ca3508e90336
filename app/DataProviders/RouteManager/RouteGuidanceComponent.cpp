#include "RouteGuidanceComponent.h"

#include "cvnCManager.h"
#include "cvnDataIDs.h"
#include "cvnPVTData.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <utility>

namespace RouteCalculation {

namespace {

constexpr double kMetresPerDegree = 6371000.0 * M_PI / 180.0;
// A place this much nearer than another is the nearer one; within it, the hint decides.
constexpr double kTieMetres = 1.0;

void StoreToDegrees(const RoadRoutePoint& p, const cvnMdStoreTransform& t, double& latitude, double& longitude)
{
    longitude = p.x * t.scaleX + t.offsetX;
    latitude = -(p.y * t.scaleY + t.offsetY);
}

double Metres(double latitudeA, double longitudeA, double latitudeB, double longitudeB)
{
    const double c = std::cos((latitudeA + latitudeB) * 0.5 * M_PI / 180.0);
    return std::hypot((longitudeB - longitudeA) * c, latitudeB - latitudeA) * kMetresPerDegree;
}

double ShapeMetres(const std::vector<RoadRoutePoint>& shape, const cvnMdStoreTransform& t)
{
    double total = 0.0;
    for (size_t i = 1; i < shape.size(); ++i) {
        double la = 0, lo = 0, lb = 0, ob = 0;
        StoreToDegrees(shape[i - 1], t, la, lo);
        StoreToDegrees(shape[i], t, lb, ob);
        total += Metres(la, lo, lb, ob);
    }
    return total;
}

}  // namespace

RouteTrack::RouteTrack(const PathLists& paths, const ManeuverList& maneuvers, double seconds)
    : m_maneuvers(maneuvers.Entries())
{
    const RoadRoutePath& path = paths.Path();
    const cvnMdStoreTransform& t = path.transform;
    for (const RoadRoutePath::Segment& s : path.segments) {
        if (!s.shape.empty()) {
            StoreToDegrees(s.shape.front(), t, m_latitude0, m_longitude0);
            break;
        }
    }
    m_cosine = std::cos(m_latitude0 * M_PI / 180.0);
    // The segments' shapes joined in driving order; each segment begins where its maneuver
    // lies. A shape stored against the driving direction is turned round to join its
    // neighbour: the first one by the second, every other by the one before.
    std::vector<std::vector<Xy>> shapes;
    for (const RoadRoutePath::Segment& s : path.segments) {
        shapes.emplace_back();
        for (const RoadRoutePoint& p : s.shape)
            shapes.back().push_back(ToPlane(p, t));
    }
    const auto gap = [](const Xy& a, const Xy& b) { return std::hypot(a.x - b.x, a.y - b.y); };
    if (shapes.size() >= 2 && shapes[0].size() >= 2 && shapes[1].size() >= 2) {
        const auto nearest = [&](const Xy& p) { return std::min(gap(p, shapes[1].front()), gap(p, shapes[1].back())); };
        if (nearest(shapes[0].front()) < nearest(shapes[0].back()))
            std::reverse(shapes[0].begin(), shapes[0].end());
    }
    std::vector<double> segmentStart;
    for (std::vector<Xy>& shape : shapes) {
        if (shape.size() >= 2 && !m_points.empty() && gap(shape.back(), m_points.back()) < gap(shape.front(), m_points.back()))
            std::reverse(shape.begin(), shape.end());
        segmentStart.push_back(m_points.empty() ? 0.0 : m_cumulative.back());
        for (const Xy& p : shape) {
            if (!m_points.empty()) {
                const double step = gap(p, m_points.back());
                if (step == 0.0)
                    continue;
                m_cumulative.push_back(m_cumulative.back() + step);
            } else {
                m_cumulative.push_back(0.0);
            }
            m_points.push_back(p);
        }
    }
    if (IsEmpty())
        return;
    // Where the route meets the road and leaves it: on the line as a rule; a corner beside it
    // joins the line at that end.
    if (path.hasCorner[RoadRoutePath::kPathStart]) {
        const Xy p = ToPlane(path.corners[RoadRoutePath::kPathStart], t);
        double off = 0.0;
        m_start = Project(p, &off, 0.0);
        if (off > kTieMetres) {
            m_points.insert(m_points.begin(), p);
            for (double& c : m_cumulative)
                c += off;
            m_cumulative.insert(m_cumulative.begin(), 0.0);
            for (double& s : segmentStart)
                s += off;
            m_start = 0.0;
        }
    }
    m_end = m_cumulative.back();
    if (path.hasCorner[RoadRoutePath::kPathEnd]) {
        const Xy p = ToPlane(path.corners[RoadRoutePath::kPathEnd], t);
        double off = 0.0;
        m_end = Project(p, &off, m_cumulative.back());
        if (off > kTieMetres) {
            m_cumulative.push_back(m_cumulative.back() + gap(p, m_points.back()));
            m_points.push_back(p);
            m_end = m_cumulative.back();
        }
    }
    if (m_end < m_start)
        m_end = m_start;
    for (const PathManeuver& m : m_maneuvers) {
        if (m.type == kManeuverArrival || m.segment >= segmentStart.size())
            m_maneuverAlong.push_back(m_end);
        else
            m_maneuverAlong.push_back(std::clamp(segmentStart[m.segment], m_start, m_end));
    }
    if (seconds > 0.0 && m_end > m_start)
        m_metresPerSecond = (m_end - m_start) / seconds;
}

RouteTrack::Xy RouteTrack::ToPlane(double latitude, double longitude) const
{
    return {(longitude - m_longitude0) * m_cosine * kMetresPerDegree, (latitude - m_latitude0) * kMetresPerDegree};
}

RouteTrack::Xy RouteTrack::ToPlane(const RoadRoutePoint& p, const cvnMdStoreTransform& t) const
{
    double latitude = 0, longitude = 0;
    StoreToDegrees(p, t, latitude, longitude);
    return ToPlane(latitude, longitude);
}

double RouteTrack::Project(const Xy& p, double* offRoute, double hint) const
{
    double best = std::numeric_limits<double>::infinity();
    double bestAlong = 0.0;
    for (size_t i = 0; i + 1 < m_points.size(); ++i) {
        const Xy& a = m_points[i];
        const Xy& b = m_points[i + 1];
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double length2 = dx * dx + dy * dy;
        const double f = length2 > 0.0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length2, 0.0, 1.0) : 0.0;
        const double d = std::hypot(a.x + f * dx - p.x, a.y + f * dy - p.y);
        const double along = m_cumulative[i] + f * (m_cumulative[i + 1] - m_cumulative[i]);
        if (d < best - kTieMetres ||
            (d < best + kTieMetres && std::fabs(along - hint) < std::fabs(bestAlong - hint))) {
            best = std::min(best, d);
            bestAlong = along;
        }
    }
    if (offRoute != nullptr)
        *offRoute = best;
    return bestAlong;
}

RouteTrack::Place RouteTrack::Locate(double latitude, double longitude, double hint) const
{
    Place place;
    if (IsEmpty())
        return place;
    place.along = std::clamp(Project(ToPlane(latitude, longitude), &place.offRoute, hint), m_start, m_end);
    return place;
}

int RouteTrack::NextManeuver(double along) const
{
    for (size_t i = 0; i < m_maneuverAlong.size(); ++i) {
        if (m_maneuverAlong[i] > along || m_maneuvers[i].type == kManeuverArrival)
            return static_cast<int>(i);
    }
    return m_maneuverAlong.empty() ? -1 : static_cast<int>(m_maneuverAlong.size()) - 1;
}

int32_t RouteTrack::SecondsFor(double metres) const
{
    if (m_metresPerSecond <= 0.0)
        return -1;
    return static_cast<int32_t>(std::lround(std::max(0.0, metres) / m_metresPerSecond));
}

cvnCurrentManeuver_t RouteTrack::Current(const Place& place) const
{
    cvnCurrentManeuver_t record;
    const int index = NextManeuver(place.along);
    if (index < 0)
        return record;
    const PathManeuver& m = Maneuver(index);
    const double toManeuver = std::max(0.0, ManeuverAlong(index) - place.along);
    const double toEnd = std::max(0.0, m_end - place.along);
    record.index = static_cast<int16_t>(std::min(index, 0x7FFF));
    record.type = m.type;
    record.subType = m.subType;
    record.distance = static_cast<int32_t>(std::lround(toManeuver));
    record.time = SecondsFor(toManeuver);
    record.remainingDistance = static_cast<int32_t>(std::lround(toEnd));
    record.value3 = SecondsFor(toEnd);
    const std::u16string name = m.name.toStdU16String();
    record.SetText(name.c_str());
    return record;
}

RouteListPath::RouteListPath(const PathLists& paths, int32_t kind) : m_kind(kind)
{
    const RoadRoutePath& path = paths.Path();
    std::vector<double> lengths;
    for (const RoadRoutePath::Segment& s : path.segments) {
        m_segments.push_back(s.segment);
        lengths.push_back(ShapeMetres(s.shape, path.transform));
    }
    m_remaining.assign(lengths.size(), 0);
    double remaining = 0.0;
    for (size_t i = lengths.size(); i-- > 0;) {
        remaining += lengths[i];
        m_remaining[i] = static_cast<int32_t>(std::lround(remaining));
    }
    m_total = m_remaining.empty() ? 0u : static_cast<uint32_t>(m_remaining.front());
}

bool RouteListPath::ContainsSegment(const CRoadSegment& segment) const
{
    return std::any_of(m_segments.begin(), m_segments.end(),
                       [&](const CRoadSegment& s) { return s.SameSegment(segment) != CRoadSegment::kDifferent; });
}

CRoadSegment RouteListPath::GetSegment(uint32_t index) const
{
    return index < m_segments.size() ? m_segments[index] : CRoadSegment::Empty();
}

int32_t RouteListPath::GetRemainingDistance(uint32_t index) const
{
    return index < m_remaining.size() ? m_remaining[index] : 0;
}

RouteList::RouteList(const PathLists* paths, int32_t kind, int32_t count)
    : cvnILDPRouteList(kId, 0, true), m_path(paths != nullptr ? std::make_unique<RouteListPath>(*paths, kind) : nullptr),
      m_count(count)
{
}

}  // namespace RouteCalculation

// ---------------------------------------------------------------------------------------------

cvnCRouteGuidanceWorker::cvnCRouteGuidanceWorker(cvnRouteGuidanceComponent* owner)
    : cvnCEventGroupThread(0x10000, owner, CVN_THREAD_PRIORITY_NORMAL, kGroup, kEvents), m_owner(owner)
{
}

cvnCRouteGuidanceWorker::~cvnCRouteGuidanceWorker() { Stop(); }

void cvnCRouteGuidanceWorker::Run()
{
    for (;;) {
        int index = -1;
        const int waited = Wait(index, CVN_INFINITE);
        if (waited == kWaitStopped || StopRequested())
            return;
        if (waited == 0 && IsUserEvent(index))
            m_owner->Work();
    }
}

cvnRouteGuidanceComponent::cvnRouteGuidanceComponent() = default;

cvnRouteGuidanceComponent::~cvnRouteGuidanceComponent()
{
    cvnCRouteGuidanceWorker* worker = nullptr;
    {
        std::lock_guard<std::mutex> hold(m_workerLock);
        worker = m_worker;
        m_worker = nullptr;
    }
    if (worker != nullptr)
        UnregisterThread(worker);
    UnsubscribeAll();
    // The bus entries let go of the items before the members holding them go.
    SetDataObject(kCurrentManeuver, nullptr);
    SetDataObject(kActiveRouteList, nullptr);
}

int cvnRouteGuidanceComponent::RegisterInManager()
{
    auto* component = new (std::nothrow) cvnRouteGuidanceComponent();
    if (component == nullptr)
        return -1;
    if (cvnCManager::RegisterComponent(kComponentId, component) != 0) {
        delete component;
        return -1;
    }
    return 0;
}

cvnRouteGuidanceComponent* cvnRouteGuidanceComponent::Registered()
{
    return dynamic_cast<cvnRouteGuidanceComponent*>(cvnCManager::GetComponent(kComponentId));
}

int cvnRouteGuidanceComponent::Init()
{
    if (m_worker != nullptr)
        return -1;
    auto* worker = new (std::nothrow) cvnCRouteGuidanceWorker(this);
    if (worker == nullptr)
        return -1;
    {
        std::lock_guard<std::mutex> hold(m_workerLock);
        m_worker = worker;
    }
    if (RegisterThread(worker) != 0) {
        {
            std::lock_guard<std::mutex> hold(m_workerLock);
            m_worker = nullptr;
        }
        delete worker;
        return -1;
    }
    m_list.Assign(new RouteCalculation::RouteList(nullptr, 0, 0));
    for (uint32_t id : {kCurrentManeuver, kActiveRouteList})
        DeclareData(id);
    SetDataObject(kCurrentManeuver, &m_maneuver);
    SetDataObject(kActiveRouteList, m_list.Get());
    Subscribe(cvnCManager::GetComponent(kPvt), kPvt, CVN_DEFAULT_PRIORITY);
    return 0;
}

cvnData* cvnRouteGuidanceComponent::GetDataObject(uint32_t dataId)
{
    switch (dataId) {
    case kCurrentManeuver: return &m_maneuver;
    case kActiveRouteList: return m_list.Get();
    default: return nullptr;
    }
}

cvnDataCallback cvnRouteGuidanceComponent::GetCallback(uint32_t dataId)
{
    return dataId == kPvt ? &cvnRouteGuidanceComponent::OnData : nullptr;
}

int cvnRouteGuidanceComponent::OnData(cvnBCComponent* consumer, cvnBCComponent*, uint32_t dataId, cvnData* item)
{
    auto* self = dynamic_cast<cvnRouteGuidanceComponent*>(consumer);
    auto* pvt = dynamic_cast<cvnCDataItem<cvnPVTData_t>*>(item);
    if (self == nullptr || pvt == nullptr || dataId != kPvt)
        return 0;
    cvnPVTData_t record;
    if (pvt->Lock() != 0)
        return 0;
    record = pvt->Record();
    pvt->Unlock();
    if (record.fixType == cvnPVTData_t::kNoFix)
        return 0;
    {
        std::lock_guard<std::mutex> hold(self->m_pendingLock);
        self->m_latitude = record.position.latitude;
        self->m_longitude = record.position.longitude;
        ++self->m_pendingFixes;
    }
    std::lock_guard<std::mutex> hold(self->m_workerLock);
    if (self->m_worker != nullptr)
        self->m_worker->Signal(0);
    return 0;
}

void cvnRouteGuidanceComponent::SetRoute(const cvnCDataSmartPtr<cvnRCPathListsData_t>& paths,
                                         const cvnCDataSmartPtr<cvnRCManeuverListData_t>& maneuvers, double seconds,
                                         Recalculate recalculate)
{
    {
        std::lock_guard<std::mutex> hold(m_pendingLock);
        m_pendingPaths = paths;
        m_pendingManeuvers = maneuvers;
        m_pendingSeconds = seconds;
        m_pendingRecalculate = std::move(recalculate);
        m_routeChanged = true;
    }
    std::lock_guard<std::mutex> hold(m_workerLock);
    if (m_worker != nullptr)
        m_worker->Signal(0);
}

void cvnRouteGuidanceComponent::Work()
{
    bool routeChanged = false;
    int fixes = 0;
    double latitude = 0.0, longitude = 0.0;
    cvnCDataSmartPtr<cvnRCPathListsData_t> paths;
    cvnCDataSmartPtr<cvnRCManeuverListData_t> maneuvers;
    double seconds = 0.0;
    {
        std::lock_guard<std::mutex> hold(m_pendingLock);
        routeChanged = std::exchange(m_routeChanged, false);
        fixes = std::exchange(m_pendingFixes, 0);
        latitude = m_latitude;
        longitude = m_longitude;
        if (routeChanged) {
            paths = std::move(m_pendingPaths);
            maneuvers = std::move(m_pendingManeuvers);
            seconds = m_pendingSeconds;
            m_recalculate = std::move(m_pendingRecalculate);
            m_pendingPaths.Reset();
            m_pendingManeuvers.Reset();
        }
    }
    if (routeChanged) {
        const auto* p = dynamic_cast<const RouteCalculation::PathLists*>(paths.Get());
        const auto* m = dynamic_cast<const RouteCalculation::ManeuverList*>(maneuvers.Get());
        m_track.reset();
        if (p != nullptr && m != nullptr)
            m_track = std::make_unique<RouteCalculation::RouteTrack>(*p, *m, seconds);
        if (m_track && m_track->IsEmpty())
            m_track.reset();
        m_along = m_track ? m_track->Start() : 0.0;
        m_offFixes = 0;
        m_recalculating = false;
        const bool pedestrian = p != nullptr && p->Path().segments.empty() == false &&
                                (paths.Get()->RouteWords()[1] & RouteCalculation::kPedestrian) != 0;
        m_list.Assign(new RouteCalculation::RouteList(m_track ? p : nullptr, pedestrian ? 1 : 0, ++m_routeCount));
        SetDataObject(kActiveRouteList, m_list.Get());
        // A new route is guided from its start until a fix places the receiver on it: its first
        // maneuver and the whole way left, not the empty record of no route (0 metres to go).
        if (m_maneuver.Lock() == 0) {
            if (m_track) {
                RouteCalculation::RouteTrack::Place start;
                start.along = m_track->Start();
                m_maneuver.Record().Assign(m_track->Current(start));
            } else {
                m_maneuver.Record().Reset();
            }
            m_maneuver.Unlock();
        }
        Publish(kCurrentManeuver);
        Publish(kActiveRouteList);
    }
    if (!m_track || (fixes == 0 && !routeChanged) || (latitude == 0.0 && longitude == 0.0))
        return;
    const RouteCalculation::RouteTrack::Place place = m_track->Locate(latitude, longitude, m_along);
    if (place.offRoute > kOffRouteMetres) {
        // Left the route: once, after a few fixes in a row, a new route from here is asked for.
        m_offFixes += fixes;
        if (m_offFixes >= kOffRouteFixes && !m_recalculating && m_recalculate) {
            m_recalculating = true;
            m_recalculate();
        }
        return;
    }
    m_offFixes = 0;
    m_along = place.along;
    const cvnCurrentManeuver_t current = m_track->Current(place);
    if (m_maneuver.Lock() == 0) {
        m_maneuver.Record().Assign(current);
        m_maneuver.Unlock();
    }
    Publish(kCurrentManeuver);
}
