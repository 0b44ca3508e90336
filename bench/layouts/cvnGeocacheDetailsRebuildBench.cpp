// The geocache details tree ("GeocacheDetailsScreen240x320") built through the layouts library
// loaded by the registry, shown, and unloaded again, as the details screen is rebuilt on every
// return from a sub-screen: once with the pixmap cache emptied before each rebuild, so that every
// picture is read and decoded again, once with the pictures in the cache from the rebuild before.
// Each run times 100 rebuilds one by one and reports their median, and counts the pictures each
// rebuild decoded: a picture loaded from the cache shares the pixmap of the rebuild before.
// The peer is the same tree (names, geometry, texts, pictures) made by a loop of plain widgets
// and shown, with the pictures in the cache; the warm rebuild's ratio against it is printed.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QPixmap>
#include <QPixmapCache>
#include <QString>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "LayoutKestraRows.h"
#include "LayoutKestraTable.h"
#include "cvnILayoutFactory.h"
#include "cvnLayoutBenchLibrary.h"
#include "cvnPlainTreeLoop.h"
#include "cvnWidgetBenchMain.h"

namespace {

constexpr int kRebuilds = 100;

// The layouts library and the shown screen the details screen builds into, with the stand-in
// pictures when the build has them.
struct Host : LayoutBenchLibrary {
    Host()
    {
        layout = registry.FindLayout("GeocacheDetailsScreen240x320");
        target.resize(240, 320);
        target.show();
        QCoreApplication::processEvents();
        if (const auto* record = cvnLayoutKestra::FindLayoutRecord("GeocacheDetailsScreen"); record && record->table) {
            std::set<std::string> unique;
            cvnLayoutKestra::ForEachPicture(*record->table, record->width, record->height,
                [&](const cvnLayoutKestra::PictureUse& use) { unique.insert(use.path); });
            paths.assign(unique.begin(), unique.end());
        }
    }

    // The tree one rebuild makes, as the plain loop's description.
    cvnPlainTreeLoop::Tree Capture()
    {
        std::map<QString, QString> pictures;
        if (const auto* record = cvnLayoutKestra::FindLayoutRecord("GeocacheDetailsScreen"); record && record->table)
            cvnLayoutKestra::ForEachPicture(*record->table, record->width, record->height,
                [&](const cvnLayoutKestra::PictureUse& use) {
                    pictures[QString::fromLatin1(use.object)] = QString::fromStdString(use.path);
                });
        layout->Create(0, &target);
        auto* proxy = target.findChild<QWidget*>(QStringLiteral("GeocacheDetailsScreen240x320_proxy"),
            Qt::FindDirectChildrenOnly);
        proxy->show();
        QCoreApplication::processEvents();
        cvnPlainTreeLoop::Tree tree = cvnPlainTreeLoop::Tree::Capture(proxy, pictures);
        delete proxy;
        return tree;
    }

    // setupUi and the show, as the screen loads its layout; then the unload.
    void Rebuild()
    {
        layout->Create(0, &target);
        auto* proxy = target.findChild<QWidget*>(QStringLiteral("GeocacheDetailsScreen240x320_proxy"),
            Qt::FindDirectChildrenOnly);
        proxy->show();
        QCoreApplication::processEvents();
        delete proxy;
    }

    // The pictures whose pixmap is not the one of the rebuild before: decoded anew.
    int NewDecodes()
    {
        std::set<qint64> keys;
        int decoded = 0;
        for (const std::string& path : paths) {
            const qint64 key = QPixmap(QString::fromStdString(path)).cacheKey();
            keys.insert(key);
            if (!previousKeys.count(key))
                ++decoded;
        }
        previousKeys = std::move(keys);
        return decoded;
    }

