#include "CAlarmClockSettingsImp.h"

#include "IUnitFormatter.h"
#include "SettingsAccess.h"
#include "SettingsItems.h"
#include "SettingsSchema.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdlib>

namespace {

using namespace SettingsSchema;

constexpr uint32_t kAlarmsId = CurrentSettingId(Key::ALARM_CLOCK_SETTINGS);
constexpr const char* kContext = "CAlarmClockSettingsImp";
constexpr int kTypeTime = 0;
constexpr int kTypeSunrise = 1;
constexpr int kTypeSunset = 2;
constexpr int kLastNumberedName = 998;
constexpr int kMinutesPerDay = 1440;
// Marks the edited alarm across the sort; no chime has this position.
constexpr int kMarkChime = -1;

const QString kComma = QStringLiteral("\t,\t");
const QString kBar = QStringLiteral("\t,,\t");
const QString kQuote = QStringLiteral("\t,,,\t");

QString Tr(const char* text)
{
    return QCoreApplication::translate(kContext, text);
}

bool Before(const AlarmClockItem& a, const AlarmClockItem& b)
{
    if (a.GetType() != b.GetType())
        return a.GetType() < b.GetType();
    if (a.GetMinutes() != b.GetMinutes())
        return a.GetType() == kTypeTime ? a.GetMinutes() < b.GetMinutes() : a.GetMinutes() > b.GetMinutes();
    return a.GetName() < b.GetName();
}

}  // namespace

QString AlarmClockText(const std::vector<AlarmClockItem>& alarms)
{
    QStringList parts;
    for (const AlarmClockItem& alarm : alarms) {
        QString name = alarm.GetName();
        name.replace(QLatin1Char(','), kComma).replace(QLatin1Char('|'), kBar).replace(QLatin1Char('"'), kQuote);
        parts.append(QStringLiteral("%1,%2,%3,%4,%5")
                         .arg(name)
                         .arg(alarm.GetChime())
                         .arg(alarm.GetEnabled() ? 1 : 0)
                         .arg(alarm.GetMinutes())
                         .arg(alarm.GetType()));
    }
    return parts.join(QLatin1Char('|'));
}

std::vector<AlarmClockItem> ParseAlarmClockText(const QString& text)
{
    std::vector<AlarmClockItem> alarms;
    QString whole = text;
    whole.replace(kQuote, QStringLiteral("\""));
    for (QString part : whole.split(QLatin1Char('|'))) {
        part.replace(kBar, QStringLiteral("|")).replace(kComma, QStringLiteral("\t"));
        const QStringList fields = part.split(QLatin1Char(','));
        if (fields.size() != 5)
            continue;
        bool chimeOk = false, enabledOk = false, minutesOk = false, typeOk = false;
        const int chime = fields[1].toInt(&chimeOk);
        const int enabled = fields[2].toInt(&enabledOk);
        const int minutes = fields[3].toInt(&minutesOk);
        const int type = fields[4].toInt(&typeOk);
        if (!chimeOk || !enabledOk || !minutesOk || !typeOk)
            continue;
        AlarmClockItem alarm(std::clamp(type, kTypeTime, kTypeSunset));
        QString name = fields[0];
        alarm.SetName(name.replace(QLatin1Char('\t'), QLatin1Char(',')));
        alarm.SetChime(chime);
        alarm.SetEnabled(enabled != 0);
        // The modulo comes before the magnitude, so even the lowest int has one.
        alarm.SetMinutes(minutes > 0 ? minutes % kMinutesPerDay : -(std::abs(minutes % kMinutesPerDay)));
        alarms.push_back(alarm);
    }
    return alarms;
}

CAlarmClockSettingsImp::CAlarmClockSettingsImp(int selected, QObject* parent)
    : CvnDataConsumer(MakeSettingItems({kAlarmsId})), m_selected(selected)
{
    setParent(parent);
    SubscribeAll();
}

CAlarmClockSettingsImp::~CAlarmClockSettingsImp()
{
    UnsubscribeAll();
}

void CAlarmClockSettingsImp::OnDataArrived(int dataId, int index)
{
    cvnCSettingValue value;
    if (static_cast<uint32_t>(dataId) != kAlarmsId || !ReadSettingItem(FindData(kAlarmsId, index), value))
        return;
    m_alarms = ParseAlarmClockText(SettingText(value));
    m_selected = -1;
    emit SettingsChanged();
}

void CAlarmClockSettingsImp::ConnectSettingsChanged(const QObject* receiver, const char* member)
{
    ConnectOnce(this, SIGNAL(SettingsChanged()), receiver, member);
}

