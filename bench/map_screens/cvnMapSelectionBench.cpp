// The map selection flow's rebuild after the model's DataChanged(), over 50 products of 10 map
// files each in one sub-type, with the user four levels down (type, sub-type, a product's file
// list, one file's details): the flow closes its screens and makes them again along the saved
// path. Against the model's own rebuild of the same tree from the map manager's files; reports
// the ratio as the counter "ratio". Over the layouts library and the stand-in pictures. Not run
// by the tests.
// The map engine's headers name members "slots": before any Qt header defines the word.
#include "TownBenchStage.h"

#include "AppScreen.h"
#include "CMapSetDescriptorWriter.h"
#include "CorvanaControls.h"
#include "MapManager.h"
#include "MapSelectionFlowMngr.h"
#include "MapSelectionModel.h"
#include "MapSelectionTree.h"
#include "ProductConfig.h"
#include "SettingsSchema.h"
#include "UiHelpers.h"
#include "cvnCManager.h"
#include "cvnSavedSettingsComponent.h"
#include "ModelKindZeroScope.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QString>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr int kProducts = 50;
constexpr int kFilesPerProduct = 10;

using ns_MapManager::CMapSel_SignalHandling;
using ns_MapManager::CPresentationList;
using ns_MapManager::IPresentation;

class StoreManager : public cvnCManager {
public:
    int InitPlatform(const char16_t*) override { return 0; }
    int OnSetSavedSettingsPath(int) override { return 0; }
    int ShutdownPlatform() override { return 0; }
    int Configure() override { return 0; }
};

IPresentation* Child(CPresentationList* list, const QString& key)
{
    for (int i = 0; list != nullptr && i < list->Count(); ++i) {
        if (list->At(i)->GetKey() == key)
            return list->At(i);
    }
    return nullptr;
}

QString ProductName(int p)
{
    return QStringLiteral("P%1").arg(p, 2, 10, QLatin1Char('0'));
}

// A device root of its own with the settings store, the ini, the map files and a map manager
// over them.
struct Scene {
    mapscreenbench::ModelKindZeroScope modelKind;

    Scene()
    {
        mapscreenbench::TownBenchStage& stage = mapscreenbench::TownBenchStage::Get();
        host = stage.Host();
        if (host == nullptr)
            return;
        const std::filesystem::path root(stage.Root());
        std::filesystem::create_directories(root / "App");
        std::filesystem::create_directories(root / "HDD/App");
        std::filesystem::create_directories(root / "HDD/Media");
        if (FILE* ini = std::fopen((root / "HDD/App/Tesca.ini").c_str(), "wb")) {
            std::fputs("[PATH]\r\nMapData=\\HDD\\Maps\\\r\nMediaRoot=\\HDD\\Media\\\r\n", ini);
            std::fclose(ini);
        }
        if (cvnCManager::InitialIniFileHandle(u"\\HDD\\App\\Tesca.ini") != 0)
            return;
        for (int p = 0; p < kProducts; ++p) {
            for (int f = 0; f < kFilesPerProduct; ++f) {
                const std::string name = ProductName(p).toStdString() + "_" + std::to_string(f) + ".imi";
                if (!cvnMapTesting::CMapSetDescriptorWriter::WriteContainer(
                        cvnMapTesting::MapSetDescriptorText{{"PRODUCT=" + ProductName(p).toStdString()}},
                        (root / "HDD/Maps" / name).string()))
                    return;
            }
        }
        SettingsSchema::RegisterSettingsSchema();
        if (cvnSavedSettingsComponent::RegisterInManager() != 0)
            return;
        storeStarted = true;
        store = cvnSavedSettingsComponent::Instance();
        if (store == nullptr || store->SetSettingsPath("\\App\\settings.xml", nullptr, nullptr) != 0)
            return;
        ns_MapManager::MapManagerServices services;
        services.mediaRoot = [] { return QStringLiteral("\\HDD\\Media\\"); };
        services.isSdCardPresent = [] { return false; };
        services.currentSdSerial = [] { return QByteArray("1"); };
        services.rememberedSdSerial = [] { return QByteArray("1"); };
        manager = std::make_unique<ns_MapManager::MapManager>(services);
        ready = manager->Init() && host->IsReady();
    }
    ~Scene()
    {
        delete flow;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        manager.reset();
        if (storeStarted) {
            StoreManager settings;
            settings.Shutdown();
            cvnSavedSettingsComponent::DestroyInstance();
            cvnSavedSettingsComponent::SetNameResolver(nullptr);
        }
    }

    std::shared_ptr<CMapSel_SignalHandling> NewModel()
    {
        return std::make_shared<CMapSel_SignalHandling>(manager.get());
    }

    // The flow started under the host and walked down to one file's details through its list.
    bool OpenFourLevels()
    {
        flow = new MapSelectionFlowMngr(host, [this] { return NewModel(); });
        flow->setGeometry(0, 0, 240, 320);
        flow->Start();
        QCoreApplication::processEvents();
        CPresentationList& types = flow->Model()->GetTypes();
        IPresentation* type = Child(&types, QStringLiteral("Type_2"));
        auto* list = flow->findChild<QAbstractItemView*>(QStringLiteral("listMapTypes"));
        if (type == nullptr || list == nullptr)
            return false;
        for (int i = 0; i < types.Count(); ++i) {
            if (types.At(i) == type)
                flow->OnMapTypeClicked(list->model()->index(i, 0));
        }
        IPresentation* product = Child(Child(type->GetChildren(), QStringLiteral("SubType_2"))->GetChildren(), ProductName(25));
        if (product == nullptr || product->GetChildren()->Count() != kFilesPerProduct)
            return false;
        flow->OnMapProductClicked(product);
        flow->OnMapFileClicked(product->GetChildren()->At(5));
        QCoreApplication::processEvents();
        flow->OnDataChanging();
        return flow->CurrentLevel() == MapSelectionFlowMngr::kDetails;
    }

    AppLayout* host = nullptr;
    bool storeStarted = false;
    bool ready = false;
    cvnSavedSettingsComponent* store = nullptr;
    std::unique_ptr<ns_MapManager::MapManager> manager;
    MapSelectionFlowMngr* flow = nullptr;
};

double g_modelRebuildUs = -1.0;

double MicrosecondsPerIteration(std::chrono::steady_clock::time_point start, const benchmark::State& state)
{
    const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    return state.iterations() > 0 ? us / static_cast<double>(state.iterations()) : -1.0;
}

void BM_MapSelectionModelRebuildAlone(benchmark::State& state)
{
    Scene scene;
    if (!scene.ready) {
        state.SkipWithError("no scene");
        return;
    }
    std::shared_ptr<CMapSel_SignalHandling> model = scene.NewModel();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        model->OnMapsReloaded();
    g_modelRebuildUs = MicrosecondsPerIteration(start, state);
}

void BM_MapSelectionFlowRebuildFourLevels(benchmark::State& state)
{
    Scene scene;
    if (!scene.ready || !scene.OpenFourLevels()) {
        state.SkipWithError("no scene");
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        scene.flow->OnDataChanged();
        // The closed screens go as the loop would take them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    const double us = MicrosecondsPerIteration(start, state);
    if (scene.flow->CurrentLevel() != MapSelectionFlowMngr::kDetails)
        state.SkipWithError("the rebuild lost the path");
    else if (us > 0 && g_modelRebuildUs > 0)
        state.counters["ratio"] = us / g_modelRebuildUs;
}

}  // namespace

BENCHMARK(BM_MapSelectionModelRebuildAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapSelectionFlowRebuildFourLevels)->Unit(benchmark::kMillisecond);
