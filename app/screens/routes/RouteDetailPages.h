// The pages of one stored route that the route details flow shows (overview, data fields,
// description, area, options, media) and the sort and search page of the route list. The pages
// hold no route: each Update() asks the owning flow for it again and fills the widgets; every
// action goes to the flow.
#pragma once

#include "MediaAttachmentBrowserBase.h"
#include "RouteInterfaces.h"
#include "TescaBaseScreen.h"

#include <QObject>
#include <QPointer>

class RouteHeaderItem;

namespace RoutePages {

// Invokes "QueryInterface(Routes::IRouteDataPtr*)" on the flow; false when the call fails.
bool QueryRoute(QObject* flow, Routes::IRouteDataPtr* route);

// The distance from the current position to the route's first point; empty without points.
QString DistanceToRoute(const Routes::IRouteDataPtr& route);

// Ties a page's route header to its flow: the header's name and icon taps to the flow, the
// flow's icon notice to the header. A child of the page; it goes with the page.
class RouteHeaderLink : public QObject {
    Q_OBJECT
public:
    // Replaces the page's "routeHeaderItem" placeholder by a header and connects it; with
    // keypad navigation on the header filters the page's keys. Null without a placeholder.
    static RouteHeaderLink* Attach(TescaBaseScreen* page);

    RouteHeaderItem* Header() const { return m_header; }
    // Icon, name, date and the marks of the route; nothing for a null route.
    void Fill(const Routes::IRouteDataPtr& route) const;

public slots:
    void OnRouteIconChanged(const Routes::IRouteDataInfo* route);

private:
    RouteHeaderLink(QObject* page, RouteHeaderItem* header);
    QPointer<RouteHeaderItem> m_header;
};

}  // namespace RoutePages

// The overview: elevation change, distance, length, description, points, area, media counters,
// and the buttons to the other pages.
class RouteDetailsScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    RouteDetailsScreen(QObject* owner, QWidget* parent);
    ~RouteDetailsScreen() override;

    Q_INVOKABLE void Update();

    // The route shown last by any overview page (0 before the first).
    static UserDataObjects::UdoID_t LastShownRoute() { return s_lastRouteId; }

protected:
    void OnLayoutLoaded() override;

private:
    static UserDataObjects::UdoID_t s_lastRouteId;
    RoutePages::RouteHeaderLink* m_header = nullptr;
};

// Distance to the route and its elevation change.
class RouteDDEScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    RouteDDEScreen(QObject* owner, QWidget* parent);
    ~RouteDDEScreen() override;

    Q_INVOKABLE void Update();

protected:
    void OnLayoutLoaded() override;
    void OnLayoutUnloading() override {}

private:
    RoutePages::RouteHeaderLink* m_header = nullptr;
};

class RouteDescriptionScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    RouteDescriptionScreen(QObject* owner, QWidget* parent);
    ~RouteDescriptionScreen() override;

    Q_INVOKABLE void Update();

protected:
    void OnLayoutLoaded() override;

private:
    RoutePages::RouteHeaderLink* m_header = nullptr;
};

// Area, perimeter and their cost; the map flow draws the route into "MapWidget".
class RouteAreaScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    RouteAreaScreen(QObject* owner, QWidget* parent);
    ~RouteAreaScreen() override;

    Q_INVOKABLE void Update();

protected:
    void OnLayoutLoaded() override;

private:
    RoutePages::RouteHeaderLink* m_header = nullptr;
};

// The route's file, and the device-wide routing method and vehicle routing (the route itself is
// not changed); the combo boxes only while the open map set can route.
class RouteOptionsScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    // The routing method of a vehicle: the only one with a vehicle routing.
    static constexpr int kVehicleMethod = 3;

    RouteOptionsScreen(QObject* owner, QWidget* parent);
    ~RouteOptionsScreen() override;

public slots:
    void OnRouteMethodChanged(int method);
    void OnVehicleRouteTypeChanged(int vehicleRouting);

public:
    Q_INVOKABLE void Update();

protected:
    void OnLayoutLoaded() override;

private:
    void FillCombos();

    RoutePages::RouteHeaderLink* m_header = nullptr;
};

// The media attached to the route, in the media browser, under the route header.
class RouteMediaScreen : public MediaAttachmentBrowserBase {
    Q_OBJECT
public:
    RouteMediaScreen(QObject* owner, QWidget* parent);
    ~RouteMediaScreen() override;

public slots:
    void Update();

protected:
    void OnLayoutLoaded() override;

private:
    RoutePages::RouteHeaderLink* m_header = nullptr;
};

// The route list's sort mode (three radio buttons), the all / favourites toggle and the name
// search. Built, connected and filled at construction.
class RouteSortAndSearchScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    RouteSortAndSearchScreen(QObject* owner, QWidget* parent);
    ~RouteSortAndSearchScreen() override;

    Q_INVOKABLE void Update();
};
