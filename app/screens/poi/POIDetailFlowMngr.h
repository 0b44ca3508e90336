// The flow of one search result that stands on the map: its detail screen and, over it, the
// description, data-field, location, options and pictures pages; and what the user does with
// the result: go to it, preview the route on the map, save it as a waypoint, open the route
// options. Type and instance "POIDetailsFlow". Its openers push the object in through
// CPOIDetailsCreator's sigDoInitialize before Start().
//
// Start() without an object shows nothing and leaves at once (BackEvent), so that an opener
// that looks whether the flow is still open after Start() stays where it is. GO and the preview
// do nothing without an object or without a route to it.
#pragma once

#include "PlaceSearchObjects.h"
#include "UIFlowMngr.h"

#include <QList>
#include <QPointer>

#include <functional>

class ICommonSettings;
class POIDetailScreen;
class TescaBaseScreen;

// What the flow asks of the user-data store. An empty member is the application's own: the
// user-data manager's room and limit for waypoints (none without a manager) and a new waypoints
// data manager.
struct POIDetailFlowServices {
    std::function<bool()> hasRoomForWaypoint;
    std::function<bool()> belowWaypointLimit;
    std::function<Waypoints::IWaypointsDataManagerPtr()> createWaypointsDataManager;
};

class POIDetailFlowMngr : public UIFlowMngr {
    Q_OBJECT
public:
    // The "Save this POI as a Waypoint?" question: Yes and No with the question icon; unanswered,
    // it counts as No after ten minutes.
    static constexpr unsigned kSaveQuestionFlags = 0x200C;
    static constexpr int kSaveQuestionTimeoutMs = 600000;
    // ShowWaypointCreateError's kinds.
    static constexpr int kStorageLow = 0;
    static constexpr int kWaypointLimit = 1;

    explicit POIDetailFlowMngr(QWidget* parent = nullptr);
    ~POIDetailFlowMngr() override;

    void Start() override;

    // Replaces the services of every flow made afterwards and of those alive.
    static void SetServices(POIDetailFlowServices services);

    Q_INVOKABLE void QueryInterface(ICommonSettings** out);
    // The shown object; null when there is none. The flow keeps it alive.
    Q_INVOKABLE void QueryInterface(const ns_PlaceSearch::ISearchableMapObject** out);

    // The page shown over the detail screen; null when none.
    TescaBaseScreen* SubScreen() const { return m_subScreen; }
    POIDetailScreen* DetailScreen() const { return m_detailScreen; }

public slots:
    void OnInitialize(const ns_PlaceSearch::ISearchableMapObject_Ptr& object);
    void OnBackClicked();
    void OnDescriptionClicked();
    void OnLocationClicked();
    void OnOptionsClicked();
    void OnPicturesClicked();
    void OnDDEClicked();
    void OnContextMenuClicked();
    void OnDestroyWptFlow();
    void OnMapsReloading();
    void OnSaveAsWaypointClicked();
    void OnPreviewOnMapClicked();
    void OnGoClicked();
    void OnRouteOptions();
    void OnMapCanceled();

private:
    void ShowSubScreen(TescaBaseScreen* screen);
    void CloseSubScreen();
    void DeleteScreens();
    RouteManager::IRoutePtr RouteToObject() const;

    // Declared in this order so that they go data manager first, the object last.
    ns_PlaceSearch::ISearchableMapObject_Ptr m_object;
    Waypoints::IWaypointPtr m_savedWaypoint;
    Waypoints::IWaypointsDataManagerPtr m_waypoints;
    QPointer<POIDetailScreen> m_detailScreen;
    QPointer<TescaBaseScreen> m_subScreen;
    // Pages closed by their own button, deleted later; they still point at the object.
    QList<QPointer<TescaBaseScreen>> m_closedScreens;
    bool m_settingsRef = false;
};

// The factory of the flow type "POIDetailsFlow".
UIFlowMngr* CreatePOIDetailsFlow();
