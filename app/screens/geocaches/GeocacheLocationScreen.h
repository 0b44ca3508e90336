// Where one geocache lies: the one-line position in the title, the position in the primary and
// the secondary coordinate system with their grid and datum names, and the elevation, as the
// settings stood when the layout was loaded. Read-only; on model kind 3 with keypad navigation
// the primary coordinates ask the flow to edit them.
#pragma once

#include "GeocacheInterfaces.h"
#include "TescaBaseScreen.h"

#include <QPointer>

#include <array>

class ICommonSettings;

class GeocacheLocationScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    // The settings are not owned; the flow is owner and parent.
    GeocacheLocationScreen(Geocaches::IGeocacheInfoPtr geocache, ICommonSettings* settings, QObject* owner,
                           QWidget* parent);
    ~GeocacheLocationScreen() override;

signals:
    // true: the primary coordinates (the only ones this screen offers).
    void editCoords(bool primary);

public slots:
    void OnCoordClicked();

protected:
    void keyReleaseEvent(QKeyEvent* event) override;
    void OnLayoutLoaded() override;
    void OnLayoutUnloading() override;
    virtual void ShowCoordinates(ICommonSettings* settings);

private:
    void ShowSystem(UserDataObjects::CPositionInfo& position, ICommonSettings* settings, bool primary);

    Geocaches::IGeocacheInfoPtr m_geocache;
    ICommonSettings* m_settings;
    // The keypad ring: title, primary coordinates, elevation.
    std::array<QPointer<QWidget>, 3> m_ring;
    bool m_editBound = false;
};
