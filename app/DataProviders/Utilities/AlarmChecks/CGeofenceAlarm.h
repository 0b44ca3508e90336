// The geofence alarm: finds the map areas of the chosen feature types around the position,
// keeps a lower bound of the distance to each, and tests a position against an area's shape
// only when that bound could have reached its warning or border distance. It reports the
// approach of an area, the crossing of its border (at once when the position lies the border
// distance beyond it, else after the new side held for a few updates) and, with warnings on,
// the areas nearby after each search. One object per process, installed as the alarms
// component's geofence logic; only the alarms worker calls it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "GeofenceAlarm.h"
#include "IGeofenceMapView.h"

// One area near the position.
struct CGeofenceArea {
    static constexpr int kInitialised = 1;
    static constexpr int kSeen = 2;
    static constexpr int kFresh = 4;

    GeofenceFeature feature;
    int32_t hitRecord[4] = {0, 0, 0, 0};
    double distance = 0.0;  // metres: exact when fresh, else a lower bound
    bool inside = false;    // the confirmed side
    bool alarmOn = false;
    bool warningOn = false;
    double warningDistance = 0.0;
    bool warned = false;
    bool crossingPending = false;
    int crossingCounter = 0;
    int flags = 0;
};

// One area type of the settings.
struct GeofenceAreaSetting {
    int16_t typeCode = 0;
    bool alarmOn = false;
    bool warningOn = false;
    double warningDistance = 0.0;  // metres
};

class CGeofenceAlarm : public GeofenceAlarm {
public:
    // Degrees of a great-circle arc per metre: one minute of arc is one nautical mile.
    static constexpr double kDegreesPerMetre = 8.999280057595392e-06;
    // The cosine of the latitude below which the longitude extent stops growing.
    static constexpr double kMinCosine = 0.01;
    // Updates on the new side that confirm a crossing, and on the old side that drop it.
    static constexpr int kCrossingUpdates = 5;
    static constexpr int kDropUpdates = -6;
    // Positions without fix after which every distance is tested again.
    static constexpr int kNoFixRetest = 4;
    static constexpr double kFar = 2147483647.0;
    // Event types.
    static constexpr int32_t kAreasNearby = 1;
    static constexpr int32_t kApproaching = 2;
    static constexpr int32_t kCrossed = 4;

    CGeofenceAlarm() = default;
    ~CGeofenceAlarm() override = default;

    void SetDbHandle(CMapHandle* handle) override;
    void SetSettings(const char16_t* text) override;
    void SetBorderDistance(int32_t distance) override;
    void SetScanDistance(int32_t distance) override;
    void SetWarningEnabled(bool on) override { m_warningsOn = on; }
    void SetDetailMapOnly(bool on) override;
    int Check(const cvnPVTData_t& position, std::vector<cvnAlarmEvent_t>& events) override;
    void Reset(const cvnPVTData_t& position) override;

    // For tests and the benchmark.
    const std::vector<CGeofenceArea>& Areas() const { return m_areas; }
    const std::vector<GeofenceAreaSetting>& Settings() const { return m_settings; }
    bool AnyAreaOn() const { return m_anyAreaOn; }
    double MaxWarningDistance() const { return m_maxWarningDistance; }
    const std::vector<uint16_t>& SearchedLayers() const { return m_layers; }
    uint32_t SearchCount() const { return m_searchCount; }

private:
    void RebuildLayers();
    const GeofenceAreaSetting* SettingFor(int16_t typeCode) const;
    bool Search(double longitude, double latitude, double distance);
    void SetScanRectangle(double longitude, double latitude);
    double EffectiveDistance(const CGeofenceArea& area) const;
    void UpdateDistances(double longitude, double latitude, double step);
    void AddEvents(std::vector<cvnAlarmEvent_t>& events);
    cvnAlarmEvent_t AreaEvent(const CGeofenceArea& area, int32_t type);

    double m_maxWarningDistance = 50.0;
    double m_borderDistance = 6.0;
    double m_scanDistance = 1000.0;
    std::vector<CGeofenceArea> m_areas;
    std::vector<GeofenceAreaSetting> m_settings;
    std::unique_ptr<IGeofenceMapView> m_view;
    std::vector<uint16_t> m_layers;
    bool m_detailMapOnly = true;
    double m_nearestBorderDistance = kFar;
    double m_travelled = 0.0;
    // Degrees: longitude minimum and maximum, latitude maximum and minimum.
    double m_scanRect[4] = {0.0, 0.0, 0.0, 0.0};
    bool m_rescanNeeded = false;
    int m_noFixCount = 0;
    bool m_warningsOn = false;
    bool m_anyAreaOn = false;
    uint32_t m_searchCount = 0;
};

// Creates the process's object and installs it (GetGeofenceAlarm); a second call does nothing.
void CreateGeofenceAlarm();
// Removes and destroys it with its map view; GetGeofenceAlarm gives null afterwards.
void DestroyGeofenceAlarm();
