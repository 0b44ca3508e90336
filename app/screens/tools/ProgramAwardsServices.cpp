#include "ProgramAwardsServices.h"

#include "AppEnvironment.h"
#include "AwardsFlowMngr.h"
#include "BusSettings.h"
#include "CAwardsPageBuilder.h"
#include "ExecMessageBoxFlow.h"
#include "IRoute.h"
#include "ISystemSettings.h"
#include "MapServiceLinks.h"
#include "ProductConfig.h"
#include "ResourceManager.h"
#include "RouteViewProviders.h"
#include "SettingsAccessors.h"
#include "SettingsSchema.h"
#include "SystemManager.h"
#include "TescaManager.h"
#include "cvnCSettingValue.h"
#include "cvnSavedSettingsComponent.h"


#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

namespace {

const uint32_t kAwardsOnOffId = SettingsSchema::CurrentSettingId(SettingsSchema::Key::AWARDS_ON_OFF);
const uint32_t kDistanceUnitsId = SettingsSchema::CurrentSettingId(SettingsSchema::Key::DISTANCE_UNITS);
// The styled OK button alone.
constexpr unsigned short kMessageFlags = 16;
// A device path holds at most 260 characters with its end.
constexpr std::size_t kMaxPathChars = 259;
// A key longer than an awards file line can hold never matches.
constexpr qsizetype kMaxKeyChars = 253;
constexpr double kEarthRadius = 6366707.02;  // metres
constexpr double kPi = 3.14159265358979323846;

double Radians(double degrees)
{
    return degrees * kPi / 180.0;
}

// Great-circle distance in metres.
double StraightLine(double lat1, double lon1, double lat2, double lon2)
{
    const double dLat = Radians(lat2 - lat1);
    const double dLon = Radians(lon2 - lon1);
    const double a = std::sin(dLat / 2) * std::sin(dLat / 2) +
                     std::cos(Radians(lat1)) * std::cos(Radians(lat2)) * std::sin(dLon / 2) * std::sin(dLon / 2);
    return 2.0 * kEarthRadius * std::asin(std::sqrt(std::min(1.0, std::max(0.0, a))));
}

// A go-to route's destination, else the last point of the route.
bool Destination(const RouteManager::IRoute& route, double& latitude, double& longitude)
{
    if (const RouteManager::IGotoRoute* goTo = route.AsGotoRoute()) {
        const PointInfo* destination = goTo->GetDestination();
        if (destination == nullptr)
            return false;
        latitude = destination->latitude;
        longitude = destination->longitude;
        return true;
    }
    PointInfo last;
    if (route.GetPointCount() <= 0 || !route.GetPoint(route.GetPointCount() - 1, last))
        return false;
    latitude = last.latitude;
    longitude = last.longitude;
    return true;
}

ResourceManager* Resources()
{
    return SystemManager::Exists() ? SystemManager::Instance()->GetResourceManager() : nullptr;
}

// Left to the program's end: a provider destroyed after the data bus would reach it.
ProgramAwardsServices* g_services = nullptr;
CAwardsProvider* g_provider = nullptr;

}  // namespace

ProgramAwardsServices::ProgramAwardsServices()
{
    GetSettingsRef();
}

ProgramAwardsServices::~ProgramAwardsServices()
{
    ReleaseSettingsRef();
}

bool ProgramAwardsServices::HasAwards()
{
    return ProductConfig::HasAwards();
}

QString ProgramAwardsServices::AwardsFilePathOf(const QString& appDirectory, const char* iniFileName)
{
    // The directory alone would be opened, or made, as the file.
    if (iniFileName == nullptr || strnlen(iniFileName, kMaxPathChars + 1) > kMaxPathChars)
        return QString();
    return appDirectory + QString::fromLatin1(iniFileName);
}

QString ProgramAwardsServices::AwardsFilePath()
{
    return AwardsFilePathOf(AppDirectory(), TescaManager::GetIniString("AWARDS", "IniFileName"));
}

QString ProgramAwardsServices::CompassBkgndPath()
{
    ISystemSettings* settings = GetSystemSettings();
    return settings != nullptr ? settings->GetCompassBkgndPath() : QString();
}

void ProgramAwardsServices::SetCompassBkgndPath(const QString& path)
{
    if (ISystemSettings* settings = GetSystemSettings())
        settings->SetCompassBkgndPath(path);
}

