// The settings of one profile section (the profile shown), over the saved-settings store.
// Writes of a key go to the shown profile and, when it is the active one, to the working copy
// in CURRENT_SETTINGS too; alarm and track-logging changes of the active profile are pushed to
// the store's built-in settings that the alarm component and the active-track logic read.
#pragma once

#include <QObject>

#include "CvnDataConsumer.h"
#include "IProfileSettings.h"
#include "ProfilePushes.h"
#include "SettingsValueLists.h"

// The built-in name ("Hiking" ... "User 2", translated) and the icon path of a profile index;
// empty outside 0 to 7.
QString ProfileBuiltInName(int profile);
QString ProfileIconPath(int profile);

class CProfileSettingsImp : public CvnDataConsumer, public IProfileSettings {
    Q_OBJECT
    Q_INTERFACES(IProfileSettings)

public:
    // The cache is complete when the constructor returns: the store delivers its values
    // inside the subscription. A shown index outside 0 to 7 names no stored setting.
    CProfileSettingsImp(int active, int shown, QObject* parent = nullptr);
    ~CProfileSettingsImp() override;

    QString GetProfileName() override;
    void SetProfileName(const QString& name) override;
    QString GetProfileIcon() override;
    QStringList GetDistanceUnitsNames() override;
    int GetDistanceUnits() override;
    void SetDistanceUnits(int value) override;
    QStringList GetSpeedUnitsNames() override;
    int GetSpeedUnits() override;
    void SetSpeedUnits(int value) override;
    QStringList GetElevationUnitsNames() override;
    int GetElevationUnits() override;
    void SetElevationUnits(int value) override;
    QStringList GetBarometerUnitsNames() override;
    int GetBarometerUnits() override;
    void SetBarometerUnits(int value) override;
    QStringList GetAreaUnitsNames() override;
    int GetAreaUnits() override;
    void SetAreaUnits(int value) override;
    QStringList GetCurrencyUnitsNames() override;
    int GetCurrencyUnits() override;
    void SetCurrencyUnits(int value) override;
    QString GetCurrencyValue() override;
    void SetCurrencyValue(const QString& value) override;
    void ApplyUnitsToAllProfiles() override;
    QStringList GetQuickInfoNames() override;
    int GetQuickInfo() override;
    void SetQuickInfo(int value) override;
    QStringList GetQuickInfoStyleNames() override;
    int GetQuickInfoStyle() override;
    void SetQuickInfoStyle(int value) override;
    QStringList GetMapFieldsNames() override;
    int GetMapFields() override;
    void SetMapFields(int value) override;
    QStringList GetPositionDestinationLineNames() override;
    int GetPositionDestinationLine() override;
    void SetPositionDestinationLine(int value) override;
    QStringList GetOriginDestinationLineNames() override;
    int GetOriginDestinationLine() override;
    void SetOriginDestinationLine(int value) override;
    QStringList GetTopoLinesNames() override;
    int GetTopoLines() override;
    void SetTopoLines(int value) override;
    QStringList GetShadedReliefNames() override;
    int GetShadedRelief() override;
    void SetShadedRelief(int value) override;
    QStringList GetShowMediaPointsNames() override;
    int GetShowMediaPoints() override;
    void SetShowMediaPoints(int value) override;
    QStringList GetShowTracksNames() override;
    int GetShowTracks() override;
    void SetShowTracks(int value) override;
    QStringList GetMapDetailNames() override;
    int GetMapDetail() override;
    void SetMapDetail(int value) override;
    QStringList GetMapDrawModeNames() override;
    int GetMapDrawMode() override;
    void SetMapDrawMode(int value) override;
    QStringList GetShowWaypointsNames() override;
    int GetShowWaypoints() override;
    void SetShowWaypoints(int value) override;
    QStringList GetShowGeocachesNames() override;
    int GetShowGeocaches() override;
    void SetShowGeocaches(int value) override;
    QStringList GetShowGeocachesFilterNames() override;
    int GetShowGeocachesFilter() override;
    void SetShowGeocachesFilter(int value) override;
    QStringList GetShowPoiNames() override;
    int GetShowPoi() override;
    void SetShowPoi(int value) override;
    int GetShowPoiValue(int position) override;
    QStringList GetMapLayersNames() override;
    int GetMapLayers() override;
    void SetMapLayers(int value) override;
    QStringList GetCurrentLocationIconNames() override;
    int GetCurrentLocationIcon() override;
    void SetCurrentLocationIcon(int value) override;
    void ApplyMapOptionsToAllProfiles() override;
    QStringList GetNavionicsChartBoundariesNames() override;
    int GetNavionicsChartBoundaries() override;
    void SetNavionicsChartBoundaries(int value) override;
    QStringList GetNavionicsContourLineSpacingNames() override;
    int GetNavionicsContourLineSpacing() override;
    void SetNavionicsContourLineSpacing(int value) override;
    QStringList GetNavionicsSafetyDepthNames() override;
    int GetNavionicsSafetyDepth() override;
    void SetNavionicsSafetyDepth(int value) override;
    QStringList GetNavionicsPresentationNames() override;
    int GetNavionicsPresentation() override;
    void SetNavionicsPresentation(int value) override;
    QStringList GetNavionicsDepthUnitsNames() override;
    int GetNavionicsDepthUnits() override;
    void SetNavionicsDepthUnits(int value) override;
    QStringList GetNavionicsHideChartsNames() override;
    int GetNavionicsHideCharts() override;
    void SetNavionicsHideCharts(int value) override;
    bool HasNavionicsCharts() override;
    void ApplyNavionicsToAllProfiles() override;
    QStringList GetTrackLoggingModeNames() override;
    int GetTrackLoggingMode() override;
    void SetTrackLoggingMode(int value) override;
    QStringList GetTrackLoggingModeDetailedNames() override;
    int GetTrackLoggingModeDetailed() override;
    void SetTrackLoggingModeDetailed(int value) override;
    void ConnectLoggingModeChanged(const QObject* receiver, const char* member) override;
    void ApplyTrackLoggingToAllProfiles() override;
    QStringList GetElectronicCompassNames() override;
    int GetElectronicCompass() override;
    void SetElectronicCompass(int value) override;
    QStringList GetBarometerNames() override;
    int GetBarometer() override;
    void SetBarometer(int value) override;
    void ApplySensorsToAllProfiles() override;
    QStringList GetCompassSpeedThresholdNames() override;
    int GetCompassSpeedThresholdIndex() override;
    void SetCompassSpeedThreshold(int value) override;
    QStringList GetAlarmOffCourseNames() override;
    int GetAlarmOffCourse() override;
    void SetAlarmOffCourse(int value) override;
    QStringList GetAlarmArrivalNames() override;
    int GetAlarmArrival() override;
    void SetAlarmArrival(int value) override;
    QStringList GetAlarmArrivalDistanceNames() override;
    int GetAlarmArrivalDistance() override;
    void SetAlarmArrivalDistance(int value) override;
    QStringList GetAlarmWaypointProximityNames() override;
    int GetAlarmWaypointProximity() override;
    void SetAlarmWaypointProximity(int value) override;
    QStringList GetAlarmGeocacheProximityNames() override;
    int GetAlarmGeocacheProximity() override;
    void SetAlarmGeocacheProximity(int value) override;
    QStringList GetAlarmPlaceProximityNames() override;
    int GetAlarmPlaceProximity() override;
    void SetAlarmPlaceProximity(int value) override;
    QStringList GetAlarmGpsFixAcquiredNames() override;
    int GetAlarmGpsFixAcquired() override;
    void SetAlarmGpsFixAcquired(int value) override;
    QStringList GetAlarmGpsFixLostNames() override;
    int GetAlarmGpsFixLost() override;
    void SetAlarmGpsFixLost(int value) override;
    QStringList GetAlarmSunriseNames() override;
    int GetAlarmSunrise() override;
    void SetAlarmSunrise(int value) override;
    QStringList GetAlarmSunsetNames() override;
    int GetAlarmSunset() override;
    void SetAlarmSunset(int value) override;
    QStringList GetAlarmAnchorNames() override;
    int GetAlarmAnchor() override;
    void SetAlarmAnchor(int value) override;
    QStringList GetAlarmToneNames() override;
    int GetAlarmTone() override;
    void SetAlarmTone(int value) override;
    QStringList GetAlarmVolumeNames() override;
    int GetAlarmVolume() override;
    void SetAlarmVolume(int value) override;
    void ApplyAlarmsToAllProfiles() override;
    QStringList GetMapViewModeNames() override;
    int GetMapViewMode() override;
    void SetMapViewMode(int value) override;
    QStringList GetMapOrientationNames() override;
    int GetMapOrientation() override;
    void SetMapOrientation(int value) override;
    QStringList GetMapAutoZoomNames() override;
    int GetMapAutoZoom() override;
    void SetMapAutoZoom(int value) override;
    void ConnectProfileSettingsChanged(const QObject* receiver, const char* member) override;
    QVector<int> GetKeyGroup(int group) override;
    QString GetPoiVisibility() override;
    void SetPoiVisibility(const QString& visibility) override;

