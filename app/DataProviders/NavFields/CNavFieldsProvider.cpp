#include "CNavFieldsProvider.h"

#include "IUnitFormatter.h"
#include "NavFieldsServices.h"
#include "SettingsItems.h"
#include "SettingsSchema.h"
#include "ShellManager.h"
#include "UiClock.h"
#include "cvnCDataItem.h"

#include <QCoreApplication>
#include <QMetaMethod>

#include <cfloat>
#include <stdexcept>

namespace {

namespace Key = SettingsSchema::Key;
using SettingsSchema::CurrentSettingId;

const uint32_t kRoutingMethodId = CurrentSettingId(Key::ROUTING_METHOD);
const uint32_t kNorthReferenceId = CurrentSettingId(Key::NORTH_REFERENCE);
const uint32_t kGpsOnOffId = CurrentSettingId(Key::GPS_ON_OFF);
const uint32_t kAltimeterSourceId = CurrentSettingId(Key::ALTIMETER_SOURCE);
const uint32_t kDistanceUnitsId = CurrentSettingId(Key::DISTANCE_UNITS);
const uint32_t kTimeFormatId = CurrentSettingId(Key::TIME_FORMAT);
const uint32_t kTimeZoneAndDstId = CurrentSettingId(Key::TIME_ZONE_AND_DST);
const uint32_t kTimeZoneShiftAId = CurrentSettingId(Key::TIME_ZONE_SHIFT_A);
const uint32_t kTimeZoneShiftMId = CurrentSettingId(Key::TIME_ZONE_SHIFT_M);
const uint32_t kDaylightSavingId = CurrentSettingId(Key::DAYLIGHT_SAVING);
const uint32_t kDaylightSavingAId = CurrentSettingId(Key::DAYLIGHT_SAVING_A);
const uint32_t kDateFormatId = CurrentSettingId(Key::DATE_FORMAT);

constexpr int kSettingCount = 12;
// Positions of the data items behind the settings, in the order they are made.
constexpr int kAltimeterIndex = kSettingCount;
constexpr int kManeuverIndex = kSettingCount + 1;
constexpr int kTripIndex = kSettingCount + 2;
constexpr int kOdometerIndex = kSettingCount + 3;
constexpr int kFixIndex = kSettingCount + 4;
constexpr int kGuidanceIndex = kSettingCount + 5;

// A row without a source item; kind 40's source is 0.
constexpr uint32_t kNoItem = 0xFFFFFFFFu;
constexpr int kMapEngineKind = 3;
constexpr int kFirstTimeKind = 33;
constexpr int kLastTimeKind = 36;
constexpr int kBatteryKind = 39;

const CNavFieldsProvider::FieldRow kFieldTable[CNavFieldsProvider::kKinds] = {
    {"2Heading(QString, bool)", "2Heading(double)", CNavFieldsProvider::kDetailedFixId},
    {"2CurrentSpeed(QString, bool)", "2CurrentSpeed(double)", CNavFieldsProvider::kDetailedFixId},
    {"2Elevation(QString, bool)", nullptr, CNavFieldsProvider::kDetailedFixId},
    {nullptr, nullptr, kNoItem},
    {"2CoordinatesPri(QString, bool)", nullptr, CNavFieldsProvider::kDetailedFixId},
    {"2CoordinatesSec(QString, bool)", nullptr, CNavFieldsProvider::kDetailedFixId},
    {"2Accuracy(QString, bool)", nullptr, CNavFieldsProvider::kDetailedFixId},
    {"2Bearing(QString, bool)", "2Bearing(double)", CNavFieldsProvider::kGuidanceId},
    {"2Course(QString, bool)", nullptr, CNavFieldsProvider::kGuidanceId},
    {"2Destination(QString, bool)", nullptr, CNavFieldsProvider::kGuidanceId},
    {"2DistanceNext(QString, bool)", nullptr, CNavFieldsProvider::kGuidanceId},
    {"2TimeToNext(QString, bool)", nullptr, CNavFieldsProvider::kGuidanceId},
    {"2DistanceLeft(QString, bool)", nullptr, CNavFieldsProvider::kGuidanceId},
    {"2TimeToEnd(QString, bool)", nullptr, CNavFieldsProvider::kGuidanceId},
    {"2NextWaypoint(QString, bool)", nullptr, CNavFieldsProvider::kGuidanceId},
    {"2ETA(QString, bool)", nullptr, CNavFieldsProvider::kGuidanceId},
    {"2VMG(QString, bool)", nullptr, CNavFieldsProvider::kGuidanceId},
    {"2DMG(QString, bool)", nullptr, CNavFieldsProvider::kGuidanceId},
    {"2XTE(QString, bool)", nullptr, CNavFieldsProvider::kGuidanceId},
    {"2Odometer(QString, bool)", nullptr, CNavFieldsProvider::kOdometerId},
    {"2TripOdometer(QString, bool)", nullptr, CNavFieldsProvider::kTripId},
    {"2MaxSpeed(QString, bool)", nullptr, CNavFieldsProvider::kTripId},
    {"2AverageSpeed(QString, bool)", nullptr, CNavFieldsProvider::kTripId},
    {"2TimeTravelled(QString, bool)", nullptr, CNavFieldsProvider::kTripId},
    {"2AverageMovingSpeed(QString, bool)", nullptr, CNavFieldsProvider::kTripId},
    {"2MovingTime(QString, bool)", nullptr, CNavFieldsProvider::kTripId},
    {"2StoppedTime(QString, bool)", nullptr, CNavFieldsProvider::kTripId},
    {"2AverageSpeedAscent(QString, bool)", nullptr, CNavFieldsProvider::kTripId},
    {"2AverageSpeedDescent(QString, bool)", nullptr, CNavFieldsProvider::kTripId},
    {"2MaximumSpeedAscent(QString, bool)", nullptr, CNavFieldsProvider::kTripId},
    {"2MaximumSpeedDescent(QString, bool)", nullptr, CNavFieldsProvider::kTripId},
    {"2AreaCalculation(QString, bool)", nullptr, CNavFieldsProvider::kDetailedFixId},
    {"2PerimeterCalculation(QString, bool)", nullptr, CNavFieldsProvider::kDetailedFixId},
    {"2CurrentTime(QString, bool)", nullptr, kNoItem},
    {"2Date(QString, bool)", nullptr, kNoItem},
    {"2SunriseTime(QString, bool)", nullptr, kNoItem},
    {"2SunsetTime(QString, bool)", nullptr, kNoItem},
    {"2Timer(QString, bool)", nullptr, CNavFieldsProvider::kGuidanceId},
    {"2SatelliteStatus(QString, bool)", "2SatelliteStatus(double)", CNavFieldsProvider::kDetailedFixId},
    {"2BatteryLevel(QString, bool)", "2BatteryLevel(double)", kNoItem},
    {nullptr, nullptr, 0},
};

struct GroupKinds {
    const int* kinds;
    int count;
};
constexpr int kGuidanceKinds[] = {7, 12, 10, 14, 15, 13, 11, 16, 9, 18, 17, 37, 8};
constexpr int kPositionKinds[] = {6, 2, 0, 1, 4, 5, 38, 32, 31};
constexpr int kOdometerKinds[] = {19};
constexpr int kTripKinds[] = {20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30};
constexpr int kTimeKinds[] = {34, 35, 36, 33};
constexpr int kBatteryKinds[] = {39};
template <size_t N>
constexpr GroupKinds Kinds(const int (&kinds)[N])
{
    return {kinds, static_cast<int>(N)};
}
const GroupKinds kGroups[] = {Kinds(kGuidanceKinds), Kinds(kPositionKinds), Kinds(kOdometerKinds),
                              Kinds(kTripKinds),     Kinds(kTimeKinds),     Kinds(kBatteryKinds)};

QList<cvnData*> ProviderItems()
{
    QList<cvnData*> items =
        MakeSettingItems({kRoutingMethodId, kNorthReferenceId, kGpsOnOffId, kAltimeterSourceId, kDistanceUnitsId,
                          kTimeFormatId, kTimeZoneAndDstId, kTimeZoneShiftAId, kTimeZoneShiftMId, kDaylightSavingId,
                          kDaylightSavingAId, kDateFormatId});
    items << new cvnCDataItem<cvnAltimeterData_t>(CNavFieldsProvider::kAltimeterId, true)
          << new cvnCDataItem<cvnCurrentManeuver_t>(CNavFieldsProvider::kManeuverId, true)
          << new cvnCDataItem<NavInfoTripData>(CNavFieldsProvider::kTripId, true)
          << new cvnCDataItem<NavInfoTripData>(CNavFieldsProvider::kOdometerId, true)
          << new cvnCDataItem<cvnDetailedPVTData_t>(CNavFieldsProvider::kDetailedFixId, true)
          << new cvnCDataItem<cvnOffRoadGuidanceData_t>(CNavFieldsProvider::kGuidanceId, true);
    return items;
}

// The users of the four on-demand items, by item.
int UserSlot(uint32_t dataId)
{
    switch (dataId) {
    case CNavFieldsProvider::kDetailedFixId: return 0;
    case CNavFieldsProvider::kGuidanceId: return 1;
    case CNavFieldsProvider::kOdometerId: return 2;
    case CNavFieldsProvider::kTripId: return 3;
    default: return -1;
    }
}

CNavFieldsProvider::Group ArrivalGroup(uint32_t dataId)
{
    switch (dataId) {
    case CNavFieldsProvider::kGuidanceId: return CNavFieldsProvider::kGuidanceGroup;
    case CNavFieldsProvider::kOdometerId: return CNavFieldsProvider::kOdometerGroup;
    case CNavFieldsProvider::kTripId: return CNavFieldsProvider::kTripGroup;
    default: return CNavFieldsProvider::kPositionGroup;
    }
}

CNavFieldsProvider* g_instance = nullptr;
int g_references = 0;

}  // namespace

