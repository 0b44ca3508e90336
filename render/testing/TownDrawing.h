// The town map drawn as the product draws a map: the drawing facade with the production
// drawing services opens its view through the map service opener on the town set's session,
// and the services' drawer adapter reads each frame's items from that view. Beside a view of
// the set's own, the facade's session works on its own copy of the layer data.
#pragma once

#include "CMapNameTables.h"
#include "DualCanvas.h"
#include "MapDrawInterface.h"
#include "MapDrawServices.h"
#include "MapServiceView.h"
#include "MapSymbolSet.h"
#include "TownMapView.h"

#include <memory>
#include <vector>

namespace town {

class TownDrawing {
public:
    explicit TownDrawing(TownMapView& map);
    ~TownDrawing();
    TownDrawing(const TownDrawing&) = delete;
    TownDrawing& operator=(const TownDrawing&) = delete;

    bool IsReady() const { return m_port != nullptr; }

    // Frames the town at the engine's zoom level and draws the engine's first frame, then puts
    // the view exactly on the scene's 240 x 320 window, turned by rotation degrees.
    bool Show(double rotation);

    MapDrawInterface& Facade() { return *m_facade; }
    MapServiceDrawer& Adapter() { return *m_adapter; }
    MapServiceViewPort& Port() { return *m_port; }
    MapSymbolSet& Symbols() { return *m_symbols; }
    DualCanvas& Canvas() { return *m_facade->Engine()->Canvas(); }

private:
    // The town's names as the view's place tables, as the product's renderer reads them.
    static MapViewSources Sources(CMapNameTables& names);

    std::unique_ptr<CMapNameTables> m_names;
    MapServiceOpener m_opener;
    MapDrawServices m_services;
    std::unique_ptr<MapDrawInterface> m_facade;
    std::vector<uint8_t> m_memory;
    MapServiceDrawer* m_adapter = nullptr;
    MapServiceViewPort* m_port = nullptr;
    MapSymbolSet* m_symbols = nullptr;
};

}  // namespace town
