// The "GPS" area of the device settings: the receiver on or off and, while it is off, the
// position the device assumes, set from a point on the map or typed coordinates (both picked
// through the flow, which hands the position back to ShowPosition).
#pragma once

#include "TescaBaseScreen.h"

class ICommonSettings;
class ISystemSettings;
class IUnitFormatter;

class SettingsGpsScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    static constexpr int kGpsOn = 0;
    static constexpr int kGpsOff = 1;

    // Not owned; the flow holds the settings for the screen's whole life.
    SettingsGpsScreen(QObject* ownerFlow, QWidget* parent, ISystemSettings* settings, ICommonSettings* common,
                      IUnitFormatter* formatter);

    // From the stored settings; nothing before the layout is loaded.
    void Refresh();
    // Stores the position first when asked to, else shows the stored one.
    void ShowPosition(bool store, double latitude, double longitude);

    void OnLayoutLoaded() override;
    void OnLayoutUnloading() override {}

public slots:
    void OnSelectedGpsOnOff(int index);

protected:
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void SetGroupsVisible(bool setPosition, bool position);

    ISystemSettings* settings;
    ICommonSettings* common;
    IUnitFormatter* formatter;
};
