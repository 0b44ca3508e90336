// The compass rose and the heading strip, fed by a scripted provider and read on their pixels.
#include <QPainter>
#include <QPaintEvent>

#include "cvnCompass.h"
#include "cvnScreenTest.h"
#include "cvnWidgetTesting.h"

namespace {

using cvnWidgetTesting::Render;
using cvnWidgetTesting::Solid;

const QColor kMagenta(255, 0, 255);
const QColor kOrange(255, 140, 0);
const QColor kBlue(0, 0, 255);

class ScriptedProvider : public QObject, public ICompassDataProvider {
    Q_OBJECT
public:
    double heading = 0, bearing = 0, mapRotation = 0;
    bool route = true;
    int bearingIconMode = 1;
    cvnSunMoonAzEl_t sunMoon{0, 0, 0, 0};

    void SetSunMoonPos(cvnSunMoonAzEl_t p) override { sunMoon = p; }
    double GetSunAzimuth() override { return sunMoon.sunAz; }
    double GetMoonAzimuth() override { return sunMoon.moonAz; }
    double GetHeading() override { return heading; }
    double GetBearing() override { return bearing; }
    double GetMapRotation() override { return mapRotation; }
    bool HasActiveRoute() override { return route; }
    int GetBearingIconMode() override { return bearingIconMode; }
    void ConnectUpdate(QObject* receiver, const char* member) override
    {
        connect(this, SIGNAL(sigUpdate()), receiver, member);
    }

signals:
    void sigUpdate();
};

// The compass with its angle helpers in reach.
class Compass : public cvnCompass {
public:
    using cvnCompass::cvnCompass;
    using cvnCompass::degreeDifference;
    using cvnCompass::isIconVisible;
    using cvnCompass::normalizeDegree;
    using cvnCompass::wrapDegree;
};

// Counts the paints that cover the whole of a widget.
class WholePaints : public QObject {
public:
    explicit WholePaints(QWidget* w) : m_widget(w) { w->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint &&
            static_cast<QPaintEvent*>(event)->rect() == m_widget->rect())
            ++count;
        return false;
    }

private:
    QWidget* m_widget;
};

QPixmap Ring(int side)
{
    QPixmap ring(side, side);
    ring.fill(Qt::transparent);
    QPainter painter(&ring);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(60, 60, 60), 6));
    painter.setBrush(QColor(230, 230, 200));
    painter.drawEllipse(QRectF(3, 3, side - 6, side - 6));
    return ring;
}

bool Near(const QColor& shown, const QColor& want, int tolerance = 70)
{
    return std::abs(shown.red() - want.red()) < tolerance && std::abs(shown.green() - want.green()) < tolerance &&
           std::abs(shown.blue() - want.blue()) < tolerance;
}

// Any near-black pixel in the box.
bool HasBlack(const QImage& image, QRect box)
{
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() + c.green() + c.blue() < 120)
                return true;
        }
    return false;
}

class CompassTest : public cvnWidgetTesting::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        ASSERT_TRUE(cvnWidgetTesting::UseLayoutFont());
    }

    // A 200 x 200 rose with flat-coloured pictures, centred at (99, 99).
    Compass* MakeRose()
    {
        auto* compass = new Compass(&Screen());
        compass->setGeometry(20, 20, 200, 200);
        compass->setCompassRing(Ring(200));
        compass->setGreenNeedle(Solid(QSize(10, 40), QColor(0, 200, 0)));
        compass->setYellowNeedle(Solid(QSize(10, 40), QColor(255, 255, 0)));
        compass->setRedNeedle(Solid(QSize(10, 40), QColor(255, 0, 0)));
        compass->setBlueNeedle(Solid(QSize(10, 40), QColor(0, 0, 255)));
        compass->setIconBearing(Solid(QSize(10, 10), kMagenta));
        compass->setIconSun(Solid(QSize(8, 8), kOrange));
        for (auto set : {&cvnCompass::setSignN, &cvnCompass::setSignE, &cvnCompass::setSignS, &cvnCompass::setSignW})
            (compass->*set)(Solid(QSize(20, 20), kBlue));
        compass->setStrCardinalNorth(QStringLiteral("N"));
        compass->setStrCardinalEast(QStringLiteral("E"));
        compass->setStrCardinalSouth(QStringLiteral("S"));
        compass->setStrCardinalWest(QStringLiteral("W"));
        compass->setTextCenter(QPoint(99, 99));
        compass->show();
        return compass;
    }

    // A 240 x 40 strip with flat-coloured arrows and badges.
    Compass* MakeStrip()
    {
        auto* compass = new Compass(&Screen());
        compass->setGeometry(0, 0, 240, 40);
        compass->SetStripCompassIndicator(true);
        compass->SetTransparent(false);
        compass->setStripBkgd(Solid(QSize(240, 40), QColor(40, 40, 40)));
        compass->setLeftArrow(Solid(QSize(10, 10), QColor(255, 0, 0)));
        compass->setRightArrow(Solid(QSize(10, 10), QColor(0, 255, 0)));
        compass->setHeadArrow(Solid(QSize(6, 6), QColor(255, 255, 255)));
        compass->setIconBearing(Solid(QSize(8, 8), kMagenta));
        compass->setSignN(Solid(QSize(20, 12), kBlue));
        compass->setStrCardinalNorth(QStringLiteral("N"));
        compass->show();
        return compass;
    }

    ScriptedProvider provider;
};

