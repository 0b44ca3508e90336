#include "VehicleInfoProvider.h"

#include "IUnitFormatter.h"
#include "LdpCommandsManager.h"
#include "SettingsItems.h"
#include "SettingsSchema.h"
#include "cvnCDataItem.h"

#include <algorithm>

namespace {

namespace Key = SettingsSchema::Key;
const uint32_t kRoutingMethodId = SettingsSchema::CurrentSettingId(Key::ROUTING_METHOD);
const uint32_t kDistanceUnitsId = SettingsSchema::CurrentSettingId(Key::DISTANCE_UNITS);

// Positions of the items, in the order they are handed to the consumer base.
constexpr int kManeuverIndex = 0;
constexpr int kStreetIndex = 1;

constexpr int kTripCalculated = VehicleInfoProvider::kTripStarted | VehicleInfoProvider::kRouteCalculated;
constexpr int kTripComplete = kTripCalculated | VehicleInfoProvider::kManeuversAvailable;

QList<cvnData*> ProviderItems()
{
    QList<cvnData*> items;
    items << new cvnCDataItem<cvnCurrentManeuver_t>(VehicleInfoProvider::kCurrentManeuverId, true)
          << new cvnCDataItem<cvnStreetName_t>(VehicleInfoProvider::kCurrentStreetId, true);
    items << MakeSettingItems({kRoutingMethodId, kDistanceUnitsId});
    return items;
}

}  // namespace

VehicleInfoProvider::VehicleInfoProvider() : CvnDataConsumer(ProviderItems())
{
    qRegisterMetaType<IVehicleInfo::VNmode_e>("IVehicleInfo::VNmode_e");
    qRegisterMetaType<IVehicleInfo::Maneuver>("IVehicleInfo::Maneuver");
    IActiveRouteServices& services = GetActiveRouteServices();
    if (QObject* calculation = services.RouteCalculationManager())
        connect(calculation, SIGNAL(ActiveTripStatus(int)), this, SLOT(OnActiveTripStatus(int)));
    // Through the event loop: the mode is recomputed after the settings delivery has returned.
    connect(this, &VehicleInfoProvider::SigPrivateRouteModeChanged, this, &VehicleInfoProvider::OnRouteModeChanged,
            Qt::QueuedConnection);
    m_tripStatus = services.ActiveTripStatus();
    Subscribe(kRoutingMethodId);
    Subscribe(kDistanceUnitsId);
}

VehicleInfoProvider::~VehicleInfoProvider()
{
    // The slot reads the kept records: no delivery may reach them while this object is torn down.
    UnsubscribeAll();
}

bool VehicleInfoProvider::IsItemSubscribed(uint32_t dataId) const
{
    if (dataId == kCurrentManeuverId)
        return IsSubscribed(kManeuverIndex);
    if (dataId == kCurrentStreetId)
        return IsSubscribed(kStreetIndex);
    return false;
}

bool VehicleInfoProvider::ConnectCounted(const char* signal, QObject* receiver, const char* slot, uint32_t dataId,
                                         int& count)
{
    if (receiver == nullptr || slot == nullptr)
        return false;
    if (!QObject::connect(this, signal, receiver, NormalizedMember(slot).constData(), Qt::AutoConnection))
        return false;
    Subscribe(dataId);
    // The first receiver gets the value with the next update; a later one at once.
    if (count > 0)
        EmitCounted(dataId);
    ++count;
    return true;
}

bool VehicleInfoProvider::DisconnectCounted(const char* signal, QObject* receiver, const char* slot, uint32_t dataId,
                                            int& count)
{
    if (receiver != nullptr && slot != nullptr)
        QObject::disconnect(this, signal, receiver, NormalizedMember(slot).constData());
    if (count-- <= 1) {
        Unsubscribe(dataId);
        count = 0;
    }
    return true;
}

void VehicleInfoProvider::EmitCounted(uint32_t dataId)
{
    if (dataId == kCurrentStreetId)
        emit CurrentStreet(CurrentStreetText());
    else
        emit CurrentManeuver(CurrentManeuverValue());
}

bool VehicleInfoProvider::ConnectCurrentStreet(QObject* receiver, const char* slot)
{
    return ConnectCounted(SIGNAL(CurrentStreet(QString)), receiver, slot, kCurrentStreetId, m_streetConnections);
}

