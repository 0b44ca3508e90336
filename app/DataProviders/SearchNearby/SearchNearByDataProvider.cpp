#include "SearchNearByDataProvider.h"

#include "CoordinateConversions.h"
#include "ProductConfig.h"
#include "SettingsAccess.h"
#include "SettingsItems.h"
#include "SettingsSchema.h"
#include "cvnGeodesy.h"
#include "cvnSavedSettingsComponent.h"

#include <algorithm>
#include <iterator>
#include <cmath>

using namespace SearchNearby;

namespace {

using SettingsSchema::CurrentSettingId;
using SettingsSchema::ProfileSettingId;
namespace Key = SettingsSchema::Key;

constexpr uint32_t kShowGeocaches = CurrentSettingId(Key::SHOW_GEOCACHES);
constexpr uint32_t kShowGeocachesFilter = CurrentSettingId(Key::SHOW_GEOCACHES_FILTER);
constexpr uint32_t kShowWaypoints = CurrentSettingId(Key::SHOW_WAYPOINTS);
constexpr uint32_t kShowPoi = CurrentSettingId(Key::SHOW_POI);
constexpr uint32_t kShowTracks = CurrentSettingId(Key::SHOW_TRACKS);
constexpr uint32_t kShowRoutes = CurrentSettingId(Key::SHOW_ROUTES);
constexpr uint32_t kActiveProfile = CurrentSettingId(Key::ACTIVE_PROFILE);

// The visibility keys in the order the active profile's values are copied back.
constexpr int kVisibilityKeys[] = {Key::SHOW_GEOCACHES, Key::SHOW_WAYPOINTS, Key::SHOW_POI,
                                   Key::SHOW_TRACKS,    Key::SHOW_GEOCACHES_FILTER, Key::SHOW_ROUTES};
constexpr int kGeocachesSetting = 0, kWaypointsSetting = 1, kPoiSetting = 2, kTracksSetting = 3, kFilterSetting = 4,
              kRoutesSetting = 5;
// The geocache filter that shows every cache while the list is on the map.
constexpr int32_t kAllGeocachesFilter = 124;

int VisibilityIndexOf(uint32_t id)
{
    for (int i = 0; i < static_cast<int>(std::size(kVisibilityKeys)); ++i) {
        if (CurrentSettingId(kVisibilityKeys[i]) == id)
            return i;
    }
    return -1;
}

bool ValidKind(int kind)
{
    return kind >= 0 && kind < kKindCount;
}

}  // namespace

SearchNearByDataProvider::SearchNearByDataProvider(QObject* parent)
    : CvnDataConsumer(MakeSettingItems(
          {kShowGeocaches, kShowGeocachesFilter, kShowWaypoints, kShowPoi, kShowTracks, kActiveProfile, kShowRoutes}))
{
    setParent(parent);
    std::fill(std::begin(m_next), std::end(m_next), kNoDistance);
    SubscribeAll();

    const int model = ProductConfig::GetModelKind();
    m_selected[kWaypoints] = m_visibility[kWaypointsSetting] != 0;
    m_selected[kGeocaches] = m_visibility[kGeocachesSetting] != 0;
    m_selected[kChildWaypoints] = model != 2 && m_visibility[kWaypointsSetting] != 0;
    m_selected[kPlaces] = model != 2 && model != 3 && m_visibility[kPoiSetting] != 0;
    m_selected[kTracks] = model != 3 && m_visibility[kTracksSetting] != 0;
    m_selected[kRoutes] = model != 3 && m_visibility[kRoutesSetting] != 0;
}

SearchNearByDataProvider::~SearchNearByDataProvider()
{
    UnsubscribeAll();
    DropPlaceSearch();
}

void SearchNearByDataProvider::SetKindSelected(int kind, bool on)
{
    if (ValidKind(kind))
        m_selected[kind] = on;
}

bool SearchNearByDataProvider::IsKindSelected(int kind)
{
    return ValidKind(kind) && m_selected[kind];
}

void SearchNearByDataProvider::SetPosition(double longitude, double latitude)
{
    if (m_positionSet && longitude == m_longitude && latitude == m_latitude)
        return;
    m_positionSet = true;
    m_longitude = longitude;
    m_latitude = latitude;
    m_needsRebuild = true;
}

