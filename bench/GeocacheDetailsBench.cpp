// The geocache details screen over the layouts library, the stand-in pictures and an in-memory
// geocache with logs and attributes: one rebuild (made, shown, its events run, as the flow does
// on every return from a sub-screen) against the bare layout built and shown in a plain screen.
// Each figure is the median of 100 rebuilds with the pixmap cache warm. Prints the ratio, the
// screen's own share of a rebuild. Not run by the tests.
#include <benchmark/benchmark.h>
#include "cvnBenchRatios.h"
#include "cvnScreenBenchStage.h"

#include "AppScreen.h"
#include "CGeocacheImpl.h"
#include "CorvanaControls.h"
#include "FakeGeocaches.h"
#include "GeocacheDetailsScreen.h"
#include "ProductConfig.h"
#include "UgdsRecords.h"
#include "UiHelpers.h"
#include "UnitFormatter.h"
#include "cvnHost.h"

#include <QApplication>
#include <QCoreApplication>
#include <QResource>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Stage : cvnBenchScreens::ScreenStage {
    Stage() : ScreenStage("cvnGeocacheDetailsBench", {.productConfig = true, .unitFormatter = true}) {}
};

Stage* g_stage = nullptr;

// A cache with a few stored logs of several types and attributes.
class LoggedGeocache : public GeocacheTesting::FakeGeocache {
public:
    using FakeGeocache::FakeGeocache;
    GeocacheLogList logs;
    GcAttributeList attributes;
    Geocaches::CGeocacheLogListPtr GetLogs(int) override
    {
        return Geocaches::CGeocacheLogListPtr::create(&logs, nullptr);
    }
    int GetAttributeCount() override { return static_cast<int>(attributes.size()); }
    QString GetTimeText() override { return QStringLiteral("12/31/2009  10:20:30"); }
};

constexpr int kRebuilds = 100;
constexpr int kWarmUp = 5;

// The median of 100 timed rebuilds; what follows a rebuild (closing, deleting) is not timed.
void MedianOfRebuilds(benchmark::State& state, const std::function<QWidget*()>& build)
{
    if (!g_stage->Ready()) {
        state.SkipWithError("no layout host");
        return;
    }
    const auto rebuild = [&build]() {
        const auto start = std::chrono::steady_clock::now();
        QWidget* screen = build();
        screen->setGeometry(0, 0, 240, 320);
        screen->show();
        QCoreApplication::processEvents();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        delete screen;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return took.count();
    };
    // The pictures the layout uses end up in the pixmap cache.
    for (int i = 0; i < kWarmUp; ++i)
        rebuild();
    std::vector<double> times(kRebuilds);
    for (auto _ : state) {
        for (double& t : times)
            t = rebuild();
        std::nth_element(times.begin(), times.begin() + kRebuilds / 2, times.end());
        state.SetIterationTime(times[kRebuilds / 2]);
    }
}

void BM_DetailsScreen(benchmark::State& state)
{
    GeocacheTesting::FakePositionSource position;
    auto manager = QSharedPointer<GeocacheTesting::FakeGeocachesDataManager>::create(&position);
    GeocacheTesting::GeocacheFields fields;
    fields.status = Geocaches::Found;
    fields.favoritePoints = 12;
    fields.shortDescription = QStringLiteral("By the river.");
    auto cache = QSharedPointer<LoggedGeocache>::create(fields, &position);
    for (int type : {2, 2, 32, 4, 512, 2, 256}) {
        auto record = std::make_unique<GeocacheLogRecord>();
        record->SetValue(Geocaches::CGeocacheLog::kType, Geocaches::GetLogTypeText(static_cast<uint32_t>(type)));
        record->SetValue(Geocaches::CGeocacheLog::kDate, QStringLiteral("2024-03-05T10:20:30Z"));
        cache->logs.push_back(std::move(record));
    }
    for (int i = 0; i < 5; ++i)
        cache->attributes.push_back({i + 1, QStringLiteral("Attribute %1").arg(i)});
    MedianOfRebuilds(state, [&]() -> QWidget* {
        return new GeocacheDetailsScreen(manager, cache, nullptr, g_stage->host);
    });
}

void BM_DetailsLayoutAlone(benchmark::State& state)
{
    MedianOfRebuilds(state, []() -> QWidget* {
        auto* screen = new AppScreen(g_stage->host);
        screen->SetLayoutName(QStringLiteral("GeocacheDetailsScreen"));
        return screen;
    });
}

BENCHMARK(BM_DetailsScreen)->UseManualTime()->Iterations(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DetailsLayoutAlone)->UseManualTime()->Iterations(5)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    return cvnBenchScreens::RunOnStage(
        argc, argv, g_stage,
        {{"details rebuild: screen / layout alone", "BM_DetailsScreen", "BM_DetailsLayoutAlone"}});
}
