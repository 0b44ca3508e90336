#include "CSessionPlaceDBMaps.h"

#include "CAddressSearcher.h"
#include "CLentMapSessionSet.h"
#include "CMapContext.h"
#include "CMapCrossStreets.h"
#include "CMapList.h"
#include "CMapSession.h"
#include "CMapSessions.h"
#include "CSessionAddressIndex.h"
#include "CSessionAddressMap.h"
#include "CSessionPlaceMap.h"
#include "CSessionRoadMap.h"
#include "CAddressLocator.h"
#include "ExternalDBase.h"

#include <new>
#include <utility>

namespace {

constexpr const char* kClientName = "DestinationSearch";

// A map's cross streets: the view reads the searcher, which reads the map's address view.
struct CrossStreetViews {
    ~CrossStreetViews()
    {
        view.reset();
        CAddressSearcher::Destroy(&searcher);
    }
    CAddressSearcher* searcher = nullptr;
    std::unique_ptr<CMapCrossStreets> view;
};

// A map's roads: the view reads the searcher, which reads the map's address view.
struct RoadViews {
    ~RoadViews()
    {
        view.reset();
        CAddressSearcher::Destroy(&searcher);
    }
    CAddressSearcher* searcher = nullptr;
    std::unique_ptr<CSessionRoadMap> view;
};

}  // namespace

class CSessionPlaceDBMaps::HandleAddressMaps final : public IPlaceAddressMaps {
public:
    HandleAddressMaps(CSessionPlaceDBMaps& owner, CMapHandle* handle) : m_owner(owner), m_handle(handle) {}

    int ListCount() override { return m_owner.m_list != nullptr ? m_owner.m_list->GetCount() : 0; }
    int ListType(int list) override
    {
        CMapEntry* set = SetAt(list);
        return set != nullptr ? set->GetMapType() : 0;
    }
    int MapCount(int list) override
    {
        CMapEntry* set = SetAt(list);
        return set != nullptr ? set->GetMapCount() : 0;
    }
    bool MapCovers(int list, int map, const MapPoint& lonLat) override
    {
        CMapInfoEntry* entry = MapAt(list, map);
        if (entry == nullptr) {
            return false;
        }
        double box[4] = {};   // west, east, south, north
        entry->GetBounds(box);
        return lonLat.x >= box[0] && lonLat.x <= box[1] && lonLat.y >= box[2] && lonLat.y <= box[3];
    }
    IPlaceEngineMap* EngineMap(int list, int map) override
    {
        CMapInfoEntry* entry = MapAt(list, map);
        return entry != nullptr ? m_owner.RoadMapOf(m_handle, entry) : nullptr;
    }
    CAddressSearcher* CreateAddressSearcher(int list, int map) override
    {
        CMapInfoEntry* entry = MapAt(list, map);
        IAddressSearchMap* view = entry != nullptr ? m_owner.AddressSearchMap(m_handle, entry) : nullptr;
        CAddressSearcher* searcher = nullptr;
        if (view != nullptr) {
            CAddressSearcher::Create(&searcher, *view);
        }
        return searcher;
    }

private:
    CMapEntry* SetAt(int list) const
    {
        CMapList* maps = m_owner.m_list;
        return maps != nullptr && list >= 0 && list < maps->GetCount() ? maps->GetAt(static_cast<uint16_t>(list))
                                                                        : nullptr;
    }
    CMapInfoEntry* MapAt(int list, int map) const
    {
        CMapEntry* set = SetAt(list);
        return set != nullptr && map >= 0 && map < set->GetMapCount() ? set->GetMapAt(static_cast<uint16_t>(map))
                                                                       : nullptr;
    }

    CSessionPlaceDBMaps& m_owner;
    CMapHandle* m_handle;
};

struct CSessionPlaceDBMaps::HandleViews {
    CMapHandle* handle = nullptr;
    // Views first: they read the session, which reads the lent map.
    std::unique_ptr<CLentMapSessionSet> lent;
    std::unique_ptr<CMapSession> session;
    std::vector<std::pair<CMapInfoEntry*, std::unique_ptr<CSessionAddressMap>>> maps;
    std::vector<std::pair<CMapEntry*, std::unique_ptr<CSessionAddressIndex>>> indexes;
    // Null for a map without places: not looked for again.
    std::vector<std::pair<CMapInfoEntry*, std::unique_ptr<CSessionPlaceMap>>> places;
    // Null for a map without streets or roads: not looked for again. They read the maps' views.
    std::vector<std::pair<CMapInfoEntry*, std::unique_ptr<CrossStreetViews>>> crossings;
    // Null for a map without streets or roads: not looked for again. They read the maps' views.
    std::vector<std::pair<CMapInfoEntry*, std::unique_ptr<RoadViews>>> roads;
    std::unique_ptr<HandleAddressMaps> addressMaps;

