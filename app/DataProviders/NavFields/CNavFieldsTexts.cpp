// How each field kind's text, validity and number are formed.
#include "CNavFieldsProvider.h"

#include "IUnitFormatter.h"
#include "NavFieldsServices.h"

#include <QCoreApplication>

#include <cfloat>
#include <cstdint>

namespace {

const QString kInvalid = QStringLiteral("-----");
constexpr double kNoElevationBelow = -9998.9999;

const char* const kSatelliteTexts[] = {
    QT_TRANSLATE_NOOP("SatelliteStatus", "GPS Off"),      QT_TRANSLATE_NOOP("SatelliteStatus", "Simulation"),
    QT_TRANSLATE_NOOP("SatelliteStatus", "No FF"),        QT_TRANSLATE_NOOP("SatelliteStatus", "Tracking"),
    QT_TRANSLATE_NOOP("SatelliteStatus", "Fixed"),        QT_TRANSLATE_NOOP("SatelliteStatus", "Good"),
    QT_TRANSLATE_NOOP("SatelliteStatus", "Excellent"),    QT_TRANSLATE_NOOP("SatelliteStatus", "No FF (W)"),
    QT_TRANSLATE_NOOP("SatelliteStatus", "Tracking (W)"), QT_TRANSLATE_NOOP("SatelliteStatus", "Fixed (W)"),
    QT_TRANSLATE_NOOP("SatelliteStatus", "Good (W)"),     QT_TRANSLATE_NOOP("SatelliteStatus", "Excellent (W)"),
};
const char* const kBatteryTexts[] = {
    QT_TRANSLATE_NOOP("BatteryStatus", "USB"),  QT_TRANSLATE_NOOP("BatteryStatus", "Critical"),
    QT_TRANSLATE_NOOP("BatteryStatus", "Low"),  QT_TRANSLATE_NOOP("BatteryStatus", "Medium"),
    QT_TRANSLATE_NOOP("BatteryStatus", "Good"), QT_TRANSLATE_NOOP("BatteryStatus", "Excellent"),
};

QString WithoutSpaces(QString text)
{
    return text.remove(QLatin1Char(' '));
}

}  // namespace

int CNavFieldsProvider::SatelliteLevel() const
{
    if (!m_gpsOn)
        return 1;
    if (m_lastFix.pvt.source == 2 || m_lastFix.pvt.source == 3)
        return 2;
    const int quality = m_lastFix.fixQuality;
    int q = 2;
    if (quality == 255)
        q = 0;
    else if (quality > 94)
        q = 4;
    else if (quality >= 90)
        q = 3;
    else if (quality < 50)
        q = 1;
    return m_lastFix.fixType == 1 ? q + 8 : q + 3;
}

int CNavFieldsProvider::BatteryLevelNumber() const
{
    if (m_powerSource != 1)
        return 1;
    const int percent = m_batteryPercent;
    if (percent < 20)
        return 2;
    if (percent < 40)
        return 3;
    if (percent < 60)
        return 4;
    if (percent < 80)
        return 5;
    return percent <= 100 ? 6 : 7;
}

QString CNavFieldsProvider::CoordinatesText(bool primary)
{
    IUnitFormatter* formatter = GetUnitFormatter();
    QString first;
    QString second;
    QString zone;
    formatter->FormatCoordinatesParts(m_lastFix.pvt.position.latitude, m_lastFix.pvt.position.longitude, first, second,
                                      zone, primary);
    first = WithoutSpaces(first);
    second = WithoutSpaces(second);
    if (zone.isEmpty()) {
        const QString notAvailable = formatter->NotAvailableText();
        if ((first == notAvailable && second == notAvailable) || second.contains(formatter->DegreeSign()))
            return first + QLatin1Char('\n') + second;
        return QStringLiteral("%1E\n%2N").arg(second, first);
    }
    return QStringLiteral("(%1) %2%3\n%4%5").arg(zone, second, tr("E"), first, tr("N"));
}

QString CNavFieldsProvider::RoutePointText(bool destination)
{
    INavFieldsServices& services = GetNavFieldsServices();
    if (!services.HasActiveRoute())
        return kInvalid;
    const int index = services.ActiveRoutePointIndex(destination);
    NavRoutePoint point;
    if (index < 0 || !services.ActiveRoutePoint(index, point))
        return kInvalid;
    if (!destination || point.kind != 2 || !point.name.isEmpty())
        return point.name;
    QString first;
    QString second;
    QString zone;
    GetUnitFormatter()->FormatCoordinatesParts(point.latitude, point.longitude, first, second, zone, true);
    if (zone.isEmpty())
        return first + QLatin1Char('\n') + second;
    return QStringLiteral("(%1) %2%3\n%4%5").arg(zone, second, tr("E"), first, tr("N"));
}