double NormalizeDegrees360(double angle)
{
    while (angle < 0.0)
        angle += 360.0;
    while (angle >= 360.0)
        angle -= 360.0;
    return angle;
}

INavFieldsProvider* GetNavFieldsProvider()
{
    return CNavFieldsProvider::Instance();
}

IHardwareInfo* GetHardwareInfo()
{
    return CNavFieldsProvider::Instance();
}

const CNavFieldsProvider::FieldRow& CNavFieldsProvider::Row(int kind)
{
    static const FieldRow none{nullptr, nullptr, 0};
    return InRange(kind) ? kFieldTable[kind] : none;
}

CNavFieldsProvider* CNavFieldsProvider::Instance()
{
    if (g_instance == nullptr)
        g_instance = new CNavFieldsProvider;
    ++g_references;
    return g_instance;
}

bool CNavFieldsProvider::Exists()
{
    return g_instance != nullptr;
}

void CNavFieldsProvider::Release()
{
    if (g_references <= 0)
        return;
    if (--g_references == 0) {
        CNavFieldsProvider* gone = g_instance;
        g_instance = nullptr;
        delete gone;
    }
}

CNavFieldsProvider::CNavFieldsProvider() : CvnDataConsumer(ProviderItems())
{
    m_altimeterRecord.altitude = DBL_MAX;
    m_altimeterRecord.reading = DBL_MAX;
    // Until a maneuver arrives its times show as none, not as 0 s.
    m_maneuver.time = -1;
    m_maneuver.value3 = -1;
    INavFieldsServices& services = GetNavFieldsServices();
    if (QObject* calculation = services.RouteCalculationManager())
        connect(calculation, SIGNAL(ActiveTripStatus(int)), this, SLOT(OnActiveTripStatus(int)));
    m_activeTripStatus = services.ActiveTripStatus();
    ApplyVehicleMode();

    // Before the subscriptions: they hand over the values held at once, a receiver switched off
    // among them, whose arrival stops the fix timer.
    m_gpsFixTimer = GetUiClock().CreateTimer([this] { OnGPSFixTimer(); });
    m_minuteTimer = GetUiClock().CreateTimer([this] {
        if (m_timeConnected)
            onOneMinuteTimer();
    });

    for (uint32_t id : {kRoutingMethodId, kNorthReferenceId, kGpsOnOffId, kAltimeterSourceId, kAltimeterId,
                        kDistanceUnitsId, kTimeFormatId, kTimeZoneAndDstId, kTimeZoneShiftAId, kTimeZoneShiftMId,
                        kDaylightSavingId, kDaylightSavingAId, kDateFormatId})
        Subscribe(id);

    // The shell manager goes last at the end of the application; once gone it is not asked.
    try {
        ShellManager* shell = ShellManager::singleton_t::Instance();
        connect(shell, &ShellManager::SigPowerChange, this, &CNavFieldsProvider::onPowerChange);
        connect(shell, &ShellManager::SigResume, this, &CNavFieldsProvider::onResume);
        m_powerSource = shell->PowerSource();
        m_batteryPercent = shell->BatteryPercent();
    } catch (const std::logic_error&) {
    }
    // The receiver state and the fix start off in their members: the subscriptions above hand
    // over the values held (the receiver switched on, the last fix) inside this constructor.
}

