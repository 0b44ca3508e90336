#include "CDateTimeSettingsImp.h"

#include "AppEnvironment.h"
#include "SettingsAccess.h"
#include "SettingsItems.h"
#include "SettingsSchema.h"

#include <QCoreApplication>

#include <cmath>
#include <initializer_list>

namespace {

using namespace SettingsSchema;

constexpr uint32_t Id(int key) { return CurrentSettingId(key); }
constexpr const char* kZoneContext = "PredefinedTimeZoneNameList";
// Position statuses that carry a real place: a valid fix, and the last one kept after a loss.
constexpr int32_t kStatusValidFix = 1;
constexpr int32_t kStatusFixLost = 2;
// The reader's offsets beyond this are not a zone's: the file is outside input.
constexpr double kMaxZoneHours = 24.0;

const char* const kZones[CDateTimeSettingsImp::kZoneCount] = {
    QT_TRANSLATE_NOOP("PredefinedTimeZoneNameList", "(-12) Eniwetok"),
    QT_TRANSLATE_NOOP("PredefinedTimeZoneNameList", "(-11) Midway Is."),
    QT_TRANSLATE_NOOP("PredefinedTimeZoneNameList", "(-10) Hawaii"),
    QT_TRANSLATE_NOOP("PredefinedTimeZoneNameList", "(-9) Alaska"),
    QT_TRANSLATE_NOOP("PredefinedTimeZoneNameList", "(-8) Pacific Time"),
    QT_TRANSLATE_NOOP("PredefinedTimeZoneNameList", "(-8) Tijuana"),
    QT_TRANSLATE_NOOP("PredefinedTimeZoneNameList", "(-7) Mountain Time"),
    QT_TRANSLATE_NOOP("PredefinedTimeZoneNameList", "(-7) Chihuahua"),
    QT_TRANSLATE_NOOP("PredefinedTimeZoneNameList", "(-6) Central Time"),
    QT_TRANSLATE_NOOP("PredefinedTimeZoneNameList", "(-6) Central America"),
    QT_TRANSLATE_NOOP("PredefinedTimeZoneNameList", "(-6) Mexico City"),
    QT_TRANSLATE_NOOP("PredefinedTimeZoneNameList", "(-5) Eastern Time "),
    QT_TRANSLATE_NOOP("PredefinedTimeZoneNameList", "(-5) Indiana"),
    QT_TRANSLATE_NOOP("PredefinedTimeZoneNameList", "(-5) Bogota"),
    QT_TRANSLATE_NOOP("PredefinedTimeZoneNameList", "(-4:30) Caracas"),
    QT_TRANSLATE_NOOP("PredefinedTimeZoneNameList", "(-4) Atlantic Time"),
    QT_TRANSLATE_NOOP("PredefinedTimeZoneNameList", "(-4) Santiago"),
    QT_TRANSLATE_NOOP("PredefinedTimeZoneNameList", "(-4) Manaus"),
    QT_TRANSLATE_NOOP("PredefinedTimeZoneNameList", "(-3:30) Newfoundland"),
    QT_TRANSLATE_NOOP("PredefinedTimeZoneNameList", "(-3) Buenos Aires"),
    QT_TRANSLATE_NOOP("PredefinedTimeZoneNameList", "(-3) Brasilia"),
    QT_TRANSLATE_NOOP("PredefinedTimeZoneNameList", "(-3) Montevideo"),
    QT_TRANSLATE_NOOP("PredefinedTimeZoneNameList", "(-3) Greenland"),
    QT_TRANSLATE_NOOP("PredefinedTimeZoneNameList", "(-2) Mid-Atlantic"),
    QT_TRANSLATE_NOOP("PredefinedTimeZoneNameList", "(-1) Azores"),
    QT_TRANSLATE_NOOP("PredefinedTimeZoneNameList", "(-1) Cap Verde Is."),
    QT_TRANSLATE_NOOP("PredefinedTimeZoneNameList", "(GMT) Dublin, London"),
    QT_TRANSLATE_NOOP("PredefinedTimeZoneNameList", "(GMT) Casablanca"),
    QT_TRANSLATE_NOOP("PredefinedTimeZoneNameList", "(+1) W. Central Africa"),
    QT_TRANSLATE_NOOP("PredefinedTimeZoneNameList", "(+1) Amsterdam, Berlin"),
    QT_TRANSLATE_NOOP("PredefinedTimeZoneNameList", "(+1) Belgrade"),
    QT_TRANSLATE_NOOP("PredefinedTimeZoneNameList", "(+1) Brussels"),
    QT_TRANSLATE_NOOP("PredefinedTimeZoneNameList", "(+1) Sarajevo"),
    QT_TRANSLATE_NOOP("PredefinedTimeZoneNameList", "(+1) Windhoek"),
    QT_TRANSLATE_NOOP("PredefinedTimeZoneNameList", "(+2) Amman"),
    QT_TRANSLATE_NOOP("PredefinedTimeZoneNameList", "(+2) Harare"),
    QT_TRANSLATE_NOOP("PredefinedTimeZoneNameList", "(+2) Jerusalem"),
    QT_TRANSLATE_NOOP("PredefinedTimeZoneNameList", "(+2) Minsk"),
    QT_TRANSLATE_NOOP("PredefinedTimeZoneNameList", "(+2) Cairo"),
    QT_TRANSLATE_NOOP("PredefinedTimeZoneNameList", "(+2) Beirut"),
    QT_TRANSLATE_NOOP("PredefinedTimeZoneNameList", "(+2) Athens, Istanbul"),
    QT_TRANSLATE_NOOP("PredefinedTimeZoneNameList", "(+2) Helsinki"),
    QT_TRANSLATE_NOOP("PredefinedTimeZoneNameList", "(+3) Kuwait"),
    QT_TRANSLATE_NOOP("PredefinedTimeZoneNameList", "(+3) Nairobi"),
    QT_TRANSLATE_NOOP("PredefinedTimeZoneNameList", "(+3) Baghdad"),
    QT_TRANSLATE_NOOP("PredefinedTimeZoneNameList", "(+3) Moscow"),
    QT_TRANSLATE_NOOP("PredefinedTimeZoneNameList", "(+3) Tbilisi"),
    QT_TRANSLATE_NOOP("PredefinedTimeZoneNameList", "(+3:30) Tehran"),
    QT_TRANSLATE_NOOP("PredefinedTimeZoneNameList", "(+4) Abu Dhabi"),
    QT_TRANSLATE_NOOP("PredefinedTimeZoneNameList", "(+4) Baku"),
    QT_TRANSLATE_NOOP("PredefinedTimeZoneNameList", "(+4) Yerevan"),
    QT_TRANSLATE_NOOP("PredefinedTimeZoneNameList", "(+4:30) Kabul"),
    QT_TRANSLATE_NOOP("PredefinedTimeZoneNameList", "(+5) Islamabad"),
    QT_TRANSLATE_NOOP("PredefinedTimeZoneNameList", "(+5) Ekaterinburg"),
    QT_TRANSLATE_NOOP("PredefinedTimeZoneNameList", "(+5:30) Sri Lanka"),
    QT_TRANSLATE_NOOP("PredefinedTimeZoneNameList", "(+5:30) Kolkata"),
    QT_TRANSLATE_NOOP("PredefinedTimeZoneNameList", "(+5:45) Kathmandu"),
    QT_TRANSLATE_NOOP("PredefinedTimeZoneNameList", "(+6) Astana"),
    QT_TRANSLATE_NOOP("PredefinedTimeZoneNameList", "(+6) Almaty"),
    QT_TRANSLATE_NOOP("PredefinedTimeZoneNameList", "(+6:30) Yangon"),
    QT_TRANSLATE_NOOP("PredefinedTimeZoneNameList", "(+7) Bangkok"),
    QT_TRANSLATE_NOOP("PredefinedTimeZoneNameList", "(+7) Krasnoyarsk"),
    QT_TRANSLATE_NOOP("PredefinedTimeZoneNameList", "(+8) Beijing, Hong Kong"),
    QT_TRANSLATE_NOOP("PredefinedTimeZoneNameList", "(+8) Kuala Lumpur"),
    QT_TRANSLATE_NOOP("PredefinedTimeZoneNameList", "(+8) Perth"),
    QT_TRANSLATE_NOOP("PredefinedTimeZoneNameList", "(+8) Taipei"),
    QT_TRANSLATE_NOOP("PredefinedTimeZoneNameList", "(+8) Irkutsk"),
    QT_TRANSLATE_NOOP("PredefinedTimeZoneNameList", "(+9) Osaka, Tokyo"),
    QT_TRANSLATE_NOOP("PredefinedTimeZoneNameList", "(+9) Seoul"),
    QT_TRANSLATE_NOOP("PredefinedTimeZoneNameList", "(+9) Yakutsk"),
    QT_TRANSLATE_NOOP("PredefinedTimeZoneNameList", "(+9:30) Darwin"),
    QT_TRANSLATE_NOOP("PredefinedTimeZoneNameList", "(+9:30) Adelaide"),
    QT_TRANSLATE_NOOP("PredefinedTimeZoneNameList", "(+10) Brisbane"),
    QT_TRANSLATE_NOOP("PredefinedTimeZoneNameList", "(+10) Guam"),
    QT_TRANSLATE_NOOP("PredefinedTimeZoneNameList", "(+10) Canberra, Sydney"),
    QT_TRANSLATE_NOOP("PredefinedTimeZoneNameList", "(+10) Vladivostok"),
    QT_TRANSLATE_NOOP("PredefinedTimeZoneNameList", "(+11) Magadan"),
    QT_TRANSLATE_NOOP("PredefinedTimeZoneNameList", "(+12) Fiji"),
    QT_TRANSLATE_NOOP("PredefinedTimeZoneNameList", "(+12) Auckland"),
    QT_TRANSLATE_NOOP("PredefinedTimeZoneNameList", "(+13) Nuku'alofa"),
};

QStringList Names(std::initializer_list<const char*> texts)
{
    QStringList names;
    for (const char* text : texts)
        names.append(QCoreApplication::translate("QObject", text));
    return names;
}

// The offset is read from the untranslated text: a translation may spell the name otherwise.
int ZoneOffset(const char* text)
{
    const char* p = text + 1;
    QString hoursText;
    while (*p != '\0' && ((*p >= '0' && *p <= '9') || *p == '+' || *p == '-'))
        hoursText.append(QLatin1Char(*p++));
    const int hours = hoursText.toInt();
    int minutes = 0;
    if (*p == ':') {
        ++p;
        while (*p >= '0' && *p <= '9')
            minutes = minutes * 10 + (*p++ - '0');
    }
    return hours >= 0 ? hours * 60 + minutes : hours * 60 - minutes;
}

bool InRange(double value, double limit)
{
    return std::isfinite(value) && value >= -limit && value <= limit;
}

}  // namespace

