// The search-nearby list: the nearest waypoints, child waypoints, geocaches, tracks, routes and
// places of a position, merged by distance into at most 50 entries. Each selected kind runs one
// nearest-first query; the merge walks the kinds' lists lazily, one distance per merged entry.
// While the place search still widens its radius only entries within the radius searched so
// far are released, so a nearer place found later never lands behind a farther object.
//
// While the list is shown on the map the provider forces the map's object visibility to the
// selected kinds and later restores it from the active profile.
//
// Everything runs on the UI thread; the place search reaches the provider only through its
// queued signals.
#pragma once

#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

#include "CvnDataConsumer.h"
#include "ISearchNearby.h"
#include "SearchNearbyServices.h"

class SearchNearByDataProvider : public CvnDataConsumer, public ISearchNearby {
    Q_OBJECT
    Q_INTERFACES(ISearchNearby)

public:
    static constexpr int kWantedCount = 50;

    explicit SearchNearByDataProvider(QObject* parent = nullptr);
    ~SearchNearByDataProvider() override;

    void SetKindSelected(int kind, bool on) override;
    bool IsKindSelected(int kind) override;
    int GetCount() override;
    SearchNearbyEntry GetEntry(int index) override;
    UgdsManager::UgdsID_t GetWaypoint(int position) override;
    UgdsManager::UgdsID_t GetChildWaypoint(int position) override;
    UgdsManager::UgdsID_t GetGeocache(int position) override;
    SearchNearby::NearbyPlace GetPlace(int position) override;
    UgdsManager::UgdsID_t GetTrack(int position) override;
    UgdsManager::UgdsID_t GetRoute(int position) override;
    void SetQueryBuilder(std::shared_ptr<ISearchNearbyQueryBuilder> builder) override;
    void ConnectReset(const QObject* receiver, const char* member) override;
    void ConnectSearchStatus(const QObject* receiver, const char* member) override;

    // The flow's position (degrees); a change restarts the searches at the next merge.
    void SetPosition(double longitude, double latitude);
    // The distance of a merged entry in metres; kNoDistance outside the list.
    int32_t GetEntryDistance(int index) const;
    // The query text of a kind's type and filter ("" for none).
    QString BuildQueryText(const QString& type, const QString& filter) const;
    int32_t GetReleaseLimit() const { return m_releaseLimit; }
    bool IsSearchRunning() const { return m_searchRunning; }

signals:
    void sigReset();
    void sigSearchStatus(bool running);

public slots:
    void SearchThreadStarted();
    void OnQueryStopped();
    void OnDataArrived(int dataId, int index);
    void ForceObjectsVisibility();
    void RestoreVsibilityState();
    void OnListChanged(double radius);

private:
    struct Merged {
        int kind = 0;
        int position = 0;
        int32_t distance = 0;
    };
    // The map's visibility settings, in the order they are restored.
    static constexpr int kVisibilityCount = 6;

    void Rebuild();
    bool NeedsRebuild() const;
    bool HasList(int kind) const;
    int CurrentCount(int kind) const;
    void DropPlaceSearch();
    void StartPlaceSearch();
    std::shared_ptr<SearchNearby::IObjectList> QueryKind(int kind, const QString& type, const QString& filter);
    SearchNearby::IUserDataManagers* Managers();
    // The distance at the kind's cursor, stepping past entries that cannot be placed.
    void ComputeNextDistance(int kind);
    bool EntryPosition(int kind, int position, double& latitude, double& longitude);
    // The places in the order of DistanceTo (the same list when already so).
    std::shared_ptr<const SearchNearby::PlaceList> ByDistance(std::shared_ptr<const SearchNearby::PlaceList> places) const;
    int32_t DistanceTo(double latitude, double longitude) const;
    UgdsManager::UgdsID_t IdAt(int kind, int position) const;
    int32_t ForcedValue(int setting) const;

    std::shared_ptr<SearchNearby::IUserDataManagers> m_managers;
    std::shared_ptr<SearchNearby::IObjectList> m_lists[SearchNearby::kKindCount];
    std::shared_ptr<SearchNearby::ITrackList> m_tracks;
    std::shared_ptr<const SearchNearby::PlaceList> m_places;
    std::unique_ptr<SearchNearby::INearbyPlaceSearch> m_placeSearch;
    // Counts the place searches made: a signal still queued from a deleted one is dropped.
    uint64_t m_searchGeneration = 0;
    std::shared_ptr<ISearchNearbyQueryBuilder> m_builder;

    bool m_positionSet = false;
    double m_longitude = 0;
    double m_latitude = 0;

    bool m_selected[SearchNearby::kKindCount] = {};
    int m_counts[SearchNearby::kKindCount] = {};
    int m_cursors[SearchNearby::kKindCount] = {};
    int32_t m_next[SearchNearby::kKindCount] = {};
    int32_t m_releaseLimit = SearchNearby::kNoDistance;
    std::vector<Merged> m_merged;

    int32_t m_visibility[kVisibilityCount] = {};
    int32_t m_forced[kVisibilityCount] = {};
    int32_t m_activeProfile = 0;

    bool m_needsRebuild = true;
    bool m_searchRunning = false;
    bool m_rebuilding = false;
    bool m_visibilityForced = false;
    bool m_forcingComplete = false;
};
