// The dashboard's navigation-field page and the field type list over the layouts library and
// the stand-in pictures, fed by the real navigation fields provider: one fix's updates of the
// page's twelve fields until the painted frame, against the provider computing and emitting the
// same fix to twelve receivers that do nothing; and the list's Rebuild of its 41 rows (model
// kind 0), each row subscribing again, against the provider dropping and taking 41 bare
// receivers. Each screen benchmark reports its ratio to the benchmark before it as the counter
// "ratio". Not run by the tests.
//
// Every benchmark builds its scene on the program's host and takes it down again, so that it
// leaves the host and the product configuration as the other benchmarks of the program expect
// them, whichever runs first.

// The map engine's headers name members "slots": before any Qt header defines the word.
#include "TownBenchStage.h"

#include "AppScreen.h"
#include "CNavFieldsProvider.h"
#include "CorvanaControls.h"
#include "CvnDashboardDataFieldsBar.h"
#include "DashboardNavFieldsPages.h"
#include "FakeUnitFormatter.h"
#include "IDashboardNavFieldsSettingsProvider.h"
#include "NavFieldsLinks.h"
#include "ProductConfig.h"
#include "TescaBaseScreen.h"
#include "UiHelpers.h"
#include "cvnCDataItem.h"
#include "cvnDetailedPVTData.h"
#include "ModelKindZeroScope.h"

#include <QCoreApplication>
#include <QImage>
#include <QVector>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

namespace {

// Nine of them follow the fix; bearing, course and the odometer follow other items.
const QList<int> kPageTypes = {0, 1, 2, 4, 5, 6, 7, 8, 19, 31, 32, 38};
constexpr int kListRows = 41;

class Rows final : public IDashboardNavFieldsSettingsProvider {
public:
    int GetFieldCount(int row) override { return row == DashboardNavFieldsScreen::kFieldRow ? 12 : -1; }
    QList<int> GetFieldTypes(int row) override
    {
        return row == DashboardNavFieldsScreen::kFieldRow ? kPageTypes : QList<int>();
    }
    void SetFieldCount(int, int) override {}
    void SetFieldType(int, int, int) override {}
    void SaveRow(int) override {}
};

// The page's and the list's owner: the field rows, and no edited bar.
class Owner : public QWidget {
    Q_OBJECT
public:
    explicit Owner(QWidget* parent) : QWidget(parent) { setGeometry(0, 0, 240, 320); }
    Q_INVOKABLE void QueryInterface(IDashboardNavFieldsSettingsProvider** out) { *out = &rows; }
    Q_INVOKABLE void QueryInterface(QVector<CvnDataFieldUtility::TDataType>* out) { out->clear(); }

    Rows rows;

signals:
    void editNavFields();

public slots:
    void onDataTypeSelect(CvnDataFieldUtility::TDataType) {}
    void onFieldsListBack() {}
    void OnDashboardFieldsListScreenMenu() {}
    void onBack() {}
    void OnDashboardNavFieldsScreenMenu() {}
    void OnDashboardMenu() {}
    void onChangeDataField() {}
};

// What a field does with nothing to show it.
class BareReceiver : public QObject {
    Q_OBJECT
public slots:
    void onData(QString text, bool valid)
    {
        benchmark::DoNotOptimize(text);
        benchmark::DoNotOptimize(valid);
    }
};
constexpr const char* kBareSlot = "1onData(QString, bool)";

// The program's host, model kind 0, the real provider as the program's source and a shown
// owner.
struct Scene {
    mapscreenbench::ModelKindZeroScope modelKind;

    Scene()
    {
        CvnDataFieldUtility::RegisterMetaType();
        host = mapscreenbench::TownBenchStage::Get().Host();
        if (host == nullptr)
            return;
        NavFieldsLinks::SetProviderSource([]() -> INavFieldsProvider* { return CNavFieldsProvider::Instance(); });
        provider = CNavFieldsProvider::Instance();
        owner = new Owner(host);
        owner->show();
        QCoreApplication::processEvents();
        ready = host->IsReady();
    }
    ~Scene()
    {
        delete owner;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (provider != nullptr)
            provider->Release();
        NavFieldsLinks::SetProviderSource(nullptr);
    }

    // The next of a ring of fixes.
    void Fix()
    {
        step = (step + 1) % 16;
        cvnDetailedPVTData_t fix;
        fix.pvt.position.status = 1;
        fix.pvt.position.latitude = 46.5 + 0.0002 * (step % 4);
        fix.pvt.position.longitude = 7.25 + 0.0002 * (step / 4);
        fix.pvt.position.altitude = 1200.0 + step;
        fix.pvt.speed = 3.0f + step * 0.25f;
        fix.pvt.course = step * 22.5f;
        auto* item = dynamic_cast<cvnCDataItem<cvnDetailedPVTData_t>*>(
            provider->FindData(CNavFieldsProvider::kDetailedFixId, 0));
        if (item == nullptr || item->Lock() != 0)
            return;
        item->SetRecord(fix);
        item->Unlock();
        provider->OnDataArrived(static_cast<int>(CNavFieldsProvider::kDetailedFixId), 0);
    }