QString SearchNearByDataProvider::BuildQueryText(const QString& type, const QString& filter) const
{
    QString text;
    if (m_builder) {
        m_builder->BuildQuery(text, m_longitude, m_latitude, type);
        return text;
    }
    // Six decimals whatever the locale: the store's language has a decimal point.
    const QString sortKey = QStringLiteral("NEAREST(%1, %2)")
                                .arg(QString::number(m_latitude, 'f', 6), QString::number(m_longitude, 'f', 6));
    text = QStringLiteral("SEARCH(%1),SORT_BY(%2)").arg(type, sortKey);
    if (!filter.isEmpty())
        text = QStringLiteral("%1,%2").arg(text, filter);
    return text;
}

IUserDataManagers* SearchNearByDataProvider::Managers()
{
    if (!m_managers)
        m_managers = MakeUserDataManagers();
    return m_managers.get();
}

std::shared_ptr<IObjectList> SearchNearByDataProvider::QueryKind(int kind, const QString& type, const QString& filter)
{
    const QString text = BuildQueryText(type, filter);
    IUserDataManagers* managers = Managers();
    if (text.isEmpty() || managers == nullptr)
        return nullptr;
    return managers->Query(kind, text);
}

bool SearchNearByDataProvider::HasList(int kind) const
{
    return kind == kPlaces ? m_places != nullptr : m_lists[kind] != nullptr;
}

int SearchNearByDataProvider::CurrentCount(int kind) const
{
    if (kind == kPlaces)
        return m_places ? static_cast<int>(m_places->size()) : 0;
    return m_lists[kind] ? std::max(0, m_lists[kind]->Count()) : 0;
}

bool SearchNearByDataProvider::NeedsRebuild() const
{
    if (m_needsRebuild)
        return true;
    for (int kind = 0; kind < kKindCount; ++kind) {
        if (m_selected[kind] != HasList(kind) || CurrentCount(kind) != m_counts[kind])
            return true;
    }
    return false;
}

void SearchNearByDataProvider::DropPlaceSearch()
{
    ++m_searchGeneration;
    m_placeSearch.reset();
}

void SearchNearByDataProvider::StartPlaceSearch()
{
    m_placeSearch = MakePlaceSearch(m_longitude, m_latitude);
    if (!m_placeSearch)
        return;
    // The search emits on its own thread: queued, and dropped once this search is gone.
    const uint64_t generation = ++m_searchGeneration;
    INearbyPlaceSearch* search = m_placeSearch.get();
    const auto current = [this, generation] { return generation == m_searchGeneration; };
    connect(
        search, &INearbyPlaceSearch::ListChanged, this,
        [this, current](double radius) {
            if (current())
                OnListChanged(radius);
        },
        Qt::QueuedConnection);
    connect(
        search, &INearbyPlaceSearch::ThreadStarted, this,
        [this, current] {
            if (current())
                SearchThreadStarted();
        },
        Qt::QueuedConnection);
    const auto stopped = [this, current] {
        if (current())
            OnQueryStopped();
    };
    connect(search, &INearbyPlaceSearch::QueryDone, this, stopped, Qt::QueuedConnection);
    connect(search, &INearbyPlaceSearch::QueryFailed, this, stopped, Qt::QueuedConnection);
    connect(search, &INearbyPlaceSearch::QueryAborted, this, stopped, Qt::QueuedConnection);
    connect(search, &INearbyPlaceSearch::ThreadStopped, this, stopped, Qt::QueuedConnection);
    search->Start();
    m_releaseLimit = 0;
    m_searchRunning = true;
}

