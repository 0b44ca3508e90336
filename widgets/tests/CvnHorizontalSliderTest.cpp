// The image slider tapped, dragged and keyed as a person would: where a tap on the bar sets
// the level, what plus and minus do at the ends, and how values round to the steps.
#include <QSignalSpy>
#include <QTest>

#include "CvnHorizontalSlider.h"
#include "cvnScreenTest.h"
#include "cvnSoundManagerProbe.h"
#include "cvnWidgetTesting.h"

namespace {

using cvnWidgetTesting::Render;
using cvnWidgetTesting::Solid;

const QColor kBar(200, 200, 200);
const QColor kFill(30, 60, 200);
const QColor kPointer(220, 40, 40);
const QColor kButton(0, 0, 0);

// 160 x 20: the 120-wide bar at (20, 5), the fill from (24, 7) in cells of 20, the pointer
// 10 wide, minus at the left end and plus at the right.
class Slider : public cvnWidgetTesting::ScreenTest {
protected:
    CvnHorizontalSlider* Make(int value, bool withBar = true, bool horizontal = true)
    {
        auto* slider = new CvnHorizontalSlider(&Screen());
        slider->setObjectName(QStringLiteral("brightness"));
        slider->SetHoriz(horizontal);
        if (withBar)
            slider->setGrad(horizontal ? Solid({120, 10}, kBar) : Solid({10, 120}, kBar));
        slider->setFiller(horizontal ? Solid({20, 6}, kFill) : Solid({6, 20}, kFill));
        slider->setSlider(horizontal ? Solid({10, 16}, kPointer) : Solid({16, 10}, kPointer));
        slider->setMinus(Solid({10, 10}, kButton));
        slider->setPlus(Solid({10, 10}, kButton));
        slider->setValue(value);
        if (horizontal)
            slider->setGeometry(20, 100, 160, 20);
        else
            slider->setGeometry(20, 100, 20, 160);
        slider->show();
        Settle();
        slider->repaint();
        return slider;
    }
};

TEST_F(Slider, ValuesOutsideTheRangeAreIgnoredOthersGoToTheNearestStep)
{
    const struct {
        int set;
        int stored;
        bool emitted;
    } cases[] = {
        {120, 60, false}, {-1, 60, false}, {101, 60, false}, {60, 60, false},
        {9, 0, true},     {10, 20, true},  {45, 40, true},   {50, 60, true},
        {55, 60, true},  // rounds back to the old value and still reports it
        {95, 100, true},  {0, 0, true},    {100, 100, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        CvnHorizontalSlider slider;
        EXPECT_EQ(slider.value(), 60);
        QSignalSpy changes(&slider, &CvnHorizontalSlider::valuechanged);
        slider.setValue(c.set);
        EXPECT_EQ(slider.value(), c.stored);
        ASSERT_EQ(changes.count(), c.emitted ? 1 : 0);
        if (c.emitted) {
            EXPECT_EQ(changes.at(0).at(0).toInt(), c.stored);
        }
    }
}

TEST_F(Slider, ATapOnTheBarSetsTheLevelOfTheCellReached)
{
    const struct {
        bool horizontal;
        int from;
        QPoint tap;
        int value;
    } cases[] = {
        // The fourth cell begins at x 84: 3 pixels in counts it, 1 pixel does not.
        {true, 20, {87, 10}, 80},
        {true, 20, {85, 10}, 60},
        {true, 100, {30, 10}, 20},
        // Vertical: the fill rises from y 160 + 2 - 20 = 142 in cells of 20.
        {false, 20, {10, 142 - 63}, 80},
        {false, 20, {10, 142 - 61}, 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tap.x() * 1000 + c.tap.y());
        cvnWidgetTesting::SoundManagerProbe sounds;
        CvnHorizontalSlider* slider = Make(c.from, true, c.horizontal);
        QTest::mouseClick(slider, Qt::LeftButton, {}, c.tap);
        EXPECT_EQ(slider->value(), c.value);
        EXPECT_EQ(sounds.played, QStringList{QStringLiteral("brightness")});
        delete slider;
    }

    // A release more than 4 pixels from its press along the bar is no tap.
    CvnHorizontalSlider* slider = Make(20);
    QTest::mousePress(slider, Qt::LeftButton, {}, {87, 10});
    QTest::mouseRelease(slider, Qt::LeftButton, {}, {92, 10});
    EXPECT_EQ(slider->value(), 20);
}

TEST_F(Slider, PlusAndMinusStepWithinTheRange)
{
    const struct {
        int from;
        bool plus;
        int value;
    } cases[] = {{60, true, 80}, {60, false, 40}, {100, true, 100}, {0, false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from * 10 + c.plus);
        CvnHorizontalSlider* slider = Make(c.from);
        QSignalSpy changes(slider, &CvnHorizontalSlider::valuechanged);
        QTest::mouseClick(slider, Qt::LeftButton, {}, c.plus ? QPoint(155, 5) : QPoint(5, 5));
        EXPECT_EQ(slider->value(), c.value);
        EXPECT_EQ(changes.count(), c.value == c.from ? 0 : 1);
        delete slider;
    }
    // Without the bar nothing is drawn or placed: plus and minus do nothing.
    CvnHorizontalSlider* bare = Make(60, false);
    bare->setFiller(QPixmap());
    EXPECT_EQ(Render(*bare).pixelColor(5, 5), Render(Screen()).pixelColor(25, 105));
    QTest::mouseClick(bare, Qt::LeftButton, {}, {155, 5});
    QTest::mouseClick(bare, Qt::LeftButton, {}, {5, 5});
    EXPECT_EQ(bare->value(), 60);
}

TEST_F(Slider, ShowsTheFillAndPointerAndFollowsADragAndTheArrowKeys)
{
    CvnHorizontalSlider* slider = Make(40);
    const QImage shown = Render(*slider);
    // Two cells filled, the pointer centred on the fill's end (24 + 40 = 64).
    EXPECT_EQ(shown.pixelColor(30, 8), kFill);
    EXPECT_EQ(shown.pixelColor(50, 8), kFill);
    EXPECT_EQ(shown.pixelColor(64, 3), kPointer);
    EXPECT_EQ(shown.pixelColor(80, 8), kBar);
    cvnWidgetTesting::SaveScreenshot(*slider, QStringLiteral("slider_40"));

    // Dragged by the pointer to the fifth cell, then out of reach: the level stays.
    QTest::mousePress(slider, Qt::LeftButton, {}, {64, 10});
    QTest::mouseMove(slider, {110, 11});
    EXPECT_EQ(slider->value(), 100);
    QTest::mouseMove(slider, {50, 90});
    QTest::mouseMove(slider, {50, 10});
    EXPECT_EQ(slider->value(), 100);
    QTest::mouseRelease(slider, Qt::LeftButton, {}, {50, 90});
    EXPECT_EQ(slider->value(), 100);

    // A drag let go on minus ends there: the next press away from the pointer drags nothing.
    CvnHorizontalSlider* other = Make(40);
    QTest::mousePress(other, Qt::LeftButton, {}, {64, 10});
    QTest::mouseRelease(other, Qt::LeftButton, {}, {5, 5});
    EXPECT_EQ(other->value(), 20);
    QTest::mousePress(other, Qt::LeftButton, {}, {120, 10});
    QTest::mouseMove(other, {100, 10});
    EXPECT_EQ(other->value(), 20);
    QTest::mouseRelease(other, Qt::LeftButton, {}, {120, 10});

    slider->setFocus();
    QTest::keyClick(slider, Qt::Key_Left);
    EXPECT_EQ(slider->value(), 80);
    QTest::keyClick(slider, Qt::Key_Right);
    QTest::keyClick(slider, Qt::Key_Right);
    EXPECT_EQ(slider->value(), 100);
}

TEST_F(Slider, LayoutNamesOfTheProperties)
{
    CvnHorizontalSlider slider;
    const char* names[] = {"slider",       "filler",      "grad",         "plus",         "minus",
                           "sliderFocus",  "value",       "is_horiz",     "plus_hshift",  "plus_vshift",
                           "minus_hshift", "minus_vshift", "bar_hshift",  "bar_vshift",   "pointer_hshift",
                           "pointer_vshift"};
    for (const char* name : names)
        EXPECT_GE(slider.metaObject()->indexOfProperty(name), 0) << name;
    EXPECT_EQ(slider.property("bar_hshift").toInt(), 4);
    EXPECT_EQ(slider.property("bar_vshift").toInt(), 2);
    EXPECT_TRUE(slider.property("is_horiz").toBool());
}

}  // namespace