CNavFieldsProvider::~CNavFieldsProvider()
{
    m_gpsFixTimer->Stop();
    m_minuteTimer->Stop();
    UnsubscribeAll();
}

int CNavFieldsProvider::ItemIndex(uint32_t dataId) const
{
    switch (dataId) {
    case kAltimeterId: return kAltimeterIndex;
    case kManeuverId: return kManeuverIndex;
    case kTripId: return kTripIndex;
    case kOdometerId: return kOdometerIndex;
    case kDetailedFixId: return kFixIndex;
    case kGuidanceId: return kGuidanceIndex;
    default: return -1;
    }
}

bool CNavFieldsProvider::IsItemSubscribed(uint32_t dataId) const
{
    const int index = ItemIndex(dataId);
    return index >= 0 && IsSubscribed(index);
}

bool CNavFieldsProvider::IsTickRunning() const
{
    return m_minuteTimer->IsActive();
}

bool CNavFieldsProvider::IsFixGraceRunning() const
{
    return m_gpsFixTimer->IsActive();
}

void CNavFieldsProvider::ConnectField(int kind, QObject* receiver, const char* slot)
{
    Connect(kind, receiver, slot, false);
}

void CNavFieldsProvider::DisconnectField(int kind, QObject* receiver, const char* slot)
{
    Disconnect(kind, receiver, slot, false);
}

