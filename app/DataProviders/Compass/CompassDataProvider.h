// The compass rose's data on the map and dashboard screens: the heading and the bearing to
// the destination from the navigation fields provider, the map's rotation from the map view,
// whether a route is active, the map orientation setting, and the sun and moon directions the
// compass hands over. A refresh timer (1 s, 40 ms while the navigation fields want fast compass
// updates) paces the redraws; a change of the map orientation redraws at once.
//
// The map and dashboard flows each own one. The navigation fields provider is only asked when
// it exists: the compass never creates it. Interface thread only.
#pragma once

#include "CCompassTimerProvider.h"
#include "CvnDataConsumer.h"
#include "ICompassDataProvider.h"

#include <cstdint>
#include <functional>

class CompassDataProvider : public CvnDataConsumer, public ICompassDataProvider {
    Q_OBJECT

public:
    static constexpr int kFastIntervalMs = 40;

    // The map's rotation in degrees; by default the renderer's of the application's map view
    // (0 while there is none).
    using MapRotationSource = std::function<double()>;

    explicit CompassDataProvider(MapRotationSource mapRotation = {});
    ~CompassDataProvider() override;
    CompassDataProvider(const CompassDataProvider&) = delete;
    CompassDataProvider& operator=(const CompassDataProvider&) = delete;

    void SetSunMoonPos(cvnSunMoonAzEl_t position) override { m_sunMoon = position; }
    double GetSunAzimuth() override { return m_sunMoon.sunAz; }
    double GetMoonAzimuth() override { return m_sunMoon.moonAz; }
    // After the north reference; 0 without the navigation fields provider.
    double GetHeading() override;
    // To the destination, after the north reference, 0 <= b < 360; 0 without the navigation
    // fields provider.
    double GetBearing() override;
    // The map's rotation less the magnetic declination (none unless magnetic north is chosen),
    // 0 <= a < 360.
    double GetMapRotation() override;
    bool HasActiveRoute() override;
    // The MAP_ORIENTATION setting.
    int GetBearingIconMode() override { return m_mapOrientation; }
    void ConnectUpdate(QObject* receiver, const char* member) override;

    // A word the owner may keep with the provider; the provider never reads it.
    virtual void* GetUserValue() const { return m_userValue; }
    virtual void SetUserValue(void* value) { m_userValue = value; }

    // For the tests.
    const CCompassTimerProvider& RefreshTimer() const { return m_timer; }

public slots:
    void OnDataArrived(int dataId, int index);

private:
    MapRotationSource m_mapRotation;
    void* m_userValue = nullptr;
    cvnSunMoonAzEl_t m_sunMoon{};
    int32_t m_mapOrientation = 0;
    CCompassTimerProvider m_timer;
};