    ~HandleViews()
    {
        addressMaps.reset();
        roads.clear();
        crossings.clear();
        places.clear();
        indexes.clear();
        maps.clear();
        session.reset();
        lent.reset();
    }
};

CSessionPlaceDBMaps::CSessionPlaceDBMaps(CMapList* list) : m_list(list) {}

CSessionPlaceDBMaps::~CSessionPlaceDBMaps() = default;

CSessionPlaceDBMaps::HandleViews* CSessionPlaceDBMaps::ViewsOf(CMapHandle* handle)
{
    if (handle == nullptr) {
        return nullptr;
    }
    std::lock_guard<std::mutex> hold(m_lock);
    for (const auto& views : m_handles) {
        if (views->handle == handle) {
            return views.get();
        }
    }
    std::unique_ptr<HandleViews> views(new (std::nothrow) HandleViews);
    if (views == nullptr) {
        return nullptr;
    }
    views->handle = handle;
    try {
        m_handles.push_back(std::move(views));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return m_handles.back().get();
}

CMapSession* CSessionPlaceDBMaps::SessionOf(CMapHandle* handle)
{
    HandleViews* views = ViewsOf(handle);
    if (views == nullptr) {
        return nullptr;
    }
    if (views->session == nullptr) {
        if (views->lent == nullptr) {
            views->lent.reset(new (std::nothrow) CLentMapSessionSet(handle));
        }
        if (views->lent == nullptr || !views->lent->IsReady()) {
            return nullptr;
        }
        views->session.reset(CMapSession::Open(views->lent->SessionSet(), {}, kClientName, false));
    }
    return views->session.get();
}

IAddressSearchMap* CSessionPlaceDBMaps::AddressSearchMap(CMapHandle* handle, CMapInfoEntry* map)
{
    CMapSession* session = map != nullptr ? SessionOf(handle) : nullptr;
    if (session == nullptr) {
        return nullptr;
    }
    HandleViews* views = ViewsOf(handle);
    for (const auto& [known, view] : views->maps) {
        if (known == map) {
            return view.get();
        }
    }
    CMapContext* context = session->IsValid() ? session->GetContext() : nullptr;
    auto* database = context != nullptr ? dynamic_cast<ExternalDBase*>(context->addressDb) : nullptr;
    uint16_t first = 0;
    uint16_t count = 0;
    std::unique_ptr<CSessionAddressMap> view;
    if (database != nullptr && database->TablesOfMap(map->GetNumber(), &first, &count)) {
        view.reset(new (std::nothrow) CSessionAddressMap(*session, first, count));
    } else {
        view.reset(new (std::nothrow) CSessionAddressMap(*session));
    }
    if (view == nullptr) {
        return nullptr;
    }
    try {
        views->maps.emplace_back(map, std::move(view));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return views->maps.back().second.get();
}

bool CSessionPlaceDBMaps::ListHolds(const CMapInfoEntry* map) const
{
    const uint16_t sets = m_list != nullptr && map != nullptr ? m_list->GetCount() : 0;
    for (uint16_t s = 0; s < sets; ++s) {
        CMapEntry* mapSet = m_list->GetAt(s);
        const uint16_t maps = mapSet != nullptr ? mapSet->GetMapCount() : 0;
        for (uint16_t m = 0; m < maps; ++m) {
            if (mapSet->GetMapAt(m) == map) {
                return true;
            }
        }
    }
    return false;
}

CSessionPlaceMap* CSessionPlaceDBMaps::PlaceMapOf(CMapHandle* handle, CMapInfoEntry* map)
{
    // The view is found by the map's number in the list: a map from elsewhere has none.
    CMapSession* session = ListHolds(map) ? SessionOf(handle) : nullptr;
    if (session == nullptr) {
        return nullptr;
    }
    HandleViews* views = ViewsOf(handle);
    for (const auto& [known, view] : views->places) {
        if (known == map) {
            return view.get();
        }
    }
    std::unique_ptr<CSessionPlaceMap> view = CSessionPlaceMap::Open(*session, map->GetNumber());
    try {
        views->places.emplace_back(map, std::move(view));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return views->places.back().second.get();
}

IPlaceEngineMap* CSessionPlaceDBMaps::PlaceEngineMap(CMapHandle* handle, CMapInfoEntry* map)
{
    return PlaceMapOf(handle, map);
}

IPlaceSearchMap* CSessionPlaceDBMaps::PlaceSearchMap(CMapHandle* handle, CMapInfoEntry* map)
{
    return PlaceMapOf(handle, map);
}

IAddressIndexSession* CSessionPlaceDBMaps::AddressIndexSession(CMapHandle* handle, CMapEntry* mapSet)
{
    if (mapSet == nullptr || m_list == nullptr) {
        return nullptr;
    }
    uint16_t position = 0;
    const uint16_t sets = m_list->GetCount();
    while (position < sets && m_list->GetAt(position) != mapSet) {
        ++position;
    }
    CMapSession* session = position < sets ? SessionOf(handle) : nullptr;
    if (session == nullptr) {
        return nullptr;
    }
    HandleViews* views = ViewsOf(handle);
    for (const auto& [known, index] : views->indexes) {
        if (known == mapSet) {
            return index.get();
        }
    }
    std::unique_ptr<CSessionAddressIndex> index(new (std::nothrow) CSessionAddressIndex(*session, position));
    if (index == nullptr) {
        return nullptr;
    }
    try {
        views->indexes.emplace_back(mapSet, std::move(index));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return views->indexes.back().second.get();
}

ICrossStreetMap* CSessionPlaceDBMaps::CrossStreetMap(CMapHandle* handle, CMapInfoEntry* map)
{
    IAddressSearchMap* address = ListHolds(map) ? AddressSearchMap(handle, map) : nullptr;
    if (address == nullptr) {
        return nullptr;
    }
    HandleViews* views = ViewsOf(handle);
    for (const auto& [known, crossing] : views->crossings) {
        if (known == map) {
            return crossing != nullptr ? crossing->view.get() : nullptr;
        }
    }
    // The road network hangs on the lent map's default session (the handle is that map).
    IMapDbSession* roads = CMapSetSessions::GetDefaultSession(reinterpret_cast<CMapListNode*>(handle));
    std::unique_ptr<CrossStreetViews> made;
    if (roads != nullptr && roads->GetRoadNetwork() != nullptr) {
        made.reset(new (std::nothrow) CrossStreetViews);
        if (made != nullptr) {
            CAddressSearcher::Create(&made->searcher, *address);
            if (made->searcher != nullptr && made->searcher->IsOpen()) {
                made->view.reset(new (std::nothrow) CMapCrossStreets(made->searcher, roads));
            }
            if (made->view == nullptr) {
                made.reset();
            }
        }
    }
    try {
        views->crossings.emplace_back(map, std::move(made));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    const auto& kept = views->crossings.back().second;
    return kept != nullptr ? kept->view.get() : nullptr;
}

IPlaceEngineMap* CSessionPlaceDBMaps::RoadMapOf(CMapHandle* handle, CMapInfoEntry* map)
{
    CMapSession* session = ListHolds(map) ? SessionOf(handle) : nullptr;
    IAddressSearchMap* address = session != nullptr ? AddressSearchMap(handle, map) : nullptr;
    if (address == nullptr) {
        return nullptr;
    }
    HandleViews* views = ViewsOf(handle);
    for (const auto& [known, road] : views->roads) {
        if (known == map) {
            return road != nullptr ? road->view.get() : nullptr;
        }
    }
    std::unique_ptr<RoadViews> made(new (std::nothrow) RoadViews);
    if (made != nullptr) {
        CAddressSearcher::Create(&made->searcher, *address);
        if (made->searcher != nullptr && made->searcher->IsOpen()) {
            const uint16_t first = map->GetFirstLayer() != 0xFFFF ? map->GetFirstLayer() : 0;
            made->view = CSessionRoadMap::Open(*session, map->GetNumber(), first, *made->searcher);
        }
        if (made->view == nullptr) {
            made.reset();
        }
    }
    try {
        views->roads.emplace_back(map, std::move(made));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    const auto& kept = views->roads.back().second;
    return kept != nullptr ? kept->view.get() : nullptr;
}

IPlaceAddressMaps* CSessionPlaceDBMaps::AddressMaps(CMapHandle* handle)
{
    HandleViews* views = ViewsOf(handle);
    if (views == nullptr) {
        return nullptr;
    }
    if (views->addressMaps == nullptr) {
        views->addressMaps.reset(new (std::nothrow) HandleAddressMaps(*this, handle));
    }
    return views->addressMaps.get();
}

void CSessionPlaceDBMaps::DropHandle(CMapHandle* handle)
{
    std::unique_ptr<HandleViews> dropped;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        for (auto it = m_handles.begin(); it != m_handles.end(); ++it) {
            if ((*it)->handle == handle) {
                dropped = std::move(*it);
                m_handles.erase(it);
                break;
            }
        }
    }
}
