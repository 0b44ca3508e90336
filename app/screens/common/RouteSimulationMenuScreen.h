// Runs the route simulator: Start, or Restart and Stop while it runs, and one of three speed
// factors, the boxes acting as radio buttons.
#pragma once

#include "TescaBaseScreen.h"

class IMmSimulatorSettings;

class RouteSimulationMenuScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    RouteSimulationMenuScreen(QObject* ownerFlow, QWidget* parent);
    ~RouteSimulationMenuScreen() override;

    // Before each showing; not owned.
    void SetMmSimulatorSettings(IMmSimulatorSettings* settings);

    void OnLayoutLoaded() override;

signals:
    void sigStartRouteSimulation();
    void sigStopRouteSimulation();
    void sigSetSpeedFactor(double factor);

public slots:
    void OnSpeed10Changed(bool checked);
    void OnSpeed15Changed(bool checked);
    void OnSpeed20Changed(bool checked);
    void OnStartRouteSimulationClicked();
    void OnStopRouteSimulationClicked();

private:
    void ChooseSpeed(const char* box, bool checked, double factor);
    void UpdateByState();

    IMmSimulatorSettings* m_settings = nullptr;
};
