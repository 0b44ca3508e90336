// The map control's magnifier at 240 x 320: per finger move, one paint of the control (the
// view's picture, then the lens: the 101-pixel square scaled into the zoom picture, clipped to
// the circle, with the rim). The baseline draws the same picture and the same scaled square
// with QPainter::drawPixmap, without clip and rim. Prints microseconds per move and the ratio.
#include <benchmark/benchmark.h>
#include "cvnBenchRatios.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <cstdio>
#include <map>
#include <string>

#include "CvnMapControl.h"
#include "IMapView.h"
#include "cvnManualControlTimers.h"
#include "cvnWidgetBenchMain.h"

namespace {

constexpr int kWidth = 240;
constexpr int kHeight = 320;
// The lens at 240 x 320: D = 160, the source square 101.
constexpr int kLens = 160;
constexpr int kSource = 101;

QPixmap MapPicture()
{
    QPixmap picture(kWidth, kHeight);
    picture.fill(QColor(236, 232, 220));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 40; ++i) {
        painter.setPen(QPen(QColor(40 + i * 5, 90, 200 - i * 4), 1 + i % 5));
        painter.drawLine(QPoint((i * 37) % kWidth, 0), QPoint((i * 91) % kWidth, kHeight));
    }
    return picture;
}

class PictureView : public IMapView {
public:
    QPixmap picture = MapPicture();
    QPixmap Render(const QRect&) override { return picture; }
    void KeyPress(QKeyEvent*) override {}
    void KeyRelease(QKeyEvent*) override {}
    void MousePress(QMouseEvent*) override {}
    void MouseRelease(QMouseEvent*) override {}
    void MouseDoubleClick(QMouseEvent*) override {}
    void MouseMove(QMouseEvent*) override {}
    void LongPress(QMouseEvent*) override {}
    void SetViewRect(QRect) override {}
    void Show(CvnMapControl*) override {}
    void Hide(CvnMapControl*) override {}
    bool GetKeypadCursor(QPoint*) override { return false; }
    QPoint GetCursorPoint() override { return {}; }
    void SetCursorBounds(int, int, int, int) override {}
    void AttachControl(CvnMapControl*) override {}
    void DetachControl(CvnMapControl*) override {}
};

void Send(QWidget* to, QEvent::Type type, QPoint at)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), to->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(to, &event);
}

// The finger's path: to and fro across the middle of the screen.
QPoint Finger(int step)
{
    const int x = 40 + (step * 3) % 160;
    return QPoint(x, 150 + (step % 20));
}

void BM_MagnifierPaintPerMove(benchmark::State& state)
{
    cvnWidgetTesting::ManualControlTimers timers;
    PictureView view;
    CvnMapControl control;
    control.resize(kWidth, kHeight);
    control.SetMapViewInterface(&view);
    Send(&control, QEvent::MouseButtonPress, Finger(0));
    timers.Advance(701);
    QPixmap target(kWidth, kHeight);
    int step = 0;
    for (auto _ : state) {
        Send(&control, QEvent::MouseMove, Finger(++step));
        control.render(&target);
    }
    Send(&control, QEvent::MouseButtonRelease, Finger(step));
    control.SetMapViewInterface(nullptr);
}

void BM_DrawScaledSquare(benchmark::State& state)
{
    const QPixmap picture = MapPicture();
    QPixmap target(kWidth, kHeight);
    int step = 0;
    for (auto _ : state) {
        const QPoint finger = Finger(++step);
        const QPoint lens(finger.x(), finger.y() - kLens / 4);
        QPainter painter(&target);
        painter.drawPixmap(0, 0, picture);
        painter.drawPixmap(QRect(lens - QPoint(kLens / 2, kLens / 2), QSize(kLens, kLens)), picture,
                           QRect(lens - QPoint(kSource / 2, kSource / 2), QSize(kSource, kSource)));
    }
}

BENCHMARK(BM_MagnifierPaintPerMove)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawScaledSquare)->Unit(benchmark::kMicrosecond);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (cvnBenchIsFigureRun(run))
                m_microseconds[run.run_name.str()] =
                run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e6;
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const auto lens = m_microseconds.find("BM_MagnifierPaintPerMove");
        const auto plain = m_microseconds.find("BM_DrawScaledSquare");
        if (lens != m_microseconds.end() && plain != m_microseconds.end())
            std::printf("\nmagnifier paint per move %.0f us, drawPixmap of the scaled square %.0f us, ratio %.2f\n",
                        lens->second, plain->second, lens->second / plain->second);
    }

private:
    std::map<std::string, double> m_microseconds;
};

}  // namespace

int main(int argc, char** argv)
{
    return RunWidgetBenchmarks<RatioReporter>(argc, argv);
}
