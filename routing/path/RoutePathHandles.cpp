#include "RoutePathHandles.h"

#include "CRoutingLayers.h"
#include "RoutePathImage.h"

#include <cstdlib>
#include <cstring>
#include <new>

uint32_t EndpointRecordHandle::GetFirstWord() const
{
    uint32_t word = 0;
    std::memcpy(&word, m_record, sizeof word);
    return word;
}

CRoutePathHandle::CRoutePathHandle()
{
    m_path = new (std::nothrow) CRoutePath;
    if (m_path == nullptr) {
        return;
    }
    m_markers = new (std::nothrow) ViaMarkerListHandle(m_path);
    if (m_markers == nullptr) {
        delete m_path;
        m_path = nullptr;
        return;
    }
    RefreshEndpoints();
}

CRoutePathHandle::~CRoutePathHandle()
{
    delete m_markers;
    delete m_path;
}

void CRoutePathHandle::RefreshEndpoints()
{
    m_start = EndpointRecordHandle(&m_path->GetStart());
    m_destination = EndpointRecordHandle(&m_path->GetDestination());
}

int32_t CRoutePathHandle::FindNearestSegment(IRoutePathMap* mapSet, GeoPoint point, GeoPoint* out) const
{
    if (mapSet == nullptr) {
        return -1;
    }
    GeoPoint projected{0.0, 0.0};
    const int32_t index = m_path->FindNearestSegment(*mapSet, point, projected);
    if (index >= 0 && out != nullptr) {
        *out = projected;
    }
    return index;
}

bool CRoutePathHandle::GetSegmentName(IRoutePathMap* mapSet, uint32_t i, char* buffer, uint16_t length)
{
    return mapSet != nullptr && m_path->GetSegmentName(*mapSet, i, buffer, length, 0) == 1;
}

bool CRoutePathHandle::GetSegmentTimeCode(IRoutePathMap* mapSet, uint32_t i, uint16_t& code)
{
    uint8_t value = 0;
    if (mapSet == nullptr || m_path->GetSegmentTimeCode(*mapSet, i, value) != 1) {
        return false;
    }
    code = value;
    return true;
}

bool CRoutePathHandle::GetSegmentLengthAndTime(IRoutePathMap* mapSet, uint32_t i, float& length, float& time) const
{
    return mapSet != nullptr && m_path->GetSegmentLengthAndTime(*mapSet, i, length, time, true) == 1;
}

bool CRoutePathHandle::IsSameRoadName(IRoutePathMap* mapSet, uint32_t i, uint32_t j)
{
    return mapSet != nullptr && m_path->IsSameRoadName(*mapSet, i, j) == 1;
}

const GeoMapPoint* CRoutePathHandle::GetSegmentShape(IRoutePathMap* mapSet, uint32_t i, uint32_t& count,
                                                     bool* reversed) const
{
    if (mapSet == nullptr) {
        return nullptr;
    }
    bool r = false;
    const GeoMapPoint* points = m_path->GetSegmentShape(*mapSet, i, count, r);
    if (points != nullptr && reversed != nullptr) {
        *reversed = r;
    }
    return points;
}

const GeoMapPoint* CRoutePathHandle::GetShapeOfSegment(IRoutePathMap* mapSet, const CRoadSegment& segment,
                                                       uint32_t& count, bool* reversed)
{
    if (mapSet == nullptr) {
        return nullptr;
    }
    bool r = false;
    const GeoMapPoint* points = CRoutePath::GetSegmentShape(*mapSet, segment, count, r);
    if (points != nullptr && reversed != nullptr) {
        *reversed = r;
    }
    return points;
}

std::unique_ptr<CMediaEntryHandle> CRoutePathHandle::GetJunctionImage(IRoutePathMap* mapSet, uint32_t i,
                                                                      JunctionImageInfo& info) const
{
    return mapSet != nullptr ? m_path->GetJunctionImage(*mapSet, i, info) : nullptr;
}

bool CRoutePathHandle::FindTimeRule(IRoutePathMap* mapSet, uint32_t ruleId, TimeRuleGroup* group,
                                    uint32_t* start) const
{
    if (mapSet == nullptr) {
        return false;
    }
    if (group == nullptr) {
        return m_path->FindTimeRule(*mapSet, ruleId, nullptr, start) == 1;
    }
    TimeRuleGroup found;
    if (m_path->FindTimeRule(*mapSet, ruleId, &found, start) != 1) {
        return false;
    }
    group->ruleId = found.ruleId;
    group->value = found.value;
    group->segments.insert(group->segments.end(), found.segments.begin(), found.segments.end());
    return true;
}

