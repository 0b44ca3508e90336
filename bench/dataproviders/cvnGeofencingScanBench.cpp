// The geofencing settings' map scan over 1k and 10k layers of a detailed map, each holding four
// of 500 drawing-resource areas. Each area is found by identifier once per listed identifier, so
// the scan should grow with the layers alone: the ratio should stay near 10.
#include "GeofencingMapView.h"
#include "GeofencingSettingsImpl.h"
#include "cvnBenchRatios.h"
#include "cvnDrawResourceWriter.h"
#include "cvnHost.h"

#include <QCoreApplication>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kAreas = 500;

struct Layers {
    std::vector<std::vector<uint16_t>> ids;
};

class BenchView : public IGeofencingMapView {
public:
    explicit BenchView(const Layers& layers) : m_layers(layers) {}
    uint16_t GetLayerCount() override { return static_cast<uint16_t>(m_layers.ids.size()); }
    void QueryLayer(uint16_t layer, GeofencingLayerRecord& out) override
    {
        out.geometryKind = GeofencingLayerRecord::kAreaGeometry;
        out.mapPosition = 0;
        out.count = 1 + layer % 7;
    }
    int32_t QueryMapKind(uint16_t) override { return kDetailedMapKind; }
    const uint16_t* GetAreaIdList(uint16_t layer, int32_t& count) override
    {
        count = static_cast<int32_t>(m_layers.ids[layer].size());
        return m_layers.ids[layer].data();
    }

private:
    const Layers& m_layers;
};

struct Fixture {
    Fixture()
    {
        root = (std::filesystem::temp_directory_path() / ("cvnGeofencingScanBench." + std::to_string(::getpid())))
                   .string();
        std::filesystem::create_directories(root + "/HDD/APP");
        std::vector<cvnDrawResourceWriter::Entry> tables[6];
        for (int i = 0; i < kAreas; ++i)
            tables[GeofencingSettingsImpl::kAreaTable].push_back(
                {"Area " + std::to_string(i), "", "", static_cast<uint16_t>(100 + i)});
        std::ofstream(root + "/HDD/APP/draw_res.bin", std::ios::binary)
            << cvnDrawResourceWriter::Bytes(cvnDrawResourceWriter::Lay(tables));
        cvnHost::SetDeviceRoot(root);
        SetGeofencingDbHandleSource([](CMapHandle*& handle) {
            handle = nullptr;
            return 0;
        });
    }
    ~Fixture()
    {
        SetGeofencingDbHandleSource(nullptr);
        cvnHost::SetDeviceRoot("");
        std::filesystem::remove_all(root);
    }
    std::string root;
};

void MapScan(benchmark::State& state, int count)
{
    static Fixture fixture;
    Layers layers;
    for (int i = 0; i < count; ++i) {
        std::vector<uint16_t> ids;
        for (int k = 0; k < 4; ++k)
            ids.push_back(static_cast<uint16_t>(100 + (i * 4 + k * 131) % (kAreas + 50)));   // some unknown
        layers.ids.push_back(std::move(ids));
    }
    SetGeofencingMapViewOpener([&layers](CMapHandle*, const GeofencingViewParams&) {
        return std::make_unique<BenchView>(layers);
    });
    GeofencingSettingsImpl settings;
    for (auto _ : state) {
        settings.OnMapsReloaded();
        benchmark::DoNotOptimize(settings.GetFreeAreaCount());
    }
    SetGeofencingMapViewOpener(nullptr);
}

// Named apart: the ratio reporter matches names by their start.
void BM_GeofencingMapScan1kLayers(benchmark::State& state) { MapScan(state, 1000); }
void BM_GeofencingMapScan10kLayers(benchmark::State& state) { MapScan(state, 10000); }

BENCHMARK(BM_GeofencingMapScan1kLayers);
BENCHMARK(BM_GeofencingMapScan10kLayers);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    return cvnRunBenchmarksWithRatios(argc, argv,
                                      {{"map scan, 10k layers / 1k layers", "BM_GeofencingMapScan10kLayers",
                                        "BM_GeofencingMapScan1kLayers"}});
}
