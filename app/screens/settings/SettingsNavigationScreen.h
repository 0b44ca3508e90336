// The coordinate presentation: primary and secondary coordinate system with their zone (or,
// for latitude/longitude, the angle format), accuracy and map datum, the north reference and
// the altimeter source. Every choice is written to the common settings at once. Choosing the
// user grid or the user datum asks the owner flow to open its editor, after the choice was
// written.
#pragma once

#include "TescaBaseScreen.h"

class ICommonSettings;

class SettingsNavigationScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    SettingsNavigationScreen(QObject* ownerFlow, QWidget* parent);
    ~SettingsNavigationScreen() override;

    // Not owned; the flow hands it before every show. Fills the lists when the layout is there.
    void Init(ICommonSettings* settings);

    void OnLayoutLoaded() override;
    void OnLayoutUnloading() override {}

signals:
    void Back();
    // true: the primary side, false: the secondary one.
    void EditUserGridParams(bool primary);
    void EditUserDatumParams(bool primary);

public slots:
    void OnSelectedPrimCoordSys(int row);
    void OnSelectedPrimCoordZone(int row);
    void OnSelectedPrimCoordAccuracy(int row);
    void OnSelectedPrimMapDatum(int row);
    void OnSelectedSecCoordSys(int row);
    void OnSelectedSecCoordZone(int row);
    void OnSelectedSecCoordAccuracy(int row);
    void OnSelectedSecMapDatum(int row);
    void OnSelectedNorthRef(int row);
    void OnSelectedAltimeterSrc(int row);
    void OnScrollValueChanged(int value);

private:
    void RefreshZone(bool primary, const QString& systemName);
    void SelectCoordSys(bool primary);
    void SelectMapDatum(bool primary);

    ICommonSettings* m_settings = nullptr;
};
