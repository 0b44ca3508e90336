// The track list over the layouts library, the stand-in pictures and a real user-data store
// holding a 50 000-point active track and six saved copies of it (more than a page). Row 0
// repainted as a new active-track point reaches it (the point recorded outside the timing, then
// the position through the tracks provider, the list's item notice, the row's header read again
// and the list painted) against the first saved track's row repainted through the screen's same
// row notice; prints the ratio. Also row 0 through the screen's notice alone (its header
// cached), to tell the paint from the notice and the header read. Each run checks that every
// iteration painted the list once, that the row was painted with its name and that the list was
// not reset; it counts the rows painted and the event rounds per notice. Not run by the tests.
#include <benchmark/benchmark.h>
#include "cvnBenchRatios.h"
#include "cvnScreenBenchStage.h"

#include "CTracksDataProvider.h"
#include "CvnTextBox.h"
#include "CvnVirtualList.h"
#include "ManualUiClock.h"
#include "TrackListFlowMngr.h"
#include "TrackListScreen.h"
#include "TrackSortScreen.h"
#include "UgdsApi.h"
#include "cvnPVTData.h"
#include "cvnTestUserStore.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QObject>
#include <QSet>

#include <cstdint>
#include <memory>

namespace {

constexpr int kActivePoints = 50000;
// Saved copies of the recording: more than a page of rows.
constexpr int kSavedTracks = 6;
const QString kSavedName = QStringLiteral("Saved Track 1");

TrackPoint PointAt(int i)
{
    UgdsStorePoint_t units;
    TrackPoint p;
    p.lat = UgdsApi::LatToStoreUnits(units, 46.5 + 0.00002 * i);
    p.lon = UgdsApi::LonToStoreUnits(units, 7.25 + 0.00001 * i);
    p.time = 1000000u + static_cast<uint32_t>(i);
    // Elevation in 1/256 m above the flag byte; kept within a hill's range.
    p.flags = static_cast<int32_t>((500.0 + (i % 400)) * 256.0) << 8;
    return p;
}

cvnPVTData_t FixAt(int i)
{
    cvnPVTData_t pvt;
    pvt.position.latitude = 46.5 + 0.00002 * i;
    pvt.position.longitude = 7.25 + 0.00001 * i;
    pvt.position.altitude = 500.0;
    pvt.fixType = 0;
    return pvt;
}

// Counts the paints the list's viewport receives and, through the row widget's name box, the
// rows painted and the names they showed.
class PaintWatch : public QObject {
public:
    void Watch(QWidget* viewport, CvnTextBox* name)
    {
        m_viewport = viewport;
        m_name = name;
        viewport->installEventFilter(this);
        if (name != nullptr)
            name->installEventFilter(this);
    }
    int paints = 0;
    int rows = 0;
    QSet<QString> names;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            if (watched == m_viewport)
                ++paints;
            else if (watched == m_name) {
                ++rows;
                names.insert(m_name->content());
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QObject* m_viewport = nullptr;
    CvnTextBox* m_name = nullptr;
};

// A device root of its own, the stand-in pictures, the host with the layouts library, the store
// with the recording and its saved copies, and the track list flow over them.
struct Stage : cvnBenchScreens::ScreenStage {
    Stage() : ScreenStage("cvnTrackListBench", {.productConfig = true, .unitFormatter = true})
    {
        if (host == nullptr)
            return;
        store = std::make_unique<cvnScreensTesting::TestUserStore>(root);
        if (!store->Open())
            return;
        // The provider's position throttle runs on this clock: each step passes one position.
        clock = std::make_unique<cvnUICoreTesting::ManualUiClock>();
        tracks = new Tracks::CTracksDataProvider();
        data = Tracks::ITracksDataProvider_Ptr(tracks);
        for (; recorded < kActivePoints; ++recorded) {
            if (store->Manager().Store()->TRK_AddActivePoint(PointAt(recorded)) != 1)
                return;
        }
        for (int saved = 1; saved <= kSavedTracks; ++saved) {
            Tracks::ITrack_Ptr copy = data->CreateTrackCopy(Tracks::kActiveTrackId);
            if (!copy)
                return;
            copy->SetCreationTimeNow();
            copy->SetName(QStringLiteral("Saved Track %1").arg(saved));
            if (copy->Save() != 1)
                return;
        }
        TrackListFlowServices services;
        services.systemManager = []() -> QObject* { return nullptr; };
        services.dataProvider = [this] { return data; };
        flow = new TrackListFlowMngr(host, services);
        flow->setGeometry(0, 0, 240, 320);
        flow->Start();
        flow->show();
        QCoreApplication::processEvents();
        screen = flow->ListScreen();
        if (screen == nullptr || screen->List() == nullptr || screen->Model() == nullptr ||
            screen->Model()->rowCount() != kSavedTracks + 1 || screen->Row() == nullptr)
            return;
        watch.Watch(screen->List()->viewport(), screen->Row()->findChild<CvnTextBox*>(QStringLiteral("textName")));
        QObject::connect(screen->Model(), &QAbstractItemModel::modelReset, [this] { ++resets; });
        // The window takes a while to be exposed offscreen: until then a row notice paints nothing.
        for (int tries = 0; tries < 200 && watch.paints == 0; ++tries) {
            screen->OnUpdateItem(1);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        ready = watch.paints > 0;
    }
    ~Stage()
    {
        // The flow's screens and timers go before the clock they were made on.
        delete flow;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        data.reset();
        clock.reset();
        store.reset();
    }
    bool Ready() const { return ready && ScreenStage::Ready(); }

    // One more point recorded, as the recorder does between two positions.
    bool RecordPoint() { return store->Manager().Store()->TRK_AddActivePoint(PointAt(recorded++)) == 1; }
    // The receiver's next position through the provider, past its throttle.
    void PassPosition()
    {
        clock->Advance(static_cast<int>(Tracks::CTracksDataProvider::kThrottleMs) + 1);
        tracks->OnPosition(FixAt(recorded));
    }

    // The posted events until the list has painted once more; the rounds it took (0: never).
    int PaintNow()
    {
        const int paints = watch.paints;
        for (int round = 1; round <= kMaxRounds; ++round) {
            QCoreApplication::processEvents();
            if (watch.paints != paints)
                return round;
        }
        return 0;
    }

    static constexpr int kMaxRounds = 1000;
    bool ready = false;
    int recorded = 0;
    long rounds = 0;
    int resets = 0;
    PaintWatch watch;
    std::unique_ptr<cvnScreensTesting::TestUserStore> store;
    std::unique_ptr<cvnUICoreTesting::ManualUiClock> clock;
    Tracks::CTracksDataProvider* tracks = nullptr;
    Tracks::ITracksDataProvider_Ptr data;
    TrackListFlowMngr* flow = nullptr;
    TrackListScreen* screen = nullptr;
};

// Made in main after the application and gone before it.
Stage* g_stage = nullptr;
Stage& TheStage() { return *g_stage; }

// What a run starts from, to check it by.
struct Before {
    Before()
        : paints(TheStage().watch.paints), rows(TheStage().watch.rows), resets(TheStage().resets),
          rounds(TheStage().rounds)
    {
        TheStage().watch.names.clear();
    }
    int paints;
    int rows;
    int resets;
    long rounds;
};

// Whether every iteration painted the viewport once, the row showed name and the list stayed as it
// was (a reset would be the whole list's repaint, not a row's). The rows painted per iteration
// tell how much of the page one row notice repaints.
void Check(benchmark::State& state, const Before& before, const QString& name)
{
    Stage& stage = TheStage();
    const auto iterations = static_cast<double>(state.iterations());
    if (stage.resets != before.resets)
        state.SkipWithError("the list was reset instead of the row repainted");
    else if (stage.watch.paints - before.paints != static_cast<int>(state.iterations()))
        state.SkipWithError("the list was not painted once per iteration");
    else if (!stage.watch.names.contains(name))
        state.SkipWithError("the row was not painted with its name");
    state.counters["rows_painted"] = iterations > 0 ? (stage.watch.rows - before.rows) / iterations : 0.0;
    state.counters["event_rounds"] =
        iterations > 0 ? static_cast<double>(stage.rounds - before.rounds) / iterations : 0.0;
    state.counters["active_points"] = stage.recorded;
}

bool Painted(benchmark::State& state, int rounds)
{
    if (rounds == 0) {
        state.SkipWithError("the list was not repainted");
        return false;
    }
    TheStage().rounds += rounds;
    return true;
}

bool Usable(benchmark::State& state)
{
    if (!TheStage().Ready()) {
        state.SkipWithError("no layout host, store or list");
        return false;
    }
    return true;
}

// A new point: recorded outside the timing, then the provider's position notice down to the
// painted row 0.
void BM_ActiveRowNewPoint(benchmark::State& state)
{
    if (!Usable(state))
        return;
    Stage& stage = TheStage();
    const Before before;
    for (auto _ : state) {
        state.PauseTiming();
        const bool recorded = stage.RecordPoint();
        state.ResumeTiming();
        if (!recorded) {
            state.SkipWithError("the store refused a point");
            return;
        }
        stage.PassPosition();
        if (!Painted(state, stage.PaintNow()))
            return;
    }
    Check(state, before, QStringLiteral("Active Track"));
}

// Row 0 through the screen's row notice alone: the cached header, painted.
void BM_ActiveRowRepaintOnly(benchmark::State& state)
{
    if (!Usable(state))
        return;
    Stage& stage = TheStage();
    const Before before;
    for (auto _ : state) {
        stage.screen->OnUpdateItem(0);
        if (!Painted(state, stage.PaintNow()))
            return;
    }
    Check(state, before, QStringLiteral("Active Track"));
}

// The first saved copy's row (row 1) through the same row notice of the screen.
void BM_SavedRow(benchmark::State& state)
{
    if (!Usable(state))
        return;
    Stage& stage = TheStage();
    const Before before;
    for (auto _ : state) {
        stage.screen->OnUpdateItem(1);
        if (!Painted(state, stage.PaintNow()))
            return;
    }
    Check(state, before, kSavedName);
}

BENCHMARK(BM_ActiveRowNewPoint)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ActiveRowRepaintOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SavedRow)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    return cvnBenchScreens::RunOnStage(
        argc, argv, g_stage,
        {{"50 000-point active track: row 0 repainted on a new point / a saved track's row", "BM_ActiveRowNewPoint",
          "BM_SavedRow"},
         {"row 0 through the screen's notice alone / a saved track's row", "BM_ActiveRowRepaintOnly", "BM_SavedRow"}});
}
