// The units page of the edited profile: distance, speed, elevation and area units, the currency
// and its value (a price per unit of distance, kept as text). Every choice is written at once;
// "Apply to All Profiles" copies the page's settings to the other seven profiles. The currency
// value is entered in the coordinate editor flow as a number field.
#pragma once

#include "ProfilePageSettings.h"
#include "TescaBaseScreen.h"
#include "cvnCoordEntryWidget.h"

#include <QString>

class IProfileSettings;

class ProfileEditUnitsScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    // The editor's request for the currency value: up to ten integer digits and two decimals.
    static constexpr const char* kCurrencyMask = "0000000000.00";
    static constexpr double kCurrencyTop = 1000000000.0;
    static constexpr double kCurrencyBottom = 0.0;
    static constexpr int kCurrencyDecimals = 2;

    ProfileEditUnitsScreen(QObject* ownerFlow, QWidget* parent);
    ~ProfileEditUnitsScreen() override;

    // Not owned. Fills the page when its layout is there.
    void SetProfileSettings(IProfileSettings* settings);
    // The tools flow's name for it, called by signature before each showing.
    Q_INVOKABLE void Load(IProfileSettings* settings) { SetProfileSettings(settings); }

    void OnLayoutLoaded() override;
    void OnLayoutUnloading() override {}

signals:
    void editElev(int coordSystem, CoordData data, QString superScript);

public slots:
    void OnApplyToAllProfilesClicked();
    void OnContextMenu();
    void OnSelectedDistanceUnits(int index);
    void OnSelectedSpeedUnits(int index);
    void OnSelectedElevationUnits(int index);
    void OnSelectedAreaUnits(int index);
    void OnSelectedCurrency(int index);
    void OnCurrencyValueInput();
    void SaveCurrencyValue(InputType type, QString text);

private:
    // Null once a settings object that was handed in has gone.
    IProfileSettings* Settings() const { return m_settings.Get(); }

    ProfileSettingsGuard m_settings;
};

// The tools flow's makers of the units, map options and marine-chart pages.
void InstallProfileUnitsMapMakers();
