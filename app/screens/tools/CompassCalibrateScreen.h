// The compass calibration: an animation that shows the user how to turn the device, running until
// the user leaves the screen. Created by the settings flow, which connects back().
#pragma once

#include "TescaBaseScreen.h"

class QTimer;

class CompassCalibrateScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    CompassCalibrateScreen(QWidget* parent, QObject* ownerFlow);
    ~CompassCalibrateScreen() override;

    void OnLayoutLoaded() override;
    void OnLayoutUnloading() override;

    // Starts and shows, or hides and stops, the animation; false without one.
    bool SetAnimation(bool on);

signals:
    void EndCalibrateCompass();

public slots:
    void OnCalibrateCompassBreak();
    void OnCompassCalibrationTimer();

private:
    void DropTimer();

    QTimer* m_timer = nullptr;  // while the calibration runs
};
