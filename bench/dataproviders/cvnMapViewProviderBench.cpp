// What the map view provider adds to a frame: Render at 240 x 320 over the town map (the centre
// on the last position, the zoom steps, the draw callback, the picture made for the control)
// against the renderer's Draw of the same frame alone, and a million of the draw callback's
// answers to the renderer against that frame. Prints the ratios: Render / Draw less 1 is the
// provider's share of a frame. The frame is the whole town in the demo device's day skin, as
// the program draws it: areas, roads, lines and icons over the skin's background, the skin
// loaded by the resource manager and handed over by the provider itself.
// The map engine's headers name members "slots": before any Qt header defines the word.
#include "TownMapView.h"

#include "CvnMapViewProvider.h"
#include "DemoRoot.h"
#include "MapRendererResources.h"
#include "ResourceManager.h"
#include "cvnBenchRatios.h"
#include "cvnCDataItem.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace {

constexpr double kLongitude = town::kWest + 120 * town::kUnitsPerPixel * town::kDegreesPerUnit;
constexpr double kLatitude = town::kSouth + 160 * town::kUnitsPerPixel * town::kDegreesPerUnit;

// The town written once below a temporary folder with the demo day skin beside it, a provider
// over it at the town's centre.
class Town {
public:
    Town()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "cvnMapViewBench.XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            return;
        char real[PATH_MAX];
        if (::realpath(pattern.c_str(), real) == nullptr)
            return;
        m_root = real;
        m_map = std::make_unique<town::TownMapView>(m_scene, m_root, false);
        if (!m_map->IsOpen())
            return;
        // The town's view made the folder the device root: the skin goes where the demo
        // device's [SKIN] keys name it, and is loaded before the provider hands it over.
        std::string error;
        if (!cvnDemoRoot::WriteDemoSkin(m_root, error))
            return;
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
            return;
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
            return;
        fix->Record().position.longitude = kLongitude;
        fix->Record().position.latitude = kLatitude;
        fix->Unlock();
        m_provider->OnDataArrived(0x02000003, 0);
        // The whole town in the view, as the frame benchmark of the renderer draws it.
        const double east = town::kWest + town::kWidth * town::kUnitsPerPixel * town::kDegreesPerUnit;
        const double north = town::kSouth + town::kHeight * town::kUnitsPerPixel * town::kDegreesPerUnit;
        m_provider->ZoomToRect(town::kWest, east, north, town::kSouth, false, false);
    }
    ~Town()
    {
        m_provider.reset();
        m_resources.reset();
        InstallMapRenderer(nullptr);
        m_map.reset();
        if (!m_root.empty())
            std::filesystem::remove_all(m_root);
    }
    CvnMapViewProvider* Provider() { return m_provider != nullptr && m_provider->MapDraw() ? m_provider.get() : nullptr; }

private:
    std::string m_root;
    town::Scene m_scene = town::MakeScene(35);
    std::unique_ptr<town::TownMapView> m_map;
    MapRendererResources m_renderer;
    std::unique_ptr<ResourceManager> m_resources;
    std::unique_ptr<CvnMapViewProvider> m_provider;
};

Town& TheTown()
{
    static Town town;
    return town;
}

void BM_ProviderRender(benchmark::State& state)
{
    CvnMapViewProvider* provider = TheTown().Provider();
    if (provider == nullptr) {
        state.SkipWithError("the town or its skin did not load");
        return;
    }
    const QRect area(0, 0, 240, 320);
    for (auto _ : state) {
        provider->UpdateScreen();
        benchmark::DoNotOptimize(provider->Render(area));
    }
}

void BM_RendererDraw(benchmark::State& state)
{
    CvnMapViewProvider* provider = TheTown().Provider();
    if (provider == nullptr) {
        state.SkipWithError("the town or its skin did not load");
        return;
    }
    MapDrawInterface& draw = *provider->MapDraw();
    for (auto _ : state) {
        draw.Invalidate(1);
        EnginePoint offset;
        benchmark::DoNotOptimize(draw.Draw(&offset, 1));
    }
}

void BM_AcceptStepMillion(benchmark::State& state)
{
    cvnMapDrawCallback callback;
    const uint8_t status[4] = {0, 0, 0, 0};
    const int32_t pan[2] = {0, 0};
    callback.OnFrame(0, 0, status, pan);
    for (auto _ : state) {
        int32_t accepted = 0;
        for (int i = 0; i < 1000000; ++i)
            accepted += callback.AcceptStep(i % 20, DrawStepHook::kStepValue);
        benchmark::DoNotOptimize(accepted);
    }
}

BENCHMARK(BM_ProviderRender)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RendererDraw)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AcceptStepMillion)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    return cvnRunBenchmarksWithRatios(
        argc, argv,
        {{"frame at 240 x 320, provider's Render / renderer's Draw", "BM_ProviderRender", "BM_RendererDraw"},
         {"10^6 draw-callback answers / one frame's Draw", "BM_AcceptStepMillion", "BM_RendererDraw"}});
}
