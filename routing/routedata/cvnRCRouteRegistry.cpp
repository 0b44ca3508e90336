#include "cvnRCRouteRegistry.h"

#include <new>

cvnRCLegResults::~cvnRCLegResults()
{
    // The maneuver list first, then the path lists, then the third list.
    m_maneuverList = ManeuverListPtr();
    m_pathLists = PathListsPtr();
    m_third = ThirdListPtr();
}

void cvnRCLegResults::Assign(const cvnRCLegResults& other)
{
    if (&other == this)
        return;
    std::scoped_lock guard(m_lock, other.m_lock);
    m_key = other.m_key;
    m_third = other.m_third;
    m_pathLists = other.m_pathLists;
    m_maneuverList = other.m_maneuverList;
}

void cvnRCLegResults::GetPathLists(PathListsPtr& out) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    out = m_pathLists;
}

void cvnRCLegResults::GetThirdList(ThirdListPtr& out) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    out = m_third;
}

void cvnRCLegResults::GetManeuverList(ManeuverListPtr& out) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    out = m_maneuverList;
}

void cvnRCLegResults::SetPathLists(const PathListsPtr& pointer)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_pathLists = pointer;
}

void cvnRCLegResults::SetThirdList(const ThirdListPtr& pointer)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_third = pointer;
}

void cvnRCLegResults::SetManeuverList(const ManeuverListPtr& pointer)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_maneuverList = pointer;
}

void cvnRCRouteEntry::ClearLegsLocked() { m_legs.clear(); }

void cvnRCRouteEntry::ClearLegs()
{
    std::lock_guard<std::mutex> guard(m_lock);
    ClearLegsLocked();
}

void cvnRCRouteEntry::Fill(const cvnRouteRequest& request, int32_t extra)
{
    // The copy is made outside the lock: it may be large.
    cvnRouteRequest copy = request;
    if (extra != 0)
        copy.options.integers.Append(extra);
    const uint32_t stops =
        request.options.valueCount < kMaxStops ? request.options.valueCount : kMaxStops;
    std::lock_guard<std::mutex> guard(m_lock);
    ClearLegsLocked();
    for (uint32_t i = 0; i < stops; ++i) {
        const int32_t key = request.options.values[i];
        std::shared_ptr<cvnRCLegResults> leg(new (std::nothrow) cvnRCLegResults(key));
        if (!leg)
            continue;
        // An earlier leg of the same key is let go here.
        m_legs.insert_or_assign(key, std::move(leg));
    }
    m_routeKey = static_cast<int32_t>(request.words[0]);
    m_request = std::move(copy);
}

std::shared_ptr<cvnRCLegResults> cvnRCRouteEntry::FindLeg(int32_t key) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    const auto it = m_legs.find(key);
    return it != m_legs.end() ? it->second : nullptr;
}

int32_t cvnRCRouteEntry::GetRouteKey() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_routeKey;
}

uint32_t cvnRCRouteEntry::GetLegCount() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return static_cast<uint32_t>(m_legs.size());
}

cvnRouteRequest cvnRCRouteEntry::GetRequest() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_request;
}

cvnRCRouteEntry* cvnRCRouteRegistry::FindLocked(int32_t key) const
{
    const auto it = m_entries.find(key);
    return it != m_entries.end() ? it->second.get() : nullptr;
}

int cvnRCRouteRegistry::Find(int32_t key, cvnRCRouteEntry*& out) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    cvnRCRouteEntry* entry = FindLocked(key);
    if (entry == nullptr)
        return -1;
    out = entry;
    return 0;
}

int cvnRCRouteRegistry::Ensure(int32_t key)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (FindLocked(key) != nullptr)
        return 0;
    std::unique_ptr<cvnRCRouteEntry> entry(new (std::nothrow) cvnRCRouteEntry);
    if (!entry)
        return -1;
    try {
        m_entries.emplace(key, std::move(entry));
    } catch (const std::bad_alloc&) {
        return -1;
    }
    return 0;
}

std::shared_ptr<cvnRCLegResults> cvnRCRouteRegistry::FindLeg(int32_t routeKey, int32_t legKey) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    const cvnRCRouteEntry* entry = FindLocked(routeKey);
    return entry != nullptr ? entry->FindLeg(legKey) : nullptr;
}

int cvnRCRouteRegistry::ListKeys(std::vector<int32_t>& out) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    out.clear();
    for (const auto& [key, entry] : m_entries)
        out.push_back(key);
    return out.empty() ? -1 : 0;
}