void SearchNearByDataProvider::Rebuild()
{
    m_merged.clear();
    if (m_rebuilding)
        return;
    m_rebuilding = true;

    if (m_needsRebuild) {
        for (auto& list : m_lists)
            list.reset();
        m_tracks.reset();
        m_places.reset();
        DropPlaceSearch();
        m_needsRebuild = false;
        m_releaseLimit = kNoDistance;
        m_searchRunning = false;
    }

    // Without a position there is nothing to search around.
    const bool query = m_positionSet;
    for (const int kind : {kGeocaches, kWaypoints, kChildWaypoints, kRoutes, kTracks}) {
        if (!m_selected[kind]) {
            m_lists[kind].reset();
            if (kind == kTracks)
                m_tracks.reset();
            continue;
        }
        if (m_lists[kind] || !query)
            continue;
        switch (kind) {
        case kGeocaches:
            m_lists[kind] = QueryKind(kind, QStringLiteral("GEOCACHES"), QString());
            break;
        case kWaypoints:
            m_lists[kind] = QueryKind(kind, QStringLiteral("WAYPOINTS"), QStringLiteral("NO_CHILD_WPTS"));
            break;
        case kChildWaypoints:
            m_lists[kind] = QueryKind(kind, QStringLiteral("WAYPOINTS"), QStringLiteral("CHILD_WPTS_ONLY"));
            break;
        case kRoutes:
            m_lists[kind] = QueryKind(kind, QStringLiteral("ROUTES"), QString());
            break;
        case kTracks:
            if (IUserDataManagers* managers = Managers()) {
                const QString text = managers->TrackQueryText(m_longitude, m_latitude);
                m_tracks = text.isEmpty() ? nullptr : managers->QueryTracks(text);
                m_lists[kind] = m_tracks;
            }
            break;
        default:
            break;
        }
    }
    if (m_selected[kPlaces]) {
        if (!m_placeSearch && query)
            StartPlaceSearch();
        if (m_placeSearch)
            m_places = ByDistance(m_placeSearch->CurrentList());
    } else {
        m_places.reset();
        m_releaseLimit = kNoDistance;
        m_searchRunning = false;
    }

    for (int kind = 0; kind < kKindCount; ++kind) {
        m_counts[kind] = CurrentCount(kind);
        m_cursors[kind] = 0;
    }
    for (const int kind : {kWaypoints, kChildWaypoints, kGeocaches, kTracks, kRoutes, kPlaces})
        ComputeNextDistance(kind);

    emit sigReset();
    m_rebuilding = false;
}

UgdsManager::UgdsID_t SearchNearByDataProvider::IdAt(int kind, int position) const
{
    const auto& list = m_lists[kind];
    if (!list || position < 0 || position >= list->Count())
        return UgdsIds::kNone;
    return list->ObjectId(position);
}

int32_t SearchNearByDataProvider::DistanceTo(double latitude, double longitude) const
{
    const double metres = cvnGeoInverse(m_latitude, m_longitude, latitude, longitude, nullptr, nullptr, 0);
    if (!(metres >= 0) || metres >= kNoDistance)
        return kNoDistance;
    return static_cast<int32_t>(metres);
}

std::shared_ptr<const PlaceList> SearchNearByDataProvider::ByDistance(std::shared_ptr<const PlaceList> places) const
{
    // The place search orders by the map's measure of distance, which is not the one shown
    // here: the merge takes each list nearest first by this one.
    if (!places)
        return places;
    std::vector<std::pair<int32_t, size_t>> order;
    order.reserve(places->size());
    for (size_t i = 0; i < places->size(); ++i) {
        const NearbyPlace& place = (*places)[i];
        const bool placed = std::isfinite(place.latitude) && std::isfinite(place.longitude);
        order.emplace_back(placed ? DistanceTo(place.latitude, place.longitude) : kNoDistance, i);
    }
    if (std::is_sorted(order.begin(), order.end()))
        return places;
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    auto sorted = std::make_shared<PlaceList>();
    sorted->reserve(places->size());
    for (const auto& [distance, i] : order)
        sorted->push_back((*places)[i]);
    return sorted;
}

bool SearchNearByDataProvider::EntryPosition(int kind, int position, double& latitude, double& longitude)
{
    GeoBox box;
    switch (kind) {
    case kPlaces: {
        if (!m_places || position >= static_cast<int>(m_places->size()))
            return false;
        const NearbyPlace& place = (*m_places)[static_cast<size_t>(position)];
        latitude = place.latitude;
        longitude = place.longitude;
        return std::isfinite(latitude) && std::isfinite(longitude);
    }
    case kWaypoints:
    case kGeocaches:
    case kChildWaypoints: {
        UgdsStorePoint_t raw;
        if (m_managers == nullptr || !m_managers->GetObjectShortInfo(IdAt(kind, position), raw))
            return false;
        latitude = RawLatitudeToDegrees(raw);
        longitude = RawLongitudeToDegrees(raw);
        return true;
    }
    case kTracks:
        if (m_managers == nullptr || !m_managers->GetTrackBox(IdAt(kind, position), box))
            return false;
        break;
    case kRoutes:
        if (m_managers == nullptr || !m_managers->GetRouteBox(IdAt(kind, position), box))
            return false;
        break;
    default:
        return false;
    }
    latitude = (box.latitude1 + box.latitude2) / 2;
    longitude = (box.longitude1 + box.longitude2) / 2;
    return std::isfinite(latitude) && std::isfinite(longitude);
}

