// The search-nearby flow: the user ticks the kinds of objects on the type screen, sees the
// nearest ones merged into one list, opens an entry in the detail flow of its kind or navigates
// to it. In the nearest-geocache mode it lists only geocaches not found yet and skips the type
// screen. The list itself is the nearby-search provider's; the flow owns it.
//
// The two screens and the user's objects behind the provider's identifiers belong to the
// waypoint, track and route screens; they come through ISearchNearbyLinks, installed by that
// area. Until it is, no screen opens and no waypoint, place, route or track is found.
#pragma once

#include "IRoute.h"
#include "ISearchNearby.h"
#include "PlaceSearchObjects.h"
#include "UIFlowMngr.h"

#include <QPointer>
#include <QSharedPointer>
#include <QString>

#include <memory>

class SearchNearByDataProvider;

namespace Waypoints {
class IWaypoint;
}  // namespace Waypoints

namespace Geocaches {
class IGeocachesSSManager;
}  // namespace Geocaches

// A geocache filter in its text form.
class IGcFilterSource {
public:
    virtual ~IGcFilterSource() = default;
    // False without a filter; the text is then left alone.
    virtual bool GetFilterText(QString& text) = 0;
};

// The geocache list's own sort-and-search state, sorted by distance and without the caches
// found. The provider's geocache query is this filter around the search centre; the other
// kinds keep the plain nearest-first query.
class CNearestGcFilter : public IGcFilterSource, public ISearchNearbyQueryBuilder {
public:
    // The settings item where the geocache list keeps its sort-and-search state.
    static constexpr int kGeocacheListSetting = 0x1B00116B;

    CNearestGcFilter();
    bool GetFilterText(QString& text) override;
    void BuildQuery(QString& text, double longitude, double latitude, const QString& type) override;

private:
    QSharedPointer<Geocaches::IGeocachesSSManager> m_filter;
};

// What the flow uses of the area that owns the nearby screens and the user's objects.
class ISearchNearbyLinks {
public:
    using WaypointPtr = QSharedPointer<Waypoints::IWaypoint>;

    virtual ~ISearchNearbyLinks() = default;
    // The type screen (made with the flow as parent and owner, flags 1) and the list screen,
    // each asking the flow for its provider; null when none was made.
    virtual QWidget* CreateTypeScreen(UIFlowMngr* owner) = 0;
    virtual QWidget* CreateListScreen(UIFlowMngr* owner) = 0;
    // The list screen reads its rows again.
    virtual void RefreshList(QWidget* list) = 0;
    // The stored waypoint or child waypoint; null when it is gone.
    virtual WaypointPtr GetWaypoint(UgdsManager::UgdsID_t id) = 0;
    // A child waypoint's parent geocache; 0 when it has none.
    virtual UgdsManager::UgdsID_t GetParentGeocache(const WaypointPtr& waypoint) = 0;
    // What a place found opens: its details as its category's list opens them; null when it is
    // gone.
    virtual ns_PlaceSearch::ISearchableMapObject_Ptr GetPlaceObject(const SearchNearby::NearbyPlace& place) = 0;
    // The route to a stored waypoint or geocache; null when none can be made.
    virtual RouteManager::IRoutePtr CreateRouteTo(UgdsManager::UgdsID_t id) = 0;
    // Navigation along a stored track that has points; true when it started.
    virtual bool FollowTrack(UgdsManager::UgdsID_t id) = 0;
    // The route details flow ("RouteDetailsFlow"), started; null when none was made.
    virtual UIFlowMngr* StartRouteDetails(UgdsManager::UgdsID_t id) = 0;
    // Navigation along a stored route; true when it started.
    virtual bool StartStoredRoute(UgdsManager::UgdsID_t id) = 0;
};

// Not owned; null removes them.
void SetSearchNearbyLinks(ISearchNearbyLinks* links);
ISearchNearbyLinks* GetSearchNearbyLinks();

class SearchNearbyFlowMngr : public UIFlowMngr {
    Q_OBJECT

public:
    SearchNearbyFlowMngr();
    ~SearchNearbyFlowMngr() override;

    // The type screen, or in the nearest-geocache mode the geocaches alone in the list.
    void Start() override;

    SearchNearByDataProvider* Provider() const { return m_provider; }
    // The search centre as last given (degrees).
    double Latitude() const { return m_latitude; }
    double Longitude() const { return m_longitude; }
    bool IsNearestGeocacheMode() const { return m_nearestGcMode; }

public slots:
    // Degrees; the provider keeps a changed centre only.
    void SetPosition(double latitude, double longitude);
    // The provider's interface; the pointer is left alone without one.
    void QueryInterface(ISearchNearby** out);
    // The results on the map, 0.1 degree around the search centre.
    void OnViewMap();
    void OnMapCanceled();
    void SetViewNearesGCMode(bool on);
    void OnSelectTypes();
    void OnShowList();
    void ItemClicked(int index);
    void OnExitDetailsFlow();
    void OnShowParentGC();
    void OnExitParentGCFlow();
    void OnGoClicked(int index);
    void OnContextMenu();
    void OnListBackButton();
    void OnSearchContextMenu();

private:
    // The entry of a row of the list as it stands; false outside it.
    bool EntryAt(int index, SearchNearbyEntry& entry);
    bool OpenChildWaypoint();
    void OpenPlace(int position);
    void OpenTrack(UgdsManager::UgdsID_t id);
    // Whether a flow started by this one is still there to be shown: it did not leave at once.
    static bool StayedOpen(const QPointer<UIFlowMngr>& flow);

    SearchNearByDataProvider* m_provider = nullptr;
    ISearchNearbyLinks::WaypointPtr m_childWaypoint;
    bool m_nearestGcMode = false;
    // The search centre as last given, for the map rectangle (degrees).
    double m_latitude = 0;
    double m_longitude = 0;
    QPointer<QWidget> m_typeScreen;
    QPointer<QWidget> m_listScreen;
};

// The factory of the flow type "SearchNearbyFlow".
UIFlowMngr* CreateSearchNearbyFlow();