    cvnILayoutFactory* layout = nullptr;
    QWidget target;
    std::vector<std::string> paths;
    std::set<qint64> previousKeys;
};

void RunRebuilds(benchmark::State& state, bool cold)
{
    Host host;
    if (!host.layout) {
        state.SkipWithError("layout not registered");
        return;
    }
    host.Rebuild();
    host.NewDecodes();
    std::vector<double> samples;
    double decodes = 0;
    for (auto _ : state) {
        if (cold)
            QPixmapCache::clear();
        const auto start = std::chrono::steady_clock::now();
        host.Rebuild();
        const auto end = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(seconds);
        samples.push_back(seconds * 1e6);
        decodes += host.NewDecodes();
    }
    std::nth_element(samples.begin(), samples.begin() + samples.size() / 2, samples.end());
    state.counters["median_us"] = samples.empty() ? 0 : samples[samples.size() / 2];
    state.counters["decodes"] = samples.empty() ? 0 : decodes / samples.size();
    state.counters["pictures"] = double(host.paths.size());
    state.counters["standin"] = host.pictures ? 1 : 0;
}

// The same tree by a loop of plain widgets, shown and deleted, timed and reported as the
// rebuilds are.
void BM_PlainTreeLoop(benchmark::State& state)
{
    Host host;
    if (!host.layout) {
        state.SkipWithError("layout not registered");
        return;
    }
    const cvnPlainTreeLoop::Tree tree = host.Capture();
    delete tree.Build(&host.target);
    std::vector<double> samples;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        delete tree.Build(&host.target);
        const auto end = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(seconds);
        samples.push_back(seconds * 1e6);
    }
    std::nth_element(samples.begin(), samples.begin() + samples.size() / 2, samples.end());
    state.counters["median_us"] = samples.empty() ? 0 : samples[samples.size() / 2];
    state.counters["widgets"] = tree.Size();
    state.counters["labels"] = tree.Labels();
}

void BM_RebuildColdPixmapCache(benchmark::State& state) { RunRebuilds(state, true); }
void BM_RebuildWarmPixmapCache(benchmark::State& state) { RunRebuilds(state, false); }

BENCHMARK(BM_RebuildColdPixmapCache)->Iterations(kRebuilds)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RebuildWarmPixmapCache)->Iterations(kRebuilds)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainTreeLoop)->Iterations(kRebuilds)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The ratio of the medians of the rebuilds, with the decodes of each; then, through the shared
// printer, the warm rebuild against the plain loop (real time per rebuild).
class RatioReporter : public cvnBenchRatioReporter {
public:
    RatioReporter()
        : cvnBenchRatioReporter(
              {{"warm rebuild / plain widget tree by a loop", "BM_RebuildWarmPixmapCache", "BM_PlainTreeLoop"}})
    {
    }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        cvnBenchRatioReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (!cvnBenchIsFigureRun(run))
                continue;
            const auto median = run.counters.find("median_us");
            const auto decodes = run.counters.find("decodes");
            if (median != run.counters.end() && decodes != run.counters.end())
                m_figures[run.run_name.function_name] = {median->second.value, decodes->second.value};
        }
    }
    void Finalize() override
    {
        cvnBenchRatioReporter::Finalize();
        const auto cold = m_figures.find("BM_RebuildColdPixmapCache");
        const auto warm = m_figures.find("BM_RebuildWarmPixmapCache");
        if (cold == m_figures.end() || warm == m_figures.end() || warm->second.first <= 0)
            return;
        std::printf("\nGeocacheDetailsScreen240x320 setupUi and show, median of %d rebuilds: cold pixmap cache "
                    "%.1f us (%.1f decodes), warm %.1f us (%.1f decodes), ratio %.2f\n",
            kRebuilds, cold->second.first, cold->second.second, warm->second.first, warm->second.second,
            cold->second.first / warm->second.first);
    }

private:
    std::map<std::string, std::pair<double, double>> m_figures;  // median microseconds, decodes
};

}  // namespace

int main(int argc, char** argv)
{
    return RunWidgetBenchmarks<RatioReporter>(argc, argv);
}
