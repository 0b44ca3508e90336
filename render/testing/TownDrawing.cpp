#include "TownDrawing.h"

#include "EngineSymbolSet.h"

namespace town {

namespace {

constexpr double kEast = kWest + kWidth * kUnitsPerPixel * kDegreesPerUnit;
constexpr double kNorth = kSouth + kHeight * kUnitsPerPixel * kDegreesPerUnit;

}  // namespace

MapViewSources TownDrawing::Sources(CMapNameTables& names)
{
    MapViewSources sources;
    sources.places = &names;
    return sources;
}

TownDrawing::TownDrawing(TownMapView& map)
    : m_names(CMapNameTables::ForSessionSet(map.SessionSet())), m_opener(map.SessionSet(), Sources(*m_names))
{
    if (!map.IsOpen())
        return;
    const PositionRecord position{(kSouth + kNorth) / 2, (kWest + kEast) / 2, 0, 0};
    const EngineRect screen{0, 0, kWidth, kHeight};
    m_facade = std::make_unique<MapDrawInterface>(0, screen, screen, nullptr, nullptr, &position, 10, 0, 0u, 1.0, 1.0,
                                                  0.5, MapDrawParts{&m_opener, &m_services, nullptr});
    if (!m_facade->HasEngine())
        return;
    int32_t needed = 0;
    m_facade->SetDrawMemory({nullptr, 0}, &needed);
    m_memory.resize(static_cast<size_t>(needed));
    if (!m_facade->SetDrawMemory({m_memory.data(), needed}, nullptr))
        return;
    MapDrawEngine& engine = *m_facade->Engine();
    auto* symbols = dynamic_cast<EngineSymbolSet*>(engine.SymbolSet());
    m_adapter = dynamic_cast<MapServiceDrawer*>(&engine.Drawer());
    m_symbols = symbols != nullptr ? &symbols->Symbols() : nullptr;
    if (m_adapter != nullptr && m_symbols != nullptr && engine.Canvas() != nullptr)
        m_port = dynamic_cast<MapServiceViewPort*>(engine.View());
}

TownDrawing::~TownDrawing()
{
    // The engine and its view go before the opener's session set.
    m_facade.reset();
}

bool TownDrawing::Show(double rotation)
{
    if (!IsReady())
        return false;
    m_facade->FitBox(kWest, kEast, kSouth, kNorth);
    EnginePoint window;
    m_facade->Draw(&window, 1);
    if (!TownMapView::ShowScene(m_port->View()))
        return false;
    if (rotation != 0) {
        double cx = 0, cy = 0;
        m_port->GetCenter(&cx, &cy);
        m_port->SetCenterAndRotation(cx, cy, m_port->GetScale(), rotation);
    }
    return true;
}

}  // namespace town