TEST_F(CompassTest, AngleHelpers)
{
    EXPECT_FLOAT_EQ(Compass::normalizeDegree(-30), 330);
    EXPECT_FLOAT_EQ(Compass::normalizeDegree(725), 5);
    EXPECT_FLOAT_EQ(Compass::normalizeDegree(360), 0);
    EXPECT_FLOAT_EQ(Compass::normalizeDegree(-720), 0);
    // One step each way only.
    const struct {
        double in, out;
    } wraps[] = {{-90, 270}, {400, 40}, {360, 360}, {-400, -40}, {0, 0}};
    for (const auto& w : wraps)
        EXPECT_DOUBLE_EQ(Compass::wrapDegree(w.in), w.out) << w.in;
    const struct {
        float lo, hi, x;
        bool visible;
        float difference;
    } windows[] = {{340, 40, 10, true, 30},    {340, 40, 350, true, 10}, {340, 40, 60, false, 80},
                   {10, 110, 110, true, 100},  {10, 110, 5, false, -5},  {340, 40, 40, true, 60}};
    for (const auto& w : windows) {
        EXPECT_EQ(Compass::isIconVisible(w.lo, w.hi, w.x), w.visible) << w.lo << ".." << w.hi << " " << w.x;
        EXPECT_FLOAT_EQ(Compass::degreeDifference(w.lo, w.hi, w.x), w.difference) << w.lo << ".." << w.hi;
    }
}

TEST_F(CompassTest, TheStripPointsOffItsEdgesOrShowsTheBearingInside)
{
    Compass* strip = MakeStrip();
    strip->SetCompassInterface(&provider);
    const struct {
        double bearing;
        bool left, right, icon;
    } cases[] = {{300, true, false, false}, {60, false, true, false}, {45, false, false, true}};
    for (const auto& c : cases) {
        provider.bearing = c.bearing;
        const QImage shown = Render(*strip);
        EXPECT_EQ(Near(shown.pixelColor(6, 18), QColor(255, 0, 0), 20), c.left) << c.bearing;
        EXPECT_EQ(Near(shown.pixelColor(235, 20), QColor(0, 255, 0), 20), c.right) << c.bearing;
        // 45 lies 95 degrees into the window 310..50: x = 95 * 2.4 - 4, y = 40 / 3.
        EXPECT_EQ(Near(shown.pixelColor(228, 17), kMagenta, 20), c.icon) << c.bearing;
        if (c.bearing == 45)
            cvnWidgetTesting::SaveScreenshot(*strip, QStringLiteral("compass_strip"));
    }
    // Without a route neither arrows nor the bearing icon.
    provider.route = false;
    provider.bearing = 300;
    EXPECT_FALSE(Near(Render(*strip).pixelColor(6, 18), QColor(255, 0, 0), 20));

    // The strip keeps its badges when the rose would hide them: north at 51 steps of 2.4.
    strip->setDrawCardinal(false);
    EXPECT_TRUE(Near(Render(*strip).pixelColor(114, 2), kBlue, 20));
}

TEST_F(CompassTest, TheRoseShowsNeedleBadgesLabelsAndIcons)
{
    Compass* rose = MakeRose();
    rose->SetTransparent(false);
    rose->SetCompassInterface(&provider);
    rose->onSunMoonPos(cvnSunMoonAzEl_t{180, 10, 0, 0});
    EXPECT_EQ(provider.sunMoon.sunAz, 180);
    provider.bearing = 90;
    provider.heading = 0;
    QImage shown = Render(*rose);
    cvnWidgetTesting::SaveScreenshot(*rose, QStringLiteral("compass_rose"));
    // Bearing 90 off heading 0: fully yellow needle in the centre.
    EXPECT_TRUE(Near(shown.pixelColor(99, 99), QColor(255, 255, 0), 20));
    // The north badge over (89, 14)..(108, 33), the bearing icon 75 right of the centre, the
    // sun 90 below it.
    EXPECT_TRUE(Near(shown.pixelColor(91, 16), kBlue, 20));
    EXPECT_TRUE(Near(shown.pixelColor(174, 99), kMagenta, 20));
    EXPECT_TRUE(Near(shown.pixelColor(99, 189), kOrange, 20));
    // The label 30 lies 70 from the centre, 30 degrees clockwise of north.
    const QRect label30(124, 24, 22, 24);
    EXPECT_TRUE(HasBlack(shown, label30));

    // Without labels the badges stay; without cardinals they go.
    rose->setDrawLabels(false);
    shown = Render(*rose);
    EXPECT_FALSE(HasBlack(shown, label30));
    EXPECT_TRUE(Near(shown.pixelColor(91, 16), kBlue, 20));
    rose->setDrawCardinal(false);
    EXPECT_FALSE(Near(Render(*rose).pixelColor(91, 16), kBlue, 20));

    // Heading 90 turns the ring by -90: the bearing, east, now stands at the top.
    provider.heading = 90;
    shown = Render(*rose);
    EXPECT_DOUBLE_EQ(rose->ringAngle(), 270);
    EXPECT_TRUE(Near(shown.pixelColor(99, 24), kMagenta, 20));
    EXPECT_TRUE(Near(shown.pixelColor(99, 99), QColor(0, 200, 0), 20)) << "on course: green";
}

