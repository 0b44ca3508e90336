// The map control over a view that records what reaches it: taps, long presses with the
// magnifier, held arrow keys, and the view's attachment. Timers are stepped by hand.
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <string>
#include <vector>

#include "CvnMapControl.h"
#include "IMapView.h"
#include "cvnManualControlTimers.h"
#include "cvnScreenTest.h"
#include "cvnWidgetTesting.h"

namespace {

using cvnWidgetTesting::Render;

// A map view that writes down every call, and renders one picture.
class RecordingView : public IMapView {
public:
    struct Call {
        std::string what;
        QPoint at;
        int key = 0;
    };
    std::vector<Call> calls;
    std::vector<QRect> rendered;
    QPixmap picture;
    bool panning = false;
    QPoint cursor{50, 50};

    int Count(const std::string& what) const
    {
        int n = 0;
        for (const Call& c : calls)
            n += c.what == what;
        return n;
    }
    const Call* Last(const std::string& what) const
    {
        for (auto it = calls.rbegin(); it != calls.rend(); ++it)
            if (it->what == what)
                return &*it;
        return nullptr;
    }

    QPixmap Render(const QRect& area) override
    {
        rendered.push_back(area);
        return picture;
    }
    void KeyPress(QKeyEvent* e) override { calls.push_back({"KeyPress", {}, e->key()}); }
    void KeyRelease(QKeyEvent* e) override { calls.push_back({"KeyRelease", {}, e->key()}); }
    void MousePress(QMouseEvent* e) override { Mouse("MousePress", e); }
    void MouseRelease(QMouseEvent* e) override { Mouse("MouseRelease", e); }
    void MouseDoubleClick(QMouseEvent* e) override { Mouse("MouseDoubleClick", e); }
    void MouseMove(QMouseEvent* e) override { Mouse("MouseMove", e); }
    void LongPress(QMouseEvent* e) override { Mouse("LongPress", e); }
    void SetViewRect(QRect r) override { calls.push_back({"SetViewRect", r.bottomRight(), 0}); }
    void Show(CvnMapControl*) override { calls.push_back({"Show", {}, 0}); }
    void Hide(CvnMapControl*) override { calls.push_back({"Hide", {}, 0}); }
    bool GetKeypadCursor(QPoint* pos) override
    {
        *pos = cursor;
        return panning;
    }
    QPoint GetCursorPoint() override { return cursor; }
    void SetCursorBounds(int, int, int, int) override { calls.push_back({"SetCursorBounds", {}, 0}); }
    void AttachControl(CvnMapControl*) override { calls.push_back({"AttachControl", {}, 0}); }
    void DetachControl(CvnMapControl*) override { calls.push_back({"DetachControl", {}, 0}); }

private:
    void Mouse(const char* what, QMouseEvent* e) { calls.push_back({what, e->position().toPoint(), 0}); }
};

// The control with its lens in reach.
class MapControl : public CvnMapControl {
public:
    using CvnMapControl::CvnMapControl;
    using CvnMapControl::LensDiameter;
    QSize ZoomSize() const { return m_zoomPixmap.size(); }
    bool Magnifying() const { return m_magnifying; }
};

// White with a black square of 10 around (120, 120).
QPixmap TestPicture(QSize size)
{
    QPixmap picture(size);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.fillRect(QRect(115, 115, 11, 11), Qt::black);
    painter.fillRect(QRect(0, 0, 30, 30), QColor(0, 160, 0));
    return picture;
}

class MapControlTest : public cvnWidgetTesting::ScreenTest {
protected:
    MapControl* MakeControl(QSize size = QSize(240, 320), IMapView* view = nullptr)
    {
        auto* control = new MapControl(&Screen());
        control->setObjectName(QStringLiteral("mapControl"));
        control->setGeometry(QRect(QPoint(0, 0), size));
        control->SetMapViewInterface(view ? view : &recorder);
        control->show();
        Settle();
        return control;
    }

