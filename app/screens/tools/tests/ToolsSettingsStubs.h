// Settings objects that answer empty: the tools tests derive from them and override what each
// test records. Written from the interfaces, one empty body per operation.
#pragma once

#include "IGeofencingSettings.h"
#include "IProfileSettings.h"
#include "cvnFakeCommonSettings.h"

namespace cvnToolsTesting {

// The common settings' stub the screens' tests share.
using cvnCommonScreensTesting::CommonSettingsStub;

class ProfileSettingsStub : public IProfileSettings {
public:
    QString GetProfileName() override { return {}; }
    void SetProfileName(const QString&) override { }
    QString GetProfileIcon() override { return {}; }
    QStringList GetDistanceUnitsNames() override { return {}; }
    int GetDistanceUnits() override { return {}; }
    void SetDistanceUnits(int) override { }
    QStringList GetSpeedUnitsNames() override { return {}; }
    int GetSpeedUnits() override { return {}; }
    void SetSpeedUnits(int) override { }
    QStringList GetElevationUnitsNames() override { return {}; }
    int GetElevationUnits() override { return {}; }
    void SetElevationUnits(int) override { }
    QStringList GetBarometerUnitsNames() override { return {}; }
    int GetBarometerUnits() override { return {}; }
    void SetBarometerUnits(int) override { }
    QStringList GetAreaUnitsNames() override { return {}; }
    int GetAreaUnits() override { return {}; }
    void SetAreaUnits(int) override { }
    QStringList GetCurrencyUnitsNames() override { return {}; }
    int GetCurrencyUnits() override { return {}; }
    void SetCurrencyUnits(int) override { }
    QString GetCurrencyValue() override { return {}; }
    void SetCurrencyValue(const QString&) override { }
    void ApplyUnitsToAllProfiles() override { }
    QStringList GetQuickInfoNames() override { return {}; }
    int GetQuickInfo() override { return {}; }
    void SetQuickInfo(int) override { }
    QStringList GetQuickInfoStyleNames() override { return {}; }
    int GetQuickInfoStyle() override { return {}; }
    void SetQuickInfoStyle(int) override { }
    QStringList GetMapFieldsNames() override { return {}; }
    int GetMapFields() override { return {}; }
    void SetMapFields(int) override { }
    QStringList GetPositionDestinationLineNames() override { return {}; }
    int GetPositionDestinationLine() override { return {}; }
    void SetPositionDestinationLine(int) override { }
    QStringList GetOriginDestinationLineNames() override { return {}; }
    int GetOriginDestinationLine() override { return {}; }
    void SetOriginDestinationLine(int) override { }
    QStringList GetTopoLinesNames() override { return {}; }
    int GetTopoLines() override { return {}; }
    void SetTopoLines(int) override { }
    QStringList GetShadedReliefNames() override { return {}; }
    int GetShadedRelief() override { return {}; }
    void SetShadedRelief(int) override { }
    QStringList GetShowMediaPointsNames() override { return {}; }
    int GetShowMediaPoints() override { return {}; }
    void SetShowMediaPoints(int) override { }
    QStringList GetShowTracksNames() override { return {}; }
    int GetShowTracks() override { return {}; }
    void SetShowTracks(int) override { }
    QStringList GetMapDetailNames() override { return {}; }
    int GetMapDetail() override { return {}; }
    void SetMapDetail(int) override { }
    QStringList GetMapDrawModeNames() override { return {}; }
    int GetMapDrawMode() override { return {}; }
    void SetMapDrawMode(int) override { }
    QStringList GetShowWaypointsNames() override { return {}; }
    int GetShowWaypoints() override { return {}; }
    void SetShowWaypoints(int) override { }
    QStringList GetShowGeocachesNames() override { return {}; }
    int GetShowGeocaches() override { return {}; }
    void SetShowGeocaches(int) override { }
    QStringList GetShowGeocachesFilterNames() override { return {}; }
    int GetShowGeocachesFilter() override { return {}; }
    void SetShowGeocachesFilter(int) override { }
    QStringList GetShowPoiNames() override { return {}; }
    int GetShowPoi() override { return {}; }
    void SetShowPoi(int) override { }
    int GetShowPoiValue(int) override { return {}; }
    QStringList GetMapLayersNames() override { return {}; }
    int GetMapLayers() override { return {}; }
    void SetMapLayers(int) override { }
    QStringList GetCurrentLocationIconNames() override { return {}; }
    int GetCurrentLocationIcon() override { return {}; }
    void SetCurrentLocationIcon(int) override { }
    void ApplyMapOptionsToAllProfiles() override { }
    QStringList GetNavionicsChartBoundariesNames() override { return {}; }
    int GetNavionicsChartBoundaries() override { return {}; }
    void SetNavionicsChartBoundaries(int) override { }
    QStringList GetNavionicsContourLineSpacingNames() override { return {}; }
    int GetNavionicsContourLineSpacing() override { return {}; }
    void SetNavionicsContourLineSpacing(int) override { }
    QStringList GetNavionicsSafetyDepthNames() override { return {}; }
    int GetNavionicsSafetyDepth() override { return {}; }
    void SetNavionicsSafetyDepth(int) override { }
    QStringList GetNavionicsPresentationNames() override { return {}; }
    int GetNavionicsPresentation() override { return {}; }
    void SetNavionicsPresentation(int) override { }
    QStringList GetNavionicsDepthUnitsNames() override { return {}; }
    int GetNavionicsDepthUnits() override { return {}; }
    void SetNavionicsDepthUnits(int) override { }
    QStringList GetNavionicsHideChartsNames() override { return {}; }
    int GetNavionicsHideCharts() override { return {}; }
    void SetNavionicsHideCharts(int) override { }
    bool HasNavionicsCharts() override { return {}; }
    void ApplyNavionicsToAllProfiles() override { }
    QStringList GetTrackLoggingModeNames() override { return {}; }
    int GetTrackLoggingMode() override { return {}; }
    void SetTrackLoggingMode(int) override { }
    QStringList GetTrackLoggingModeDetailedNames() override { return {}; }
    int GetTrackLoggingModeDetailed() override { return {}; }
    void SetTrackLoggingModeDetailed(int) override { }
    void ConnectLoggingModeChanged(const QObject*, const char*) override { }
    void ApplyTrackLoggingToAllProfiles() override { }
    QStringList GetElectronicCompassNames() override { return {}; }
    int GetElectronicCompass() override { return {}; }
    void SetElectronicCompass(int) override { }
    QStringList GetBarometerNames() override { return {}; }
    int GetBarometer() override { return {}; }
    void SetBarometer(int) override { }
    void ApplySensorsToAllProfiles() override { }
    QStringList GetCompassSpeedThresholdNames() override { return {}; }
    int GetCompassSpeedThresholdIndex() override { return {}; }
    void SetCompassSpeedThreshold(int) override { }
    QStringList GetAlarmOffCourseNames() override { return {}; }
    int GetAlarmOffCourse() override { return {}; }
    void SetAlarmOffCourse(int) override { }
    QStringList GetAlarmArrivalNames() override { return {}; }
    int GetAlarmArrival() override { return {}; }
    void SetAlarmArrival(int) override { }
    QStringList GetAlarmArrivalDistanceNames() override { return {}; }
    int GetAlarmArrivalDistance() override { return {}; }
    void SetAlarmArrivalDistance(int) override { }
    QStringList GetAlarmWaypointProximityNames() override { return {}; }
    int GetAlarmWaypointProximity() override { return {}; }
    void SetAlarmWaypointProximity(int) override { }
    QStringList GetAlarmGeocacheProximityNames() override { return {}; }
    int GetAlarmGeocacheProximity() override { return {}; }
    void SetAlarmGeocacheProximity(int) override { }
    QStringList GetAlarmPlaceProximityNames() override { return {}; }
    int GetAlarmPlaceProximity() override { return {}; }
    void SetAlarmPlaceProximity(int) override { }
    QStringList GetAlarmGpsFixAcquiredNames() override { return {}; }
    int GetAlarmGpsFixAcquired() override { return {}; }
    void SetAlarmGpsFixAcquired(int) override { }
    QStringList GetAlarmGpsFixLostNames() override { return {}; }
    int GetAlarmGpsFixLost() override { return {}; }
    void SetAlarmGpsFixLost(int) override { }
    QStringList GetAlarmSunriseNames() override { return {}; }
    int GetAlarmSunrise() override { return {}; }
    void SetAlarmSunrise(int) override { }
    QStringList GetAlarmSunsetNames() override { return {}; }
    int GetAlarmSunset() override { return {}; }
    void SetAlarmSunset(int) override { }
    QStringList GetAlarmAnchorNames() override { return {}; }
    int GetAlarmAnchor() override { return {}; }
    void SetAlarmAnchor(int) override { }
    QStringList GetAlarmToneNames() override { return {}; }
    int GetAlarmTone() override { return {}; }
    void SetAlarmTone(int) override { }
    QStringList GetAlarmVolumeNames() override { return {}; }
    int GetAlarmVolume() override { return {}; }
    void SetAlarmVolume(int) override { }
    void ApplyAlarmsToAllProfiles() override { }
    QStringList GetMapViewModeNames() override { return {}; }
    int GetMapViewMode() override { return {}; }
    void SetMapViewMode(int) override { }
    QStringList GetMapOrientationNames() override { return {}; }
    int GetMapOrientation() override { return {}; }
    void SetMapOrientation(int) override { }
    QStringList GetMapAutoZoomNames() override { return {}; }
    int GetMapAutoZoom() override { return {}; }
    void SetMapAutoZoom(int) override { }
    void ConnectProfileSettingsChanged(const QObject*, const char*) override { }
    QVector<int> GetKeyGroup(int) override { return {}; }
    QString GetPoiVisibility() override { return {}; }
    void SetPoiVisibility(const QString&) override { }
};

class GeofencingSettingsStub : public IGeofencingSettings {
public:
    bool ConnectUpdate(const QObject*, const char*) override { return {}; }
    int GetGeofenceCount() override { return {}; }
    Geofence* GetGeofence(int) override { return {}; }
    Geofence* StartNewGeofence(int) override { return {}; }
    Geofence* StartEditGeofence(int) override { return {}; }
    Geofence* GetEditedGeofence() override { return {}; }
    void CommitEditedGeofence() override { }
    void EndEdit() override { }
    void DeleteEditedGeofence() override { }
    bool IsNewGeofence() override { return {}; }
    void SetAllShowOnMap(bool) override { }
    void SetAllAlerts(bool) override { }
    void DeleteAllGeofences() override { }
    int GetFreeAreaCount() override { return {}; }
    IGeofencingListItem* GetFreeArea(int) override { return {}; }
    void Save() override { }
    QStringList GetBorderAlertNames() override { return {}; }
    int GetBorderAlert() override { return {}; }
    void SetBorderAlert(int) override { }
    QStringList GetProximityDistanceNames() override { return {}; }
    int GetProximityDistance() override { return {}; }
    void SetProximityDistance(int) override { }
    bool GetProximityAlert() override { return {}; }
    void SetProximityAlert(bool) override { }
    bool GetShowOnMap() override { return {}; }
    void SetShowOnMap(bool) override { }
};

}  // namespace cvnToolsTesting
