// The strip compass: turns stepped on its time line, and what the strip shows read on the pixels
// of flat-coloured pictures.
#include <QApplication>
#include <QFontMetrics>
#include <QSignalSpy>
#include <QTimeLine>

#include "cvnScreenTest.h"
#include "cvnStripCompass.h"
#include "cvnWidgetTesting.h"

namespace {

using cvnWidgetTesting::Render;
using cvnWidgetTesting::Solid;

const QColor kStrip(60, 60, 60);
const QColor kNorth(0, 0, 255);
const QColor kEast(0, 160, 160);
const QColor kSouth(160, 0, 160);
const QColor kWest(160, 160, 0);
const QColor kGoal(255, 0, 255);
const QColor kLeft(255, 0, 0);
const QColor kRight(0, 255, 0);
const QColor kSun(255, 140, 0);
const QColor kMoon(150, 200, 255);

bool Near(const QColor& shown, const QColor& want, int tolerance = 20)
{
    return std::abs(shown.red() - want.red()) < tolerance && std::abs(shown.green() - want.green()) < tolerance &&
           std::abs(shown.blue() - want.blue()) < tolerance;
}

bool Bright(const QColor& c) { return c.red() > 150 && c.green() > 150 && c.blue() > 150; }

class StripCompassTest : public cvnWidgetTesting::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        ASSERT_TRUE(cvnWidgetTesting::UseLayoutFont());
    }

    // A strip 200 x 40 (2 pixels a degree, ticks from y 25 to 35, labels standing on 25) under
    // a 10-pixel sun and moon row, the needle row below: 60 pixels in all, side arrows at y 50.
    cvnStripCompass* MakeStrip()
    {
        auto* compass = new cvnStripCompass(&Screen());
        compass->move(0, 0);
        compass->setStripBkgd(Solid(QSize(200, 40), kStrip));
        compass->setBlueNeedle(Solid(QSize(20, 10), QColor(0, 0, 90)));
        compass->setMoonIcon(Solid(QSize(10, 10), kMoon));
        compass->setSunIcon(Solid(QSize(10, 10), kSun));
        compass->setCompassN(Solid(QSize(10, 6), kNorth));
        compass->setCompassE(Solid(QSize(10, 6), kEast));
        compass->setCompassS(Solid(QSize(10, 6), kSouth));
        compass->setCompassW(Solid(QSize(10, 6), kWest));
        compass->setDestArrow(Solid(QSize(6, 6), kGoal));
        compass->setLeftArrow(Solid(QSize(10, 10), kLeft));
        compass->setRightArrow(Solid(QSize(10, 10), kRight));
        compass->show();
        return compass;
    }

    // The layout is taken on the first paint, which also fixes the size.
    static QImage Shown(cvnStripCompass& compass)
    {
        Render(compass);
        return Render(compass);
    }

    // Shows the heading at once: the turn's time line run to its end.
    static void TurnTo(cvnStripCompass& compass, qreal heading)
    {
        compass.setHeading(heading);
        Finish(compass);
    }

    static QTimeLine* Line(cvnStripCompass& compass) { return compass.findChild<QTimeLine*>(); }

    static void Finish(cvnStripCompass& compass)
    {
        QTimeLine* line = Line(compass);
        if (line->state() == QTimeLine::Running)
            line->setCurrentTime(line->duration());
    }

    // Columns of bright text pixels in the label row between x0 and x1.
    static int TextWidth(const QImage& shown, int x0, int x1)
    {
        int first = -1, last = -1;
        for (int x = x0; x <= x1; ++x)
            for (int y = 10; y < 25; ++y)
                if (Bright(shown.pixelColor(x, y))) {
                    if (first < 0)
                        first = x;
                    last = x;
                }
        return first < 0 ? 0 : last - first + 1;
    }
};

