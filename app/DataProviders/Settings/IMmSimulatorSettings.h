// The route simulator: start, stop, its step command and speed factor.
#pragma once

#include <QtPlugin>

class IMmSimulatorSettings {
public:
    virtual void StartRouteSim() = 0;
    virtual bool RestartRouteSim() = 0;
    virtual void SetRouteSimOnOff() = 0;
    virtual void SetRouteSimSpeedFactor(double factor) = 0;
    virtual bool IsRouteSimOn() = 0;
    virtual double GetRouteSimSpeedFactor() = 0;

    virtual ~IMmSimulatorSettings() = default;
};

Q_DECLARE_INTERFACE(IMmSimulatorSettings, "Kestra2.IMmSimulatorSettings")
