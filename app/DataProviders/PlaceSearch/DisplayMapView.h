// The map engine's view, reached from the Qt side only through these: the engine's headers
// have members named "slots", which Qt's keyword macro would take over.
#pragma once

#include <functional>

class CMapHandle;
class CMapView;

namespace ns_PlaceSearch {

// Opens a view on a handle (null handle allowed) with the view area, client name and flags;
// null when it cannot. The map service installs it; until then there is no view.
using DisplayMapViewMaker = std::function<CMapView*(CMapHandle* handle, double width, double height,
                                                    const char* clientName, int flags)>;
void SetDisplayMapViewMaker(DisplayMapViewMaker maker);
// Null without a maker or when it makes none.
CMapView* MakeDisplayMapView(CMapHandle* handle, double width, double height, const char* clientName, int flags);
void DeleteDisplayMapView(CMapView* view);

}  // namespace ns_PlaceSearch
