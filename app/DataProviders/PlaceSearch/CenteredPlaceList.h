// The place list for searches around a position: points of interest near the current position
// or near a chosen place. The list is its own search centre (location mode, radius, radius
// reached so far), takes an abort request from the interface thread, orders its places by
// distance or by name, keeps a refreshable view so that completed details show without a new
// search, and holds the detail output of the most recent single-place look-up.
#pragma once

#include "ObjectListViews.h"
#include "PlaceLists.h"
#include "SearchLocation.h"
#include "cvnCGenericOutput.h"

#include <QMutex>
#include <QSharedPointer>
#include <QString>

#include <atomic>
#include <cstdint>

class cvnBCPlace;

namespace ns_PlaceSearch {

// True when a's name sorts before b's through the language sorting table.
bool PlaceNameLess(const cvnBCPlace* a, const cvnBCPlace* b);

// Location modes of the centre (the search methods of the list queries).
inline constexpr int kLocationByName = 0;
inline constexpr int kLocationAroundCentre = 1;
inline constexpr int kLocationAutomatic = 2;

// Sort modes.
inline constexpr int kSortByDistance = 0;
inline constexpr int kSortByName = 1;

// The box, in degrees, that a circle of radiusKm around (longitude, latitude) fits in on the
// project's sphere (1/111.12 degree per kilometre): exact in latitude, the circle's widest
// longitude either side, 180 degrees either side beyond ±85 or over a pole.
GeoBoundingBox SearchCircleBox(double longitude, double latitude, double radiusKm);

class CCenteredPlaceList : public CPlaceList, public ISearchMethod {
public:
    // Kilometres below this mean no radius was set.
    static constexpr double kNoRadius = 1e-20;

    explicit CCenteredPlaceList(const SSourceQueryParams& params);
    ~CCenteredPlaceList() override;

    // ---- The search centre ----
    IQuery* GetQuery() override { return this; }
    CCenteredPlaceList* GetOwner() { return this; }
    // The total count has reached the context's maximum result count.
    int IsLimitReached() override;
    // Stores the mode; SubtitleUpdated() when the events object exists.
    void SetMethod(int mode) override;
    int GetMethod() override { return m_locationMode.load(); }
    // Whole kilometres through the shared interface; the float radius below keeps fractions.
    void SetRadius(int km) override { SetRadiusKm(static_cast<float>(km)); }
    int GetRadius() override { return static_cast<int>(RadiusKm()); }
    // Marks the list as not complete, so that the next search runs again.
    void SetRadiusKm(float km);
    float RadiusKm() const { return m_radius.load(); }
    // Only around the centre, unless forced.
    void SetReferenceDistance(double value, bool force) override;
    double GetReferenceDistance() override { return m_reachedRadius.load(); }
    int IsAreaWithinMap() override { return IsInRegion() ? 1 : 0; }
    // Whether the circle of the radius around the context's centre meets the source's region;
    // true without a radius or a region.
    bool IsInRegion();

    // ---- The list ----
    int HasSearchMethod() override { return 1; }
    ISearchMethod* GetSearchMethodInterface() override { return this; }
    void RequestAbort() override { m_abortRequested.store(1); }
    int IsAbortRequested() override { return m_abortRequested.load(); }
    void ClearAbortRequest() override { m_abortRequested.store(0); }
    int GetPreferredRunMode() override { return kWorkerThread; }
    // Name order or distance order; the main list is reordered by the next merge.
    void SetSortMode(int mode) override;
    int GetSortMode() const { return m_sortMode; }
    void GetCountText(QString& out) override;
    void GetInfoText(QString& out) override;
    void OnCurrentPositionChanged() override;
    // Merges the pending places into the main list, then makes the refreshable view over a new
    // item accessor and keeps it for the refreshes.
    IItemList_Ptr GetItemView(bool refresh) override;
    IItemList_Ptr BuildItems(bool rebuild) override { return GetItemView(rebuild); }
    // Complete since the last new radius (which makes the list incomplete again).
    bool IsSearchComplete();
    // Places open no sub-list.
    QList<IQuery_Ptr> CreateChildQueries(int /*index*/) override { return {}; }
    // The row's place (through the pinned order) made into an item object.
    void GetMapObject(ISearchableMapObject_Ptr& out, int index) override;

    // The subclasses' accessor over the main list.
    virtual IItemList_Ptr CreateItemAccessor(bool rebuild) = 0;
    // The subclasses' item object of a place of the main list; none here.
    virtual ISearchableMapObject_Ptr CreateItemObject(const cvnBCPlace& place);
    virtual bool CanOpenItems(int /*index*/) { return true; }

    // Null until the first view; the interface thread's.
    const CRefreshableListView_Ptr& RefreshableView() const { return m_view; }
    // Guarded by DetailLock().
    PlaceOutput& DetailOutput() { return m_detailOutput; }
    QMutex& DetailLock() { return m_detailLock; }

protected:
    // The main list as the last view was made over it: what the accessor and the rows read.
    // Interface thread only.
    const QSharedPointer<PlaceOutput>& ShownPlaces() const { return m_shown; }

private:
    std::atomic<int32_t> m_locationMode{kLocationAutomatic};
    std::atomic<float> m_radius{0.0f};
    std::atomic<double> m_reachedRadius{0.0};
    QMutex m_detailLock;
    // Written by the interface thread, read by the searching thread and the progress callback.
    std::atomic<uint8_t> m_abortRequested{0};
    CRefreshableListView_Ptr m_view;
    QSharedPointer<PlaceOutput> m_shown;
    PlaceOutput m_detailOutput;
    CSharedPositionProvider_Ptr m_positionSource;
    int m_sortMode = -1;
    PlaceLess m_less = nullptr;
};

}  // namespace ns_PlaceSearch
