// What the alarm provider asks of owners that come later: the route manager's active route and
// the resource manager's alert sound. The route manager installs its own; until then no route
// is active. The default sound goes to the system manager's resource manager when it exists.
#pragma once

#include <QString>

#include <cstdint>

class IAlarmServices {
public:
    virtual ~IAlarmServices() = default;

    virtual bool HasActiveRoute() = 0;
    // The name of the active route's point at the index; false when there is no active route
    // or the index is beyond its points.
    virtual bool GetActiveRoutePointName(int index, QString& name) = 0;
    // The resource manager's click sound with this key.
    virtual void PlayClickSound(uint16_t key, bool forced) = 0;
};

// Not owned; null brings back the defaults.
void SetAlarmServices(IAlarmServices* services);
IAlarmServices& GetAlarmServices();
