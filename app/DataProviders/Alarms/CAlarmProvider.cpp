#include "CAlarmProvider.h"

#include "AlarmServices.h"
#include "ISystemSettings.h"
#include "IUnitFormatter.h"
#include "ProductConfig.h"
#include "SettingsAccessors.h"
#include "SettingsItems.h"
#include "SettingsSchema.h"
#include "ShellManager.h"
#include "UiClock.h"
#include "cvnCDataItem.h"

#include <cstdlib>

namespace {

const uint32_t kAlarmToneId = SettingsSchema::CurrentSettingId(SettingsSchema::Key::ALARM_TONE);
const uint32_t kAlarmVolumeId = SettingsSchema::CurrentSettingId(SettingsSchema::Key::ALARM_VOLUME);

// Five seconds on, five off, three times.
constexpr char kPattern[] = "111110000011111000001111100000";
constexpr int kPatternLength = sizeof kPattern - 1;

constexpr int kOffCourse = GuidanceAlarms::kOffCourse;
constexpr int kArrival = GuidanceAlarms::kArrival;
constexpr int kPlaceProximity = GuidanceAlarms::kPlaceProximity;
constexpr int kPlaceModelWithoutPlaceAlerts = 2;

QList<cvnData*> ProviderItems()
{
    QList<cvnData*> items = MakeSettingItems({kAlarmToneId, kAlarmVolumeId});
    items << new cvnCDataItem<cvnGpsFixAlarm_t>(CAlarmProvider::kGpsFixAlarmId, true)
          << new cvnCDataItem<cvnNavAlarm_t>(CAlarmProvider::kNavAlarmId, true)
          << new cvnCDataItem<cvnSunAlarm_t>(CAlarmProvider::kSunAlarmId, true)
          << new cvnCDataItem<cvnAnchorAlarm_t>(CAlarmProvider::kAnchorAlarmId, true)
          << new cvnCDataItem<cvnAlarmEvent_t>(CAlarmProvider::kGeofenceAlarmId, true);
    return items;
}

// The shell manager is asked only while it exists: the provider may outlive it at the end of
// the application, and a call then must not bring it back or throw.
void Vibrate(bool on, int durationMs)
{
    if (ShellManager::singleton_t::Exists())
        ShellManager::singleton_t::Instance()->Vibrate(on, durationMs);
}

// A settings reference for the length of one step.
class SettingsRef {
public:
    SettingsRef() { GetSettingsRef(); }
    ~SettingsRef() { ReleaseSettingsRef(); }
    SettingsRef(const SettingsRef&) = delete;
    SettingsRef& operator=(const SettingsRef&) = delete;
};

}  // namespace

CAlarmProvider::CAlarmProvider() : CvnDataConsumer(ProviderItems())
{
    SubscribeAll();
}

CAlarmProvider::~CAlarmProvider()
{
    Vibrate(false, 0);
    m_playTimer.reset();
    UnsubscribeAll();
}

template <class TRecord>
void CAlarmProvider::ReadAlarm(uint32_t id, int index, TRecord& record)
{
    // A failed lock keeps the previous copy: the alert is built from it.
    auto* item = dynamic_cast<cvnCDataItem<TRecord>*>(FindData(id, index));
    if (item != nullptr && item->Lock() == 0) {
        item->GetRecord(record);
        item->Unlock();
    }
}

void CAlarmProvider::OnDataArrived(int dataId, int index)
{
    const auto id = static_cast<uint32_t>(dataId);
    const QString title = tr("Alert");
    QString text;
    bool replace = false;

    if (id == kAlarmToneId || id == kAlarmVolumeId) {
        cvnCSettingValue value;
        if (!ReadSettingItem(FindData(id, index), value))
            return;
        if (id == kAlarmToneId)
            m_soundId = value.GetInt() > 0 ? kToneSound : kQuietToneSound;
        else
            m_alarmVolume = value.GetInt();
        return;
    }
    if (id == kGpsFixAlarmId) {
        ReadAlarm(id, index, m_gpsFixAlarm);
        if (m_gpsFixAlarm.state == GpsFixAlarm::kFixAcquired)
            text = tr("\nGPS Fix Acquired\n");
        else if (m_gpsFixAlarm.state == GpsFixAlarm::kFixLost)
            text = tr("\nGPS Fix Lost\n");
    } else if (id == kNavAlarmId) {
        ReadAlarm(id, index, m_navAlarm);
        text = NavAlarmText(replace);
    } else if (id == kSunAlarmId) {
        ReadAlarm(id, index, m_sunAlarm);
        const bool before = m_sunAlarm.minutes >= 0;
        const QString minutes = QString::number(std::abs(static_cast<long long>(m_sunAlarm.minutes)));
        if (m_sunAlarm.kind == SunAlarms::kSunrise)
            text = (before ? tr("\nTime to Sunrise %1 min\n") : tr("\nTime after Sunrise %1 min\n")).arg(minutes);
        else if (m_sunAlarm.kind == SunAlarms::kSunset)
            text = (before ? tr("\nTime to Sunset %1 min\n") : tr("\nTime after Sunset %1 min\n")).arg(minutes);
    } else if (id == kAnchorAlarmId) {
        ReadAlarm(id, index, m_anchorAlarm);
        if (m_anchorAlarm.state == 1) {
            text = tr("\n%1 to Anchor\n").arg(DistanceText(m_anchorAlarm.distance));
            replace = true;
        }
    } else if (id == kGeofenceAlarmId) {
        ReadAlarm(id, index, m_geofenceAlarm);
        const QString name = QString::fromUtf16(m_geofenceAlarm.name);
        if (m_geofenceAlarm.type == 2)
            text = tr("\n%1 to Geofence\n\"%2\"\n").arg(DistanceText(m_geofenceAlarm.distance), name);
        else if (m_geofenceAlarm.type == 4)
            text = tr("\nCrossed Geofence\n\"%1\"\n").arg(name);
    } else {
        return;
    }
    if (text.isEmpty())
        return;
    const int playMode = id == kAnchorAlarmId ? kPlayPatternRepeated : 0;
    emit sigSetAlarm(title, text, kDisplayMs, playMode, m_soundId, replace);
}