bool PredefinedZoneOffset(int index, int& offsetMinutes)
{
    if (index < 0 || index >= CDateTimeSettingsImp::kZoneCount)
        return false;
    offsetMinutes = ZoneOffset(kZones[index]);
    return true;
}

int LookupTimeZoneAt(double latitude, double longitude, int& offsetMinutes, int& dstMinutes, const SYSTEMTIME* date)
{
    dstMinutes = 0;
    IDateTimeServices& services = GetDateTimeServices();
    const QString fileName = services.GetTimeZoneFileName();
    if (fileName.isEmpty())
        return 0;
    std::unique_ptr<ITimeZoneReader> reader = services.CreateTimeZoneReader();
    if (reader == nullptr || !reader->Open(AppDirectory() + QStringLiteral("\\APP\\") + fileName))
        return 0;
    // A coordinate the reader would reject is not converted: the cut to 32 bits must not overflow.
    bool placed = false;
    if (InRange(latitude, 90.0) && InRange(longitude, 180.0))
        placed = reader->SetPoint(static_cast<int32_t>(longitude * 1e5), static_cast<int32_t>(latitude * 1e5));
    float offsetHours = 0.0f;
    bool hasDst = false;
    int dstHours = 0;
    double offset = 0.0;
    if (placed && reader->Query(date, offsetHours, hasDst, dstHours) && InRange(offsetHours, kMaxZoneHours) &&
        (!hasDst || (dstHours >= -kMaxZoneHours && dstHours <= kMaxZoneHours))) {
        offset = offsetHours;
        if (hasDst) {
            dstMinutes = dstHours * 60;
            offset += dstHours;
        }
    }
    offsetMinutes = static_cast<int>(offset * 60.0);
    reader->Close();
    return 1;
}