    AppLayout* host = nullptr;
    bool ready = false;
    FakeUnitFormatter formatter;
    CNavFieldsProvider* provider = nullptr;
    Owner* owner = nullptr;
    QImage frame{240, 320, QImage::Format_RGB16};
    int step = 0;
};

// Microseconds per iteration of the last run of each "alone" benchmark.
double g_fixAloneUs = -1.0;
double g_rebuildAloneUs = -1.0;

double MicrosecondsPerIteration(std::chrono::steady_clock::time_point start, const benchmark::State& state)
{
    const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    return state.iterations() > 0 ? us / static_cast<double>(state.iterations()) : -1.0;
}

void SetRatio(benchmark::State& state, double us, double aloneUs)
{
    if (us > 0 && aloneUs > 0)
        state.counters["ratio"] = us / aloneUs;
}

void BM_NavPageFixEmissionAlone(benchmark::State& state)
{
    Scene scene;
    if (!scene.ready) {
        state.SkipWithError("no layout host");
        return;
    }
    std::vector<std::unique_ptr<BareReceiver>> receivers;
    for (int type : kPageTypes) {
        receivers.push_back(std::make_unique<BareReceiver>());
        scene.provider->ConnectField(type, receivers.back().get(), kBareSlot);
    }
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        scene.Fix();
    g_fixAloneUs = MicrosecondsPerIteration(start, state);
    for (size_t i = 0; i < receivers.size(); ++i)
        scene.provider->DisconnectField(kPageTypes[int(i)], receivers[i].get(), kBareSlot);
}

void BM_NavPageFixToFrame(benchmark::State& state)
{
    Scene scene;
    if (!scene.ready) {
        state.SkipWithError("no layout host");
        return;
    }
    auto* page = new DashboardNavFieldsScreen(scene.owner, scene.owner);
    page->setGeometry(0, 0, 240, 320);
    page->show();
    QCoreApplication::processEvents();
    if (page->FieldsBar() == nullptr || page->FieldsBar()->Count() != 12) {
        state.SkipWithError("no twelve-field page");
        delete page;
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        scene.Fix();
        page->render(&scene.frame);
    }
    SetRatio(state, MicrosecondsPerIteration(start, state), g_fixAloneUs);
    delete page;
}

void BM_FieldsListRebuildEmissionAlone(benchmark::State& state)
{
    Scene scene;
    if (!scene.ready) {
        state.SkipWithError("no layout host");
        return;
    }
    std::vector<std::unique_ptr<BareReceiver>> receivers;
    for (int type = 0; type < kListRows; ++type) {
        receivers.push_back(std::make_unique<BareReceiver>());
        scene.provider->ConnectField(type, receivers.back().get(), kBareSlot);
    }
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (int type = 0; type < kListRows; ++type)
            scene.provider->DisconnectField(type, receivers[size_t(type)].get(), kBareSlot);
        for (int type = 0; type < kListRows; ++type)
            scene.provider->ConnectField(type, receivers[size_t(type)].get(), kBareSlot);
    }
    g_rebuildAloneUs = MicrosecondsPerIteration(start, state);
    for (int type = 0; type < kListRows; ++type)
        scene.provider->DisconnectField(type, receivers[size_t(type)].get(), kBareSlot);
}

void BM_FieldsListRebuild41(benchmark::State& state)
{
    Scene scene;
    if (!scene.ready) {
        state.SkipWithError("no layout host");
        return;
    }
    auto* list = new DashboardFieldsListScr(scene.owner, scene.owner);
    list->setGeometry(0, 0, 240, 320);
    list->show();
    QCoreApplication::processEvents();
    if (list->Rows().size() != kListRows) {
        state.SkipWithError("no list of 41 rows");
        delete list;
        return;
    }
    bool byName = false;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        byName = !byName;
        list->Rebuild(byName);
    }
    SetRatio(state, MicrosecondsPerIteration(start, state), g_rebuildAloneUs);
    if (list->Rows().size() != kListRows)
        state.SkipWithError("the rebuild lost rows");
    delete list;
}

BENCHMARK(BM_NavPageFixEmissionAlone)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NavPageFixToFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FieldsListRebuildEmissionAlone)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FieldsListRebuild41)->Unit(benchmark::kMillisecond);

}  // namespace

#include "cvnDashboardBench.moc"
