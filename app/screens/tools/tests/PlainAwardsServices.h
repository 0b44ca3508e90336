// Awards services of a device with awards whose settings, route and message boxes answer
// nothing: for tests that only need the awards file.
#pragma once

#include "CAwardsProvider.h"

#include <QString>

#include <cstdint>

class PlainAwardsServices final : public IAwardsServices {
public:
    bool HasAwards() override { return true; }
    QString AwardsFilePath() override { return QStringLiteral("\\App\\Kestra\\Awards.txt"); }
    QString CompassBkgndPath() override { return {}; }
    void SetCompassBkgndPath(const QString&) override {}
    QString DefaultCompassBkgndPath() override { return {}; }
    int DistanceUnits() override { return 0; }
    void WriteAwardsOnOff(int) override {}
    bool ActiveRoute(double&, int64_t&) override { return false; }
    void ShowMessage(const AwardMessage&, int) override {}
    void CompassBkgndLoaded() override {}
};