CDateTimeSettingsImp::CDateTimeSettingsImp(QObject* parent)
    : CvnDataConsumer(MakeSettingItems({Id(Key::DATE_FORMAT), Id(Key::TIME_FORMAT), Id(Key::TIME_ZONE_AND_DST),
                                        Id(Key::TIME_ZONE), Id(Key::CALENDAR_START_DAY), Id(Key::TIME_ZONE_SHIFT_A),
                                        Id(Key::TIME_ZONE_SHIFT_M), Id(Key::DAYLIGHT_SAVING),
                                        Id(Key::DAYLIGHT_SAVING_A)}))
{
    setParent(parent);
    SubscribeAll();
}

CDateTimeSettingsImp::~CDateTimeSettingsImp()
{
    UnsubscribeAll();
}

void CDateTimeSettingsImp::OnDataArrived(int dataId, int index)
{
    cvnCSettingValue value;
    if (!ReadSettingItem(FindData(static_cast<uint32_t>(dataId), index), value))
        return;
    const int32_t number = value.GetInt();
    switch (static_cast<int>(static_cast<uint32_t>(dataId) & 0xFF)) {
    case Key::DATE_FORMAT: m_dateFormat = number; break;
    case Key::TIME_FORMAT: m_timeFormat = number; break;
    case Key::TIME_ZONE_AND_DST: m_timeZoneAndDst = number; break;
    case Key::TIME_ZONE: m_timeZone = number; break;
    case Key::CALENDAR_START_DAY: m_calendarStartDay = number; break;
    case Key::TIME_ZONE_SHIFT_A: m_timeZoneShiftA = number; break;
    case Key::TIME_ZONE_SHIFT_M: m_timeZoneShiftM = number; break;
    case Key::DAYLIGHT_SAVING: m_daylightSaving = number; break;
    case Key::DAYLIGHT_SAVING_A: m_daylightSavingA = number; break;
    default: return;
    }
    emit SettingsChanged();
}