void CNavFieldsProvider::ConnectFieldValue(int kind, QObject* receiver, const char* slot)
{
    Connect(kind, receiver, slot, true);
}

void CNavFieldsProvider::DisconnectFieldValue(int kind, QObject* receiver, const char* slot)
{
    Disconnect(kind, receiver, slot, true);
}

void CNavFieldsProvider::Connect(int kind, QObject* receiver, const char* slot, bool number)
{
    if (!InRange(kind))
        return;
    const FieldRow& row = Row(kind);
    if (row.sourceItem == 0)
        return;
    ++(number ? m_valueConnections : m_textConnections)[kind];
    const char* signal = number ? row.numberSignal : row.textSignal;
    if (signal != nullptr && receiver != nullptr && slot != nullptr)
        QObject::connect(this, NormalizedMember(signal).constData(), receiver, NormalizedMember(slot).constData());

    if (kind == kMapEngineKind) {
        GetNavFieldsServices().ConnectMapEngineField(receiver, slot, number, true);
        return;
    }
    if (kind >= kFirstTimeKind && kind <= kLastTimeKind) {
        if (++m_timeUsers == 1) {
            m_minuteChanges = 1;
            m_sunStamp = 0;
        }
        Recompute(kTimeGroup);
        if (m_timeUsers == 1) {
            m_lastMinute = -1;
            if (!m_timeConnected) {
                m_timeConnected = true;
                QObject* application = QCoreApplication::instance();
                if (application != nullptr && application->metaObject()->indexOfSignal("SigAlarmClock()") >= 0)
                    connect(application, SIGNAL(SigAlarmClock()), this, SLOT(onOneMinuteTimer()), Qt::UniqueConnection);
            }
            m_minuteTimer->Start(kTickMs);
        }
        return;
    }
    if (kind == kBatteryKind) {
        ++m_batteryUsers;
        Recompute(kBatteryGroup);
        return;
    }
    const int users = UserSlot(row.sourceItem);
    if (users < 0)
        return;
    if (++m_itemUsers[users] == 1) {
        if (row.sourceItem == kGuidanceId && m_routeStatusUsers++ == 0)
            GetNavFieldsServices().ConnectRouteStatus(this, SLOT(onChangeRouteStatus(bool)), true);
        Subscribe(row.sourceItem);
    }
    Recompute(ArrivalGroup(row.sourceItem));
}