TEST_F(StripCompassTest, NormalizesDegreesIntoOneTurn)
{
    const struct {
        float in, out;
    } cases[] = {{-30, 330}, {725, 5}, {360, 0}, {-720, 0}, {359.5f, 359.5f}, {0, 0}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(cvnStripCompass::normalizeDegree(c.in), c.out) << c.in;
}

TEST_F(StripCompassTest, TurnsTheShorterWayInTimeProportionalToTheAngle)
{
    const struct {
        int speed, duration;
    } cases[] = {{7200, 400}, {250, 13}};
    for (const auto& c : cases) {
        cvnStripCompass compass;
        compass.setRotationSpeed(c.speed);
        TurnTo(compass, 350);
        EXPECT_FLOAT_EQ(cvnStripCompass::normalizeDegree(static_cast<float>(compass.heading())), 350);
        compass.setHeading(10);
        QTimeLine* line = Line(compass);
        ASSERT_EQ(line->state(), QTimeLine::Running) << c.speed;
        EXPECT_EQ(line->duration(), c.duration) << c.speed;
        EXPECT_EQ(line->easingCurve().type(), QEasingCurve::InOutSine);
        // Half way the strip passes north, going clockwise.
        line->setCurrentTime(c.duration / 2);
        const float mid = cvnStripCompass::normalizeDegree(static_cast<float>(compass.heading()));
        EXPECT_TRUE(mid > 355 || mid < 5) << mid;
        Finish(compass);
        EXPECT_FLOAT_EQ(cvnStripCompass::normalizeDegree(static_cast<float>(compass.heading())), 10);
    }
    cvnStripCompass compass;
    compass.resetRotationSpeed();
    EXPECT_EQ(compass.rotationSpeed(), 7200);
}

TEST_F(StripCompassTest, QueuedHeadingsAreShownInTurnOrOnlyTheLastWithInterrupt)
{
    for (const bool interrupt : {false, true}) {
        cvnStripCompass compass;
        compass.setInterrupt(interrupt);
        QSignalSpy ready(&compass, &cvnStripCompass::ready);
        compass.setHeading(90);
        compass.setHeading(180);
        compass.setHeading(270);
        QList<float> shown;
        for (int turns = 0; turns < 5 && Line(compass)->state() == QTimeLine::Running; ++turns) {
            Finish(compass);
            shown.append(cvnStripCompass::normalizeDegree(static_cast<float>(compass.heading())));
        }
        if (interrupt)
            EXPECT_EQ(shown, (QList<float>{270})) << "the running turn is replaced at once";
        else
            EXPECT_EQ(shown, (QList<float>{90, 180, 270}));
        EXPECT_EQ(ready.count(), 1) << interrupt;
    }
}

TEST_F(StripCompassTest, AHeadingAlreadyShownIsReadyAtOnceAndDoesNotHoldUpTheQueue)
{
    cvnStripCompass compass;
    QSignalSpy ready(&compass, &cvnStripCompass::ready);
    compass.setHeading(360);
    EXPECT_EQ(ready.count(), 1);
    EXPECT_NE(Line(compass)->state(), QTimeLine::Running);

    // Behind a turn to 90: 90 again, then 180. The repeat takes no time; 180 still follows.
    compass.setHeading(90);
    compass.setHeading(90);
    compass.setHeading(180);
    Finish(compass);
    ASSERT_EQ(Line(compass)->state(), QTimeLine::Running);
    EXPECT_EQ(ready.count(), 1);
    Finish(compass);
    EXPECT_FLOAT_EQ(static_cast<float>(compass.heading()), 180);
    EXPECT_EQ(ready.count(), 2);
}

TEST_F(StripCompassTest, HeadingZeroShowsMinusFiftyToFiftyDegrees)
{
    cvnStripCompass* compass = MakeStrip();
    const QImage shown = Shown(*compass);
    ASSERT_EQ(compass->size(), QSize(200, 60));
    // North 51 steps of 2 pixels from the left edge, its top at the moon row's foot.
    EXPECT_TRUE(Near(shown.pixelColor(102, 12), kNorth));
    EXPECT_TRUE(Near(shown.pixelColor(98, 11), kNorth));
    EXPECT_FALSE(Near(shown.pixelColor(102, 9), kNorth));
    // No other cardinal anywhere along the row.
    for (int x = 0; x < 200; ++x)
        for (const QColor& other : {kEast, kSouth, kWest})
            ASSERT_FALSE(Near(shown.pixelColor(x, 12), other)) << x;
    // 330 and 30 at -30 and +30 degrees: text centred on x 42 and 162.
    const int labelWidth = QFontMetrics(QApplication::font()).boundingRect(QStringLiteral("30")).width();
    EXPECT_NEAR(TextWidth(shown, 152, 172), labelWidth, 3);
    EXPECT_GT(TextWidth(shown, 30, 54), labelWidth);
    // The needle row below the strip.
    EXPECT_TRUE(Near(shown.pixelColor(100, 55), QColor(0, 0, 90)));
}

TEST_F(StripCompassTest, HeadingThreeFortyFiveLabelsThirtyAndShowsNorthAtThreeSixty)
{
    cvnStripCompass* compass = MakeStrip();
    TurnTo(*compass, 345);
    const QImage shown = Shown(*compass);
    // i runs 295..395: 360 (north) at step 66, 390 at step 96, labelled 30 and not 390.
    EXPECT_TRUE(Near(shown.pixelColor(132, 12), kNorth));
    const QFontMetrics metrics(QApplication::font());
    const int thirty = metrics.boundingRect(QStringLiteral("30")).width();
    ASSERT_LT(thirty + 3, metrics.boundingRect(QStringLiteral("390")).width());
    EXPECT_NEAR(TextWidth(shown, 180, 199), thirty, 3);
    // 300 at step 6 and 330 at step 36.
    EXPECT_GT(TextWidth(shown, 0, 24), thirty);
    EXPECT_GT(TextWidth(shown, 60, 84), thirty);
}

TEST_F(StripCompassTest, TheGoalIsMarkedOnTheStripOrPointedToFromTheSide)
{
    cvnStripCompass* compass = MakeStrip();
    compass->goalVisible = true;
    const struct {
        qreal goal;
        bool marker, left, right;
    } cases[] = {{60, false, false, true}, {40, true, false, false}, {-60, false, true, false}, {-40, false, false, false}};
    for (const auto& c : cases) {
        compass->setGoalHeading(c.goal);
        const QImage shown = Shown(*compass);
        // 40 degrees right lies 90 degrees into the window 310..50: x 180, on the strip's top.
        EXPECT_EQ(Near(shown.pixelColor(180, 12), kGoal), c.marker) << c.goal;
        EXPECT_EQ(Near(shown.pixelColor(5, 55), kLeft), c.left) << c.goal;
        EXPECT_EQ(Near(shown.pixelColor(195, 55), kRight), c.right) << c.goal;
    }
    // -40 is marked 10 degrees into the window.
    EXPECT_TRUE(Near(Shown(*compass).pixelColor(20, 12), kGoal));
    compass->goalVisible = false;
    compass->setGoalHeading(60);
    EXPECT_FALSE(Near(Shown(*compass).pixelColor(195, 55), kRight));
}

TEST_F(StripCompassTest, SunAndMoonStandOverTheirAzimuths)
{
    cvnStripCompass* compass = MakeStrip();
    compass->goalVisible = true;
    compass->setGoalHeading(60);
    compass->setSunAz(20);
    compass->setMoonAz(-20);
    TurnTo(*compass, 345);
    const QImage shown = Shown(*compass);
    // Window 295..35: the sun 85 degrees in, the moon 45.
    EXPECT_TRUE(Near(shown.pixelColor(170, 4), kSun));
    EXPECT_TRUE(Near(shown.pixelColor(90, 4), kMoon));
    EXPECT_TRUE(Near(shown.pixelColor(195, 55), kRight));
    cvnWidgetTesting::SaveScreenshot(*compass, QStringLiteral("strip_compass_345"));
    // Out of the window: not drawn.
    compass->setSunAz(180);
    EXPECT_FALSE(Near(Shown(*compass).pixelColor(170, 4), kSun));
}

TEST_F(StripCompassTest, ZoomStaysWithinItsFourSteps)
{
    cvnStripCompass compass;
    EXPECT_EQ(compass.zoom(), 1);
    for (int i = 0; i < 4; ++i)
        compass.zoomIn();
    EXPECT_EQ(compass.zoom(), 3);
    for (int i = 0; i < 5; ++i)
        compass.zoomOut();
    EXPECT_EQ(compass.zoom(), 0);
}

TEST_F(StripCompassTest, MarineModeDrawsTheRoadThePathAndTheZoomLabel)
{
    cvnStripCompass* compass = MakeStrip();
    compass->setMarineCompassMode(true);
    // The road is scaled to the width the widget has when it is set.
    compass->resize(200, 60);
    compass->setRoadBkgd(Solid(QSize(200, 60), QColor(30, 30, 30)));
    compass->setHeadArrow(Solid(QSize(6, 6), QColor(255, 255, 255)));
    // The head arrow's centre on the road: (100, 83), the road's top 100 units ahead.
    compass->setHeadVertPosCorrection(70);
    compass->goalVisible = true;
    compass->setBaseDistance(100);
    compass->setDistanceToNext(50);
    const QImage shown = Shown(*compass);
    ASSERT_EQ(compass->size(), QSize(200, 110));
    // No needle; the road under the strip.
    EXPECT_TRUE(Near(shown.pixelColor(20, 100), QColor(30, 30, 30)));
    // Heading and bearing 0: the path runs up the road from the head arrow, 50 units long.
    int yellow = 0;
    for (int y = 50; y < 110; ++y)
        for (int x = 0; x < 200; ++x)
            yellow += Near(shown.pixelColor(x, y), QColor(255, 255, 0), 40);
    EXPECT_GT(yellow, 20);
    // The zoom label "1x" in the road's bottom right corner, white.
    int white = 0;
    for (int y = 88; y < 108; ++y)
        for (int x = 144; x < 194; ++x)
            white += Bright(shown.pixelColor(x, y));
    EXPECT_GT(white, 5);
}

}  // namespace
