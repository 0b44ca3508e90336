#include "InterfaceNames.h"

#include <QCoreApplication>

namespace InterfaceNames {
namespace {

GeocacheType Row(int32_t type, const char* key, const char* icon) { return {type, key, QString::fromLatin1(key), icon}; }

}  // namespace

const std::array<GeocacheType, kGeocacheTypeCount> kGeocacheTypes = {{
    Row(0x0001, "Unknown Cache", "i_Geo_UnknowCache_38.png"),
    Row(0x0002, "Traditional Cache", "i_Geo_TraditionalCache_38.png"),
    Row(0x0004, "Virtual Cache", "i_Geo_VirtualCache_38.png"),
    Row(0x0008, "Event Cache", "i_Geo_EventCache_38.png"),
    Row(0x0010, "APE Cache", "i_Geo_ProjectAPECache_38.png"),
    Row(0x0020, "InTrashOutEvent Cache", "i_Geo_CacheInTrashOutEvent_38.png"),
    Row(0x0040, "MegaEvent Cache", "i_Geo_MegaEventCache_38.png"),
    Row(0x0080, "WhereIGo Cache", "i_Geo_WherigoCache_38.png"),
    Row(0x0100, "Multi Cache", "i_Geo_MultiCache_38.png"),
    Row(0x0200, "LetterbpxHybrid Cache", "i_Geo_LetterbpxHybrid_38.png"),
    Row(0x0400, "Webcam Cache", "i_Geo_WebcamCache_38.png"),
    Row(0x0800, "Earth Cache", "i_Geo_EarthCache_38.png"),
    Row(0x1000, "GPXAdventuresExhibit Cache", "i_Geo_GPSadventuresExhibit_38.png"),
}};

const std::array<QString, kDataFieldTypeCount> kDataFieldIcons = {
    QStringLiteral(":/Icons/i_Heading.mif"),
    QStringLiteral(":/Icons/i_CurrentSpeed.mif"),
    QStringLiteral(":/Icons/i_Elevation.mif"),
    QStringLiteral(":/Icons/i_NotAttempted.mif"),
    QStringLiteral(":/Icons/i_Location.mif"),
    QStringLiteral(":/Icons/i_Location.mif"),
    QStringLiteral(":/Icons/i_Accuracy.mif"),
    QStringLiteral(":/Icons/i_Bearing.mif"),
    QStringLiteral(":/Icons/i_Course.mif"),
    QStringLiteral(":/Icons/i_DestinationIcon.mif"),
    QStringLiteral(":/Icons/i_DistanceToNext.mif"),
    QStringLiteral(":/Icons/i_TimeToNext.mif"),
    QStringLiteral(":/Icons/i_DistanceToEnd.mif"),
    QStringLiteral(":/Icons/i_TimeToEnd.mif"),
    QStringLiteral(":/Icons/i_DistanceToEnd.mif"),
    QStringLiteral(":/Icons/i_ETA.mif"),
    QStringLiteral(":/Icons/i_VMG.mif"),
    QStringLiteral(":/Icons/i_DMG.mif"),
    QStringLiteral(":/Icons/i_XTE.mif"),
    QStringLiteral(":/Icons/i_Odometer(Cumulative).mif"),
    QStringLiteral(":/Icons/i_Odometer(Trip-akaDistanceTraveled).mif"),
    QStringLiteral(":/Icons/i_MaxSpeed.mif"),
    QStringLiteral(":/Icons/i_AverageSpeed.mif"),
    QStringLiteral(":/Icons/i_TimeTraveled.mif"),
    QStringLiteral(":/Icons/i_averageMovingSpeed.mif"),
    QStringLiteral(":/Icons/i_movingTime.mif"),
    QStringLiteral(":/Icons/i_stoptime.mif"),
    QStringLiteral(":/Icons/i_AverageSpeedOfAscent.mif"),
    QStringLiteral(":/Icons/i_AverageSpeedOfDescent.mif"),
    QStringLiteral(":/Icons/i_MaximumSpeedofAscent.mif"),
    QStringLiteral(":/Icons/i_MaximumSpeedofDescent.mif"),
    QStringLiteral(":/Icons/i_AreaCalculation.mif"),
    QStringLiteral(":/Icons/i_perimeterCalculation.mif"),
    QStringLiteral(":/Icons/i_time.mif"),
    QStringLiteral(":/Icons/i_date.mif"),
    QStringLiteral(":/Icons/i_SunriseTime.mif"),
    QStringLiteral(":/Icons/i_SunsetTime.mif"),
    QStringLiteral(":/Icons/i_Timer-timeFromStartGoTo.mif"),
    QStringLiteral(":/Icons/i_Satellite.mif"),
    QStringLiteral(":/Icons/i_Power.mif"),
    QStringLiteral(":/Icons/i_AveragetimetoFind.mif"),
};

const std::array<QString, 4> kMapListSeparators = {QString(1, QChar(0x00B6)), QString(2, QChar(0x00B6)),
                                                   QString(3, QChar(0x00B6)), QString(4, QChar(0x00B6))};

const QString kTrackListNotAvailable = QCoreApplication::translate("QObject", "N/A");

}  // namespace InterfaceNames
