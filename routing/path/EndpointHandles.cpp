#include "EndpointHandles.h"

#include "CRoutingConfig.h"

#include <cstdlib>
#include <new>

RouteStopHandle RouteStopHandle::Create() { return RouteStopHandle(new (std::nothrow) RouteStop); }

void RouteStopHandle::Destroy()
{
    delete m_stop;
    m_stop = nullptr;
}

uint32_t RouteStopHandle::GetKind() const
{
    switch (m_stop->kind) {
    case 0:
        return 2;
    case 1:
        return 1;
    default:
        return 3;
    }
}

RouteStopListHandle& RouteStopListHandle::Assign(const RouteStopListHandle& other)
{
    if (other.m_list != m_list) {
        *m_list = *other.m_list;
    }
    return *this;
}

int RouteStopListHandle::GetAt(uint32_t i, RouteStopHandle out) const
{
    if (i >= m_list->GetCount() || out.Get() == nullptr) {
        return kEndpointHandleFailed;
    }
    *out.Get() = m_list->GetAt(i);
    return 0;
}

int RouteStopListHandle::Append(RouteStopHandle stop)
{
    if (stop.Get() == nullptr) {
        return kEndpointHandleFailed;
    }
    return m_list->Append(*stop.Get()) == 1 ? 0 : kEndpointHandleFailed;
}

int RouteStopListHandle::RemoveAt(uint32_t i)
{
    if (i >= m_list->GetCount()) {
        return kEndpointHandleFailed;
    }
    m_list->RemoveAt(static_cast<int32_t>(i));
    return 0;
}

void RouteStopListHandle::Destroy()
{
    delete m_list;
    m_list = nullptr;
}

OwnedStopList::OwnedStopList() : m_list(new (std::nothrow) RouteStopList) {}

OwnedStopList::~OwnedStopList() = default;

PlainArrayHolder* PlainArrayHolder::Create() { return new (std::nothrow) PlainArrayHolder; }

void PlainArrayHolder::Destroy(PlainArrayHolder* holder)
{
    if (holder != nullptr) {
        std::free(holder->items);
        delete holder;
    }
}

RoadObjectRequest EndpointSearchService::Convert(const RoadObjectRecord& object)
{
    RoadObjectRequest r;
    for (const uint32_t w : {0u, 1u, 2u, 4u, 5u, 6u, 7u, 8u}) {
        r.words[w] = object[w];
    }
    r.words[9] = object[9] == 1 ? 1 : object[9] == 2 ? 0 : 2;
    return r;
}

bool EndpointSearchService::ToDegrees(GeoMapPoint point, GeoPoint& out)
{
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    if (config == nullptr) {
        return false;
    }
    config->MapToGeoPoint(point, out);
    return true;
}

int EndpointSearchService::FindByPosition(GeoPoint position, int flag, int strategy, RouteEndpoint& out,
                                          const HeadingRecord* heading)
{
    if (heading == nullptr) {
        return m_searcher.FindByPosition(position, out, Kind(flag), strategy, nullptr);
    }
    const HeadingRecord copy = *heading;
    return m_searcher.FindByPosition(position, out, Kind(flag), strategy, &copy);
}

int EndpointSearchService::FindByObject(const RoadObjectRecord& object, int /*strategy*/, int flag,
                                        RouteEndpoint& out)
{
    return m_searcher.FindByObject(Convert(object), Kind(flag), out);
}

int EndpointSearchService::FindBySegment(const CRoadSegment& segment, GeoPoint position, int flag, uint32_t value,
                                         RouteEndpoint& out)
{
    return m_searcher.FindBySegment(segment, position, Kind(flag), (value & 0xFFu) != 0, out);
}

int EndpointSearchService::FindByMapPoint(GeoMapPoint point, int flag, RouteEndpoint& out)
{
    GeoPoint position{0.0, 0.0};
    if (!ToDegrees(point, position)) {
        out = RouteEndpoint{};
        return EndpointSearcher::kFailed;
    }
    return FindByPosition(position, flag, EndpointSearcher::kNearestOnly, out, nullptr);
}

int EndpointSearchService::FindStop(GeoPoint position, uint32_t value, RouteStop& out)
{
    return m_searcher.FindBothByPosition(position, value, out);
}

int EndpointSearchService::FindStopByObject(const RoadObjectRecord& object, GeoPoint position, uint32_t value,
                                            RouteStop& out)
{
    return m_searcher.FindBothByObject(position, Convert(object), value, out);
}

int EndpointSearchService::FindStopBySegment(const CRoadSegment& segment, GeoPoint position, uint32_t value,
                                             RouteStop& out)
{
    return m_searcher.FindBothBySegment(segment, position, value, out);
}

int EndpointSearchService::FindStopByMapPoint(GeoMapPoint point, uint32_t value, RouteStop& out)
{
    GeoPoint position{0.0, 0.0};
    if (!ToDegrees(point, position)) {
        return EndpointSearcher::kFailed;
    }
    return FindStop(position, value, out);
}

void EndpointSearchService::GetSettings(uint32_t (&words)[EndpointSearchArea::kWords]) const
{
    m_searcher.GetArea().ToWords(words);
}

void EndpointSearchService::SetSettings(const uint32_t (&words)[EndpointSearchArea::kWords])
{
    m_searcher.GetArea().FromWords(words);
}

std::unique_ptr<IEndpointSearchService> CreateEndpointSearchService(IEndpointSearchMap* mapSet)
{
    if (mapSet == nullptr) {
        return nullptr;
    }
    EndpointSearcher* searcher = EndpointSearcher::GetForMapSet(*mapSet);
    if (searcher == nullptr) {
        return nullptr;
    }
    return std::unique_ptr<IEndpointSearchService>(new (std::nothrow) EndpointSearchService(*searcher));
}
