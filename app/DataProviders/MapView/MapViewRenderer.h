// The map view's renderer with what it draws from: the drawing facade over the open maps,
// made through the map service opener on the session set of the map that this thread's map
// handle lends, with the production drawing services. Everything the facade reads lives here
// and goes after it.
#pragma once

#include "MapDrawInterface.h"

#include <memory>

struct MapViewRendererSetup {
    EngineRect viewRect;
    EngineRect surfaceRect;
    double latitude = 0.0;
    double longitude = 0.0;
    int16_t heading = 0;
    int32_t zoomLevel = 11;
    bool rotating = true;
    bool perspective = false;
    // The three view constants the renderer is built with.
    double constants[3] = {62.0, 62.0, 70.0};
};

class MapViewRenderer {
public:
    virtual ~MapViewRenderer() = default;
    virtual MapDrawInterface& Facade() = 0;
};

struct MapSessionSet;

// The facade through the map service opener on a session set that outlives it, with the
// production drawing services.
class SessionSetRenderer final : public MapViewRenderer {
public:
    SessionSetRenderer(const MapSessionSet& set, const MapViewRendererSetup& setup);
    ~SessionSetRenderer() override;
    SessionSetRenderer(const SessionSetRenderer&) = delete;
    SessionSetRenderer& operator=(const SessionSetRenderer&) = delete;

    // False when the facade has no engine.
    bool IsReady() const { return m_facade != nullptr && m_facade->HasEngine(); }
    MapDrawInterface& Facade() override { return *m_facade; }

private:
    struct Parts;
    std::unique_ptr<Parts> m_parts;
    std::unique_ptr<MapDrawInterface> m_facade;
};

// Over this thread's map handle and the map database engine; null when there is no handle,
// no map to lend or the facade has no engine.
std::unique_ptr<MapViewRenderer> MakeMapViewRenderer(const MapViewRendererSetup& setup);