QString ProgramAwardsServices::DefaultCompassBkgndPath()
{
    // Before the resource manager exists: the one it starts with.
    ResourceManager* resources = Resources();
    QString name =
        resources != nullptr ? resources->DefaultCompassBackground() : QStringLiteral("bkgd_Compass_1.mif");
    // The resource manager holds a path; the folder below takes its name alone.
    const qsizetype cut = std::max({name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')),
                                    name.lastIndexOf(QLatin1Char(':'))});
    name = name.mid(cut + 1);
    return AppDirectory() + QStringLiteral("\\APP\\Compass\\") + name;
}

int ProgramAwardsServices::DistanceUnits()
{
    const std::optional<cvnCSettingValue> value = ReadBusSetting(kDistanceUnitsId);
    return value ? value->GetInt() : 0;
}

void ProgramAwardsServices::WriteAwardsOnOff(int on)
{
    if (cvnSavedSettingsComponent* settings = cvnSavedSettingsComponent::Instance())
        settings->SetValue(kAwardsOnOffId, cvnCSettingValue(int32_t {on}));
}

bool ProgramAwardsServices::ActiveRoute(double& straightMetres, int64_t& secondsSinceStart)
{
    straightMetres = 0.0;
    secondsSinceStart = 0;
    IRouteManagerLink* link = GetRouteManagerLink();
    if (link == nullptr || !link->HasActiveRoute())
        return false;
    const RouteManager::IRoutePtrConst route = link->GetActiveRoute();
    if (!route)
        return false;
    const RouteManager::RoutePosition start = route->GetStartPosition();
    double latitude = 0.0;
    double longitude = 0.0;
    if (start.IsSet() && Destination(*route, latitude, longitude)) {
        const double metres = StraightLine(start.latitude, start.longitude, latitude, longitude);
        straightMetres = std::isfinite(metres) ? metres : 0.0;
    }
    secondsSinceStart = std::max<int64_t>(0, CRouteInfo::GetTimeOnActiveRoute());
    return true;
}

QString ProgramAwardsServices::WithHostPictures(const QString& text, const QString& awardsFilePath)
{
    const QString device = QStringLiteral("src=\"") + CAwardsProvider::ImageFolder(awardsFilePath);
    QString result = text;
    result.replace(device, QStringLiteral("src=\"") + CAwardsPageBuilder::PictureFolder(awardsFilePath));
    return result;
}

void ProgramAwardsServices::ShowMessage(const AwardMessage& message, int timeoutMs)
{
    IAwardsProvider* provider = GetAwardsProvider();
    const QString text =
        provider != nullptr ? WithHostPictures(message.text, provider->GetAwardsFilePath()) : message.text;
    ExecMessageBoxFlow(text, message.title, kMessageFlags, message.icon,
                       timeoutMs > 0 ? static_cast<unsigned>(timeoutMs) : 0u);
}

void ProgramAwardsServices::CompassBkgndLoaded()
{
    if (ResourceManager* resources = Resources())
        emit resources->CompassBkgndLoaded();
}

namespace ProgramAwards {

void CreateProvider()
{
    if (g_provider != nullptr || !ProductConfig::HasAwards())
        return;
    g_services = new ProgramAwardsServices;
    g_provider = new CAwardsProvider(g_services);
    SetAwardsProvider(g_provider);
}

void DestroyProvider()
{
    if (GetAwardsProvider() == g_provider)
        SetAwardsProvider(nullptr);
    delete g_provider;
    g_provider = nullptr;
    delete g_services;
    g_services = nullptr;
}

bool HasProvider()
{
    return GetAwardsProvider() != nullptr;
}

int GetGeocacheAwardLevel()
{
    IAwardsProvider* provider = GetAwardsProvider();
    if (provider == nullptr)
        return -1;
    return provider->IsAwardsEnabled() ? provider->CountNonZeroTotals() : 0;
}

int GetFirstAwardCounter()
{
    IAwardsProvider* provider = GetAwardsProvider();
    if (provider == nullptr)
        return 0;
    int regular = 0;
    int ape = 0;
    provider->GetFoundTotals(regular, ape);
    // The counts come from the file: their sum may not fit.
    const long long sum = static_cast<long long>(regular) + ape;
    return static_cast<int>(std::clamp<long long>(sum, 0, std::numeric_limits<int>::max()));
}

bool IsAwardEarned(const QString& award)
{
    IAwardsProvider* provider = GetAwardsProvider();
    if (provider == nullptr || award.isEmpty() || award.size() > kMaxKeyChars)
        return false;
    return provider->GetValue(award.toLatin1(), 0) == 1;
}

}  // namespace ProgramAwards
