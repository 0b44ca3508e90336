// The route manager and the route calculation manager for the providers' tests: a route the
// test sets up field by field, the points it holds (each index asked for is recorded), and the
// trip status with the object that announces its changes. Not installed by itself: a test
// installs it with SetActiveRouteServices.
//
// It carries a Q_OBJECT: a program that includes it lists this header among its sources, with
// AUTOMOC on.
#pragma once

#include "ActiveRouteServices.h"
#include "PointInfo.h"

#include <QObject>

#include <map>
#include <memory>
#include <vector>

// Sends ActiveTripStatus(int) when the test emits it, as the route calculation manager does.
class FakeTripStatusSource : public QObject {
    Q_OBJECT
signals:
    void ActiveTripStatus(int status);
};

class FakeActiveRouteServices : public IActiveRouteServices {
public:
    bool HasActiveRoute() override { return active; }
    bool ActiveRoute(ActiveRouteState& out) override
    {
        if (!active)
            return false;
        out = state;
        return true;
    }
    int CurrentTargetIndex() override { return active ? state.currentPointIndex : -1; }
    bool RoutePoint(int index, PointInfo& point) override
    {
        asked.push_back(index);
        const auto found = points.find(index);
        if (!active || found == points.end())
            return false;
        point = found->second;
        return true;
    }
    QObject* RouteCalculationManager() override { return &calculation; }
    int ActiveTripStatus() override { return tripStatus; }
    std::shared_ptr<const IRouteManeuverTable> ActiveManeuverTable() override { return table; }

    // An active route from the origin to one point, its current one.
    void Route(double originLatitude, double originLongitude, double latitude, double longitude)
    {
        active = true;
        state.currentPointIndex = 1;
        state.originLatitude = originLatitude;
        state.originLongitude = originLongitude;
        PointInfo point;
        point.latitude = latitude;
        point.longitude = longitude;
        points[1] = point;
    }

    bool active = false;
    ActiveRouteState state;
    std::map<int, PointInfo> points;
    std::vector<int> asked;
    FakeTripStatusSource calculation;
    int tripStatus = 0;
    std::shared_ptr<const IRouteManeuverTable> table;
};
