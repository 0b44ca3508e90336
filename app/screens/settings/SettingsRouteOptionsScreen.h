// The routing method and the vehicle routing preference; each choice is written to the common
// settings at once, the row being the stored value.
#pragma once

#include "TescaBaseScreen.h"

class ICommonSettings;

class SettingsRouteOptionsScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    SettingsRouteOptionsScreen(QObject* ownerFlow, QWidget* parent);
    ~SettingsRouteOptionsScreen() override;

    // Not owned.
    void Init(ICommonSettings* settings);

    void OnLayoutLoaded() override;
    void OnLayoutUnloading() override {}

signals:
    void Back();

public slots:
    void OnSelectedRoutingMethod(int row);
    void OnSelectedVehicleRouting(int row);

private:
    ICommonSettings* m_settings = nullptr;
};