bool VehicleInfoProvider::DisconnectCurrentStreet(QObject* receiver, const char* slot)
{
    return DisconnectCounted(SIGNAL(CurrentStreet(QString)), receiver, slot, kCurrentStreetId, m_streetConnections);
}

bool VehicleInfoProvider::ConnectCurrentManeuver(QObject* receiver, const char* slot)
{
    return ConnectCounted(SIGNAL(CurrentManeuver(IVehicleInfo::Maneuver)), receiver, slot, kCurrentManeuverId,
                          m_maneuverConnections);
}

bool VehicleInfoProvider::DisconnectCurrentManeuver(QObject* receiver, const char* slot)
{
    return DisconnectCounted(SIGNAL(CurrentManeuver(IVehicleInfo::Maneuver)), receiver, slot, kCurrentManeuverId,
                             m_maneuverConnections);
}

bool VehicleInfoProvider::ConnectVNmode(QObject* receiver, const char* slot)
{
    if (receiver == nullptr || slot == nullptr)
        return false;
    if (!QObject::connect(this, SIGNAL(VNmode(IVehicleInfo::VNmode_e)), receiver, NormalizedMember(slot).constData()))
        return false;
    emit VNmode(ComputeMode());
    return true;
}

bool VehicleInfoProvider::DisconnectVNmode(QObject* receiver, const char* slot)
{
    if (receiver == nullptr || slot == nullptr)
        return false;
    return QObject::disconnect(this, SIGNAL(VNmode(IVehicleInfo::VNmode_e)), receiver,
                               NormalizedMember(slot).constData());
}

bool VehicleInfoProvider::ConnectCurrentManeuverIDX(QObject* receiver, const char* slot)
{
    if (receiver == nullptr || slot == nullptr)
        return false;
    if (!QObject::connect(this, SIGNAL(CurrentManeuverIDX(int)), receiver, NormalizedMember(slot).constData()))
        return false;
    emit CurrentManeuverIDX(m_maneuver.index);
    return true;
}

bool VehicleInfoProvider::DisconnectCurrentManeuverIDX(QObject* receiver, const char* slot)
{
    if (receiver == nullptr || slot == nullptr)
        return false;
    return QObject::disconnect(this, SIGNAL(CurrentManeuverIDX(int)), receiver, NormalizedMember(slot).constData());
}

IVehicleInfo::VNmode_e VehicleInfoProvider::ComputeMode()
{
    VNmode_e mode = kOnRoad;
    if (m_routingMethod == 0)
        mode = kOffRoad;
    else if ((m_tripStatus & kTripCalculated) == kTripCalculated)
        mode = kOnRoadRoute;
    // Guided road routes are for bikes and vehicles (methods 2 and 3); the commands manager
    // keeps what it was told across its objects.
    const int guided = mode == kOnRoadRoute && m_routingMethod > 1 ? 1 : 0;
    LdpCommandsManager().SetRoadMode(guided, m_routingMethod > 0 ? 1 : 0);
    return mode;
}

QString VehicleInfoProvider::CurrentStreetText() const
{
    if ((m_tripStatus & kTripStarted) != 0 && (m_tripStatus & kManeuversAvailable) == 0)
        return tr("Calculating Route...");
    if (m_streetConnections > 0) {
        const std::u16string_view name = m_street.View();
        if (!name.empty())
            return QString::fromUtf16(name.data(), static_cast<qsizetype>(name.size()));
    }
    return QString();
}

int VehicleInfoProvider::IconNumber(int type, int subType, bool flag) const
{
    switch (type) {
    case 1:
    case 2: return 19;
    case 3: return 10;
    case 4:
    case 12:
    case 13: return 1;
    case 5:
    case 6: return flag ? 15 : 16;
    case 7: return subType == 1 ? 4 : subType == 2 ? 8 : 2;
    case 8: return subType == 1 ? 5 : subType == 2 ? 9 : 3;
    case 9: return flag ? 6 : 7;
    case 10: return subType == 5 ? 14 : 11;
    case 11: return subType == 5 ? 13 : 12;
    case 14:
    case 15: return subType == 3 ? 4 : subType == 4 ? 5 : 1;
    case 16:
    case 17: return subType == 3 ? 4 : 5;
    case 18: return flag ? 18 : 17;
    case 19:
    case 20: {
        // A point-to-point route with points still ahead.
        IActiveRouteServices& services = GetActiveRouteServices();
        ActiveRouteState route;
        if (services.HasActiveRoute() && services.ActiveRoute(route) && route.kind == 1 &&
            route.currentPointIndex < route.pointCount - 1)
            return 20;
        return 21;
    }
    case 21:
    case 22: return 20;
    default: return 1;
    }
}

