#include "RouteViewProviders.h"

#include "CCurrentPositionProvider.h"
#include "CElevationRetriever.h"
#include "CPositionInfo.h"
#include "CRouteManager.h"
#include "CvnDataConsumer.h"
#include "IUnitFormatter.h"
#include "MapServiceLinks.h"
#include "SettingsItems.h"
#include "SettingsSchema.h"
#include "cvnCRouteCalculationManager.h"
#include "cvnCSettingValue.h"

#include <QDateTime>

namespace {

constexpr uint32_t kAltimeterSourceId = SettingsSchema::CurrentSettingId(SettingsSchema::Key::ALTIMETER_SOURCE);

GeoPosition PositionOf(const PointInfo& point, double elevation)
{
    GeoPosition position;
    position.longitude = point.longitude;
    position.latitude = point.latitude;
    position.altitude = elevation;
    return position;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

CRouteInfo::CRouteInfo(const RouteManager::IRoutePtrConst& route, CCurrentPositionProvider* provider)
    : m_provider(provider), m_route(route)
{
}

CRouteInfo::~CRouteInfo()
{
    m_settings.reset();
    if (m_ownsProvider)
        delete m_provider;
}

CCurrentPositionProvider* CRouteInfo::PositionProvider()
{
    if (m_provider == nullptr) {
        m_provider = new CCurrentPositionProvider;
        m_ownsProvider = true;
    }
    return m_provider;
}

CElevationRetriever* CRouteInfo::Retriever()
{
    if (!m_retriever)
        m_retriever = std::make_unique<CElevationRetriever>();
    return m_retriever.get();
}

void CRouteInfo::SetElevationRetriever(std::unique_ptr<CElevationRetriever> retriever)
{
    m_retriever = std::move(retriever);
}

int CRouteInfo::AltimeterSource()
{
    if (!m_settings) {
        m_settings = std::make_unique<CvnDataConsumer>(MakeSettingItems({kAltimeterSourceId}));
        QObject::connect(m_settings.get(), &CvnDataConsumer::DataArrived, m_settings.get(),
                         [this](int dataId, int index) { OnAltimeterSource(dataId, index); });
        m_settings->SubscribeAll();
    }
    return m_altimeterSource == kSourceUnread ? 0 : m_altimeterSource;
}

void CRouteInfo::OnAltimeterSource(int dataId, int index)
{
    cvnCSettingValue value;
    if (static_cast<uint32_t>(dataId) != kAltimeterSourceId ||
        !ReadSettingItem(m_settings->FindData(kAltimeterSourceId, index), value) ||
        value.GetKind() != cvnCSettingValue::kInt)
        return;
    const int32_t source = value.GetInt();
    if (source >= 0 && source < kSourceUnread)
        m_altimeterSource = static_cast<uint8_t>(source);
}

bool CRouteInfo::GetBounds(RouteManager::RouteCorner& northWest, RouteManager::RouteCorner& southEast) const
{
    return !m_route.isNull() && m_route->GetBounds(northWest, southEast);
}

double CRouteInfo::GetPointElevation(const PointInfo& point)
{
    if (point.objectType == 0 || point.objectType == 1)
        return point.altitude;
    return Retriever()->GetElevation(point.latitude, point.longitude);
}

std::unique_ptr<UserDataObjects::CPositionInfo> CRouteInfo::GetPointObject(int index)
{
    PointInfo point;
    if (m_route.isNull() || !m_route->GetPoint(index, point))
        return nullptr;
    return std::make_unique<UserDataObjects::CPositionInfo>(PositionOf(point, GetPointElevation(point)),
                                                            PositionProvider());
}

double CRouteInfo::GetElevationChange()
{
    if (m_route.isNull())
        return 0.0;
    if (m_route->AsPointListRoute() != nullptr) {
        if (AltimeterSource() != 1)
            return m_route->GetElevationChange();
        PointInfo first;
        PointInfo last;
        if (!m_route->GetPoint(0, first) || !m_route->GetPoint(m_route->GetPointCount() - 1, last))
            return 0.0;
        CElevationRetriever* retriever = Retriever();
        if (!retriever->IsReady())
            return m_route->GetElevationChange();
        double a = retriever->GetElevation(first.latitude, first.longitude);
        double b = retriever->GetElevation(last.latitude, last.longitude);
        if (a == CElevationRetriever::kNoElevation)
            a = first.altitude;
        if (b == CElevationRetriever::kNoElevation)
            b = last.altitude;
        return b - a;
    }
    if (const RouteManager::IGotoRoute* goTo = m_route->AsGotoRoute()) {
        const PointInfo* destination = goTo->GetDestination();
        if (destination == nullptr)
            return 0.0;
        const RouteManager::RoutePosition start = m_route->GetStartPosition();
        GeoPosition from;
        from.longitude = start.longitude;
        from.latitude = start.latitude;
        from.altitude = start.elevation;
        CCurrentPositionProvider* provider = PositionProvider();
        return provider->GetElevation(false, PositionOf(*destination, destination->altitude)) -
               provider->GetElevation(false, from);
    }
    return 0.0;
}

int CRouteInfo::GetTimeOnActiveRoute()
{
    IRouteManagerLink* link = GetRouteManagerLink();
    const RouteManager::IRoutePtrConst route = link != nullptr ? link->GetActiveRoute() : RouteManager::IRoutePtrConst();
    if (route.isNull())
        return 0;
    const QDateTime start = route->GetStartTime();
    if (!start.isValid())
        return 0;
    return static_cast<int>(start.secsTo(QDateTime::currentDateTimeUtc()));
}

bool CRouteInfo::GetRouteBounds(const RouteManager::IRoutePtrConst& route, RouteManager::RouteCorner& northWest,
                                RouteManager::RouteCorner& southEast)
{
    CRouteInfo info(route, nullptr);
    return info.GetBounds(northWest, southEast);
}

// ---------------------------------------------------------------------------------------------

CRouteViewProviderBase::CRouteViewProviderBase(QObject* parent)
    : QObject(parent), m_provider(std::make_unique<CCurrentPositionProvider>()),
      m_info(std::make_unique<CRouteInfo>(RouteManager::IRoutePtrConst(), m_provider.get()))
{
}

CRouteViewProviderBase::~CRouteViewProviderBase()
{
    m_info.reset();
    m_provider.reset();
}

QString CRouteViewProviderBase::GetDistanceText()
{
    if (m_route.isNull())
        return QString();
    if (m_route->AsGotoRoute() != nullptr) {
        const std::unique_ptr<UserDataObjects::CPositionInfo> destination = m_info->GetPointObject(0);
        return destination ? destination->GetDistanceText() : QString();
    }
    IUnitFormatter* formatter = GetUnitFormatter();
    return formatter != nullptr ? formatter->FormatDistanceText(m_route->GetLength(), false) : QString();
}

QString CRouteViewProviderBase::GetElevationText()
{
    if (m_route.isNull())
        return QString();
    if (m_route->AsGotoRoute() != nullptr) {
        const std::unique_ptr<UserDataObjects::CPositionInfo> destination = m_info->GetPointObject(0);
        return destination ? destination->GetAltitudeDifferenceText() : QString();
    }
    IUnitFormatter* formatter = GetUnitFormatter();
    return formatter != nullptr ? formatter->FormatElevation(m_info->GetElevationChange(), false) : QString();
}

bool CRouteViewProviderBase::GetBounds(RouteManager::RouteCorner& northWest, RouteManager::RouteCorner& southEast) const
{
    return m_info->GetBounds(northWest, southEast);
}

RouteManager::IPointListRoute* CRouteViewProviderBase::SteppableRoute() const
{
    if (m_route.isNull() || m_route->GetRouteType() == RouteManager::kTrackRoute)
        return nullptr;
    // The provider steps the route it shows; the route objects guard their own state.
    return const_cast<RouteManager::IPointListRoute*>(m_route->AsPointListRoute());
}

bool CRouteViewProviderBase::HasNextPoint() const
{
    const RouteManager::IPointListRoute* route = SteppableRoute();
    if (route == nullptr)
        return false;
    const int index = m_route->GetCurrentPointIndex();
    return index >= 0 && index < m_route->GetPointCount() - 1;
}

bool CRouteViewProviderBase::HasPreviousPoint() const
{
    return SteppableRoute() != nullptr && m_route->GetCurrentPointIndex() > 0;
}

bool CRouteViewProviderBase::PreviousPoint()
{
    RouteManager::IPointListRoute* route = SteppableRoute();
    return route != nullptr && route->PreviousPoint();
}

bool CRouteViewProviderBase::NextPoint()
{
    RouteManager::IPointListRoute* route = SteppableRoute();
    return route != nullptr && route->NextPoint();
}

void CRouteViewProviderBase::SetRoute(const RouteManager::IRoutePtrConst& route)
{
    m_route = route;
    m_info->SetRoute(route);
}

// ---------------------------------------------------------------------------------------------

CActiveRouteViewProvider::CActiveRouteViewProvider(CRouteManager* manager, QObject* parent)
    : CRouteViewProviderBase(parent), m_manager(manager)
{
    if (manager == nullptr)
        return;
    connect(manager, &CRouteManager::sigRouteStarted, this, &CActiveRouteViewProvider::OnRouteStarted);
    connect(manager, &CRouteManager::sigRouteStopped, this, &CActiveRouteViewProvider::OnRouteStopped);
    if (manager->HasActiveRoute())
        SetRoute(manager->GetActiveRoute());
}

void CActiveRouteViewProvider::OnRouteStarted(RouteManager::IRoutePtrConst)
{
    // The manager's route, which may be a converted one.
    if (m_manager != nullptr)
        SetRoute(m_manager->GetActiveRoute());
}

void CActiveRouteViewProvider::OnRouteStopped(RouteManager::IRoutePtrConst) { SetRoute({}); }

// ---------------------------------------------------------------------------------------------

CRoutePreviewProvider::CRoutePreviewProvider(CRouteManager* manager, QObject* parent)
    : CRouteViewProviderBase(parent), m_manager(manager)
{
}

bool CRoutePreviewProvider::ConnectDistance(QObject* receiver, const char* slot)
{
    if (!connect(this, SIGNAL(sigDistance(QString)), receiver, slot))
        return false;
    emit sigDistance(m_distance);
    return true;
}

bool CRoutePreviewProvider::ConnectAddInfo(QObject* receiver, const char* slot)
{
    if (!connect(this, SIGNAL(sigAddInfo(QString)), receiver, slot))
        return false;
    emit sigAddInfo(m_addInfo);
    return true;
}

bool CRoutePreviewProvider::ConnectDescription(QObject* receiver, const char* slot)
{
    if (!connect(this, SIGNAL(sigDescription(QString)), receiver, slot))
        return false;
    emit sigDescription(m_description);
    return true;
}

bool CRoutePreviewProvider::ConnectName(QObject* receiver, const char* slot)
{
    if (!connect(this, SIGNAL(sigName(QString)), receiver, slot))
        return false;
    emit sigName(m_name);
    return true;
}

bool CRoutePreviewProvider::ConnectDestIcon(QObject* receiver, const char* slot, int width, int height)
{
    if (!connect(this, SIGNAL(sigDestIcon(QPixmap)), receiver, slot))
        return false;
    PointInfo last;
    if (LastPoint(last))
        m_icon = last.icon.GetPixmap(width, height);
    m_iconWidth = width;
    m_iconHeight = height;
    emit sigDestIcon(m_icon);
    return true;
}

bool CRoutePreviewProvider::LastPoint(PointInfo& point) const
{
    return !m_route.isNull() && m_route->GetPoint(m_route->GetPointCount() - 1, point);
}

void CRoutePreviewProvider::SetRoute(const RouteManager::IRoutePtrConst& route)
{
    CRouteViewProviderBase::SetRoute(route);
    cvnCRouteCalculationManager* calculation = nullptr;
    if (m_manager != nullptr) {
        m_manager->PreviewRoute(route);
        calculation = m_manager->GetCalculationManager();
        connect(calculation, &cvnCRouteCalculationManager::PreviewRouteStatus, this,
                &CRoutePreviewProvider::OnRoutePreviewStatus, Qt::UniqueConnection);
    }
    m_distance = GetDistanceText();
    m_addInfo = GetElevationText();
    emit sigDistance(m_distance);
    emit sigAddInfo(m_addInfo);
    if (calculation != nullptr)
        OnRoutePreviewStatus(calculation->PreviewStatus());
    PointInfo last;
    const bool hasLast = LastPoint(last);
    m_description = hasLast ? last.secondText : QString();
    emit sigDescription(m_description);
    m_name = hasLast ? last.name : QString();
    emit sigName(m_name);
    if (m_iconWidth > 0 && m_iconHeight > 0) {
        m_icon = hasLast ? last.icon.GetPixmap(m_iconWidth, m_iconHeight) : QPixmap();
        emit sigDestIcon(m_icon);
    }
}

bool CRoutePreviewProvider::Go()
{
    if (m_route.isNull() || m_manager == nullptr)
        return false;
    m_manager->StopActiveRoute();
    // The manager takes the route to guide it.
    return m_manager->StartRoute(qSharedPointerConstCast<RouteManager::IRoute>(m_route), true);
}

void CRoutePreviewProvider::OnRoutePreviewStatus(int status)
{
    bool fromResult = false;
    if ((status & 1) != 0 && (status & 8) != 0 && m_manager != nullptr) {
        const cvnATCHelper::Triple* triple = m_manager->GetCalculationManager()->FindRequestData(0, 0);
        const auto* data = triple != nullptr ? dynamic_cast<const RouteCalculation::RouteData*>(triple->route.Get())
                                             : nullptr;
        IUnitFormatter* formatter = GetUnitFormatter();
        if (data != nullptr && formatter != nullptr) {
            const double seconds = data->TravelSeconds();
            m_addInfo = formatter->FormatDuration(seconds > 0 ? static_cast<unsigned>(seconds + 0.5) : 0u);
            m_distance = formatter->FormatDistanceText(data->DistanceMetres(), false);
            fromResult = true;
        }
    }
    if (!fromResult) {
        m_distance = GetDistanceText();
        m_addInfo = GetElevationText();
    }
    emit sigAddInfo(m_addInfo);
    emit sigDistance(m_distance);
}