    cvnWidgetTesting::ManualControlTimers timers;
    RecordingView recorder;
};

TEST_F(MapControlTest, ATapWithoutAnyMoveClicks)
{
    MapControl* control = MakeControl();
    recorder.calls.clear();
    QSignalSpy clicked(control, &CvnMapControl::clicked);
    QTest::mousePress(control, Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseRelease(control, Qt::LeftButton, {}, QPoint(100, 100));
    ASSERT_EQ(clicked.size(), 1);
    EXPECT_EQ(clicked.first().first().toString(), QStringLiteral("mapControl"));
    EXPECT_EQ(recorder.Count("MousePress"), 1);
    EXPECT_EQ(recorder.Count("MouseRelease"), 1);

    // One pixel of move is no tap any more; the move itself stays with the control.
    QTest::mousePress(control, Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseMove(control, QPoint(101, 100));
    QTest::mouseRelease(control, Qt::LeftButton, {}, QPoint(101, 100));
    EXPECT_EQ(clicked.size(), 1);
    EXPECT_EQ(recorder.Count("MouseMove"), 0);
    // Past the tolerance the following moves reach the view.
    QTest::mousePress(control, Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseMove(control, QPoint(120, 100));
    QTest::mouseMove(control, QPoint(140, 100));
    QTest::mouseRelease(control, Qt::LeftButton, {}, QPoint(140, 100));
    EXPECT_EQ(recorder.Count("MouseMove"), 1);
    EXPECT_EQ(recorder.Last("MouseMove")->at, QPoint(140, 100));
}

TEST_F(MapControlTest, AFingerHeldStillIsALongPressWithTheMagnifier)
{
    const struct {
        QPoint move;
        bool longPress;
    } cases[] = {{{9, 9}, true}, {{-9, -9}, true}, {{10, 0}, false}, {{0, -10}, false}, {{0, 0}, true}};
    for (const auto& c : cases) {
        MapControl* control = MakeControl();
        recorder.calls.clear();
        const QPoint press(100, 150);
        QTest::mousePress(control, Qt::LeftButton, {}, press);
        timers.Advance(300);
        if (c.move != QPoint())
            QTest::mouseMove(control, press + c.move);
        timers.Advance(400);
        EXPECT_EQ(recorder.Count("LongPress"), 0) << "not yet at 700 ms";
        timers.Advance(1);
        EXPECT_EQ(recorder.Count("LongPress"), c.longPress ? 1 : 0) << c.move.x() << "," << c.move.y();
        EXPECT_EQ(control->Magnifying(), c.longPress);
        timers.Advance(2000);
        EXPECT_EQ(recorder.Count("LongPress"), c.longPress ? 1 : 0) << "once";
        if (c.longPress) {
            EXPECT_EQ(recorder.Last("LongPress")->at, press);
        }
        delete control;
    }
}

TEST_F(MapControlTest, TheReleaseAfterALongPressComesAtThePressPoint)
{
    recorder.picture = TestPicture(QSize(240, 320));
    MapControl* control = MakeControl();
    QSignalSpy clicked(control, &CvnMapControl::clicked);
    QTest::mousePress(control, Qt::LeftButton, {}, QPoint(120, 160));
    timers.Advance(701);
    ASSERT_TRUE(control->Magnifying());
    // The lens follows the finger; the view hears nothing of it.
    recorder.calls.clear();
    QTest::mouseMove(control, QPoint(122, 161));
    QTest::mouseMove(control, QPoint(120, 160));
    EXPECT_TRUE(recorder.calls.empty());

    // Lens: D 160, centre (120, 120), the 101 square around it magnified 160/101 times: the
    // black square of 11 grows to 17, and the green corner stays outside it.
    const QImage shown = Render(*control);
    cvnWidgetTesting::SaveScreenshot(*control, QStringLiteral("map_control_magnifier"));
    EXPECT_EQ(control->ZoomSize(), QSize(160, 160));
    const struct {
        QPoint at;
        QColor want;
    } pixels[] = {{{120, 120}, Qt::black}, {{127, 120}, Qt::black}, {{112, 120}, Qt::black},
                  {{131, 120}, Qt::white}, {{10, 10}, QColor(0, 160, 0)}, {{200, 300}, Qt::white}};
    for (const auto& p : pixels)
        EXPECT_EQ(shown.pixelColor(p.at), p.want) << p.at.x() << "," << p.at.y();
    // Without the lens the square ends at 125.
    QTest::mouseMove(control, QPoint(200, 300));
    EXPECT_EQ(Render(*control).pixelColor(127, 120), QColor(Qt::white));

    QTest::mouseRelease(control, Qt::LeftButton, {}, QPoint(200, 300));
    EXPECT_FALSE(control->Magnifying());
    ASSERT_NE(recorder.Last("MouseRelease"), nullptr);
    EXPECT_EQ(recorder.Last("MouseRelease")->at, QPoint(120, 160));
    // Moves under the lens are the lens's: the press, held still before it, stays a tap.
    EXPECT_EQ(clicked.size(), 1);
    EXPECT_EQ(Render(*control).pixelColor(127, 120), QColor(Qt::white));
}

TEST_F(MapControlTest, TheLensTakesTwoThirdsOfTheShorterSideUpTo229)
{
    const struct {
        QSize size;
        int diameter;
    } cases[] = {{{400, 300}, 200}, {{400, 400}, 229}, {{240, 320}, 160}, {{500, 600}, 229}};
    for (const auto& c : cases) {
        MapControl control;
        control.resize(c.size);
        EXPECT_EQ(control.LensDiameter(), c.diameter) << c.size.width() << "x" << c.size.height();
    }
}

TEST_F(MapControlTest, OnlyTheRepaintedAreaIsAskedFor)
{
    recorder.picture = TestPicture(QSize(240, 320));
    MapControl* control = MakeControl();
    recorder.rendered.clear();
    control->repaint(QRect(10, 20, 30, 40));
    ASSERT_EQ(recorder.rendered.size(), 1u);
    EXPECT_EQ(recorder.rendered.front(), QRect(10, 20, 30, 40));
}

TEST_F(MapControlTest, AHeldArrowRepeatsEvery100Ms)
{
    CorvanaControls::SetKeypadNavigation(true);
    MapControl* control = MakeControl();
    recorder.calls.clear();
    QTest::keyPress(control, Qt::Key_Left);
    timers.Advance(350);
    QTest::keyRelease(control, Qt::Key_Left);
    EXPECT_EQ(recorder.Count("KeyPress"), 4);
    EXPECT_EQ(recorder.Count("KeyRelease"), 1);
    for (const auto& call : recorder.calls)
        EXPECT_EQ(call.key, Qt::Key_Left);
    timers.Advance(500);
    EXPECT_EQ(recorder.Count("KeyPress"), 4) << "the release stops it";

    // Other keys are passed on once.
    recorder.calls.clear();
    QTest::keyPress(control, Qt::Key_Return);
    timers.Advance(350);
    EXPECT_EQ(recorder.Count("KeyPress"), 1);
}

TEST_F(MapControlTest, WithoutKeypadNavigationAtConstructionKeysDoNotRepeat)
{
    MapControl* control = MakeControl();
    CorvanaControls::SetKeypadNavigation(true);
    recorder.calls.clear();
    QTest::keyPress(control, Qt::Key_Up);
    timers.Advance(350);
    QTest::keyRelease(control, Qt::Key_Up);
    EXPECT_EQ(recorder.Count("KeyPress"), 1);
    EXPECT_EQ(recorder.Count("KeyRelease"), 1);
}

TEST_F(MapControlTest, KeypadNavigationDrawsTheCursorOrThePanCursor)
{
    CorvanaControls::SetKeypadNavigation(true);
    recorder.picture = TestPicture(QSize(240, 320));
    MapControl* control = MakeControl();
    control->setCursorImage(cvnWidgetTesting::Solid(QSize(9, 9), Qt::red));
    control->setPanCursorImage(cvnWidgetTesting::Solid(QSize(5, 5), Qt::blue));
    recorder.cursor = QPoint(60, 200);
    QImage shown = Render(*control);
    EXPECT_EQ(shown.pixelColor(56, 196), QColor(Qt::red));
    EXPECT_EQ(shown.pixelColor(64, 204), QColor(Qt::red));
    EXPECT_EQ(shown.pixelColor(66, 200), QColor(Qt::white));
    recorder.panning = true;
    shown = Render(*control);
    EXPECT_EQ(shown.pixelColor(58, 198), QColor(Qt::blue));
    EXPECT_EQ(shown.pixelColor(56, 196), QColor(Qt::white));
}

TEST_F(MapControlTest, ANewViewDetachesTheOldOne)
{
    MapControl* control = MakeControl(QSize(200, 100));
    EXPECT_EQ(recorder.Count("AttachControl"), 1);
    ASSERT_NE(recorder.Last("SetViewRect"), nullptr);
    EXPECT_EQ(recorder.Last("SetViewRect")->at, QPoint(199, 99));
    EXPECT_EQ(recorder.Count("Show"), 1);

    RecordingView second;
    control->SetMapViewInterface(&second);
    EXPECT_EQ(recorder.Count("DetachControl"), 1);
    EXPECT_EQ(second.Count("AttachControl"), 1);
    EXPECT_EQ(second.Count("SetViewRect"), 1);
    const int oldViewRects = recorder.Count("SetViewRect");
    control->resize(150, 80);
    EXPECT_EQ(second.Last("SetViewRect")->at, QPoint(149, 79));
    EXPECT_EQ(recorder.Count("SetViewRect"), oldViewRects);
    control->hide();
    EXPECT_EQ(second.Count("Hide"), 1);

    control->SetMapViewInterface(nullptr);
    EXPECT_EQ(second.Count("DetachControl"), 1);
    EXPECT_EQ(recorder.Count("DetachControl"), 1);
    delete control;
    EXPECT_EQ(second.Count("DetachControl"), 1) << "nothing to detach from";

    MapControl* third = MakeControl();
    delete third;
    EXPECT_EQ(recorder.Count("DetachControl"), 2) << "destroyed attached";
}

TEST_F(MapControlTest, WithoutAViewTapsStillClickAndTheMagnifierComesAndGoes)
{
    auto* control = new MapControl(&Screen());
    control->setGeometry(0, 0, 240, 320);
    control->show();
    Settle();
    QSignalSpy clicked(control, &CvnMapControl::clicked);
    QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_EQ(clicked.size(), 1);
    QTest::mousePress(control, Qt::LeftButton, {}, QPoint(50, 50));
    timers.Advance(701);
    EXPECT_TRUE(control->Magnifying());
    EXPECT_FALSE(Render(*control).isNull());
    QTest::mouseRelease(control, Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_FALSE(control->Magnifying());
    // Held without a move, the press still counts as a tap when it ends.
    EXPECT_EQ(clicked.size(), 2);
}

}  // namespace
