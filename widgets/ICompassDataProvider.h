// What the compass asks of the application: heading, bearing, map rotation, the sun and the
// moon, and a notification when to repaint. The application owns the provider.
#pragma once

#include <cstdint>

class QObject;

struct cvnSunMoonAzEl_t {
    int16_t sunAz;
    int16_t sunEl;   // not used by the compass
    int16_t moonAz;
    int16_t moonEl;  // not used by the compass
};

class ICompassDataProvider {
public:
    virtual ~ICompassDataProvider() = default;

    // Kept; the next GetSunAzimuth and GetMoonAzimuth answer from it.
    virtual void SetSunMoonPos(cvnSunMoonAzEl_t position) = 0;
    virtual double GetSunAzimuth() = 0;
    virtual double GetMoonAzimuth() = 0;
    // Degrees clockwise from north.
    virtual double GetHeading() = 0;
    virtual double GetBearing() = 0;
    // Turns the ring in overlay mode.
    virtual double GetMapRotation() = 0;
    virtual bool HasActiveRoute() = 0;
    // In overlay mode the bearing icon follows the bearing only for 1 and 2.
    virtual int GetBearingIconMode() = 0;
    // From now on the update notification invokes member (slot notation, "1OnUpdate()") on
    // receiver.
    virtual void ConnectUpdate(QObject* receiver, const char* member) = 0;
};
