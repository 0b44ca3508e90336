// The north-up indicator: where its arrow stands on the grabbed pixels as the angle changes.
#include <cmath>

#include "CvnNorthUpWidget.h"
#include "cvnScreenTest.h"
#include "cvnWidgetTesting.h"

namespace {

using cvnWidgetTesting::Solid;

constexpr double kPi = 3.14159265358979323846;

// The centre of the red pixels shown.
QPointF RedCentre(const QImage& image)
{
    double x = 0, y = 0;
    int n = 0;
    for (int row = 0; row < image.height(); ++row)
        for (int col = 0; col < image.width(); ++col) {
            const QColor c = image.pixelColor(col, row);
            if (c.red() > 200 && c.green() < 80 && c.blue() < 80) {
                x += col;
                y += row;
                ++n;
            }
        }
    return n ? QPointF(x / n, y / n) : QPointF(-1000, -1000);
}

// Where the arrow's centre stands at the angle, in a widget centred at (cx, cy): 42 pixels
// from the centre, below it at 0, turning clockwise.
QPointF ArrowAt(double degrees, double cx, double cy)
{
    const double a = degrees * kPi / 180;
    return QPointF(cx - 42 * std::sin(a) - 0.5, cy + 42 * std::cos(a) - 0.5);
}

class NorthUpTest : public cvnWidgetTesting::ScreenTest {
protected:
    CvnNorthUpWidget* MakeIndicator()
    {
        auto* indicator = new CvnNorthUpWidget(&Screen());
        indicator->setGeometry(0, 0, 200, 200);
        // A flat north image 80 wide: the arrow circles 40 pixels out.
        indicator->setNorth(Solid(QSize(80, 2), Qt::blue));
        indicator->setArrow(Solid(QSize(4, 4), Qt::red));
        indicator->show();
        return indicator;
    }

    static void ExpectArrowAt(CvnNorthUpWidget& indicator, double degrees, const std::string& label)
    {
        const QPointF shown = RedCentre(cvnWidgetTesting::Render(indicator));
        const QPointF want = ArrowAt(degrees, indicator.width() / 2, indicator.height() / 2);
        EXPECT_NEAR(shown.x(), want.x(), 1.0) << label;
        EXPECT_NEAR(shown.y(), want.y(), 1.0) << label;
    }
};

TEST_F(NorthUpTest, TheArrowTurnsOnlyPastTenDegrees)
{
    const struct {
        int angle;
        int drawnAt;
    } cases[] = {{10, 0}, {11, 11}, {355, 0}, {345, 345}, {-10, 0}, {-11, -11}, {370, 0}, {180, 180}};
    for (const auto& c : cases) {
        CvnNorthUpWidget* indicator = MakeIndicator();
        ExpectArrowAt(*indicator, 0, "at the start");
        indicator->setAngle(c.angle);
        ExpectArrowAt(*indicator, c.drawnAt, "set " + std::to_string(c.angle));
        delete indicator;
    }
}

TEST_F(NorthUpTest, SmallStepsAddUpFromWhereTheArrowWasDrawn)
{
    CvnNorthUpWidget* indicator = MakeIndicator();
    ExpectArrowAt(*indicator, 0, "at the start");
    const struct {
        int angle;
        int drawnAt;
    } steps[] = {{6, 0}, {10, 0}, {12, 12}, {20, 12}, {23, 23}, {14, 23}, {12, 12}};
    for (const auto& s : steps) {
        indicator->setAngle(s.angle);
        ExpectArrowAt(*indicator, s.drawnAt, "step to " + std::to_string(s.angle));
    }
    // The north image stays upright in the middle.
    const QImage shown = cvnWidgetTesting::Render(*indicator);
    EXPECT_EQ(shown.pixelColor(61, 99), QColor(Qt::blue));
    EXPECT_EQ(shown.pixelColor(139, 100), QColor(Qt::blue));
}

TEST_F(NorthUpTest, AResizeOrNewImageRedrawsAtTheCurrentAngle)
{
    CvnNorthUpWidget* indicator = MakeIndicator();
    ExpectArrowAt(*indicator, 0, "at the start");
    indicator->setAngle(8);
    ExpectArrowAt(*indicator, 0, "kept");
    indicator->resize(160, 160);
    ExpectArrowAt(*indicator, 8, "after the resize");
    indicator->setAngle(15);
    ExpectArrowAt(*indicator, 8, "kept again");
    indicator->setArrow(Solid(QSize(4, 4), Qt::red));
    ExpectArrowAt(*indicator, 15, "after a new arrow");
    indicator->setAngle(20);
    indicator->invalidate();
    ExpectArrowAt(*indicator, 20, "after invalidate");
}

}  // namespace
