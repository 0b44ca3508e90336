// The fixture the map view benchmarks share: the town written below a temporary folder with the
// demo day skin beside it, loaded by the resource manager with the renderer's resources
// installed, a provider at 240 x 320 over the whole town with the last position at the town's
// centre; and, when a benchmark asks, the user store opened in the same device root.
#pragma once

// The map engine's headers name members "slots": before any Qt header defines the word.
#include "TownMapView.h"

#include "CvnMapViewProvider.h"
#include "DemoRoot.h"
#include "MapRendererResources.h"
#include "ResourceManager.h"
#include "UGDS.h"
#include "UgdsApi.h"
#include "UgdsBlockFile.h"
#include "UgdsPointIndex.h"
#include "cvnCDataItem.h"
#include "cvnHost.h"

#include <array>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace cvnBenchTown {

constexpr double kEast = town::kWest + town::kWidth * town::kUnitsPerPixel * town::kDegreesPerUnit;
constexpr double kNorth = town::kSouth + town::kHeight * town::kUnitsPerPixel * town::kDegreesPerUnit;
constexpr double kLongitude = town::kWest + 120 * town::kUnitsPerPixel * town::kDegreesPerUnit;
constexpr double kLatitude = town::kSouth + 160 * town::kUnitsPerPixel * town::kDegreesPerUnit;

class Town {
public:
    // The folder is named after prefix, below the temporary folder.
    explicit Town(const char* prefix)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + ".XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr)
            return;
        char real[PATH_MAX];
        if (::realpath(pattern.c_str(), real) == nullptr)
            return;
        m_root = real;
        m_open = Open();
    }
    ~Town()
    {
        if (m_storeOpen)
            m_store.DeInit();
        if (m_storeTouched) {
            UgdsSetWriteBackTiming({});
            cvnHost::SetDebugSink({});
        }
        m_provider.reset();
        m_resources.reset();
        InstallMapRenderer(nullptr);
        m_map.reset();
        if (!m_root.empty())
            std::filesystem::remove_all(m_root);
    }
    Town(const Town&) = delete;
    Town& operator=(const Town&) = delete;

    // The provider, or null when the town, its skin or the provider's renderer did not load.
    CvnMapViewProvider* Provider() { return m_open ? m_provider.get() : nullptr; }
    const std::string& Root() const { return m_root; }

    // The user store in the device root, its write-back held off for the run and its start-up
    // trace silenced; closed before the town.
    bool OpenStore(int maxWaypoints, int trackSlots)
    {
        std::filesystem::create_directories(m_root + "/HDD/USR");
        std::filesystem::create_directories(m_root + "/HDD/Tracks");
        cvnHost::SetDeviceRoot(m_root);
        m_storeTouched = true;
        // The store's start-up trace is not the benchmark's.
        cvnHost::SetDebugSink([](std::u16string_view) {});
        UgdsSetWriteBackTiming({5, 3600 * 1000});
        UgdsInitParams_t params;
        params.binFile = u"\\HDD\\USR\\UGDS.BIN";
        params.activeTrackFile = u"\\HDD\\Tracks\\Corvana_ActiveTrack.dat";
        params.maxWaypoints = maxWaypoints;
        params.trackSlots = trackSlots;
        params.mountedStorages = 1;
        if (m_store.Create() != 1 || m_store.Init(params) != 1)
            return false;
        m_storeOpen = true;
        return true;
    }
    UgdsApi& Store() { return m_store; }

    // Waypoints "W0", "W1", ... at the given longitude and latitude, indexed in one session;
    // their new ids to *ids when asked. False unless every one was indexed.
    bool IndexWaypoints(const std::vector<std::array<double, 2>>& at, uint16_t symbol,
                        std::vector<uint32_t>* ids = nullptr)
    {
        UGDS& engine = *m_store.Engine();
        const int count = static_cast<int>(at.size());
        std::vector<PointRecord> records(at.size());
        UgdsStorePoint_t p;
        for (int i = 0; i < count; ++i) {
            PointRecord& r = records[static_cast<size_t>(i)];
            r.cp.lon = UgdsApi::LonToStoreUnits(p, at[static_cast<size_t>(i)][0]);
            r.cp.lat = UgdsApi::LatToStoreUnits(p, at[static_cast<size_t>(i)][1]);
            r.cp.id = UGDS_MakeId(0, UGDS_Object_e::Waypoint);
            r.cp.symbol = symbol;
            const std::string name = "W" + std::to_string(i);
            for (size_t k = 0; k < name.size(); ++k)
                r.cp.name[k] = static_cast<char16_t>(name[k]);
        }
        engine.StartSession();
        const int indexed = Point_IndexCPEverywhere(engine, records.data(), count);
        engine.EndSession();
        if (indexed != count)
            return false;
        // The index wrote each new id into its record.
        if (ids != nullptr)
            for (const PointRecord& r : records)
                ids->push_back(r.cp.id);
        return true;
    }

