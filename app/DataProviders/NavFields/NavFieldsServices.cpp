#include "NavFieldsServices.h"

#include "CElevationRetriever.h"
#include "CSunMoonProvider.h"
#include "MapServiceLinks.h"
#include "cvnMagneticDeclination.h"

namespace {

class DefaultNavFieldsServices : public INavFieldsServices {
public:
    bool HasActiveRoute() override { return false; }
    int ActiveRoutePointIndex(bool) override { return -1; }
    bool ActiveRoutePoint(int, NavRoutePoint&) override { return false; }
    void ConnectRouteStatus(QObject*, const char*, bool) override {}
    QObject* RouteCalculationManager() override { return nullptr; }
    int ActiveTripStatus() override { return 0; }
    // A source over the calling thread's map handle for this one answer: the maps may have been
    // reloaded since the last fix.
    double MapElevation(double latitude, double longitude) override
    {
        CElevationRetriever retriever(nullptr, GetElevationSourceMaker());
        return retriever.GetElevation(latitude, longitude);
    }
    bool ActiveTrackProperty(int, double, double, QString&) override { return false; }
    void SunTimes(QString& sunrise, QString& sunset) override
    {
        CSunMoonProvider provider;
        provider.GetSunMoonTimes(&sunrise, &sunset, nullptr, nullptr, false);
    }
    void ConnectMapEngineField(QObject*, const char*, bool, bool) override {}
    float MagneticDeclination(float latitude, float longitude, float year) override
    {
        return cvnMagneticDeclination(latitude, longitude, year);
    }
    cvnHost::SystemTime CurrentUtcTime() override { return cvnHost::GetSystemTime(); }
};

INavFieldsServices* g_services = nullptr;

}  // namespace

void SetNavFieldsServices(INavFieldsServices* services)
{
    g_services = services;
}

INavFieldsServices& GetNavFieldsServices()
{
    static DefaultNavFieldsServices defaults;
    return g_services != nullptr ? *g_services : defaults;
}
