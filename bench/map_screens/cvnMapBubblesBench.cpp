// 200 waypoint bubbles over a map control, each created, filled, shown and closed as the map
// flow does for a tapped object, against building the bubble's layout alone through the host
// on a bare widget. Prints the mean and the 95th percentile of each, their ratios, and the live
// objects after one bubble and after 200 (they must agree: a bubble leaves nothing behind).
// Over the stand-in pictures. Not run by the tests.
#include "AppScreen.h"
#include "CvnMapControl.h"
#include "IMapQuickInfo.h"
#include "MapBenchHost.h"
#include "MapObjectPopUps.h"
#include "QuietMapView.h"
#include "StepTiming.h"
#include "cvnWidgetTesting.h"

#include <QApplication>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

namespace {

constexpr int kBubbles = 200;
constexpr int kWarmUp = 20;
constexpr QSize kScreen(240, 320);

// A still map: one picture, made once.
class StillMap : public QuietMapView {
public:
    StillMap() : m_picture(kScreen) { m_picture.fill(QColor(0xE8, 0xF0, 0xD8)); }
    QPixmap Render(const QRect&) override { return m_picture; }

private:
    QPixmap m_picture;
};

// A waypoint with a favourite mark and media, in the distance and direction mode.
class Waypoint : public IMapQuickInfo {
public:
    Waypoint() : m_icon(38, 38) { m_icon.fill(Qt::blue); }
    QString GetName() override { return QStringLiteral("Harbour"); }
    QString GetDistanceBetweenText() override { return QStringLiteral("1.2 km"); }
    unsigned GetBearingSector() override { return 2; }
    int GetReverseBearing() override { return 270; }
    QString GetElevationText() override { return QStringLiteral("12 m"); }
    QPoint GetScreenPoint() override { return point; }
    QPixmap GetIcon(QSize) override { return m_icon; }
    int IsFavorite() override { return 1; }
    int HasMedia() override { return 1; }
    int GetQuickInfoMode() override { return 1; }
    QPoint point{120, 150};

private:
    QPixmap m_icon;
};

// Every object in the application's trees: the application's children and each top-level
// widget with its descendants.
std::size_t LiveObjects()
{
    std::size_t count = qApp->findChildren<QObject*>().size();
    for (QWidget* top : QApplication::topLevelWidgets())
        count += 1 + top->findChildren<QObject*>().size();
    return count;
}

using mapscreenbench::Timing;

// Microseconds per run of the step, after a warm-up; deferred deletions are part of a run.
Timing Measure(const std::function<void()>& step)
{
    return mapscreenbench::Measure(kWarmUp, kBubbles, [&step](int) { step(); });
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (!cvnWidgetTesting::UseLayoutFont()) {
        std::fprintf(stderr, "The layouts' font (%s) does not load\n", cvnWidgetTesting::kLayoutFamily);
        return 1;
    }
    mapscreentest::BenchHost stage;
    if (!stage.Open("cvnMapBubblesBench")) {
        std::fprintf(stderr, "No device root\n");
        return 1;
    }
    AppLayout* host = stage.host;

    int status = 0;
    {
        StillMap map;
        auto* screen = new QWidget(host);
        screen->setGeometry(QRect(QPoint(0, 0), kScreen));
        auto* control = new CvnMapControl(screen);
        control->setObjectName(QStringLiteral("cvnMapControl"));
        control->setGeometry(screen->rect());
        control->SetMapViewInterface(&map);
        screen->show();
        QCoreApplication::processEvents();

        Waypoint object;
        int built = 0;
        const auto bubble = [&] {
            auto* popUp = new WaypointPopUp(control);
            popUp->SetQuickInfo(&object);
            popUp->show();
            built += popUp->IsLayoutLoaded() ? 1 : 0;
            popUp->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        };
        const auto layoutAlone = [&] {
            auto* target = new QWidget(control);
            QString suffix;
            built += host->CreateLayout(target, "WaypointPopUp", &suffix) ? 1 : 0;
            delete target;
        };

        bubble();
        const std::size_t afterOne = LiveObjects();
        const Timing bubbles = Measure(bubble);
        const std::size_t afterAll = LiveObjects();
        const Timing alone = Measure(layoutAlone);
        const int expected = 1 + 2 * (kWarmUp + kBubbles);

        std::printf("Waypoint bubble (create, fill, show, close): mean %.1f us, 95th percentile %.1f us\n",
            bubbles.mean, bubbles.p95);
        std::printf("Its layout built alone: mean %.1f us, 95th percentile %.1f us\n", alone.mean, alone.p95);
        if (alone.mean > 0 && alone.p95 > 0)
            std::printf("Ratio: mean %.2f, 95th percentile %.2f\n", bubbles.mean / alone.mean,
                bubbles.p95 / alone.p95);
        std::printf("Live objects after one bubble %zu, after %d more %zu: %s\n", afterOne, kWarmUp + kBubbles,
            afterAll, afterOne == afterAll ? "equal" : "DIFFER");
        if (built != expected) {
            std::fprintf(stderr, "Only %d of %d layouts were built\n", built, expected);
            status = 1;
        }
        if (afterOne != afterAll)
            status = 1;
        control->SetMapViewInterface(nullptr);
        delete screen;
    }
    stage.Close();
    return status;
}
