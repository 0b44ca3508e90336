// The flow (type "GotoRoutePtListFlow") that lists the points of the active route and lets the
// user choose the point the guidance heads for next. The list screen asks the flow for the
// point-list provider by signature and reports a choice with sigGotoPoint(int).
#pragma once

#include "GotoRoutePtListScreen.h"
#include "IGotoRoutePtListProvider.h"
#include "IRoute.h"
#include "UIFlowMngr.h"

#include <QPointer>

#include <functional>
#include <memory>

class GotoRoutePtListFlowMngr : public UIFlowMngr {
    Q_OBJECT
public:
    // Makes the provider of a route; null when it cannot be made.
    using ProviderMaker = std::function<std::unique_ptr<IGotoRoutePtListProvider>(const RouteManager::IRoutePtr&)>;

    // An empty maker takes the program's (CreateGotoRoutePtListProvider).
    explicit GotoRoutePtListFlowMngr(QWidget* parent = nullptr, ProviderMaker maker = {});
    ~GotoRoutePtListFlowMngr() override;

    // Makes the provider from the route given and shows the list, once; without a provider the
    // flow has nothing to list and sends its back event.
    void Start() override;

    IGotoRoutePtListProvider* Provider() const { return m_provider.get(); }
    GotoRoutePtListScreen* Screen() const { return m_screen; }

protected slots:
    void OnBack();
    void OnGotoPoint(int index);

public:
    Q_INVOKABLE void SetRoute(RouteManager::IRoutePtr route);

protected:
    Q_INVOKABLE void QueryInterface(IGotoRoutePtListProvider** out);
    // The list screen, with the flow as owner and parent.
    virtual GotoRoutePtListScreen* CreateScreen();

private:
    ProviderMaker m_maker;
    RouteManager::IRoutePtr m_route;
    std::unique_ptr<IGotoRoutePtListProvider> m_provider;
    QPointer<GotoRoutePtListScreen> m_screen;
};

// The factory of the flow type's row.
UIFlowMngr* CreateGotoRoutePtListFlow();
