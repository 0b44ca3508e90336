// The Qt side of the display-map test, for a test file that includes the map engine's headers
// (whose members named "slots" must not meet Qt's macro).
#pragma once

class CMapView;

namespace placesearchtest {

// A map manager object with MapsReloading(), installed as the process's.
void InstallMapManager();
void RemoveMapManager();
void EmitMapsReloading();
void EmitPrepareForPowerOff();
// The display-map provider's view, made when it has none.
CMapView* DisplayView();
void DropDisplayView();

}  // namespace placesearchtest