bool CRoutePathHandle::CollectTimeRules(IRoutePathMap* mapSet, TimeRuleGroupList& groups, const uint32_t* start) const
{
    TimeRuleGroupList collected;
    if (mapSet == nullptr || m_path->CollectTimeRules(*mapSet, collected, start) != 1) {
        return false;
    }
    groups.swap(collected);
    return true;
}

const CDateTime* CRoutePathHandle::SetDepartureTime(const CDateTime* time)
{
    m_path->SetDepartureTime(time);
    return m_path->GetDepartureTime();
}

CRoutePathHandle& CRoutePathHandle::Assign(const CRoutePathHandle& other)
{
    if (&other != this) {
        *m_path = *other.m_path;
    }
    RefreshEndpoints();
    return *this;
}

bool CRoutePathHandle::Append(const CRoutePathHandle& other, uint32_t k)
{
    const bool done = m_path->Append(*other.m_path, k) == 1;
    RefreshEndpoints();
    return done;
}

bool CRoutePathHandle::JoinBeginning(IRoutePathMap* mapSet, uint32_t last, const CRoutePathHandle& beginning)
{
    return mapSet != nullptr && m_path->JoinBeginning(*mapSet, last, *beginning.m_path) == 1;
}

bool CRoutePathHandle::ExtractLeg(CRoutePathHandle& out, uint32_t a, uint32_t b) const
{
    return m_path->ExtractLeg(*out.m_path, a, b) == 1;
}

size_t CRoutePathHandle::GetSerializedSize() const { return CRoutePathImage::GetSize(*m_path); }

bool CRoutePathHandle::Serialize(uint8_t* buffer, size_t length) const
{
    return CRoutePathImage::Write(*m_path, buffer, length);
}

bool CRoutePathHandle::Deserialize(const uint8_t* buffer, size_t length)
{
    return CRoutePathImage::Read(*m_path, buffer, length, CRoutingLayers::GetLayerCount());
}

void FreePointArray(PointArray& array)
{
    std::free(array.items);
    array.items = nullptr;
    array.capacity = 0;
    array.count = 0;
}

void PointArraySink::AddPoint(double x, double y)
{
    PointArray& a = m_array;
    if (a.count >= a.capacity) {
        const uint64_t grown = static_cast<uint64_t>(a.capacity) + a.growthStep;
        if (a.growthStep == 0 || grown > UINT32_MAX || grown > SIZE_MAX / sizeof(GeoPoint)) {
            return;
        }
        void* items = std::realloc(a.items, static_cast<size_t>(grown) * sizeof(GeoPoint));
        if (items == nullptr) {
            return;
        }
        a.items = static_cast<GeoPoint*>(items);
        a.capacity = static_cast<uint32_t>(grown);
    }
    a.items[a.count++] = GeoPoint{x, y};
}

bool PathWalker::Walk(const PathWalkRequest& request, PointArray& out) const
{
    if (request.path == nullptr || !request.path->HoldsPath()) {
        return false;
    }
    RouteWalkRequest walk;
    walk.path = request.path->GetPath();
    walk.startSegment = request.startSegment;
    walk.startX = request.startX;
    walk.startY = request.startY;
    walk.distanceLimit = request.distanceLimit;
    walk.session = m_mapSet;
    PointArraySink sink(out);
    return WalkRoutePath(walk, sink) != 0;
}

NextLetterSet::~NextLetterSet() { std::free(bits); }

void NextLetterSet::Reset()
{
    value = 0;
    value8 = 0;
    if (bits != nullptr) {
        std::memset(bits, 0, bitsLength);
    }
    flag = 0;
}

bool NextLetterSet::AllocateBits(uint8_t length)
{
    uint8_t* fresh = static_cast<uint8_t*>(std::calloc(length == 0 ? 1 : length, 1));
    if (fresh == nullptr) {
        return false;
    }
    std::free(bits);
    bits = fresh;
    bitsLength = length;
    return true;
}