QStringList CDateTimeSettingsImp::GetDateFormatNames()
{
    return Names({QT_TRANSLATE_NOOP("QObject", "MM / DD / YY"), QT_TRANSLATE_NOOP("QObject", "DD-MM-YY"),
                  QT_TRANSLATE_NOOP("QObject", "YY-MM-DD")});
}

void CDateTimeSettingsImp::SetDateFormat(int value)
{
    WriteIntSetting(Id(Key::DATE_FORMAT), value, false);
}

QStringList CDateTimeSettingsImp::GetTimeFormatNames()
{
    return Names({QT_TRANSLATE_NOOP("QObject", "12 h"), QT_TRANSLATE_NOOP("QObject", "24 h")});
}

void CDateTimeSettingsImp::SetTimeFormat(int value)
{
    WriteIntSetting(Id(Key::TIME_FORMAT), value, false);
}

QStringList CDateTimeSettingsImp::GetTimeZoneAndDstNames()
{
    return Names({QT_TRANSLATE_NOOP("QObject", "Auto"), QT_TRANSLATE_NOOP("QObject", "Manual")});
}

void CDateTimeSettingsImp::SetTimeZoneAndDst(int value)
{
    if (value == 0)
        UpdateAutoTimeZone();
    m_timeZoneAndDst = value;
    WriteIntSetting(Id(Key::TIME_ZONE_AND_DST), value, false);
}

QStringList CDateTimeSettingsImp::GetTimeZoneNames()
{
    QStringList names;
    for (const char* zone : kZones)
        names.append(QCoreApplication::translate(kZoneContext, zone));
    return names;
}

QStringList CDateTimeSettingsImp::GetCalendarStartDayNames()
{
    return Names({QT_TRANSLATE_NOOP("QObject", "Mon - Sun"), QT_TRANSLATE_NOOP("QObject", "Sun - Sat")});
}

void CDateTimeSettingsImp::SetTimeZone(int index)
{
    int offset = 0;
    if (!PredefinedZoneOffset(index, offset))
        return;
    m_timeZone = index;
    m_timeZoneShiftM = offset;
    WriteIntSetting(Id(Key::TIME_ZONE), index, false);
    WriteIntSetting(Id(Key::TIME_ZONE_SHIFT_M), offset, false);
}

void CDateTimeSettingsImp::SetCalendarStartDay(int value)
{
    m_calendarStartDay = value;
    WriteIntSetting(Id(Key::CALENDAR_START_DAY), value, false);
}

int CDateTimeSettingsImp::UpdateAutoTimeZone()
{
    // Before the first fix the record holds 0 N 0 E: that is no place to take a zone from.
    cvnPositionData_t position;
    if (!GetDateTimeServices().ReadCurrentPosition(position) ||
        (position.status != kStatusValidFix && position.status != kStatusFixLost))
        return 0;
    int offsetMinutes = 0;
    int dstMinutes = 0;
    if (LookupTimeZoneAt(position.latitude, position.longitude, offsetMinutes, dstMinutes, nullptr) == 0)
        return 0;
    m_timeZoneShiftA = offsetMinutes - dstMinutes;
    WriteIntSetting(Id(Key::TIME_ZONE_SHIFT_A), m_timeZoneShiftA, false);
    m_daylightSavingA = dstMinutes;
    WriteIntSetting(Id(Key::DAYLIGHT_SAVING_A), m_daylightSavingA, false);
    return 0;
}

void CDateTimeSettingsImp::SetTimeZoneShiftM(int value)
{
    m_timeZoneShiftM = value;
    WriteIntSetting(Id(Key::TIME_ZONE_SHIFT_M), value, false);
}

void CDateTimeSettingsImp::SetDaylightSaving(int value)
{
    m_daylightSaving = value;
    WriteIntSetting(Id(Key::DAYLIGHT_SAVING), value, false);
}

void CDateTimeSettingsImp::ConnectSettingsChanged(const QObject* receiver, const char* member)
{
    ConnectOnce(this, SIGNAL(SettingsChanged()), receiver, member);
}
