// The needle's colour by the angle off the bearing, read on the pixels it paints.
#include <QPainter>

#include "cvnColorArrow.h"
#include "cvnScreenTest.h"
#include "cvnWidgetTesting.h"

namespace {

using cvnWidgetTesting::Solid;

// An instrument with nothing but the needle, steered from the test.
class Needle : public cvnColorArrow {
public:
    using cvnColorArrow::cvnColorArrow;
    void Steer(bool active, int heading, int bearing)
    {
        m_steeringActive = active;
        m_heading = heading;
        m_bearing = bearing;
    }
    int Heading() const { return m_heading; }
    int Bearing() const { return m_bearing; }
    int greenSets = 0;
    void setGreenNeedle(const QPixmap& needle) override
    {
        ++greenSets;
        cvnColorArrow::setGreenNeedle(needle);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QPoint at(2, 2);
        drawArrow(painter, at);
    }
};

class ColorArrow : public cvnWidgetTesting::ScreenTest {
protected:
    Needle* MakeNeedle()
    {
        auto* needle = new Needle(&Screen());
        needle->setGeometry(0, 0, 12, 12);
        needle->setGreenNeedle(Solid(QSize(8, 8), QColor(0, 255, 0)));
        needle->setYellowNeedle(Solid(QSize(8, 8), QColor(255, 255, 0)));
        needle->setRedNeedle(Solid(QSize(8, 8), QColor(255, 0, 0)));
        needle->setBlueNeedle(Solid(QSize(8, 8), QColor(0, 0, 255)));
        return needle;
    }
};

TEST_F(ColorArrow, TheBlendFollowsTheAngleOffTheBearing)
{
    Needle* needle = MakeNeedle();
    // Green under yellow: the red channel is the overlay's opacity. Yellow under red: the
    // green channel falls by it.
    const struct {
        int heading, bearing;
        int red, green;
        int foldedHeading, foldedBearing;
    } cases[] = {
        {350, 10, 56, 255, -10, 10},   {0, 90, 255, 255, 0, 90},     {0, 180, 255, 0, 0, 180},
        {0, 91, 255, 253, 0, 91},      {10, 200, 255, 29, 10, -160}, {0, 0, 0, 255, 0, 0},
        {90, 0, 255, 255, 90, 0},      {270, 90, 255, 0, -90, 90},
    };
    for (const auto& c : cases) {
        needle->Steer(true, c.heading, c.bearing);
        const QImage shown = cvnWidgetTesting::Render(*needle);
        const QColor at = shown.pixelColor(5, 5);
        const std::string which = std::to_string(c.heading) + " to " + std::to_string(c.bearing);
        EXPECT_EQ(at.red(), c.red) << which;
        EXPECT_EQ(at.green(), c.green) << which;
        EXPECT_EQ(at.blue(), 0) << which;
        EXPECT_EQ(needle->Heading(), c.foldedHeading) << which;
        EXPECT_EQ(needle->Bearing(), c.foldedBearing) << which;
        EXPECT_NE(shown.pixelColor(1, 1), at) << which << ": drawn at its position only";
    }
}

TEST_F(ColorArrow, WithoutATargetTheNeedleIsBlue)
{
    Needle* needle = MakeNeedle();
    for (const int bearing : {0, 90, 180}) {
        needle->Steer(false, 0, bearing);
        EXPECT_EQ(cvnWidgetTesting::Render(*needle).pixelColor(5, 5), QColor(0, 0, 255)) << bearing;
    }
}

TEST_F(ColorArrow, ANeedleWrittenAsAPropertyReachesTheInstrumentsSetter)
{
    Needle* needle = MakeNeedle();
    const int before = needle->greenSets;
    const QPixmap picture = Solid(QSize(3, 3), Qt::green);
    ASSERT_TRUE(needle->setProperty("greenNeedle", picture));
    EXPECT_EQ(needle->greenSets, before + 1);
    EXPECT_EQ(needle->greenNeedle().cacheKey(), picture.cacheKey());
    EXPECT_TRUE(needle->windowFlags() & Qt::FramelessWindowHint);
}

}  // namespace