void SearchNearByDataProvider::ComputeNextDistance(int kind)
{
    int& cursor = m_cursors[kind];
    const int count = m_counts[kind];
    // An entry that cannot be placed (deleted since the query, no box) is stepped over: its
    // unknown distance would read as the end of the list and hide every farther object.
    for (; cursor < count; ++cursor) {
        // A list that shrank since the rebuild ends where it ends now.
        if (cursor >= CurrentCount(kind))
            break;
        if (kind == kTracks) {
            if (!m_tracks)
                break;
            if (m_tracks->IsExcluded(cursor) || m_tracks->ObjectId(cursor) == UgdsIds::kActiveTrack)
                continue;
            bool ok = false;
            const int points = m_tracks->PointCountText(cursor).trimmed().toInt(&ok);
            if (!ok || points < 1)
                continue;
        }
        double latitude = 0, longitude = 0;
        if (!EntryPosition(kind, cursor, latitude, longitude))
            continue;
        const int32_t distance = DistanceTo(latitude, longitude);
        if (distance == kNoDistance)
            continue;
        m_next[kind] = distance;
        return;
    }
    m_next[kind] = kNoDistance;
}

int SearchNearByDataProvider::GetCount()
{
    if (NeedsRebuild())
        Rebuild();
    while (static_cast<int>(m_merged.size()) < kWantedCount) {
        const int32_t w = m_next[kWaypoints], cw = m_next[kChildWaypoints], g = m_next[kGeocaches];
        const int32_t t = m_next[kTracks], r = m_next[kRoutes], p = m_next[kPlaces];
        const int32_t limit = m_releaseLimit;
        // Equal distances go to child waypoints first, then geocaches, tracks, waypoints,
        // routes and places.
        int kind = -1;
        if (p < std::min({w, cw, g, t, r}) && p < limit)
            kind = kPlaces;
        else if (r < std::min({w, cw, g, t}) && r < limit)
            kind = kRoutes;
        else if (w < std::min({cw, g, t}) && w < limit)
            kind = kWaypoints;
        else if (t < std::min(g, cw) && t < limit)
            kind = kTracks;
        else if (g < cw && g < limit)
            kind = kGeocaches;
        else if (cw < limit)
            kind = kChildWaypoints;
        if (kind < 0)
            break;
        m_merged.push_back({kind, m_cursors[kind], m_next[kind]});
        ++m_cursors[kind];
        ComputeNextDistance(kind);
    }
    return static_cast<int>(m_merged.size());
}

SearchNearbyEntry SearchNearByDataProvider::GetEntry(int index)
{
    if (index < 0 || index >= static_cast<int>(m_merged.size()))
        return {kGeocaches, index};
    const Merged& entry = m_merged[static_cast<size_t>(index)];
    return {entry.kind, entry.position};
}

int32_t SearchNearByDataProvider::GetEntryDistance(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_merged.size()))
        return kNoDistance;
    return m_merged[static_cast<size_t>(index)].distance;
}

UgdsManager::UgdsID_t SearchNearByDataProvider::GetWaypoint(int position)
{
    return IdAt(kWaypoints, position);
}

UgdsManager::UgdsID_t SearchNearByDataProvider::GetChildWaypoint(int position)
{
    return IdAt(kChildWaypoints, position);
}

UgdsManager::UgdsID_t SearchNearByDataProvider::GetGeocache(int position)
{
    return IdAt(kGeocaches, position);
}

NearbyPlace SearchNearByDataProvider::GetPlace(int position)
{
    if (!m_places || position < 0 || position >= static_cast<int>(m_places->size()))
        return {};
    return (*m_places)[static_cast<size_t>(position)];
}

UgdsManager::UgdsID_t SearchNearByDataProvider::GetTrack(int position)
{
    return IdAt(kTracks, position);
}

UgdsManager::UgdsID_t SearchNearByDataProvider::GetRoute(int position)
{
    return IdAt(kRoutes, position);
}

void SearchNearByDataProvider::SetQueryBuilder(std::shared_ptr<ISearchNearbyQueryBuilder> builder)
{
    m_builder = std::move(builder);
}

