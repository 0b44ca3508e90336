// The picture browser over the layouts library, on a hand-stepped kinetic time base: drags that
// spring back or move on (and what the view then shows), the buttons while the view moves, the
// buttons' visibility at the ends, a missing file, the selection with and without a default
// picture, small and large pictures in their place, and lists the caller got wrong.
#include "ImageFlickingScreen.h"
#include "ImageView.h"

#include "CvnTextBox.h"
#include "ManualUiClock.h"
#include "OpenPopups.h"
#include "cvnCommonPopupFixture.h"
#include "cvnManualKineticTimebase.h"

#include <QAbstractButton>
#include <QColor>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace cvnCommonScreensTesting {
namespace {

using cvnLayoutHostTesting::Find;

const QColor kColours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan, Qt::magenta};
const char* const kNames[] = {"Red", "Green", "Blue", "Yellow", "Cyan", "Magenta"};

// Answers every message box that opens while it lives with its Cancel button, and counts them.
class BoxAnswerer {
public:
    BoxAnswerer()
    {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget* box = OpenMessageBox();
            if (box == nullptr || box == m_last)
                return;
            m_last = box;
            ++count;
            for (QAbstractButton* button : box->findChildren<QAbstractButton*>()) {
                if (button->objectName() == QStringLiteral("btnCancel"))
                    button->click();
            }
        });
        m_timer.start();
    }
    int count = 0;

private:
    QTimer m_timer;
    QPointer<QWidget> m_last;
};

class ImageFlickingScreenTest : public MainFramePopupTest {
protected:
    // "\Pics\pic_<colour>.png", 240 x 400 unless given.
    QString Picture(int i, QSize size = QSize(240, 400))
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(kColours[i]);
        const std::string name = std::string("Pics/pic_") + kNames[i] + ".png";
        WriteHost(name, "");
        EXPECT_TRUE(image.save(QString::fromStdString(Host(name)), "PNG"));
        return QStringLiteral("\\Pics\\pic_%1.png").arg(QLatin1String(kNames[i]));
    }
    QStringList Pictures(int n)
    {
        QStringList paths;
        for (int i = 0; i < n; ++i)
            paths.append(Picture(i));
        return paths;
    }
    ImageFlickingScreen* Make(bool selection, const QStringList& paths, int active, const QPixmap* def = nullptr)
    {
        screen_ = new ImageFlickingScreen(nullptr, frame_, selection, paths, active, def);
        screen_->setGeometry(0, 0, 240, 320);
        screen_->show();
        QCoreApplication::processEvents();
        return screen_;
    }
    ImageView* View() const { return screen_->View(); }
    QString Text(const char* name) const
    {
        auto* box = Find<CvnTextBox>(screen_, name);
        return box ? box->content() : QStringLiteral("<missing>");
    }
    bool Shown(const char* name) const
    {
        auto* widget = Find<QWidget>(screen_, name);
        return widget != nullptr && widget->isVisible();
    }
    // The colour the view shows at a point of its window.
    QColor ShownAt(QPoint at = QPoint(120, 200)) const
    {
        return View()->viewport()->grab().toImage().pixelColor(at);
    }
    void Send(QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
    {
        QWidget* viewport = View()->viewport();
        QMouseEvent event(type, at, viewport->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &event);
    }
    // A finger drag that moves the window by `pixels` (positive: towards the next picture), then
    // the glide to its end.
    void Drag(int pixels)
    {
        const QPoint start(120, 200);
        Send(QEvent::MouseButtonPress, start, Qt::LeftButton);
        const int sign = pixels >= 0 ? -1 : 1;
        // Past the 10-pixel threshold: the drag counts from here.
        const QPoint from = start + QPoint(11 * sign, 0);
        Send(QEvent::MouseMove, from, Qt::LeftButton);
        const QPoint to = from - QPoint(pixels, 0);
        Send(QEvent::MouseMove, to, Qt::LeftButton);
        Send(QEvent::MouseButtonRelease, to, Qt::NoButton);
        EXPECT_EQ(View()->CurrentState(), ImageView::Animating);
        EXPECT_LT(timebase_.TickUntilIdle(), 1000);
    }
    void Click(const char* name)
    {
        auto* button = Find<QAbstractButton>(screen_, name);
        ASSERT_NE(button, nullptr) << name;
        ASSERT_TRUE(button->isVisible()) << name;
        button->click();
    }
    int Decoded() const { return static_cast<int>(View()->scene()->items().size()); }

    cvnWidgetTesting::ManualKineticTimebase timebase_;
    cvnUICoreTesting::ManualUiClock clock_;
    QPointer<ImageFlickingScreen> screen_;
};

