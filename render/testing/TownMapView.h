// The town map set written below a folder and opened as the map service opens a map: the map
// database set opens it over the production start-up (its containers, record decoders, layer
// data and the engine whose map data is the attribute table the sessions read classes from),
// lends its map, and a map session on the lent map's session set (a slot and an item type for
// each of the six layers, made from the engine's tables), with a map view on the session,
// shows the scene's 240 x 320 view.
//
// Installs process-wide engine services while open: one at a time, on one thread.
#pragma once

#include "CCellWalkServices.h"
#include "CLentMapSessionSet.h"
#include "CMapDbSet.h"
#include "CMapView.h"
#include "TownMapSet.h"

#include <memory>
#include <string>

namespace town {

class TownMapView {
public:
    // Writes the scene's set below hostRoot, which becomes the device root, and opens it, with
    // a view of its own unless the set is left to another opener alone. A session opened beside
    // the view works on its own copy of the layer data.
    TownMapView(const Scene& scene, const std::string& hostRoot, bool withView = true);
    ~TownMapView();
    TownMapView(const TownMapView&) = delete;
    TownMapView& operator=(const TownMapView&) = delete;

    // False, with the step that failed, when the set could not be opened.
    bool IsOpen() const { return m_open; }
    const std::string& Failure() const { return m_failure; }

    // The session set the view was opened on, for another opener of the same map; an empty
    // one, on which nothing opens, while the set is not open.
    const MapSessionSet& SessionSet() const;
    // Only with a view of its own.
    CMapView& View() { return *m_view; }
    // Projects the scene's view onto a view's 240 x 320 rectangle and refreshes its session.
    static bool ShowScene(CMapView& view);
    // Walks held by the cell walks: none once every query is done.
    size_t HeldWalks() { return m_walks.HeldWalks(); }

private:
    bool Open(const Scene& scene, const std::string& hostRoot, bool withView);
    void Close();

    std::string m_failure;
    CCellWalkServices m_walks;
    std::unique_ptr<uint8_t[]> m_memory;   // the map database set's main area
    CMapDbSet* m_dbSet = nullptr;
    CDrawResourceParams m_resources;
    CMapHandle* m_handle = nullptr;        // the map the set lent
    std::unique_ptr<CLentMapSessionSet> m_set;
    std::unique_ptr<CMapView> m_view;
    bool m_open = false;
};

}  // namespace town