void SearchNearByDataProvider::ConnectReset(const QObject* receiver, const char* member)
{
    ConnectOnce(this, SIGNAL(sigReset()), receiver, member);
    emit sigReset();
}

void SearchNearByDataProvider::ConnectSearchStatus(const QObject* receiver, const char* member)
{
    ConnectOnce(this, SIGNAL(sigSearchStatus(bool)), receiver, member);
    emit sigSearchStatus(m_searchRunning);
}

void SearchNearByDataProvider::OnListChanged(double radius)
{
    if (m_placeSearch)
        m_places = ByDistance(m_placeSearch->CurrentList());
    // Kilometres from another thread: bounded to a limit below "none".
    const double metres = radius * 1000.0;
    if (!(metres > 0))
        m_releaseLimit = 0;
    else if (metres >= kNoDistance - 1)
        m_releaseLimit = kNoDistance - 1;
    else
        m_releaseLimit = static_cast<int32_t>(metres);
    Rebuild();
}

void SearchNearByDataProvider::SearchThreadStarted()
{
    if (m_searchRunning)
        return;
    m_searchRunning = true;
    emit sigSearchStatus(true);
}

void SearchNearByDataProvider::OnQueryStopped()
{
    if (!m_searchRunning)
        return;
    m_searchRunning = false;
    if (m_releaseLimit < kNoDistance && static_cast<int>(m_merged.size()) < kWantedCount) {
        m_releaseLimit = kNoDistance;
        Rebuild();
    }
    emit sigSearchStatus(false);
}

int32_t SearchNearByDataProvider::ForcedValue(int setting) const
{
    switch (setting) {
    case kGeocachesSetting:
        return m_selected[kGeocaches] ? 2 : 0;
    case kWaypointsSetting:
        return m_selected[kWaypoints] ? 2 : 0;
    case kPoiSetting:
        return m_selected[kPlaces] ? 1 : 0;
    case kTracksSetting:
        return m_selected[kTracks] ? 1 : 0;
    case kRoutesSetting:
        return m_selected[kRoutes] ? 1 : 0;
    default:
        return kAllGeocachesFilter;
    }
}

void SearchNearByDataProvider::ForceObjectsVisibility()
{
    m_forcingComplete = false;
    m_visibilityForced = true;
    for (const int setting : {kGeocachesSetting, kWaypointsSetting, kPoiSetting, kTracksSetting, kRoutesSetting}) {
        m_forced[setting] = ForcedValue(setting);
        WriteIntSetting(CurrentSettingId(kVisibilityKeys[setting]), m_forced[setting], false);
    }
    if (m_selected[kGeocaches]) {
        m_forced[kFilterSetting] = kAllGeocachesFilter;
        WriteIntSetting(kShowGeocachesFilter, kAllGeocachesFilter, false);
    }
    m_forcingComplete = true;
}

void SearchNearByDataProvider::RestoreVsibilityState()
{
    if (!m_visibilityForced)
        return;
    m_visibilityForced = false;
    m_forcingComplete = false;
    cvnSavedSettingsComponent* store = cvnSavedSettingsComponent::Instance();
    if (store == nullptr)
        return;
    const int profile = ActiveProfileIndexOf(m_activeProfile);
    for (const int key : kVisibilityKeys) {
        const cvnCSettingValue value = store->GetValue(ProfileSettingId(profile, key));
        // A key the profile has no value for leaves the current one as it is.
        if (value.GetKind() != cvnCSettingValue::kEmpty)
            store->SetValue(CurrentSettingId(key), value);
    }
}

void SearchNearByDataProvider::OnDataArrived(int dataId, int index)
{
    const uint32_t id = static_cast<uint32_t>(dataId);
    cvnCSettingValue value;
    if (!ReadSettingItem(FindData(id, index), value))
        return;
    const int32_t number = value.GetInt();
    if (id == kActiveProfile) {
        m_activeProfile = number;
        return;
    }
    const int setting = VisibilityIndexOf(id);
    if (setting < 0)
        return;
    if (!m_visibilityForced) {
        m_visibility[setting] = number;
        return;
    }
    // Another screen changed what the map shows while the list is on it: force it back.
    if (setting != kFilterSetting && number != m_forced[setting] && m_forcingComplete)
        ForceObjectsVisibility();
}
