// The map options page of the edited profile: view mode, orientation, quick information, data
// fields, guide lines, relief, which user objects are drawn, detail, draw mode, the location icon
// and automatic zoom. Each choice is written at once; the page follows the profile's changes
// (the orientation list depends on the view mode) and shows the marine-chart button only while
// the map engine reports marine charts. The page asks its owner flow for the settings.
#pragma once

#include "TescaBaseScreen.h"

#include <QPointer>
#include <QVector>

class IProfileSettings;

class ProfileEditMapOptionsScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    // The profile key group of the page's settings.
    static constexpr int kKeyGroup = 1;

    ProfileEditMapOptionsScreen(QObject* ownerFlow, QWidget* parent);
    ~ProfileEditMapOptionsScreen() override;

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
    void OnSelectedMapView(int index);
    void OnSelectedMapOrientation(int index);
    void OnSelectedQuickInfo(int index);
    void OnSelectedQuickInfoStyle(int index);
    void OnSelectedMapFields(int index);
    void OnSelectedPosDestLine(int index);
    void OnSelectedOriginDestLine(int index);
    void OnSelectedTopoLines(int index);
    void OnSelectedShadedRelief(int index);
    void OnSelectedShowTracks(int index);
    void OnSelectedMapDetail(int index);
    void OnSelectedMapDrawMode(int index);
    void OnSelectedGeocaches(int index);
    void OnSelectedGeocachesFilter(int index);
    void OnSelectedWayPoints(int index);
    void OnSelectedPOI(int index);
    void OnSelectedCurLocIcon(int index);
    void OnSelectedAutoZoom(int index);
    void OnShowMediaPoints(int index);
    void OnApplyToAllProfilesClicked();
    void OnResetDefaultsClicked();
    void OnProfileSettingsChanged(int key);
    void OnContextMenu();

private:
    void UpdateAll();
    void QuerySettings(QObject* provider);
    // Null once a settings object that was handed in has gone.
    IProfileSettings* Settings() const;
    void Choose(void (IProfileSettings::*setter)(int), int index);

    IProfileSettings* m_settings = nullptr;
    QPointer<QObject> m_settingsObject;
    bool m_guarded = false;
};
