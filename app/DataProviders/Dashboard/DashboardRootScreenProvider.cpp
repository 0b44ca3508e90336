#include "DashboardRootScreenProvider.h"

#include "ActiveRouteServices.h"
#include "IUnitFormatter.h"
#include "PointInfo.h"
#include "ProductConfig.h"
#include "SettingsItems.h"
#include "SettingsSchema.h"
#include "cvnCDataItem.h"
#include "cvnCManager.h"

namespace {

using GuidanceItem = cvnCDataItem<cvnOffRoadGuidanceData_t>;

// CRI_ACTIVE_ROUTE_TYPE, key 0 of the route section.
const uint32_t kActiveRouteTypeId = SettingsSchema::SettingId(SettingsSchema::kCurrentRouteInternal, 0);

// A route point's object type for a geocache.
constexpr int32_t kGeocachePoint = 1;

}  // namespace

const QString DashboardRootScreenProvider::kNoDistance = QStringLiteral("-----");

DashboardRootScreenProvider::DashboardRootScreenProvider()
    : CvnDataConsumer(1, new GuidanceItem(kGuidanceId, true)),
      m_geocaches(DashboardServices::MakeGeocacheSource())
{
    IActiveRouteServices& routes = GetActiveRouteServices();
    if (!routes.HasActiveRoute())
        return;
    const int target = routes.CurrentTargetIndex();
    if (target < 0)
        return;
    PointInfo point;
    if (routes.RoutePoint(target, point) && point.objectType == kGeocachePoint) {
        m_destinationIsGeocache = true;
        m_destinationId = point.objectId;
    }
}

DashboardRootScreenProvider::~DashboardRootScreenProvider()
{
    // The slot uses the kept record: no delivery may still reach it.
    UnsubscribeAll();
}

bool DashboardRootScreenProvider::FollowsAnyRoute()
{
    const int kind = ProductConfig::GetModelKind();
    return kind == 1 || kind == 2;
}

std::shared_ptr<Geocaches::IGeocacheHeaderInfo> DashboardRootScreenProvider::GetDestinationGeocache()
{
    if (!m_destinationIsGeocache || m_geocaches == nullptr)
        return nullptr;
    return m_geocaches->MakeGeocache(m_destinationId);
}

QString DashboardRootScreenProvider::GetActiveRouteType()
{
    SettingItem item(kActiveRouteTypeId, true);
    cvnCSettingValue value;
    if (cvnCManager::GetData(&item) == 0)
        ReadSettingItem(&item, value);
    return QString::number(value.GetInt());
}

void DashboardRootScreenProvider::ConnectDistance(const QObject* receiver, const char* member)
{
    if (m_connected)
        return;
    QObject::connect(this, SIGNAL(distance(QString, QString)), receiver, member);
    const bool guided = FollowsAnyRoute() ? GetActiveRouteServices().HasActiveRoute() : m_destinationIsGeocache;
    if (guided)
        Subscribe(kGuidanceId);
    else
        emit distance(kNoDistance, QString());
    m_connected = true;
}

void DashboardRootScreenProvider::OnDataArrived(int dataId, int index)
{
    if (static_cast<uint32_t>(dataId) != kGuidanceId)
        return;
    if (!ReadItemRecord(FindData(kGuidanceId, index), m_guidance))
        return;
    if (!m_destinationIsGeocache && !FollowsAnyRoute())
        return;
    QString value;
    QString unit;
    if (IUnitFormatter* formatter = GetUnitFormatter())
        formatter->FormatDistanceParts(static_cast<double>(static_cast<int32_t>(m_guidance.distanceToTarget)), value,
                                       unit, false);
    emit distance(value, unit);
}
