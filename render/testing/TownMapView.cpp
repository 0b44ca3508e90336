#include "TownMapView.h"

#include "EngineServicesReset.h"
#include "CCellWalk.h"
#include "CLayerDataServices.h"
#include "CLineClipper.h"
#include "CMapEngine.h"
#include "CTextRecordDecoder.h"
#include "EngineServicesReset.h"
#include "EngineStartupServices.h"
#include "LayerDataServices.h"
#include "MapContainerServices.h"
#include "RoutingMapServices.h"
#include "cvnHost.h"

#include <memory>

namespace town {

namespace {

constexpr uint32_t kMainBytes = 32u << 20;

}  // namespace

TownMapView::TownMapView(const Scene& scene, const std::string& hostRoot, bool withView)
{
    m_open = Open(scene, hostRoot, withView);
    if (!m_open)
        Close();
}

TownMapView::~TownMapView()
{
    Close();
}

const MapSessionSet& TownMapView::SessionSet() const
{
    static const MapSessionSet none;
    return m_set != nullptr ? m_set->SessionSet() : none;
}

bool TownMapView::ShowScene(CMapView& view)
{
    const double east = kWest + kWidth * kUnitsPerPixel * kDegreesPerUnit;
    const double north = kSouth + kHeight * kUnitsPerPixel * kDegreesPerUnit;
    const ScreenPoint screen[3] = {{0, 0}, {kWidth, 0}, {0, kHeight}};
    // The session's plane has the latitude negated: north is the top.
    const MapPoint map[3] = {{kWest, -north}, {east, -north}, {kWest, -kSouth}};
    if (view.Session().Projection().Setup(screen, map) == 0)
        return false;
    view.Session().ApplyViewRect({0, 0, kWidth, kHeight});
    view.Session().Refresh(0);
    return true;
}

bool TownMapView::Open(const Scene& scene, const std::string& hostRoot, bool withView)
{
    cvnHost::SetDeviceRoot(hostRoot);
    cvnMapTesting::WrittenMapSet written;
    if (!cvnMapTesting::CMapSetWriter::Write(BuildMapSet(scene), hostRoot, &written) || written.containers.size() != 1 ||
        written.layerFiles.size() != static_cast<size_t>(kStages)) {
        m_failure = "the set was not written";
        return false;
    }
    // Production's own parts throughout; the cell walks are production's kind, ours so that
    // the walks left held can be counted.
    EngSetStartupServices(nullptr);
    EngSetLayerDataServices(nullptr);
    EngSetLayerDataParts(nullptr);
    EngSetCellWalkServices(&m_walks);
    m_memory = std::make_unique<uint8_t[]>(kMainBytes);
    const EngMemoryArea area{m_memory.get(), kMainBytes};
    m_dbSet = CMapDbSet::Create(&area, 1, nullptr, nullptr);
    if (m_dbSet == nullptr) {
        m_failure = "no map database set";
        return false;
    }
    const char* paths[1] = {written.containers[0].c_str()};
    if (m_dbSet->OpenMaps(paths, 1, &m_resources, 0) != 0) {
        m_failure = "the maps do not open";
        return false;
    }
    m_handle = m_dbSet->AcquireMap(3);
    if (m_handle == nullptr || CAttributeTable::Current() == nullptr) {
        m_failure = "no map lent";
        return false;
    }

    m_set = std::make_unique<CLentMapSessionSet>(m_handle);
    if (!m_set->IsReady()) {
        m_failure = "no session set";
        return false;
    }
    if (!withView)
        return true;
    m_view.reset(CMapView::Open(m_set->SessionSet(), {}, "Map", false, {}));
    if (m_view == nullptr || !ShowScene(*m_view)) {
        m_view.reset();
        m_failure = "the map view does not open";
        return false;
    }
    return true;
}

void TownMapView::Close()
{
    m_open = false;
    m_view.reset();
    m_set.reset();
    if (m_dbSet != nullptr) {
        if (m_handle != nullptr)
            m_dbSet->ReleaseMap(m_handle);
        m_handle = nullptr;
        m_dbSet->Close();
        delete m_dbSet;
        m_dbSet = nullptr;
    }
    CLineClipper::FreeSharedWorkAreas();
    m_memory.reset();
    cvnMapTesting::ClearEngineServices();
    EngSetStartupFlag(0);
    cvnHost::SetDeviceRoot("");
}

}  // namespace town
