// Where the program's new routes start: the receiver's position with the elevation that the
// altimeter source setting names (the GPS fix, the map's elevation data or the barometric
// altitude), so that an unstarted go-to's climb is counted from the elevation the user chose.
// Installed by main with the route manager, taken back with it; again is harmless.
#pragma once

class RoutePositionInstallation {
public:
    RoutePositionInstallation();
    ~RoutePositionInstallation() { Uninstall(); }
    RoutePositionInstallation(const RoutePositionInstallation&) = delete;
    RoutePositionInstallation& operator=(const RoutePositionInstallation&) = delete;

    void Uninstall();

private:
    bool m_installed = true;
};
