// The flow of the stored routes (type "RouteListFlow"). As "RouteList" (the main menu's) it shows
// the route list with its sort and search page and context menu, and leads away from it: a
// route's details and a new route (the route details flow), the map preview, guidance along a
// route, import, export and deleting all routes. As "MainRouteListFlow" the media flow uses the
// same list to attach a file to the route the user picks.
//
// The screens ask the flow for the list and the sort state and call its slots by signature, so
// their names are an interface.
#pragma once

#include "RouteInterfaces.h"
#include "UIFlowMngr.h"

#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>

class RouteListScreen;
class RouteSortAndSearchScreen;

// What the flow works over; each empty member takes the program's.
struct RouteListFlowServices {
    // The sender of SigSdCardRemove(QString) (the system manager).
    std::function<QObject*()> systemManager;
    // A modal box over the parent; true when accepted.
    std::function<bool(QWidget*, const QString&, const QString&, unsigned, int)> showMessageBox;
    // The routes' data manager the flow owns.
    std::function<Routes::IRoutesDataManagerPtr()> dataManager;
};

class RouteListFlowMngr : public UIFlowMngr {
    Q_OBJECT
public:
    explicit RouteListFlowMngr(QWidget* parent = nullptr, RouteListFlowServices services = {});
    ~RouteListFlowMngr() override;

    // List mode: the list screen with Go buttons; a row opens the route's details.
    void Start() override;

    RouteListScreen* ListScreen() const { return m_listScreen; }
    RouteSortAndSearchScreen* SortScreen() const { return m_sortScreen; }
    const Routes::IRouteDataInfoListPtr& List() const { return m_list; }
    const Routes::IRoutesSSManagerPtr& State() const { return m_state; }
    uint32_t StateSetting() const { return m_stateSetting; }

signals:
    // The list screen's row choice, re-emitted; list mode and picker mode connect their own slot.
    void ItemClicked(int row);

public slots:
    void OnRouteSelected(int row);
    void OnPreviewRoute(int row);
    void OnGoRouteClicked(int row);
    void AttachMode_OnItemSelected(int row);
    void OnBackButton();
    void OnContextMenu();
    void OnSortAndSearch();
    void OnAddRoute();
    void OnImport();
    void OnExport();
    void OnDeleteAll();
    void OnDeleteAllMboxConfirm(int answer);
    void OnViewAll();
    void OnBackFromSortClick();
    void OnShowAll();
    void OnShowFavorites();
    void OnSortByNearest();
    void OnSortByDate();
    void OnSortByName();
    void OnSearchByName();
    void DoUpdateList();
    void DoApplySortAndSearchFilter();
    void DoRecreateList();
    void OnRemoveSDCard(QString root);
    void OnMapCanceled();

public:
    // Picker mode: the file goes to the route the user picks.
    Q_INVOKABLE void AttachMediaToRoute(QString& path);
    Q_INVOKABLE void QuerySSInterface(Routes::IRoutesSSManagerPtr* state);
    Q_INVOKABLE void QueryListInterface(Routes::IRouteDataInfoListPtr* list);

private:
    // The row's route opened for editing; null outside the list or when it cannot be read.
    Routes::IRouteDataPtr OpenRow(int row);
    // The details flow handed back to this list when it ends, and this flow hidden meanwhile.
    void FollowDetailsFlow(UIFlowMngr* details);
    // Whether the sort state differs from the default one (name search left out).
    bool IsOffDefault();
    void RefreshSortScreen();
    bool SaveState();

    RouteListFlowServices m_services;
    Routes::IRoutesDataManagerPtr m_data;
    Routes::IRoutesSSManagerPtr m_state;
    Routes::IRouteDataInfoListPtr m_list;
    QPointer<RouteListScreen> m_listScreen;
    QPointer<RouteSortAndSearchScreen> m_sortScreen;
    QString m_attachPath;
    uint32_t m_stateSetting;
};

// The factory of the flow type's row.
UIFlowMngr* CreateRouteListFlow();

// The media flow's way to attach a file to a route: "MainRouteListFlow" in picker mode, shown; null
// when the flow or the invocation failed.
UIFlowMngr* RouteListFlowAttachMedia(const QString& path);
