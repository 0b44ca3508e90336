// A fling over 1000 rows at 240 x 320, each 20 ms tick scrolling the list and rendering it
// offscreen: a virtual list whose rows are drawn from one template widget, against CvnList
// with one widget per row (the same name text and "btnGo" button). Prints the ratio of the
// times per tick.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>
#include <cstdio>
#include <memory>
#include <vector>

#include "CvnList.h"
#include "CvnPushButton.h"
#include "CvnTextBox.h"
#include "CvnVirtualList.h"
#include "cvnBenchRatios.h"
#include "cvnCItemClickableButtons.h"
#include "cvnCListController.h"
#include "cvnManualKineticTimebase.h"
#include "cvnWidgetTesting.h"

namespace {

constexpr int kWidth = 240;
constexpr int kHeight = 320;
constexpr int kRowHeight = 40;
constexpr int kRows = 1000;

QWidget* MakeRow(int i, QWidget* parent = nullptr)
{
    auto* row = new QWidget(parent);
    row->resize(kWidth, kRowHeight);
    auto* name = new CvnTextBox(row);
    name->setObjectName(QStringLiteral("txtName"));
    name->setGeometry(8, 8, 180, 24);
    name->setContent(QStringLiteral("Track %1").arg(i));
    auto* go = new CvnPushButton(row);
    go->setObjectName(QStringLiteral("btnGo"));
    go->setGeometry(kWidth - kRowHeight, 0, kRowHeight, kRowHeight);
    go->setNormal(cvnWidgetTesting::Solid(QSize(kRowHeight, kRowHeight), QColor(40, 160, 60)));
    return row;
}

class Rows : public cvnCListModelDataProvider, public cvnCItemCtrlProviderT<QWidget> {
public:
    Rows() { m_pItemCtrl = MakeRow(0); }
    ~Rows() override { delete m_pItemCtrl; }
    int GetRowCount(const QModelIndex&) const override { return kRows; }
    void FillItemCtrl(const QModelIndex& index, QWidget* widget, const QStyleOptionViewItem&, int) override
    {
        widget->findChild<CvnTextBox*>(QStringLiteral("txtName"))->setContent(QStringLiteral("Track %1").arg(index.row()));
    }
};

void Send(QWidget* to, QEvent::Type type, QPoint at)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), to->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(to, &event);
}

// Flings of the fastest kind, down and up in turn, each tick rendered as the screen shows it.
template <class List>
void RunFling(benchmark::State& state, cvnWidgetTesting::ManualKineticTimebase& time, List& list)
{
    list.setGeometry(0, 0, kWidth, kHeight);
    list.show();
    QCoreApplication::processEvents();
    QWidget* viewport = list.viewport();
    bool down = true;
    for (auto _ : state) {
        if (!time.AnyRunning()) {
            const int from = down ? 300 : 20;
            const int sign = down ? -1 : 1;
            Send(viewport, QEvent::MouseButtonPress, QPoint(100, from));
            Send(viewport, QEvent::MouseMove, QPoint(100, from + sign * 30));
            time.Advance(101);
            Send(viewport, QEvent::MouseMove, QPoint(100, from + sign * 280));
            Send(viewport, QEvent::MouseButtonRelease, QPoint(100, from + sign * 280));
            down = !down;
        }
        time.Tick();
        benchmark::DoNotOptimize(list.grab());
    }
}

void BM_TemplateListFlingTick(benchmark::State& state)
{
    cvnWidgetTesting::ManualKineticTimebase time;
    Rows rows;
    CvnVirtualList list;
    cvnCListController controller(&list, &rows, &rows, &list);
    cvnCItemCvnPushButtons buttons;
    buttons.AddButton(QStringLiteral("btnGo"), rows.m_pItemCtrl);
    controller.AttachButtons(&buttons);
    RunFling(state, time, list);
}

void BM_WidgetListFlingTick(benchmark::State& state)
{
    cvnWidgetTesting::ManualKineticTimebase time;
    CvnList list;
    for (int i = 0; i < kRows; ++i)
        list.AddWidgetItem(MakeRow(i));
    RunFling(state, time, list);
}

BENCHMARK(BM_TemplateListFlingTick)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WidgetListFlingTick)->Unit(benchmark::kMicrosecond);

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
    return cvnRunBenchmarksWithRatios(
        argc, argv, {{"template rows / row widgets, per tick", "BM_TemplateListFlingTick", "BM_WidgetListFlingTick"}});
}
