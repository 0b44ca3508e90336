// The route calculation manager's bookkeeping of calculated routes: per leg the three shared
// result lists, per route request its legs by stop key, and the registry of route requests by
// route key. Lock order: the registry's lock before an entry's, an entry's before a leg's.
//
// Legs are handed out as shared pointers: a leg found on one thread stays valid while it is
// held, even when another thread refills or clears the entry.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "cvnCDataSmartPtr.h"
#include "cvnRouteRequest.h"

class cvnRCManeuverListData_t;
class cvnRCPathListsData_t;
class cvnRCThirdListData_t;

class cvnRCLegResults {
public:
    using ThirdListPtr = cvnCDataSmartPtr<cvnRCThirdListData_t>;
    using PathListsPtr = cvnCDataSmartPtr<cvnRCPathListsData_t>;
    using ManeuverListPtr = cvnCDataSmartPtr<cvnRCManeuverListData_t>;

    explicit cvnRCLegResults(int32_t key = 0) : m_key(key) {}
    ~cvnRCLegResults();
    cvnRCLegResults(const cvnRCLegResults&) = delete;
    cvnRCLegResults& operator=(const cvnRCLegResults&) = delete;

    // The other's key, then its three items shared (each holder under its own lock).
    void Assign(const cvnRCLegResults& other);
    // The caller's holder shares the leg's item.
    void GetPathLists(PathListsPtr& out) const;
    void GetThirdList(ThirdListPtr& out) const;
    void GetManeuverList(ManeuverListPtr& out) const;
    // The leg shares the given holder's item.
    void SetPathLists(const PathListsPtr& pointer);
    void SetThirdList(const ThirdListPtr& pointer);
    void SetManeuverList(const ManeuverListPtr& pointer);

    int32_t GetKey() const { return m_key; }

private:
    mutable std::mutex m_lock;
    ThirdListPtr m_third;
    PathListsPtr m_pathLists;
    ManeuverListPtr m_maneuverList;
    int32_t m_key;
};

class cvnRCRouteEntry {
public:
    static constexpr uint32_t kMaxStops = 6;

    cvnRCRouteEntry() = default;
    cvnRCRouteEntry(const cvnRCRouteEntry&) = delete;
    cvnRCRouteEntry& operator=(const cvnRCRouteEntry&) = delete;

    // Drops every leg (legs still held elsewhere live on with their holders).
    void ClearLegs();
    // One new leg per stop of the request (at most six) under its stop key, a later stop of an
    // equal key taking the slot over; then a copy of the request, its first word as the route
    // key. A non-zero extra is appended to the copy's integer array.
    void Fill(const cvnRouteRequest& request, int32_t extra);
    // The leg with that key, or null.
    std::shared_ptr<cvnRCLegResults> FindLeg(int32_t key) const;

    int32_t GetRouteKey() const;
    uint32_t GetLegCount() const;
    // A copy of the request as the entry holds it.
    cvnRouteRequest GetRequest() const;

private:
    void ClearLegsLocked();

    mutable std::mutex m_lock;
    int32_t m_routeKey = 0;
    std::map<int32_t, std::shared_ptr<cvnRCLegResults>> m_legs;
    cvnRouteRequest m_request;
};

class cvnRCRouteRegistry {
public:
    // 0 and the entry (it lives as long as the registry); -1 when there is none for key.
    int Find(int32_t key, cvnRCRouteEntry*& out) const;
    // Makes an empty entry for key unless one exists. 0; -1 when memory runs out.
    int Ensure(int32_t key);
    // The leg of the route's entry, or null when either is missing.
    std::shared_ptr<cvnRCLegResults> FindLeg(int32_t routeKey, int32_t legKey) const;
    // Every route key, ascending. 0; -1 with an empty vector when the registry is empty.
    int ListKeys(std::vector<int32_t>& out) const;

private:
    cvnRCRouteEntry* FindLocked(int32_t key) const;

    mutable std::mutex m_lock;
    std::map<int32_t, std::unique_ptr<cvnRCRouteEntry>> m_entries;
};