int32_t CNavFieldsProvider::GuidanceTime(bool next) const
{
    if (m_vehicleMode)
        return next ? m_maneuver.time : m_maneuver.value3;
    return next ? m_guidance.timeToTarget : m_guidance.timeToDestination;
}

uint32_t CNavFieldsProvider::GuidanceDistance(bool next) const
{
    if (m_vehicleMode) {
        // The maneuver's distances are signed; a negative one is no distance, not 4 billion metres.
        const int32_t metres = next ? m_maneuver.distance : m_maneuver.remainingDistance;
        const uint32_t road = metres > 0 ? static_cast<uint32_t>(metres) : 0u;
        if (next)
            return road;
        // The road route leads to the current point only; the route's legs beyond it still
        // lie ahead, as the point guidance measures them.
        const uint32_t beyond = m_guidance.valid != 0 && m_guidance.distanceToDestination > m_guidance.distanceToTarget
                                    ? m_guidance.distanceToDestination - m_guidance.distanceToTarget
                                    : 0u;
        return road > UINT32_MAX - beyond ? UINT32_MAX : road + beyond;
    }
    return next ? m_guidance.distanceToTarget : m_guidance.distanceToDestination;
}

QString CNavFieldsProvider::TimeRule(bool next)
{
    const bool route = GetNavFieldsServices().HasActiveRoute();
    if (!route || m_guidance.closingSpeed <= 0.0f)
        return kInvalid;
    IUnitFormatter* formatter = GetUnitFormatter();
    if (m_displayedValid) {
        const int32_t seconds = GuidanceTime(next);
        return seconds == -1 ? kInvalid : formatter->FormatDuration(static_cast<unsigned>(seconds));
    }
    if (m_tripRecord.averageSpeed == 0.0)
        return kInvalid;
    const uint32_t distance = GuidanceDistance(next);
    return formatter->FormatDuration(static_cast<unsigned>(distance / m_tripRecord.averageSpeed));
}

QString CNavFieldsProvider::EtaText()
{
    const int32_t toEnd = GuidanceTime(false);
    if (!m_displayedValid || !GetNavFieldsServices().HasActiveRoute() || toEnd == -1)
        return kInvalid;
    IUnitFormatter* formatter = GetUnitFormatter();
    cvnHost::SystemTime arrival = GetNavFieldsServices().CurrentUtcTime();
    formatter->AddToTime(arrival, 0, 0, (toEnd + 29) / 60);
    cvnHost::SystemTime local;
    formatter->UtcToLocal(local, arrival);
    QString date;
    QString time;
    formatter->FormatDateTime(date, time, local);
    return time;
}

QString CNavFieldsProvider::TrackPropertyText(int property)
{
    QString text;
    if (!GetNavFieldsServices().ActiveTrackProperty(property, m_lastFix.pvt.position.latitude,
                                                    m_lastFix.pvt.position.longitude, text))
        return kInvalid;
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok)
        return kInvalid;
    IUnitFormatter* formatter = GetUnitFormatter();
    return property == kAreaProperty ? formatter->FormatArea(value) : formatter->FormatDistanceText(value, false);
}

