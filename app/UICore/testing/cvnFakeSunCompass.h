// The sun-and-moon and compass providers as the screens' tests give them: fixed answers, the
// sun-and-moon connections counted with the last slot asked for.
#pragma once

#include "ICompassDataProvider.h"
#include "ISunMoonProvider.h"

#include <QByteArray>

namespace cvnUICoreTesting {

class FakeSunMoon : public ISunMoonProvider {
public:
    void GetDate(SystemTime*) override {}
    void GetFishHuntTimes(QString*, QString*) override {}
    void GetPosition(double out[3]) override { out[0] = out[1] = out[2] = 0.0; }
    void GetDateTime(QDateTime*) override {}
    void GetSunMoonTimes(QString*, QString*, QString*, QString*, bool) override {}
    int GetFirstDayOfWeek() override { return 1; }
    void SetDate(const SystemTime&) override {}
    void SetDate(const QDate&) override {}
    void SetTime(const SystemTime&) override {}
    void SetPosition(const double[3]) override {}
    void ConnectSunMoonPos(QObject*, const char* member) override
    {
        ++connections;
        lastMember = member;
    }
    void DisconnectSunMoonPos(QObject*, const char*) override { --connections; }

    int connections = 0;
    QByteArray lastMember;
};

class FakeCompassData : public ICompassDataProvider {
public:
    void SetSunMoonPos(cvnSunMoonAzEl_t) override {}
    double GetSunAzimuth() override { return 90.0; }
    double GetMoonAzimuth() override { return 270.0; }
    double GetHeading() override { return 30.0; }
    double GetBearing() override { return 60.0; }
    double GetMapRotation() override { return 0.0; }
    bool HasActiveRoute() override { return false; }
    int GetBearingIconMode() override { return 1; }
    void ConnectUpdate(QObject*, const char*) override {}
};

}  // namespace cvnUICoreTesting
