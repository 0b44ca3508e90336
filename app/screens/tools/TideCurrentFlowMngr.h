// The flow of a tide or tidal current station opened from the map or a point-of-interest list:
// the station's graph screen, the point-of-interest details and location screens, a calendar
// that moves the graph to another day, and the ways on to guidance, the map preview, the sun
// and moon and the station's table. The station screens and the place search's sub-screens
// come through makers, so that the flow does not depend on how they are built.
#pragma once

#include "INavStationInfo.h"
#include "INavStationProfile.h"
#include "IRoute.h"
#include "SearchableObjects.h"
#include "StationObjectAccess.h"
#include "UIFlowMngr.h"
#include "cvnHostDevice.h"

#include <QDate>
#include <QDateTime>
#include <QPointer>

#include <functional>
#include <memory>

class ICommonSettings;

// What the flow makes and opens. Each may be empty: the flow then goes without that step.
struct TideCurrentFlowServices {
    // The station screen of the kind (5 current, 6 tide) with the flow as owner and parent; null
    // for another kind.
    std::function<QWidget*(int kind, UIFlowMngr* flow)> makeStationScreen;
    // The place search's details and location screens, the flow as owner and parent.
    std::function<QWidget*(UIFlowMngr* flow)> makeDetailsScreen;
    std::function<QWidget*(ICommonSettings* common, UIFlowMngr* flow)> makeLocationScreen;
    // The station's detailed information; empty when there is none.
    std::function<INavFeatureDetailedInfo_Ptr(const ns_PlaceSearch::ISearchableMapObject* station)> detailedInfo;
    std::function<std::shared_ptr<INavCurrentProfile>(const INavFeatureDetailedInfo_Ptr&)> makeCurrentProfile;
    std::function<std::shared_ptr<INavTideProfile>(const INavFeatureDetailedInfo_Ptr&)> makeTideProfile;
    // The sun and moon flow for the position (altitude 0, no date), started; null when none came.
    std::function<UIFlowMngr*(double latitude, double longitude)> openSunMoon;
    // The table flow of the kind (6 tides, else currents) given the station, the table date and
    // the day to show, started; null when none came. The dates are valid during the call only.
    std::function<UIFlowMngr*(int kind, const ns_PlaceSearch::ISearchableMapObject_Ptr& station,
                              cvnHost::SystemTime* tableDate, cvnHost::SystemTime* day)>
        openTable;
    // Guidance to the route (ending a running one after the user agreed); false when it did not
    // start.
    std::function<bool(const RouteManager::IRoutePtr& route)> startRoute;
    // The present moment, in local time.
    std::function<QDateTime()> now;
    std::function<ICommonSettings*()> commonSettings;
};

// The place search's sub-screens, installed by it at start-up; until then neither opens.
void SetTideCurrentPOIScreenMakers(std::function<QWidget*(UIFlowMngr* flow)> details,
                                   std::function<QWidget*(ICommonSettings* common, UIFlowMngr* flow)> location);
// The running program's: the station screens, the installed sub-screens, the detailed
// information the installed reader gives, the profiles over the station's predictions, the sun
// and moon and table flows, guidance, the host's clock and the settings.
TideCurrentFlowServices DefaultTideCurrentFlowServices();

class TideCurrentFlowMngr : public UIFlowMngr {
    Q_OBJECT
public:
    static constexpr int kCurrentStation = TideStations::kCurrentStation;
    static constexpr int kTideStation = TideStations::kTideStation;

    explicit TideCurrentFlowMngr(QWidget* parent = nullptr,
                                 TideCurrentFlowServices services = DefaultTideCurrentFlowServices());
    ~TideCurrentFlowMngr() override;

    // StartStation; the callers learn of a failure by the back event.
    void Start() override;
    // With a station of kind 5 or 6 a new station screen, shown; false (and the back event)
    // when there is no station screen to show.
    bool StartStation();

    int Kind() const { return m_kind; }
    QWidget* MainScreen() const { return m_mainScreen; }
    QWidget* CurrentScreen() const { return m_currentScreen; }
    QWidget* CalendarScreen() const { return m_calendarScreen; }

public slots:
    void OnDDEClicked();
    void OnLocationClicked();
    void OnBackClicked();
    void OnContextMenuClicked();
    void OnGoClicked();
    void OnPreviewOnMapClicked();
    void OnGoToCurrentDate();
    void OnChangeDateTime();
    void OnChangeDateFromOutside(QDate date);
    void OnViewSunMoon();
    void OnViewTideCurrentTable();
    void OnMapCanceled();
    // The calendar's answer: back to the graph, which moves to the day at the present local
    // time of day.
    void OnSetNavCurrDate(QDate date);

public:
    // Another station (by identity) drops the information, both profiles and the station
    // screens, which read those profiles.
    Q_INVOKABLE void SetMapObject(ns_PlaceSearch::ISearchableMapObject_Ptr station);
    Q_INVOKABLE void QueryInterface(const ns_PlaceSearch::ISearchableMapObject** out);
    Q_INVOKABLE void QueryInterface(INavFeatureDetailedInfo_Ptr* out);
    // Created on the first ask and started at the present moment; null when the station has
    // no such data.
    Q_INVOKABLE void QueryInterface(INavCurrentProfile** out);
    Q_INVOKABLE void QueryInterface(INavTideProfile** out);

private:
    bool FetchDetailedInfo();
    // The local calendar day at the present local time of day, in UTC, to the station's
    // profile; nothing without that profile.
    void MoveProfileTo(const QDate& date);
    // The profile of the station's kind, created when needed; null without one.
    INavCurrentProfile* CurrentProfile();
    INavTideProfile* TideProfile();
    void DropStationScreens();
    void ShowSubScreen(QWidget* screen);

    TideCurrentFlowServices m_services;
    ns_PlaceSearch::ISearchableMapObject_Ptr m_station;
    int m_kind = 0;
    INavFeatureDetailedInfo_Ptr m_info;
    std::shared_ptr<INavCurrentProfile> m_currentProfile;
    std::shared_ptr<INavTideProfile> m_tideProfile;
    QPointer<QWidget> m_mainScreen;
    QPointer<QWidget> m_currentScreen;
    QPointer<QWidget> m_calendarScreen;
};

// The factory of the flow type "TideCurrentFlow"; its callers use the instance
// "TidesFlowInstance_POIList".
UIFlowMngr* CreateTideCurrentFlow();