IVehicleInfo::Maneuver VehicleInfoProvider::MakeManeuver(const QString& text, int32_t distance, int32_t time,
                                                         int icon) const
{
    Maneuver maneuver;
    maneuver.text = text;
    maneuver.icon = icon;
    if (IUnitFormatter* formatter = GetUnitFormatter()) {
        maneuver.distance = formatter->FormatDistanceText(static_cast<double>(distance), true);
        maneuver.time = formatter->FormatDuration(static_cast<unsigned>(std::max<int32_t>(time, 0)));
    }
    return maneuver;
}

IVehicleInfo::Maneuver VehicleInfoProvider::CurrentManeuverValue() const
{
    const char16_t* text = m_maneuver.Text();
    return MakeManeuver(text != nullptr ? QString::fromUtf16(text) : QString(), m_maneuver.distance, m_maneuver.time,
                        IconNumber(m_maneuver.type, m_maneuver.subType, m_maneuver.flag != 0));
}

void VehicleInfoProvider::ClearTurnList()
{
    m_turnList.clear();
    m_tableEntriesRead = 0;
}

const QList<IVehicleInfo::Maneuver>& VehicleInfoProvider::GetManeuverList()
{
    if ((m_tripStatus & kTripComplete) != kTripComplete)
        return m_turnList;
    std::shared_ptr<const IRouteManeuverTable> table = GetActiveRouteServices().ActiveManeuverTable();
    if (table != m_heldTable) {
        ClearTurnList();
        m_heldTable = std::move(table);
    }
    if (m_heldTable == nullptr)
        return m_turnList;
    // Only what the table gained since the last call.
    const int count = m_heldTable->Count();
    for (; m_tableEntriesRead < count; ++m_tableEntriesRead) {
        RouteManeuverRecord record;
        if (m_heldTable->Read(m_tableEntriesRead, record))
            m_turnList.append(MakeManeuver(record.name, record.distance, record.time,
                                           IconNumber(record.type, record.subType, record.flag != 0)));
    }
    return m_turnList;
}

void VehicleInfoProvider::OnDataArrived(int dataId, int index)
{
    const auto id = static_cast<uint32_t>(dataId);
    cvnData* item = FindData(id, index);
    if (item == nullptr)
        return;
    if (id == kCurrentStreetId) {
        if (ReadItemRecord(item, m_street))
            emit CurrentStreet(CurrentStreetText());
        return;
    }
    if (id == kCurrentManeuverId) {
        auto* typed = dynamic_cast<cvnCDataItem<cvnCurrentManeuver_t>*>(item);
        if (typed == nullptr || typed->Lock() != 0)
            return;
        m_maneuver.Assign(typed->Record());
        typed->Unlock();
        emit CurrentManeuver(CurrentManeuverValue());
        emit CurrentManeuverIDX(m_maneuver.index);
        return;
    }
    if (id == kDistanceUnitsId) {
        // The next GetManeuverList rebuilds every entry in the new unit.
        ClearTurnList();
        return;
    }
    if (id == kRoutingMethodId) {
        cvnCSettingValue value;
        if (!ReadSettingItem(item, value))
            return;
        const int method = value.GetInt();
        if (method != m_routingMethod)
            emit SigPrivateRouteModeChanged(method);
    }
}

void VehicleInfoProvider::OnRouteModeChanged(int method)
{
    m_routingMethod = method;
    emit VNmode(ComputeMode());
    emit CurrentStreet(CurrentStreetText());
}

void VehicleInfoProvider::OnActiveTripStatus(int status)
{
    m_tripStatus = status;
    emit VNmode(ComputeMode());
    emit CurrentStreet(CurrentStreetText());
}
