#include "MapViewRenderer.h"

#include "CLentMapSessionSet.h"
#include "CMapNameTables.h"
#include "MapDrawServices.h"
#include "MapServiceView.h"
#include "cvnZephraManager.h"

struct SessionSetRenderer::Parts {
    explicit Parts(const MapSessionSet& set) : names(CMapNameTables::ForSessionSet(set)), opener(set, Sources(*names))
    {
    }
    // The labels read the features' names through the view's place tables.
    static MapViewSources Sources(CMapNameTables& names)
    {
        MapViewSources sources;
        sources.places = &names;
        return sources;
    }
    std::unique_ptr<CMapNameTables> names;   // outlives the opener's views
    MapServiceOpener opener;
    MapDrawServices services;
    // The category switches of the points of interest, over the engine's view.
    MapServiceLayerItems layerItems;
};

SessionSetRenderer::SessionSetRenderer(const MapSessionSet& set, const MapViewRendererSetup& setup)
    : m_parts(std::make_unique<Parts>(set))
{
    const PositionRecord position{setup.latitude, setup.longitude, setup.heading, 0};
    m_facade = std::make_unique<MapDrawInterface>(
        0, setup.viewRect, setup.surfaceRect, nullptr, nullptr, &position, setup.zoomLevel, setup.rotating ? 1 : 0,
        setup.perspective ? 1u : 0u, setup.constants[0], setup.constants[1], setup.constants[2],
        MapDrawParts{&m_parts->opener, &m_parts->services, &m_parts->layerItems});
    m_parts->layerItems.SetEngine(m_facade->Engine());
}

// The engine and its view go before the opener and the services.
SessionSetRenderer::~SessionSetRenderer() { m_facade.reset(); }

namespace {

// The handle is this thread's: taken by the maker, given back when the renderer goes, after
// the drawing and the session set it reads.
class OpenMapsRenderer final : public MapViewRenderer {
public:
    OpenMapsRenderer(CMapHandle* handle, const MapViewRendererSetup& setup) : m_handle(handle), m_set(handle)
    {
        if (m_set.IsReady())
            m_drawing = std::make_unique<SessionSetRenderer>(m_set.SessionSet(), setup);
    }
    ~OpenMapsRenderer() override
    {
        m_drawing.reset();
        cvnZephraManager::ReleaseDbHandle(m_handle);
    }

    bool IsReady() const { return m_drawing != nullptr && m_drawing->IsReady(); }
    MapDrawInterface& Facade() override { return m_drawing->Facade(); }

private:
    CMapHandle* m_handle;
    CLentMapSessionSet m_set;
    std::unique_ptr<SessionSetRenderer> m_drawing;
};

}  // namespace

std::unique_ptr<MapViewRenderer> MakeMapViewRenderer(const MapViewRendererSetup& setup)
{
    CMapHandle* handle = nullptr;
    if (cvnZephraManager::ObtainDbHandle(handle) != 0 || handle == nullptr)
        return nullptr;
    auto renderer = std::make_unique<OpenMapsRenderer>(handle, setup);
    if (!renderer->IsReady())
        return nullptr;
    return renderer;
}
