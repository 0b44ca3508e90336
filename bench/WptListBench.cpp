// The waypoint list and the import browser over the layouts library and the stand-in pictures.
// A kinetic tick over a list of 5 000 waypoints (the list moves by one tick's step and paints its
// visible rows) with the rows' distances, elevations and directions filled, against the same
// tick while the list flings, when rows leave them out. And the import browser's FillList of
// 5 000 entries (a row widget each) against a virtual list of the same entries drawn by one row
// widget (reset and the first page painted). Prints both ratios. Not run by the tests.
#include <benchmark/benchmark.h>
#include "cvnBenchRatios.h"
#include "cvnScreenBenchStage.h"

#include "AppScreen.h"
#include "CorvanaControls.h"
#include "CvnVirtualList.h"
#include "ImportListScreen.h"
#include "ToolsListItem.h"
#include "UiHelpers.h"
#include "WptListDoubles.h"
#include "WptListScreen.h"
#include "cvnCListController.h"
#include "cvnHost.h"

#include <QApplication>
#include <QCoreApplication>
#include <QResource>
#include <QScrollBar>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr int kRows = 5000;
// One tick of a fast fling moves the list by about this much.
constexpr int kTickStepPx = 40;

// A device root of its own, the stand-in pictures and the host with the layouts library.
struct Stage : cvnBenchScreens::ScreenStage {
    Stage() : ScreenStage("cvnWptListBench") {}
};

// Made in main after the application and gone before it.
Stage* g_stage = nullptr;
Stage& TheStage() { return *g_stage; }

struct WaypointList {
    WaypointList()
    {
        list = QSharedPointer<wptscreentest::FakeWaypointList>::create();
        list->Fill(kRows, &relations, &formatter);
        screen = std::make_unique<WptListScreen>(nullptr, TheStage().host, list, true);
        screen->setGeometry(0, 0, 240, 320);
        screen->show();
        QCoreApplication::processEvents();
    }
    // One tick: the list moves on (wrapping at the end) and paints what shows.
    void Tick()
    {
        CvnVirtualList* view = screen->List();
        QScrollBar* bar = view->verticalScrollBar();
        const int next = bar->value() + kTickStepPx;
        bar->setValue(next > bar->maximum() ? 0 : next);
        view->viewport()->grab();
    }

    wptscreentest::PlainRelations relations;
    UnitFormatter formatter;
    QSharedPointer<wptscreentest::FakeWaypointList> list;
    std::unique_ptr<WptListScreen> screen;
};

void KineticTick(benchmark::State& state, bool flinging)
{
    if (!TheStage().Ready()) {
        state.SkipWithError("no layout host");
        return;
    }
    WaypointList rows;
    if (rows.screen->Source() == nullptr) {
        state.SkipWithError("no list");
        return;
    }
    rows.screen->Source()->SetScrolling(flinging);
    for (auto _ : state)
        rows.Tick();
    state.counters["relations"] = benchmark::Counter(double(rows.relations.relations), benchmark::Counter::kAvgIterations);
}

void BM_TickWithTexts(benchmark::State& state) { KineticTick(state, false); }
void BM_TickFlinging(benchmark::State& state) { KineticTick(state, true); }

ImportList Entries()
{
    ImportList entries;
    for (int n = 0; n < kRows; ++n) {
        auto entry = QSharedPointer<ImportListItem>::create();
        entry->name = n < 200 ? QStringLiteral("Folder %1").arg(n) : QStringLiteral("track_%1.gpx").arg(n);
        entry->folder = n < 200 ? 1 : 0;
        entries.append(entry);
    }
    return entries;
}

void BM_BrowserFillList(benchmark::State& state)
{
    if (!TheStage().Ready()) {
        state.SkipWithError("no layout host");
        return;
    }
    const ImportList entries = Entries();
    ImportListScreen screen(nullptr, TheStage().host);
    screen.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        screen.FillList(entries);
        QCoreApplication::processEvents();
    }
}

// The baseline: the same entries in a virtual list, one row widget filled per painted row.
class EntryRows : public cvnCListModelDataProvider, public cvnCItemCtrlProviderT<ToolsListItem> {
public:
    explicit EntryRows(const ImportList& entries) : m_entries(entries)
    {
        m_pItemCtrl = new ToolsListItem(nullptr, QString(), QString(), QString());
    }
    ~EntryRows() override { delete m_pItemCtrl; }
    int GetRowCount(const QModelIndex&) const override { return int(m_entries.size()); }
    void FillItemCtrl(const QModelIndex& index, ToolsListItem* row, const QStyleOptionViewItem&, int) override
    {
        const ImportListItem& entry = *m_entries[index.row()];
        row->SetName(entry.name);
        row->SetIcon(QLatin1String(entry.folder != 0 ? ImportListScreen::kFolderIcon : ImportListScreen::kFileIcon));
    }

private:
    const ImportList& m_entries;
};

void BM_VirtualEntries(benchmark::State& state)
{
    if (!TheStage().Ready()) {
        state.SkipWithError("no layout host");
        return;
    }
    const ImportList entries = Entries();
    QWidget screen(TheStage().host);
    screen.setGeometry(0, 0, 240, 320);
    auto* view = new CvnVirtualList(&screen);
    view->setGeometry(0, 54, 240, 264);
    screen.show();
    EntryRows rows(entries);
    cvnCListController controller(view, &rows, &rows, &screen);
    for (auto _ : state) {
        controller.Reset();
        QCoreApplication::processEvents();
        view->viewport()->grab();
    }
}

BENCHMARK(BM_TickWithTexts)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TickFlinging)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BrowserFillList)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_VirtualEntries)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return cvnBenchScreens::RunOnStage(
        argc, argv, g_stage,
        {{"5000 rows: kinetic tick with texts / tick while flinging", "BM_TickWithTexts", "BM_TickFlinging"},
         {"5000 entries: browser FillList / virtual list", "BM_BrowserFillList", "BM_VirtualEntries"}});
}
