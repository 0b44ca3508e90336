// The regular map screen over the town map (the layouts library loaded into the host over the
// stand-in pictures): a fix until the painted frame with four data fields and the compass, and
// a pan step with a bubble that follows the map, each against the map control painting the
// provider's picture alone for the same fix or step. Prints milliseconds per frame and the
// ratios. Not run by the tests.

// The map engine's headers name members "slots": before any Qt header defines the word.
#include "TownBenchStage.h"

#include "AppScreen.h"
#include "BaseMapBubble.h"
#include "CorvanaControls.h"
#include "CvnDashboardDataFieldsBar.h"
#include "CvnMapControl.h"
#include "IMapQuickInfo.h"
#include "MapScreenTestFlow.h"
#include "MapObjectPopUps.h"
#include "ProductConfig.h"
#include "RegularMapScreen.h"
#include "UiHelpers.h"
#include "cvnWidgetBenchMain.h"

#include <QCoreApplication>
#include <QImage>

#include <cstdio>
#include <memory>
#include <string>

namespace {

using namespace mapscreentest;
using namespace townviewtest;

class Object : public IMapQuickInfo {
public:
    unsigned GetBearingSector() override { return 2; }
    int GetReverseBearing() override { return 270; }
    QString GetName() override { return QStringLiteral("Harbour"); }
    QPoint GetScreenPoint() override { return point; }
    QPoint point{120, 150};
};

// A regular screen of four fields with the compass on a flow of its own, over the program's
// town; and a bare map control on the same provider.
struct Bench {
    Bench()
    {
        ProductConfig::GetModelKind();
        CorvanaControls::SetKeypadNavigation(false);
        RegisterSignatureArgumentTypes();
        mapscreenbench::TownBenchStage& stage = mapscreenbench::TownBenchStage::Get();
        provider = stage.Town();
        if (provider == nullptr)
            return;

        extras.fieldCount = 4;
        extras.compassShown = true;
        flow = new TestMapFlow(stage.Host());
        flow->view = provider;
        flow->extras = &extras;
        flow->sunMoon = &sunMoon;
        flow->compass = &compass;
        flow->show();
        screen = new MapRegularScreen(flow, flow);
        screen->setGeometry(0, 0, 240, 320);
        screen->show();
        QCoreApplication::processEvents();
        ready = screen->FieldsBar() != nullptr && screen->FieldsBar()->Count() == 4;
    }
    ~Bench()
    {
        delete control;
        delete flow;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The next of a ring of fixes around the town's centre.
    void Fix()
    {
        step = (step + 1) % 16;
        Deliver(*provider, kFixId,
            townviewtest::Fix(kTownLongitude + 0.0002 * (step % 4), kTownLatitude + 0.0002 * (step / 4),
                static_cast<float>(step * 22.5)));
    }
    // One pan step, alternately east and west.
    void Pan()
    {
        step = (step + 1) % 16;
        provider->MapDraw()->PanStep(step < 8 ? 6 : 7, 0, 6);
        provider->update();
    }
    void Paint(QWidget& widget)
    {
        widget.render(&frame);
    }

    bool ready = false;
    CvnMapViewProvider* provider = nullptr;
    FakeMapExtras extras;
    FakeSunMoon sunMoon;
    FakeCompassData compass;
    TestMapFlow* flow = nullptr;
    MapRegularScreen* screen = nullptr;
    CvnMapControl* control = nullptr;
    QImage frame{240, 320, QImage::Format_RGB16};
    int step = 0;
};

// Made on first use and gone before the application: the reporter lets it go at the end, and
// the program's stage after it.
std::unique_ptr<Bench> g_bench;
Bench& TheBench()
{
    if (g_bench == nullptr)
        g_bench = std::make_unique<Bench>();
    return *g_bench;
}

void BM_FixToFrameRegularScreen(benchmark::State& state)
{
    Bench& b = TheBench();
    if (!b.ready) {
        state.SkipWithError("no regular screen over the town");
        return;
    }
    for (auto _ : state) {
        b.Fix();
        b.Paint(*b.screen);
    }
}

void BM_FixToFrameControlAlone(benchmark::State& state)
{
    Bench& b = TheBench();
    if (!b.ready) {
        state.SkipWithError("no map view over the town");
        return;
    }
    if (b.control == nullptr) {
        b.control = new CvnMapControl;
        b.control->resize(240, 320);
        b.control->SetMapViewInterface(b.provider);
    }
    for (auto _ : state) {
        b.Fix();
        b.Paint(*b.control);
    }
}

void BM_PanStepWithBubble(benchmark::State& state)
{
    Bench& b = TheBench();
    if (!b.ready) {
        state.SkipWithError("no regular screen over the town");
        return;
    }
    Object object;
    auto* bubble = new PointOnMapPopUp(b.screen->findChild<CvnMapControl*>(QStringLiteral("cvnMapControl")));
    bubble->SetQuickInfo(&object);
    bubble->show();
    for (auto _ : state) {
        b.Pan();
        // What the map's redraw does for a bubble that follows its object.
        object.point.setX(object.point.x() + (b.step < 8 ? -6 : 6));
        bubble->OnUpdate();
        b.Paint(*b.screen);
    }
    delete bubble;
}

void BM_PanStepControlAlone(benchmark::State& state)
{
    Bench& b = TheBench();
    if (!b.ready || b.control == nullptr) {
        state.SkipWithError("no map control over the town");
        return;
    }
    for (auto _ : state) {
        b.Pan();
        b.Paint(*b.control);
    }
}

BENCHMARK(BM_FixToFrameRegularScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FixToFrameControlAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PanStepWithBubble)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PanStepControlAlone)->Unit(benchmark::kMillisecond);

class RatioReporter : public TimingReporter {
public:
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const double fixScreen = Microseconds("BM_FixToFrameRegularScreen");
        const double fixControl = Microseconds("BM_FixToFrameControlAlone");
        const double panScreen = Microseconds("BM_PanStepWithBubble");
        const double panControl = Microseconds("BM_PanStepControlAlone");
        if (fixScreen > 0 && fixControl > 0)
            std::printf("\nFix to frame: regular screen (4 fields, compass) %.3f ms, map control alone %.3f ms, "
                        "ratio %.2f\n",
                fixScreen / 1000.0, fixControl / 1000.0, fixScreen / fixControl);
        if (panScreen > 0 && panControl > 0)
            std::printf("Pan step: regular screen with a bubble %.3f ms, map control alone %.3f ms, ratio %.2f\n",
                panScreen / 1000.0, panControl / 1000.0, panScreen / panControl);
        g_bench.reset();
        mapscreenbench::TownBenchStage::Release();
    }
};

}  // namespace

int main(int argc, char** argv)
{
    return RunWidgetBenchmarks<RatioReporter>(argc, argv);
}