void CNavFieldsProvider::Disconnect(int kind, QObject* receiver, const char* slot, bool number)
{
    if (!InRange(kind))
        return;
    const FieldRow& row = Row(kind);
    int32_t& count = (number ? m_valueConnections : m_textConnections)[kind];
    if (row.sourceItem == 0 || count == 0)
        return;
    --count;
    const char* signal = number ? row.numberSignal : row.textSignal;
    if (signal != nullptr && receiver != nullptr && slot != nullptr)
        QObject::disconnect(this, NormalizedMember(signal).constData(), receiver, NormalizedMember(slot).constData());

    if (kind == kMapEngineKind) {
        GetNavFieldsServices().ConnectMapEngineField(receiver, slot, number, false);
        return;
    }
    if (kind >= kFirstTimeKind && kind <= kLastTimeKind) {
        if (m_timeUsers > 0 && --m_timeUsers == 0) {
            if (m_timeConnected) {
                m_timeConnected = false;
                QObject* application = QCoreApplication::instance();
                if (application != nullptr && application->metaObject()->indexOfSignal("SigAlarmClock()") >= 0)
                    disconnect(application, SIGNAL(SigAlarmClock()), this, SLOT(onOneMinuteTimer()));
            }
            m_minuteTimer->Stop();
            m_lastMinute = -1;
        }
        return;
    }
    if (kind == kBatteryKind) {
        if (m_batteryUsers > 0)
            --m_batteryUsers;
        return;
    }
    const int users = UserSlot(row.sourceItem);
    if (users < 0 || m_itemUsers[users] == 0)
        return;
    if (--m_itemUsers[users] == 0) {
        Unsubscribe(row.sourceItem);
        if (row.sourceItem == kGuidanceId && m_routeStatusUsers > 0 && --m_routeStatusUsers == 0)
            GetNavFieldsServices().ConnectRouteStatus(this, SLOT(onChangeRouteStatus(bool)), false);
    }
}

void CNavFieldsProvider::Recompute(Group group)
{
    const GroupKinds& kinds = kGroups[group];
    for (int i = 0; i < kinds.count; ++i)
        RecomputeKind(kinds.kinds[i]);
}

void CNavFieldsProvider::RecomputeKind(int kind)
{
    const int texts = m_textConnections[kind];
    const int numbers = m_valueConnections[kind];
    if (texts == 0 && numbers == 0)
        return;
    const FieldRow& row = Row(kind);
    const FieldValue value = ComputeField(kind);
    const QMetaObject* meta = metaObject();
    const bool both = row.textSignal != nullptr && row.numberSignal != nullptr;
    if (row.textSignal != nullptr && (!both || texts != 0)) {
        const int index = meta->indexOfSignal(QMetaObject::normalizedSignature(row.textSignal + 1).constData());
        if (index >= 0)
            meta->method(index).invoke(this, Qt::DirectConnection, Q_ARG(QString, value.text), Q_ARG(bool, value.valid));
    }
    if (row.numberSignal != nullptr && numbers != 0) {
        const int index = meta->indexOfSignal(QMetaObject::normalizedSignature(row.numberSignal + 1).constData());
        if (index >= 0)
            meta->method(index).invoke(this, Qt::DirectConnection, Q_ARG(double, value.number));
    }
}

