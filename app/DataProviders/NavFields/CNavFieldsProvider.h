// The navigation data fields of the dashboard, the map and the title bar: one shared object
// that subscribes the bus items the connected kinds need, recomputes a group of fields when
// one of its sources changes and emits each field's text (with whether it is a valid reading)
// and, for five kinds, its number. Kinds are the data-field types 0 to 40. A lost fix keeps
// showing as valid for 120 s; the time kinds follow a one-second tick. Interface thread only.
#pragma once

#include "CvnDataConsumer.h"
#include "INavFieldsProvider.h"
#include "NavInfoTripData.h"
#include "cvnAltimeterData.h"
#include "cvnCurrentManeuver.h"
#include "cvnDataIDs.h"
#include "cvnDetailedPVTData.h"
#include "cvnOffRoadGuidanceData.h"

#include <QString>

#include <cstdint>
#include <memory>

class IUiTimer;

// Brings the angle into 0 <= a < 360.
double NormalizeDegrees360(double angle);

class CNavFieldsProvider : public CvnDataConsumer, public INavFieldsProvider, public IHardwareInfo {
    Q_OBJECT

public:
    static constexpr int kKinds = 41;
    static constexpr uint32_t kDetailedFixId = 0x02000004;
    static constexpr uint32_t kGuidanceId = CVN_ID_P2P_GUIDANCE;
    static constexpr uint32_t kOdometerId = 0x04000002;
    static constexpr uint32_t kTripId = 0x04000001;
    static constexpr uint32_t kAltimeterId = 0x04000003;
    static constexpr uint32_t kManeuverId = CVN_ID_CURRENT_MANEUVER;
    static constexpr int kFixGraceMs = 120000;
    static constexpr int kTickMs = 1000;
    static constexpr float kDeclinationYear = 2009.0f;
    static constexpr int kAreaProperty = 0x20000;
    static constexpr int kPerimeterProperty = 0x40000;

    // The refresh groups.
    enum Group { kGuidanceGroup, kPositionGroup, kOdometerGroup, kTripGroup, kTimeGroup, kBatteryGroup };

    // One row of the field table: the signals in Qt's notation ("2Heading(QString, bool)",
    // null for none) and the item a connection subscribes (0 for kind 40; kinds 3 and 33 to 39
    // have none).
    struct FieldRow {
        const char* textSignal;
        const char* numberSignal;
        uint32_t sourceItem;
    };
    static const FieldRow& Row(int kind);

    // Creates the object on first use; each call adds a reference.
    static CNavFieldsProvider* Instance();
    // Whether the shared object exists (without making it).
    static bool Exists();

    void Release() override;
    void ConnectField(int kind, QObject* receiver, const char* slot) override;
    void DisconnectField(int kind, QObject* receiver, const char* slot) override;
    void ConnectFieldValue(int kind, QObject* receiver, const char* slot) override;
    void DisconnectFieldValue(int kind, QObject* receiver, const char* slot) override;
    int GetPowerSource() override { return m_powerSource; }
    double GetOdometer() override { return m_odometerRecord.distance; }
    double GetTripTotalTime() override { return m_tripRecord.totalTime; }
    bool HasCompassSensor() override { return false; }

    // The current-time text for kind 33; empty for every other kind.
    virtual QString GetFieldText(int kind);

    // The bearing with the declination at the last fix (year 2009.0): mode 0 none, 2 added,
    // 3 subtracted, any other subtracted when the north reference is magnetic.
    double ApplyNorthReference(double bearing, int mode);
    // The course over ground of the last fix, degrees.
    double CourseValue() const { return m_course; }

    // The kind's text, validity and number as they would be emitted now.
    struct FieldValue {
        QString text;
        bool valid = true;
        double number = 0.0;
    };
    FieldValue ComputeField(int kind);

