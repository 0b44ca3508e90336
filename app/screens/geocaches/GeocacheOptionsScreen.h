// One geocache's options: the file that holds it, the route type (the routing-method setting)
// and, for vehicles only, the route method (the vehicle-routing setting), the global route
// options and Delete. The screen writes nothing: every choice is a signal to the flow.
#pragma once

#include "GeocacheInterfaces.h"
#include "TescaBaseScreen.h"

#include <memory>

class ICommonSettings;

class GeocacheOptionsScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    // The route type that needs a route method.
    static constexpr int kVehicle = 3;

    // routingMethod: the routing-method setting at creation (0 to 3). settings: where the route
    // names and values come from; null takes the process's common settings.
    GeocacheOptionsScreen(Geocaches::IGeocacheInfoPtr geocache, int routingMethod, QObject* owner, QWidget* parent,
                          ICommonSettings* settings = nullptr);
    ~GeocacheOptionsScreen() override;

signals:
    void GlobalRouteOptionsInvoked(int routeType, int routeMethod);
    void RouteTypeMethodChanged(Geocaches::IGeocacheInfoPtr& geocache, int routeType, int routeMethod);
    void ContextMenuClicked(Geocaches::IGeocacheInfoPtr& geocache);
    void DeleteCache(Geocaches::IGeocacheInfoPtr& geocache);

public slots:
    void OnRouteTypeChanged(int index);
    void OnRouteMethodChanged(int index);
    void OnRouteOptionsClicked();
    void OnContextMenu();
    void OnDeleteClicked();

protected:
    void OnLayoutLoaded() override;
    void OnLayoutUnloading() override;

private:
    class SettingsHold;
    ICommonSettings* Settings() const;

    std::unique_ptr<SettingsHold> m_hold;
    int m_routingMethod;
    Geocaches::IGeocacheInfoPtr m_geocache;
    ICommonSettings* m_settings;
};