    int GetActiveProfile() const { return m_active; }
    int GetShownProfile() const { return m_shown; }
    bool IsShownActive() const { return m_shown == m_active; }

    // Key k of the shown profile and, when it is active, of the working copy. Not saved.
    void WriteProfileInt(int key, int32_t value);
    void WriteProfileText(int key, const QString& text);
    // Writes values[k] to key k of every other profile, and of the working copy when the shown
    // profile is not the active one; with saveNow the store then writes its file.
    void ApplyKeyToAllProfiles(int key, bool saveNow);
    void ApplyGroup(int group);
    // A heard or read value of key k (Track Up reads as North Up where the model has none).
    void TakeValue(int key, int32_t value);
    // The keys' values as the store holds them for the shown profile, where it holds one.
    void TakeStoredValues(const QVector<int>& keys);
    // The shown profile's stored text of the key, else the one heard.
    QString StoredText(int key, const QString& heard) const;
    // Profile activation: the shown values into CURRENT_SETTINGS, then the pushes.
    void CopyProfileToCurrent();
    void PushProfileToEngine();

signals:
    void LoggingModeChanged();
    void ProfileSettingsChanged(int key);

public slots:
    void OnDataArrived(int dataId, int index);

private:
    void WriteMapped(int key, const SettingsValueList& list, int position);
    void WriteAlarm(int key, const SettingsValueList* list, int argument, int current, void (*push)(const int32_t*));
    // Writes a text to key k of every other profile, and of the working copy when not active.
    void ApplyTextToAllProfiles(int key, const QString& text);
    QStringList DistanceNames(bool off, bool shortDistance, bool medium, bool longDistance) const;
    QStringList OnOffNames() const;

    int32_t m_active = 0;
    int32_t m_shown = 0;
    QString m_name;
    QString m_currencyValue;
    QString m_poiVisibility;
    int32_t m_values[ProfilePushes::kValueCount];
};