    // State for tests and tools.
    bool IsItemSubscribed(uint32_t dataId) const;
    bool IsDisplayedValid() const { return m_displayedValid; }
    bool IsVehicleMode() const { return m_vehicleMode; }
    bool IsTickRunning() const;
    bool IsFixGraceRunning() const;
    int TextConnections(int kind) const { return InRange(kind) ? m_textConnections[kind] : 0; }

signals:
    void Accuracy(QString text, bool valid);
    void Bearing(QString text, bool valid);
    void Bearing(double value);
    void DistanceLeft(QString text, bool valid);
    void DistanceNext(QString text, bool valid);
    void Elevation(QString text, bool valid);
    void ETA(QString text, bool valid);
    void Heading(QString text, bool valid);
    void Heading(double value);
    void CoordinatesPri(QString text, bool valid);
    void CoordinatesSec(QString text, bool valid);
    void Odometer(QString text, bool valid);
    void TripOdometer(QString text, bool valid);
    void CurrentSpeed(QString text, bool valid);
    void CurrentSpeed(double value);
    void MaxSpeed(QString text, bool valid);
    void AverageSpeed(QString text, bool valid);
    void CurrentTime(QString text, bool valid);
    void TimeToEnd(QString text, bool valid);
    void TimeToNext(QString text, bool valid);
    void NextWaypoint(QString text, bool valid);
    void VMG(QString text, bool valid);
    void Date(QString text, bool valid);
    void Destination(QString text, bool valid);
    void XTE(QString text, bool valid);
    void DMG(QString text, bool valid);
    void SatelliteStatus(QString text, bool valid);
    void SatelliteStatus(double value);
    void BatteryLevel(QString text, bool valid);
    void BatteryLevel(double value);
    void SunriseTime(QString text, bool valid);
    void SunsetTime(QString text, bool valid);
    void Course(QString text, bool valid);
    void Timer(QString text, bool valid);
    void TimeTravelled(QString text, bool valid);
    void AverageMovingSpeed(QString text, bool valid);
    void MovingTime(QString text, bool valid);
    void StoppedTime(QString text, bool valid);
    void AreaCalculation(QString text, bool valid);
    void PerimeterCalculation(QString text, bool valid);
    void AverageSpeedAscent(QString text, bool valid);
    void AverageSpeedDescent(QString text, bool valid);
    void MaximumSpeedAscent(QString text, bool valid);
    void MaximumSpeedDescent(QString text, bool valid);

public slots:
    void OnDataArrived(int dataId, int index);
    // routeGiven: the route manager's signal carried a route.
    void onChangeRouteStatus(bool routeGiven);
    void onOneMinuteTimer();
    void OnActiveTripStatus(int status);
    void onPowerChange(int source, unsigned char status, unsigned char percent);
    void onResume(bool fromPowerOff);
    void OnGPSFixTimer();

protected:
    CNavFieldsProvider();
    ~CNavFieldsProvider() override;

private:
    static bool InRange(int kind) { return kind >= 0 && kind < kKinds; }
    void Connect(int kind, QObject* receiver, const char* slot, bool number);
    void Disconnect(int kind, QObject* receiver, const char* slot, bool number);
    int ItemIndex(uint32_t dataId) const;
    void Recompute(Group group);
    void RecomputeKind(int kind);
    void ApplyVehicleMode();
    double Declination();

    // The guidance values of the next point or the end: from the maneuver in vehicle mode,
    // else from the off-road guidance. Times -1 for none.
    int32_t GuidanceTime(bool next) const;
    uint32_t GuidanceDistance(bool next) const;
    QString TimeRule(bool next);
    QString CoordinatesText(bool primary);
    QString RoutePointText(bool destination);
    QString TrackPropertyText(int property);
    QString EtaText();
    int SatelliteLevel() const;
    int BatteryLevelNumber() const;

    int32_t m_textConnections[kKinds] = {};
    int32_t m_valueConnections[kKinds] = {};
    int32_t m_itemUsers[4] = {};
    int32_t m_timeUsers = 0;
    int32_t m_batteryUsers = 0;
    cvnOffRoadGuidanceData_t m_guidance;
    cvnDetailedPVTData_t m_lastFix;
    NavInfoTripData m_odometerRecord;
    NavInfoTripData m_tripRecord;
    cvnAltimeterData_t m_altimeterRecord;
    cvnCurrentManeuver_t m_maneuver;
    int32_t m_powerSource = 0;
    uint8_t m_batteryPercent = 255;
    double m_course = 0.0;
    bool m_magneticNorth = false;
    bool m_fixValid = false;
    bool m_displayedValid = false;
    bool m_gpsOn = false;
    bool m_vehicleMode = false;
    int32_t m_activeTripStatus = 0;
    int32_t m_routingMethod = 0;
    int32_t m_altimeterSource = 0;
    int32_t m_routeStatusUsers = 0;
    int32_t m_minuteChanges = 0;
    int32_t m_sunStamp = 0;
    int16_t m_lastMinute = -1;
    QString m_sunriseText;
    QString m_sunsetText;
    std::unique_ptr<IUiTimer> m_gpsFixTimer;
    std::unique_ptr<IUiTimer> m_minuteTimer;
    bool m_timeConnected = false;
};