private:
    bool Open()
    {
        m_map = std::make_unique<town::TownMapView>(m_scene, m_root, false);
        if (!m_map->IsOpen())
            return false;
        // The town's view made the folder the device root: the skin goes where the demo
        // device's [SKIN] keys name it, and is loaded before the provider hands it over.
        std::string error;
        if (!cvnDemoRoot::WriteDemoSkin(m_root, error))
            return false;
        InstallMapRenderer(&m_renderer);
        ResourceServices resourceServices;
        resourceServices.iniString = [](const char* section, const char* key) {
            return std::string_view(section) == "SKIN" && std::string_view(key) == "DefaultSkinPath"
                       ? QStringLiteral("\\HDD\\App\\Skins\\")
                       : QString();
        };
        m_resources = std::make_unique<ResourceManager>(std::move(resourceServices));
        // Without elevation data the town has no colour table beside the skin.
        m_resources->LoadMapSkinForMode(true);
        if (m_resources->MapSkin() == nullptr ||
            m_resources->MapSkinFile() != QString::fromLatin1(cvnDemoRoot::kDaySkinPath))
            return false;
        MapViewProviderServices services;
        services.resources = [this] { return m_resources.get(); };
        services.mapDrawKey = [](const char*) { return 0; };
        services.saveZoomLevel = [](int) {};
        services.makeRenderer = [this](const MapViewRendererSetup& setup) -> std::unique_ptr<MapViewRenderer> {
            auto renderer = std::make_unique<SessionSetRenderer>(m_map->SessionSet(), setup);
            if (!renderer->IsReady())
                return nullptr;
            return renderer;
        };
        m_provider = std::make_unique<CvnMapViewProvider>(QRect(0, 0, 240, 320), services);
        auto* fix = dynamic_cast<cvnCDataItem<cvnPVTData_t>*>(m_provider->FindData(0x02000003, 0));
        if (fix == nullptr || fix->Lock() != 0)
            return false;
        fix->Record().position.longitude = kLongitude;
        fix->Record().position.latitude = kLatitude;
        fix->Unlock();
        m_provider->OnDataArrived(0x02000003, 0);
        // The whole town in the view, as the renderer's frame benchmark draws it.
        m_provider->ZoomToRect(town::kWest, kEast, kNorth, town::kSouth, false, false);
        return m_provider->MapDraw() != nullptr;
    }

    std::string m_root;
    town::Scene m_scene = town::MakeScene(35);
    std::unique_ptr<town::TownMapView> m_map;
    MapRendererResources m_renderer;
    std::unique_ptr<ResourceManager> m_resources;
    std::unique_ptr<CvnMapViewProvider> m_provider;
    bool m_open = false;
    UgdsApi m_store;
    bool m_storeOpen = false;
    bool m_storeTouched = false;
};

}  // namespace cvnBenchTown