CNavFieldsProvider::FieldValue CNavFieldsProvider::ComputeField(int kind)
{
    FieldValue out;
    IUnitFormatter* formatter = GetUnitFormatter();
    const bool valid = m_displayedValid;
    if (kind == 38) {
        const int level = SatelliteLevel();
        out.text = QCoreApplication::translate("SatelliteStatus", kSatelliteTexts[level - 1]);
        out.number = level;
        return out;
    }
    if (kind == 39) {
        const int level = BatteryLevelNumber();
        if (level <= 6)
            out.text = QCoreApplication::translate("BatteryStatus", kBatteryTexts[level - 1]);
        out.number = level;
        return out;
    }
    if (formatter == nullptr) {
        out.text = kInvalid;
        out.valid = false;
        return out;
    }
    const bool route = GetNavFieldsServices().HasActiveRoute();
    const cvnPVTData_t& fix = m_lastFix.pvt;
    const uint32_t toNext = GuidanceDistance(true);
    const uint32_t toEnd = GuidanceDistance(false);
    switch (kind) {
    case 0: {
        const float heading = static_cast<float>(ApplyNorthReference(m_course, 1));
        out.text = valid ? formatter->FormatHeading(heading) : kInvalid;
        out.number = heading;
        break;
    }
    case 1:
        out.text = valid ? formatter->FormatSpeed(fix.speed) : kInvalid;
        out.number = fix.speed;
        break;
    case 2: {
        double elevation = fix.position.altitude;
        if (m_altimeterSource == 1) {
            const double map = GetNavFieldsServices().MapElevation(fix.position.latitude, fix.position.longitude);
            if (map >= kNoElevationBelow)
                elevation = map;
        } else if (m_altimeterSource == 2 && m_altimeterRecord.altitude != DBL_MAX) {
            elevation = m_altimeterRecord.altitude;
        }
        out.text = formatter->FormatElevation(elevation, false);
        out.valid = valid || m_altimeterSource == 2;
        break;
    }
    case 4:
    case 5:
        out.text = CoordinatesText(kind == 4);
        out.valid = valid;
        break;
    case 6:
        out.text = valid ? formatter->FormatDistanceText(m_lastFix.horizontalError, false) : kInvalid;
        break;
    case 7: {
        const double declination = m_magneticNorth ? Declination() : 0.0;
        const double bearing = NormalizeDegrees360(m_guidance.bearingToTarget - declination);
        out.text = route ? formatter->FormatHeading(bearing) : kInvalid;
        out.valid = valid;
        out.number = bearing;
        break;
    }
    case 8:
        out.text = valid && route ? formatter->FormatHeading(ApplyNorthReference(m_guidance.desiredTrack, 1)) : kInvalid;
        break;
    case 9:
        out.text = RoutePointText(true);
        break;
    case 10:
    case 12:
        out.text = route ? formatter->FormatDistanceText(kind == 10 ? toNext : toEnd, m_vehicleMode) : kInvalid;
        out.valid = valid;
        break;
    case 11:
    case 13:
        out.text = TimeRule(kind == 11);
        out.valid = valid;
        break;
    case 14:
        out.text = RoutePointText(false);
        out.valid = valid;
        break;
    case 15:
        out.text = EtaText();
        break;
    case 16:
        out.text = valid && route ? formatter->FormatSpeed(m_guidance.closingSpeed) : kInvalid;
        break;
    case 17:
        out.text = valid && route ? formatter->FormatDistanceText(m_guidance.distanceMadeGood, false) : kInvalid;
        break;
    case 18:
        out.text = valid && route ? formatter->FormatDistanceText(m_guidance.crossTrackError, false) : kInvalid;
        break;
    case 19:
        out.text = formatter->FormatDistanceText(static_cast<float>(m_odometerRecord.distance), false);
        break;
    case 20:
        out.text = formatter->FormatDistanceText(static_cast<float>(m_tripRecord.distance), false);
        break;
    case 21: out.text = formatter->FormatSpeed(m_tripRecord.maxSpeed); break;
    case 22: out.text = formatter->FormatSpeed(m_tripRecord.averageSpeed); break;
    case 23:
        out.text = formatter->FormatDuration(static_cast<unsigned>(m_tripRecord.movingTime + m_tripRecord.stoppedTime));
        out.valid = valid;
        break;
    case 24: out.text = formatter->FormatSpeed(m_tripRecord.movingAverageSpeed); break;
    case 25:
        out.text = formatter->FormatDuration(static_cast<unsigned>(m_tripRecord.movingTime));
        out.valid = valid;
        break;
    case 26:
        out.text = formatter->FormatDuration(static_cast<unsigned>(m_tripRecord.stoppedTime));
        out.valid = valid;
        break;
    case 27: out.text = formatter->FormatSpeed(m_tripRecord.averageAscentSpeed); break;
    case 28: out.text = formatter->FormatSpeed(m_tripRecord.averageDescentSpeed); break;
    case 29: out.text = formatter->FormatSpeed(m_tripRecord.maxAscentSpeed); break;
    case 30: out.text = formatter->FormatSpeed(m_tripRecord.maxDescentSpeed); break;
    case 31:
    case 32:
        out.text = TrackPropertyText(kind == 31 ? kAreaProperty : kPerimeterProperty);
        out.valid = valid;
        break;
    case 33:
    case 34: {
        QString date;
        QString time;
        formatter->FormatNow(date, time);
        out.text = kind == 33 ? time : date;
        break;
    }
    case 35:
    case 36:
        if (m_sunStamp != m_minuteChanges) {
            GetNavFieldsServices().SunTimes(m_sunriseText, m_sunsetText);
            m_sunStamp = m_minuteChanges;
        }
        out.text = kind == 35 ? m_sunriseText : m_sunsetText;
        out.valid = valid;
        break;
    case 37:
        out.text = route ? formatter->FormatDuration(static_cast<unsigned>(m_guidance.elapsedTime)) : kInvalid;
        break;
    default:
        out.valid = false;
        break;
    }
    return out;
}
