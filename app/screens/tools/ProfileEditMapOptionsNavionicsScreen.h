// The marine-chart page of the edited profile, a sub-page of the map options: chart boundaries,
// contour line spacing, safety depth, presentation, depth units and when charts hide. Each
// choice is written at once; a change of the depth units refills the two lists given in them.
// The page asks its owner flow for the settings.
#pragma once

#include "ProfilePageSettings.h"

#include <QVector>

class IProfileSettings;

class ProfileEditMapOptionsNavionicsScreen : public ProfileKeyGroupPage {
    Q_OBJECT
public:
    // The profile key group of the page's settings.
    static constexpr int kKeyGroup = 2;

    ProfileEditMapOptionsNavionicsScreen(QObject* ownerFlow, QWidget* parent);
    ~ProfileEditMapOptionsNavionicsScreen() override;

    // The tools flow's name for showing an existing page again.
    Q_INVOKABLE void Reload() { Refresh(Owner()); }

    void OnLayoutLoaded() override;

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
};
