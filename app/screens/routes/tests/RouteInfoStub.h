// A route that answers every question with nothing: the route tests' doubles override the few
// answers their screens read.
#pragma once

#include "RouteInterfaces.h"

#include <QPixmap>
#include <QString>

namespace routetest {

class RouteInfoStub : public Routes::IRouteDataInfo {
public:
    int GetKind() override { return 0; }
    UserDataObjects::UdoID_t GetId() override { return 0; }
    QString GetName() override { return {}; }
    QString GetTimeText() override { return {}; }
    QString GetComment() override { return {}; }
    bool IsFavorite() override { return false; }
    bool HasMedia() override { return false; }
    QString GetFilePath() override { return {}; }
    QString GetPointCountText() override { return {}; }
    QString GetLengthText() override { return {}; }
    QString GetElevationDifferenceText() override { return {}; }
    QString GetPerimeterText() override { return {}; }
    QString GetAreaText() override { return {}; }
    void GetAreaCostTexts(QString&, QString&) override {}
    Routes::IRoutePointsPtr GetPoints() override { return {}; }
    bool HasMoreThanOnePoint() override { return false; }
    int GetMaxPointCount() override { return 0; }
    QPixmap GetIcon(int, int) override { return {}; }
};

}  // namespace routetest
