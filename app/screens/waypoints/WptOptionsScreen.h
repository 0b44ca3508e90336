// Where the waypoint came from, and the routing method and vehicle routing used to go to it.
// The two combo boxes change the device-wide routing settings, not the waypoint.
#pragma once

#include "WptDataScreen.h"

class WptOptionsScreen : public WptDataScreen {
    Q_OBJECT
public:
    WptOptionsScreen(QObject* owner, QWidget* parent, Waypoints::IWaypointPtr waypoint);
    ~WptOptionsScreen() override;

    void SetWaypointOptions(const Waypoints::IWaypointPtr& waypoint, bool creation, ICommonSettings* settings);
    // Only while the open map set supports routing: the vehicle combo shows for method 3.
    void ShowRoutingMethod(int method);

    // The routing method of a vehicle.
    static constexpr int kVehicleMethod = 3;

public slots:
    void OnActivatedRouteType(int method);
    void OnActivatedRouteMethod(int vehicleRouting);
    void OnOptionsClicked();

protected:
    void OnLayoutLoaded() override;

private:
    ICommonSettings* m_settings = nullptr;
};
