// The POI list screens' trees (list, region information, detail, location, description) built
// through the loaded layouts library and shown, then unloaded, with the pictures in the cache,
// against the same trees (names, geometry, texts, pictures) made by a loop of plain widgets and
// shown. Each figure is one build of every screen; prints the ratio. Not run by the tests.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "LayoutKestraRows.h"
#include "LayoutKestraTable.h"
#include "cvnILayoutFactory.h"
#include "cvnLayoutBenchLibrary.h"
#include "cvnPlainTreeLoop.h"
#include "cvnWidgetBenchMain.h"

namespace {

const char* const kScreens[] = {"POIListScreen", "POIRegionInfoScreen", "POIDetailScreen", "POILocationScreen",
                                "POIDescriptionScreen"};

struct Host : LayoutBenchLibrary {
    struct Screen {
        std::string name;
        cvnILayoutFactory* layout = nullptr;
        cvnPlainTreeLoop::Tree tree;
    };

    Host()
    {
        target.resize(240, 320);
        target.show();
        QCoreApplication::processEvents();
        for (const char* name : kScreens) {
            Screen screen;
            screen.name = name;
            screen.layout = registry.FindLayout((screen.name + "240x320").c_str());
            if (screen.layout == nullptr)
                continue;
            std::map<QString, QString> pictures;
            if (const auto* record = cvnLayoutKestra::FindLayoutRecord(name); record && record->table)
                cvnLayoutKestra::ForEachPicture(*record->table, record->width, record->height,
                    [&](const cvnLayoutKestra::PictureUse& use) {
                        pictures[QString::fromLatin1(use.object)] = QString::fromStdString(use.path);
                    });
            QWidget* proxy = Create(screen);
            screen.tree = cvnPlainTreeLoop::Tree::Capture(proxy, pictures);
            delete proxy;
            screens.push_back(std::move(screen));
        }
    }

    QWidget* Create(const Screen& screen)
    {
        screen.layout->Create(0, &target);
        auto* proxy = target.findChild<QWidget*>(QString::fromStdString(screen.name + "240x320_proxy"),
            Qt::FindDirectChildrenOnly);
        proxy->show();
        QCoreApplication::processEvents();
        return proxy;
    }

    bool Complete() const { return screens.size() == std::size(kScreens); }

    QWidget target;
    std::vector<Screen> screens;
};

Host* g_host = nullptr;

void BM_ThroughLayouts(benchmark::State& state)
{
    if (!g_host->Complete()) {
        state.SkipWithError("a POI layout is not registered");
        return;
    }
    for (auto _ : state) {
        for (const Host::Screen& screen : g_host->screens)
            delete g_host->Create(screen);
    }
    int widgets = 0;
    for (const Host::Screen& screen : g_host->screens)
        widgets += screen.tree.Size();
    state.counters["widgets"] = widgets;
    state.counters["standin"] = g_host->pictures ? 1 : 0;
}

void BM_PlainTreeLoop(benchmark::State& state)
{
    if (!g_host->Complete()) {
        state.SkipWithError("a POI layout is not registered");
        return;
    }
    for (auto _ : state) {
        for (const Host::Screen& screen : g_host->screens)
            delete screen.tree.Build(&g_host->target);
    }
}

BENCHMARK(BM_ThroughLayouts)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainTreeLoop)->Unit(benchmark::kMicrosecond);

struct Reporter : cvnBenchRatioReporter {
    Reporter()
        : cvnBenchRatioReporter({{"POI list screens: through the layouts / plain widget tree by a loop",
                                  "BM_ThroughLayouts", "BM_PlainTreeLoop"}})
    {
    }
};

// The host lives inside the application the widget main makes: made before the runs, gone
// with the reporter, before the application.
struct HostOnFirstUse : Reporter {
    bool ReportContext(const Context& context) override
    {
        m_host = std::make_unique<Host>();
        g_host = m_host.get();
        return Reporter::ReportContext(context);
    }
    ~HostOnFirstUse() override { g_host = nullptr; }

private:
    std::unique_ptr<Host> m_host;
};

}  // namespace

int main(int argc, char** argv)
{
    return RunWidgetBenchmarks<HostOnFirstUse>(argc, argv);
}