TEST_F(ImageFlickingScreenTest, ShortDragsSpringBackLongerOnesMoveOnePlace)
{
    struct Case {
        const char* name;
        int count;
        int active;  // selection mode when not negative
        int drag;
        int current;
        int position;
    };
    const Case cases[] = {
        {"first, 25 on: back", 5, -1, 25, 0, 30},
        {"first, 40 on: the second", 5, -1, 40, 1, 300},
        {"middle, 25 back: stays", 5, 2, -25, 2, 300},
        {"middle, 40 back: the one before", 5, 2, -40, 1, 300},
        {"middle, 40 on: the one after", 5, 2, 40, 3, 300},
        {"middle, 260 on: one place only", 5, 2, 260, 3, 300},
        {"last, 40 on: nothing after it", 5, 4, 40, 4, 570},
        {"last of three, 40 back", 3, 2, -40, 1, 300},
        {"second of two, 40 back", 2, 1, -40, 0, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Make(c.active >= 0, Pictures(c.count), std::max(c.active, 0));
        ASSERT_NE(View(), nullptr);
        const int start = std::max(c.active, 0);
        EXPECT_EQ(ShownAt(), kColours[start]) << "the view rests on the picture it starts with";
        QSignalSpy moved(View(), &ImageView::viewMoved);
        Drag(c.drag);
        EXPECT_EQ(View()->CurrentState(), ImageView::Idle);
        EXPECT_EQ(View()->Position(), c.position);
        EXPECT_EQ(screen_->CurrentIndex(), c.current);
        EXPECT_EQ(moved.count(), c.current == start ? 0 : 1);
        EXPECT_EQ(Text("labelNumber"), QString::number(c.current + 1));
        EXPECT_EQ(Text("labelName"), QLatin1String(kNames[c.current]));
        EXPECT_EQ(Text("labelPage"), QString::number(c.count));
        EXPECT_EQ(ShownAt(), kColours[c.current]);
        EXPECT_LE(Decoded(), 3);
        delete screen_.data();
    }
}

TEST_F(ImageFlickingScreenTest, WalkingThroughSixPicturesKeepsThreeDecodedAroundTheShownOne)
{
    Make(false, Pictures(6), 0);
    for (int i = 1; i < 6; ++i) {
        Click("btnNext");
        timebase_.TickUntilIdle();
        ASSERT_EQ(screen_->CurrentIndex(), i);
        EXPECT_EQ(ShownAt(), kColours[i]);
        EXPECT_EQ(Decoded(), 3);
    }
    for (int i = 4; i >= 0; --i) {
        Click("btnPrev");
        timebase_.TickUntilIdle();
        ASSERT_EQ(screen_->CurrentIndex(), i);
        EXPECT_EQ(ShownAt(), kColours[i]);
        EXPECT_EQ(Decoded(), 3);
    }
    SaveScreen(*screen_, QStringLiteral("ImageFlickingScreen_browse"));
}

TEST_F(ImageFlickingScreenTest, NextWhileTheViewMovesIsIgnored)
{
    Make(false, Pictures(5), 0);
    Click("btnNext");
    ASSERT_EQ(View()->CurrentState(), ImageView::Animating);
    timebase_.Tick();
    timebase_.Tick();
    const int moving = View()->Position();
    ASSERT_NE(moving, 30);
    Click("btnNext");
    timebase_.TickUntilIdle();
    EXPECT_EQ(screen_->CurrentIndex(), 1);
    EXPECT_EQ(View()->Position(), 300);
    // At rest again: the next press moves.
    Click("btnNext");
    timebase_.TickUntilIdle();
    EXPECT_EQ(screen_->CurrentIndex(), 2);
}

TEST_F(ImageFlickingScreenTest, PrevAndNextShowOnlyWhereThereIsAPictureThatWay)
{
    struct Case {
        const char* name;
        int count;
        int active;
        bool prev;
        bool next;
    };
    const Case cases[] = {
        {"a single picture", 1, 0, false, false},
        {"first of three", 3, 0, false, true},
        {"middle of three", 3, 1, true, true},
        {"last of three", 3, 2, true, false},
        {"last of two", 2, 1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Make(true, Pictures(c.count), c.active);
        EXPECT_EQ(screen_->CurrentIndex(), c.active);
        EXPECT_EQ(Shown("btnPrev"), c.prev);
        EXPECT_EQ(Shown("btnNext"), c.next);
        EXPECT_TRUE(Shown("btnOK"));
        EXPECT_TRUE(Shown("ActiveIcon")) << "the active picture shows";
        EXPECT_EQ(ShownAt(), kColours[c.active]);
        delete screen_.data();
    }
}

TEST_F(ImageFlickingScreenTest, AMissingFileWarnsOnceAndLeavesThePlacesAfterItEmpty)
{
    QStringList paths = Pictures(4);
    paths[1] = QStringLiteral("\\Pics\\pic_Gone.png");
    {
        BoxAnswerer answerer;
        Make(false, paths, 0);
        EXPECT_EQ(answerer.count, 1);
    }
    ASSERT_NE(View(), nullptr);
    EXPECT_NE(screen_->Item(0), nullptr);
    EXPECT_EQ(screen_->Item(1), nullptr);
    EXPECT_EQ(screen_->Item(2), nullptr);
    EXPECT_EQ(ShownAt(), kColours[0]);
    EXPECT_EQ(Text("labelName"), QStringLiteral("Red"));

    // Moving on to the missing picture warns again, once, and shows nothing there.
    BoxAnswerer answerer;
    Click("btnNext");
    timebase_.TickUntilIdle();
    EXPECT_EQ(answerer.count, 1);
    EXPECT_EQ(screen_->CurrentIndex(), 1);
    EXPECT_EQ(screen_->Item(1), nullptr) << "an empty place";
    EXPECT_NE(ShownAt(), kColours[0]);
    EXPECT_NE(ShownAt(), kColours[2]);
}

TEST_F(ImageFlickingScreenTest, TheDefaultPictureIsReportedAsMinusOneAndFileKAsK)
{
    QPixmap fallback(240, 400);
    fallback.fill(Qt::white);
    struct Case {
        const char* name;
        bool withDefault;
        int active;  // in the caller's list
        int nexts;   // presses of Next before OK
        int index;
        int path;  // the caller's file, -1 for the empty path
        int shown; // the list index of the screen
    };
    const Case cases[] = {
        {"the default picture", true, -1, 0, -1, -1, 0},
        {"file 0 after the default", true, -1, 1, 0, 0, 1},
        {"file 1, active before", true, 1, 0, 1, 1, 2},
        {"without a default: file 2", false, 0, 2, 2, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList paths = Pictures(3);
        Make(true, paths, c.active, c.withDefault ? &fallback : nullptr);
        EXPECT_EQ(screen_->Count(), c.withDefault ? 4 : 3);
        if (c.withDefault) {
            EXPECT_EQ(screen_->Names().front(), QStringLiteral("Default Background"));
        }
        for (int i = 0; i < c.nexts; ++i) {
            Click("btnNext");
            timebase_.TickUntilIdle();
        }
        ASSERT_EQ(screen_->CurrentIndex(), c.shown);
        QSignalSpy selected(screen_.data(), &ImageFlickingScreen::onSelected);
        const uint32_t before = clock_.TickCount();
        Click("btnOK");
        EXPECT_EQ(clock_.TickCount() - before, 200u) << "the pause before the choice shows";
        ASSERT_EQ(selected.count(), 1);
        EXPECT_EQ(selected[0][0].toInt(), c.index);
        EXPECT_EQ(selected[0][1].toString(), c.path < 0 ? QString() : paths[c.path]);
        EXPECT_TRUE(Shown("ActiveIcon"));
        EXPECT_EQ(screen_->ActiveIndex(), c.shown);
        if (c.index == -1)
            SaveScreen(*screen_, QStringLiteral("ImageFlickingScreen_default"));
        delete screen_.data();
    }
}

TEST_F(ImageFlickingScreenTest, PicturesAreCentredInTheirPlaceAndLargeOnesDecodedSmall)
{
    struct Case {
        const char* name;
        QSize file;
        QSize drawn;
        QPointF offset;
    };
    const Case cases[] = {
        {"120 x 200", QSize(120, 200), QSize(120, 200), QPointF(60, 100)},
        {"a 2048 x 1536 photo", QSize(2048, 1536), QSize(240, 180), QPointF(0, 110)},
        {"a full place", QSize(240, 400), QSize(240, 400), QPointF(0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Make(false, QStringList {Picture(2, c.file)}, 0);
        QGraphicsPixmapItem* item = screen_->Item(0);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->pixmap().size(), c.drawn);
        EXPECT_EQ(item->offset(), c.offset);
        EXPECT_EQ(ShownAt(QPoint(120, 200)), kColours[2]);
        if (c.drawn.height() < 400) {
            EXPECT_NE(ShownAt(QPoint(120, 5)), kColours[2]) << "nothing above the picture";
        }
        if (c.file == QSize(120, 200))
            SaveScreen(*screen_, QStringLiteral("ImageFlickingScreen_small"));
        delete screen_.data();
    }
}

TEST_F(ImageFlickingScreenTest, NoPicturesSayNoImageAndABadActiveIndexCountsAsTheFirst)
{
    Make(true, QStringList(), 3);
    EXPECT_EQ(Text("labelName"), QStringLiteral("No Image"));
    EXPECT_EQ(Text("labelPage"), QStringLiteral("0"));
    EXPECT_EQ(Text("labelNumber"), QStringLiteral("0"));
    for (const char* hidden : {"ActiveIcon", "btnPrev", "btnNext", "btnOK"})
        EXPECT_FALSE(Shown(hidden)) << hidden;
    QSignalSpy none(screen_.data(), &ImageFlickingScreen::onSelected);
    screen_->onOKClicked();
    EXPECT_EQ(none.count(), 0) << "nothing to choose";
    delete screen_.data();

    Make(false, QStringList(), 0);
    EXPECT_FALSE(Shown("labelPage"));
    EXPECT_FALSE(Shown("labelNumber"));
    delete screen_.data();

    // An index past the list (a stale setting): the first picture, reported as such.
    const QStringList paths = Pictures(3);
    Make(true, paths, 9);
    EXPECT_EQ(screen_->CurrentIndex(), 0);
    QSignalSpy selected(screen_.data(), &ImageFlickingScreen::onSelected);
    Click("btnOK");
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected[0][0].toInt(), 0);
    EXPECT_EQ(selected[0][1].toString(), paths[0]);
    delete screen_.data();
}

TEST_F(ImageFlickingScreenTest, BackIsTheScreensSignalAndBrowsingHidesTheSelectionParts)
{
    Make(false, Pictures(2), 0);
    EXPECT_FALSE(Shown("btnOK"));
    EXPECT_FALSE(Shown("iconTitle"));
    QSignalSpy back(screen_.data(), &TescaBaseScreen::back);
    Click("btnBack");
    EXPECT_EQ(back.count(), 1);
    delete screen_.data();
}

}  // namespace
}  // namespace cvnCommonScreensTesting