void CNavFieldsProvider::OnDataArrived(int dataId, int index)
{
    const auto id = static_cast<uint32_t>(dataId);
    cvnData* item = FindData(id, index);
    if (item == nullptr)
        return;
    switch (id) {
    case kDetailedFixId: {
        if (!ReadItemRecord(item, m_lastFix))
            return;
        const bool valid = m_lastFix.pvt.position.status == 1;
        if (valid != m_fixValid) {
            m_fixValid = valid;
            if (valid) {
                m_displayedValid = true;
                m_gpsFixTimer->Stop();
            } else if (!m_gpsFixTimer->IsActive()) {
                m_gpsFixTimer->Start(kFixGraceMs);
            }
            Recompute(kGuidanceGroup);
        }
        m_course = m_lastFix.pvt.course;
        Recompute(kPositionGroup);
        return;
    }
    case kManeuverId:
        if (ReadItemRecord(item, m_maneuver))
            Recompute(kGuidanceGroup);
        return;
    case kTripId:
        if (ReadItemRecord(item, m_tripRecord))
            Recompute(kTripGroup);
        return;
    case kOdometerId:
        if (ReadItemRecord(item, m_odometerRecord))
            Recompute(kOdometerGroup);
        return;
    case kAltimeterId: {
        cvnAltimeterData_t record;
        if (ReadItemRecord(item, record)) {
            m_altimeterRecord.altitude = record.altitude;
            m_altimeterRecord.reading = record.reading;
        }
        return;
    }
    case kGuidanceId:
        if (ReadItemRecord(item, m_guidance))
            Recompute(kGuidanceGroup);
        return;
    default:
        break;
    }

    cvnCSettingValue setting;
    if (!ReadSettingItem(item, setting))
        return;
    const int value = setting.GetInt();
    if (id == kRoutingMethodId) {
        if (value != m_routingMethod) {
            m_routingMethod = value;
            ApplyVehicleMode();
        }
        Recompute(kGuidanceGroup);
    } else if (id == kNorthReferenceId) {
        m_magneticNorth = value == 0;
        Recompute(kGuidanceGroup);
    } else if (id == kAltimeterSourceId) {
        m_altimeterSource = value;
        Recompute(kGuidanceGroup);
    } else if (id == kGpsOnOffId) {
        if (value == 1) {
            m_gpsOn = true;
        } else {
            m_gpsFixTimer->Stop();
            m_gpsOn = false;
            m_displayedValid = false;
            m_fixValid = false;
            Recompute(kGuidanceGroup);
            Recompute(kPositionGroup);
            Recompute(kOdometerGroup);
            Recompute(kTripGroup);
        }
        Recompute(kPositionGroup);
    } else if (id == kDistanceUnitsId) {
        Recompute(kGuidanceGroup);
        Recompute(kPositionGroup);
        Recompute(kOdometerGroup);
        Recompute(kTripGroup);
    } else if (id == kDateFormatId) {
        if (m_textConnections[34] != 0)
            RecomputeKind(34);
    } else if (m_textConnections[33] != 0) {
        RecomputeKind(33);  // the time format, zone and daylight-saving settings
    }
}

void CNavFieldsProvider::ApplyVehicleMode()
{
    const bool vehicle = m_routingMethod != 0 && (m_activeTripStatus & 3) == 3;
    if (vehicle == m_vehicleMode)
        return;
    m_vehicleMode = vehicle;
    if (vehicle)
        Subscribe(kManeuverId);
    else
        Unsubscribe(kManeuverId);
}

void CNavFieldsProvider::OnGPSFixTimer()
{
    m_gpsFixTimer->Stop();
    m_displayedValid = m_fixValid;
}

void CNavFieldsProvider::onChangeRouteStatus(bool routeGiven)
{
    if (routeGiven)
        Recompute(kGuidanceGroup);
}

void CNavFieldsProvider::onOneMinuteTimer()
{
    const cvnHost::SystemTime now = GetNavFieldsServices().CurrentUtcTime();
    if (static_cast<int16_t>(now.minute) == m_lastMinute)
        return;
    ++m_minuteChanges;
    m_lastMinute = static_cast<int16_t>(now.minute);
    Recompute(kTimeGroup);
}

void CNavFieldsProvider::OnActiveTripStatus(int status)
{
    m_activeTripStatus = status;
    ApplyVehicleMode();
}

void CNavFieldsProvider::onPowerChange(int source, unsigned char, unsigned char percent)
{
    m_powerSource = source;
    m_batteryPercent = percent;
    Recompute(kBatteryGroup);
}

void CNavFieldsProvider::onResume(bool)
{
    m_lastMinute = -1;
    onOneMinuteTimer();
}

QString CNavFieldsProvider::GetFieldText(int kind)
{
    return kind == 33 ? ComputeField(33).text : QString();
}

double CNavFieldsProvider::Declination()
{
    const float declination =
        GetNavFieldsServices().MagneticDeclination(static_cast<float>(m_lastFix.pvt.position.latitude),
                                                   static_cast<float>(m_lastFix.pvt.position.longitude), kDeclinationYear);
    return static_cast<double>(declination);
}

double CNavFieldsProvider::ApplyNorthReference(double bearing, int mode)
{
    double factor = -1.0;
    if (mode == 0)
        return NormalizeDegrees360(bearing);
    if (mode == 2) {
        factor = 1.0;
    } else if (mode != 3 && !m_magneticNorth) {
        return NormalizeDegrees360(bearing);
    }
    return NormalizeDegrees360(bearing + factor * Declination());
}
