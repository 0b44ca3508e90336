// Handles of the records that say where a route starts, stops and ends, and the service
// interface over a map set's endpoint searcher. A handle is the engine object's address; list
// operations answer 0 or the map engine's failure code.
#pragma once

#include "EndpointSearch.h"
#include "RouteEndpoint.h"

#include <cstdint>
#include <memory>

constexpr int kEndpointHandleFailed = static_cast<int>(0x80040003u);

class RouteEndpointHandle {
public:
    explicit RouteEndpointHandle(RouteEndpoint* endpoint = nullptr) : m_endpoint(endpoint) {}
    RouteEndpoint* Get() const { return m_endpoint; }

    bool MergeIfSame(const RouteEndpointHandle& other) { return m_endpoint->MergeIfSame(*other.m_endpoint) == 1; }
    const double* GetRequestedPosition() const { return m_endpoint->GetPositionData(); }
    uint16_t GetCandidateCount() const { return static_cast<uint16_t>(m_endpoint->GetCandidateCount()); }
    bool IsSecondaryLayer() const { return m_endpoint->IsSecondaryLayer() == 1; }
    const double* GetCandidatePoint(uint32_t i) const { return &m_endpoint->GetCandidate(i)->x; }

private:
    RouteEndpoint* m_endpoint;
};

class RouteStopHandle {
public:
    explicit RouteStopHandle(RouteStop* stop = nullptr) : m_stop(stop) {}
    RouteStop* Get() const { return m_stop; }

    // A handle to a new, empty stop; a null handle without memory.
    static RouteStopHandle Create();
    void Destroy();

    bool MergeIfSame(const RouteStopHandle& other) { return m_stop->MergeIfSame(*other.m_stop) == 1; }
    uint32_t GetValue() const { return m_stop->value; }
    void SetName(const char* text) { m_stop->SetName(text); }
    // The stop's kind as callers count it: 0 gives 2, 1 gives 1, anything else 3.
    uint32_t GetKind() const;
    void GetPosition(double& x, double& y) const { m_stop->GetPosition(x, y); }

private:
    RouteStop* m_stop;
};

class RouteStopListHandle {
public:
    explicit RouteStopListHandle(RouteStopList* list = nullptr) : m_list(list) {}
    RouteStopList* Get() const { return m_list; }

    RouteStopListHandle& Assign(const RouteStopListHandle& other);
    uint32_t GetCount() const { return m_list->GetCount(); }
    // Copies stop i into the out handle's stop; the failure code, out untouched, past the count.
    int GetAt(uint32_t i, RouteStopHandle out) const;
    // The failure code when the list does not take the stop (one never filled in).
    int Append(RouteStopHandle stop);
    int RemoveAt(uint32_t i);
    void Destroy();

private:
    RouteStopList* m_list;
};

// Owns a stop list and every stop in it.
class OwnedStopList {
public:
    OwnedStopList();
    OwnedStopList(const OwnedStopList&) = delete;
    OwnedStopList& operator=(const OwnedStopList&) = delete;
    virtual ~OwnedStopList();
    RouteStopListHandle GetList() const { return RouteStopListHandle(m_list.get()); }

private:
    std::unique_ptr<RouteStopList> m_list;
};

// A growable array record whose items live on the runtime heap.
struct PlainArrayHolder {
    void* items = nullptr;
    uint32_t capacity = 0;
    uint32_t count = 0;
    uint32_t growthStep = 10;

    // Null without memory.
    static PlainArrayHolder* Create();
    static void Destroy(PlainArrayHolder* holder);
};

// The caller's record of a stored road object: ten words, the kind in the tenth (1 start,
// 2 destination).
using RoadObjectRecord = uint32_t[10];

class IEndpointSearchService {
public:
    virtual ~IEndpointSearchService() = default;
    virtual void SetMode(int32_t mode) = 0;
    virtual int32_t GetMode() const = 0;
    // flag: nonzero for a destination, 0 for a start (the searcher's kind inverted).
    virtual int FindByPosition(GeoPoint position, int flag, int strategy, RouteEndpoint& out,
                               const HeadingRecord* heading) = 0;
    virtual int FindByObject(const RoadObjectRecord& object, int strategy, int flag, RouteEndpoint& out) = 0;
    virtual int FindBySegment(const CRoadSegment& segment, GeoPoint position, int flag, uint32_t value,
                              RouteEndpoint& out) = 0;
    virtual int FindByMapPoint(GeoMapPoint point, int flag, RouteEndpoint& out) = 0;
    virtual int FindStop(GeoPoint position, uint32_t value, RouteStop& out) = 0;
    virtual int FindStopByObject(const RoadObjectRecord& object, GeoPoint position, uint32_t value,
                                 RouteStop& out) = 0;
    virtual int FindStopBySegment(const CRoadSegment& segment, GeoPoint position, uint32_t value, RouteStop& out) = 0;
    virtual int FindStopByMapPoint(GeoMapPoint point, uint32_t value, RouteStop& out) = 0;
    virtual void GetSettings(uint32_t (&words)[EndpointSearchArea::kWords]) const = 0;
    virtual void SetSettings(const uint32_t (&words)[EndpointSearchArea::kWords]) = 0;
};

class EndpointSearchService final : public IEndpointSearchService {
public:
    explicit EndpointSearchService(EndpointSearcher& searcher) : m_searcher(searcher) {}

    void SetMode(int32_t mode) override { m_searcher.SetMode(mode); }
    int32_t GetMode() const override { return m_searcher.GetMode(); }
    int FindByPosition(GeoPoint position, int flag, int strategy, RouteEndpoint& out,
                       const HeadingRecord* heading) override;
    int FindByObject(const RoadObjectRecord& object, int strategy, int flag, RouteEndpoint& out) override;
    int FindBySegment(const CRoadSegment& segment, GeoPoint position, int flag, uint32_t value,
                      RouteEndpoint& out) override;
    int FindByMapPoint(GeoMapPoint point, int flag, RouteEndpoint& out) override;
    int FindStop(GeoPoint position, uint32_t value, RouteStop& out) override;
    int FindStopByObject(const RoadObjectRecord& object, GeoPoint position, uint32_t value, RouteStop& out) override;
    int FindStopBySegment(const CRoadSegment& segment, GeoPoint position, uint32_t value, RouteStop& out) override;
    int FindStopByMapPoint(GeoMapPoint point, uint32_t value, RouteStop& out) override;
    void GetSettings(uint32_t (&words)[EndpointSearchArea::kWords]) const override;
    void SetSettings(const uint32_t (&words)[EndpointSearchArea::kWords]) override;

    // The searcher's request of a caller's object record: words 1-3 and 5-9 kept, the kind
    // mapped 1 to 1, 2 to 0 and anything else to 2.
    static RoadObjectRequest Convert(const RoadObjectRecord& object);

private:
    static int Kind(int flag) { return flag != 0 ? EndpointSearcher::kDestination : EndpointSearcher::kStart; }
    static bool ToDegrees(GeoMapPoint point, GeoPoint& out);

    EndpointSearcher& m_searcher;
};

// The service over the searcher of the map set's default session; null without one.
std::unique_ptr<IEndpointSearchService> CreateEndpointSearchService(IEndpointSearchMap* mapSet);
