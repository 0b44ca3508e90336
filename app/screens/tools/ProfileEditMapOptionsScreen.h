// The map options page of the edited profile: view mode, orientation, quick information, data
// fields, guide lines, relief, which user objects are drawn, detail, draw mode, the location icon
// and automatic zoom. Each choice is written at once; the page follows the profile's changes
// (the orientation list depends on the view mode) and shows the marine-chart button only while
// the map engine reports marine charts. The page asks its owner flow for the settings.
#pragma once

#include "ProfilePageSettings.h"

#include <QVector>

class IProfileSettings;

class ProfileEditMapOptionsScreen : public ProfileKeyGroupPage {
    Q_OBJECT
public:
    // The profile key group of the page's settings.
    static constexpr int kKeyGroup = 1;

    ProfileEditMapOptionsScreen(QObject* ownerFlow, QWidget* parent);
    ~ProfileEditMapOptionsScreen() override;

    // The tools flow's name for showing an existing page again.
    Q_INVOKABLE void Reload() { Refresh(Owner()); }

    void OnLayoutLoaded() override;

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
    // The owner's settings again, and the marine-chart button.
    bool UpdateAll() override;
};