TEST_F(CompassTest, OverlayFollowsTheMapAndDrawsNoNeedle)
{
    Compass* rose = MakeRose();
    rose->SetCompassInterface(&provider);
    provider.bearing = 90;
    provider.heading = 45;
    provider.mapRotation = 0;
    const struct {
        int mode;
        QPoint icon;
    } cases[] = {{0, {99, 24}}, {1, {174, 99}}, {2, {174, 99}}, {3, {99, 24}}};
    for (const auto& c : cases) {
        provider.bearingIconMode = c.mode;
        const QImage shown = Render(*rose);
        const QColor at = shown.pixelColor(c.icon);
        EXPECT_TRUE(at.red() > 150 && at.blue() > 150 && at.green() < 90) << c.mode;
        EXPECT_DOUBLE_EQ(rose->ringAngle(), 0) << "the map's rotation, not the heading";
        EXPECT_FALSE(Near(shown.pixelColor(99, 99), QColor(255, 255, 0), 60)) << "no needle";
        if (c.mode == 1)
            cvnWidgetTesting::SaveScreenshot(Screen(), QStringLiteral("compass_overlay"));
    }
    // Three quarters opaque: what lies beneath shows through.
    EXPECT_NEAR(Render(*rose).pixelColor(99, 24).alpha(), 192, 1);
    provider.mapRotation = 30;
    Render(*rose);
    EXPECT_DOUBLE_EQ(rose->ringAngle(), 330);
}

TEST_F(CompassTest, UpdatesRepaintTheParentInOverlayModeAndTheCompassOtherwise)
{
    Compass* rose = MakeRose();
    rose->SetCompassInterface(&provider);
    Settle();
    WholePaints parent(&Screen());
    WholePaints own(rose);
    emit provider.sigUpdate();
    Settle();
    EXPECT_EQ(parent.count, 1);

    rose->SetTransparent(false);
    parent.count = 0;
    own.count = 0;
    emit provider.sigUpdate();
    Settle();
    EXPECT_EQ(parent.count, 0);
    EXPECT_EQ(own.count, 1);
}

TEST_F(CompassTest, RingAngleResetAndBadgeRebuild)
{
    Compass* rose = MakeRose();
    rose->SetTransparent(false);
    rose->resetRingAngle();
    EXPECT_DOUBLE_EQ(rose->ringAngle(), 1.0);
    EXPECT_TRUE(rose->setProperty("ringAngle", 12.0));
    rose->metaObject()->property(rose->metaObject()->indexOfProperty("ringAngle")).reset(rose);
    EXPECT_DOUBLE_EQ(rose->ringAngle(), 1.0);
    Render(*rose);
    EXPECT_DOUBLE_EQ(rose->ringAngle(), 1.0) << "no provider: kept";
    provider.heading = 20;
    rose->SetCompassInterface(&provider);
    Render(*rose);
    EXPECT_DOUBLE_EQ(rose->ringAngle(), 340);
    // Single precision, as on the device: only float's digits are kept.
    provider.heading = 0.1;
    Render(*rose);
    EXPECT_EQ(rose->ringAngle(), static_cast<double>(static_cast<float>(359.9)));
    EXPECT_TRUE(rose->setProperty("needleAngle", 12.3));
    EXPECT_EQ(rose->needleAngle(), static_cast<double>(12.3f));

    // A new sign shows only after the badges are marked stale.
    rose->setSignN(Solid(QSize(20, 20), kOrange));
    provider.heading = 0;
    EXPECT_TRUE(Near(Render(*rose).pixelColor(91, 16), kBlue, 20));
    rose->SetCardinalsCreated(false);
    EXPECT_TRUE(Near(Render(*rose).pixelColor(91, 16), kOrange, 20));
    EXPECT_EQ(rose->objectName(), QStringLiteral("cvnCompass"));
}

}  // namespace

#include "cvnCompassTest.moc"