QString CAlarmProvider::NavAlarmText(bool& replace)
{
    const cvnNavAlarm_t& alarm = m_navAlarm;
    QString kindWord;
    if (alarm.pointKind == 0) {
        kindWord = tr("Waypoint");
    } else if (alarm.pointKind == 1) {
        kindWord = tr("Geocache");
    } else {
        kindWord = tr("Place");
        if (ProductConfig::GetModelKind() == kPlaceModelWithoutPlaceAlerts && alarm.kind == kPlaceProximity)
            return QString();
    }
    QString pattern;
    int32_t distance = alarm.distance;
    if (alarm.kind == kOffCourse) {
        pattern = tr("\nOff Course %1 \"%2\" %3");
        distance = alarm.offCourseDistance;
    } else if (alarm.kind == kArrival) {
        pattern = tr("\nArrival to %1 \"%2\" %3\n");
        replace = true;
    } else if (alarm.kind == GuidanceAlarms::kWaypointProximity || alarm.kind == GuidanceAlarms::kGeocacheProximity ||
               alarm.kind == kPlaceProximity) {
        pattern = tr("\nProximity to %1 \"%2\" %3\n");
        replace = true;
    } else {
        return QString();
    }
    IAlarmServices& services = GetAlarmServices();
    QString name;
    if (services.HasActiveRoute())
        services.GetActiveRoutePointName(alarm.pointIndex, name);
    if (name.isEmpty())
        name = tr("Unnamed");
    // One pass: a marker inside the point's name stays text.
    return pattern.arg(kindWord, name, DistanceText(distance));
}

QString CAlarmProvider::DistanceText(int32_t metres)
{
    IUnitFormatter* formatter = GetUnitFormatter();
    return formatter != nullptr ? formatter->FormatDistanceText(metres, false) : QString::number(metres);
}

void CAlarmProvider::PlayAlarm(int mode, int soundId)
{
    m_playMode = mode;
    m_playSoundId = soundId;
    if (!m_playTimer)
        m_playTimer = GetUiClock().CreateTimer([this] { OnPlayTimerExpired(); });
    StopAlarm();
    if (mode == kPlayPatternOnce || mode == kPlayPatternRepeated) {
        m_patternPosition = 0;
        m_playTimer->Start(kStepMs);
        return;
    }
    SettingsRef settings;
    ISystemSettings* system = GetSystemSettings();
    if (system == nullptr)
        return;
    if (system->GetVibrate() != 0)
        Vibrate(true, kSingleVibrateMs);
    if (system->GetMute() == 0 && m_alarmVolume != 0)
        GetAlarmServices().PlayClickSound(static_cast<uint16_t>(soundId), false);
}

void CAlarmProvider::StopAlarm()
{
    Vibrate(false, 0);
    if (m_playTimer)
        m_playTimer->Stop();
}

bool CAlarmProvider::IsPlaying() const
{
    return m_playTimer && m_playTimer->IsActive();
}

void CAlarmProvider::OnPlayTimerExpired()
{
    SettingsRef settings;
    if (m_patternPosition >= 0 && m_patternPosition < kPatternLength && kPattern[m_patternPosition] == '1') {
        if (ISystemSettings* system = GetSystemSettings()) {
            if (system->GetVibrate() != 0)
                Vibrate(true, kStepVibrateMs);
            // The alarm volume is not asked here: a pattern always sounds.
            if (system->GetMute() == 0)
                GetAlarmServices().PlayClickSound(static_cast<uint16_t>(m_playSoundId), false);
        }
    }
    if (++m_patternPosition >= kPatternLength) {
        if (m_playMode == kPlayPatternOnce)
            StopAlarm();
        else
            m_patternPosition = 0;
    }
}
