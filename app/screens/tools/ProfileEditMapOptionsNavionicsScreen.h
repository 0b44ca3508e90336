// The marine-chart page of the edited profile, a sub-page of the map options: chart boundaries,
// contour line spacing, safety depth, presentation, depth units and when charts hide. Each
// choice is written at once; a change of the depth units refills the two lists given in them.
// The page asks its owner flow for the settings.
#pragma once

#include "TescaBaseScreen.h"

#include <QPointer>
#include <QVector>

class IProfileSettings;

class ProfileEditMapOptionsNavionicsScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    // The profile key group of the page's settings.
    static constexpr int kKeyGroup = 2;

    ProfileEditMapOptionsNavionicsScreen(QObject* ownerFlow, QWidget* parent);
    ~ProfileEditMapOptionsNavionicsScreen() override;

    // Asks the provider for the edited profile's settings and shows them; whether it gave any.
    bool Refresh(QObject* provider);
    // The tools flow's name for showing an existing page again.
    Q_INVOKABLE void Reload() { Refresh(Owner()); }
    // Refills the combo box of one profile key; keys without a row here are ignored.
    void UpdateCombo(int key);

    void OnLayoutLoaded() override;
    void OnLayoutUnloading() override {}

signals:
    void ResetDefaults(QVector<int> keys, int profile);

public slots:
    void OnSelectedChartBoundaries(int index);
    void OnSelectedContourLineSpacing(int index);
    void OnSelectedSafetyDepth(int index);
    void OnSelectedPresentation(int index);
    void OnSelectedDepthUnits(int index);
    void OnSelectedHideCharts(int index);
    void OnApplyToAllProfilesClicked();
    void OnResetDefaultsClicked();
    void OnProfileSettingsChanged(int key);
    void OnContextMenu();

private:
    void UpdateAll();
    IProfileSettings* Settings() const;
    void Choose(void (IProfileSettings::*setter)(int), int index);

    IProfileSettings* m_settings = nullptr;
    QPointer<QObject> m_settingsObject;
    bool m_guarded = false;
};
