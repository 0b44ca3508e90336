// How far one geocache lies, in which direction and how much height lies between: distance,
// bearing with its compass point, elevation change, total ascent and descent, fixed when the
// layout loads; only the direction follows the position (arrows while the user moves, the
// compass point while he stands).
#pragma once

#include "GeocacheInterfaces.h"
#include "TescaBaseScreen.h"

class GeocacheDDEScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    // Both pointers are kept only when both are given.
    GeocacheDDEScreen(Geocaches::IGeocachesDataManagerPtr manager, Geocaches::IGeocacheInfoPtr geocache,
                      QObject* owner, QWidget* parent);
    ~GeocacheDDEScreen() override;

public slots:
    void OnPositionInfoChanged();

protected:
    void OnLayoutLoaded() override;
    void OnLayoutUnloading() override;

private:
    void UpdateDirection();

    Geocaches::IGeocachesDataManagerPtr m_manager;
    Geocaches::IGeocacheInfoPtr m_geocache;
};