AlarmClockItem* CAlarmClockSettingsImp::GetAlarm(int index)
{
    return IsIndex(index) ? &m_alarms[static_cast<size_t>(index)] : nullptr;
}

QString CAlarmClockSettingsImp::DefaultName(int type) const
{
    if (type == kTypeSunrise)
        return Tr(QT_TRANSLATE_NOOP("CAlarmClockSettingsImp", "Sunrise"));
    if (type == kTypeSunset)
        return Tr(QT_TRANSLATE_NOOP("CAlarmClockSettingsImp", "Sunset"));
    if (type == kTypeTime) {
        const QString pattern = Tr(QT_TRANSLATE_NOOP("CAlarmClockSettingsImp", "Alarm %1"));
        for (int n = 1; n <= kLastNumberedName; ++n) {
            const QString name = pattern.arg(n);
            if (std::none_of(m_alarms.begin(), m_alarms.end(),
                             [&](const AlarmClockItem& a) { return a.GetName() == name; }))
                return name;
        }
    }
    return Tr(QT_TRANSLATE_NOOP("CAlarmClockSettingsImp", "Alarm"));
}

int CAlarmClockSettingsImp::AddAlarm(int type)
{
    AlarmClockItem alarm(type);
    alarm.SetName(DefaultName(type));
    m_alarms.push_back(alarm);
    m_selected = -1;
    m_added = GetCount() - 1;
    return m_added;
}

bool CAlarmClockSettingsImp::RemoveAlarm(int index)
{
    if (!IsIndex(index))
        return false;
    m_alarms.erase(m_alarms.begin() + index);
    if (m_selected == index)
        m_selected = -1;
    else if (m_selected > index)
        --m_selected;
    if (m_selected >= GetCount())
        m_selected = -1;
    return true;
}

bool CAlarmClockSettingsImp::SelectAlarm(int index)
{
    if (!IsIndex(index)) {
        m_selected = -1;
        return false;
    }
    m_selected = index;
    m_editCopy = m_alarms[static_cast<size_t>(index)];
    return true;
}

void CAlarmClockSettingsImp::SetAlarmClockSettings(bool apply)
{
    if (apply) {
        const int edited = m_added != -1 ? m_added : m_selected;
        const bool marked = IsIndex(edited);
        int chime = 0;
        if (marked) {
            chime = m_alarms[static_cast<size_t>(edited)].GetChime();
            m_alarms[static_cast<size_t>(edited)].SetChime(kMarkChime);
        }
        std::stable_sort(m_alarms.begin(), m_alarms.end(), Before);
        if (marked) {
            for (int i = 0; i < GetCount(); ++i) {
                if (m_alarms[static_cast<size_t>(i)].GetChime() == kMarkChime) {
                    m_alarms[static_cast<size_t>(i)].SetChime(chime);
                    m_selected = i;
                    break;
                }
            }
        }
    }
    m_added = -1;
    WriteTextSetting(kAlarmsId, AlarmClockText(m_alarms), false);
}

void CAlarmClockSettingsImp::CancelEdit()
{
    if (m_selected != -1) {
        if (m_selected == m_added) {
            RemoveAlarm(m_added);
            m_selected = -1;
        } else if (IsIndex(m_selected)) {
            m_alarms[static_cast<size_t>(m_selected)] = m_editCopy;
        }
    }
    m_added = -1;
}

QStringList CAlarmClockSettingsImp::GetChimeNames()
{
    return {Tr(QT_TRANSLATE_NOOP("CAlarmClockSettingsImp", "Chime 1")),
            Tr(QT_TRANSLATE_NOOP("CAlarmClockSettingsImp", "Chime 2"))};
}

QString CAlarmClockSettingsImp::GetAlarmTimeText(const AlarmClockItem& alarm)
{
    switch (alarm.GetType()) {
    case kTypeSunrise: return Tr(QT_TRANSLATE_NOOP("CAlarmClockSettingsImp", "Sunrise"));
    case kTypeSunset: return Tr(QT_TRANSLATE_NOOP("CAlarmClockSettingsImp", "Sunset"));
    case kTypeTime: break;
    default: return {};
    }
    IUnitFormatter* formatter = GetUnitFormatter();
    if (formatter == nullptr)
        return {};
    IUnitFormatter::SystemTime time{};
    time.year = 2000;
    time.month = 1;
    time.day = 1;
    // A stored time of day below zero reads as that far before midnight.
    const int minutes = (alarm.GetMinutes() % kMinutesPerDay + kMinutesPerDay) % kMinutesPerDay;
    time.hour = static_cast<uint16_t>(minutes / 60);
    time.minute = static_cast<uint16_t>(minutes % 60);
    QString date;
    QString text;
    formatter->FormatDateTime(date, text, time);
    return text;
}
