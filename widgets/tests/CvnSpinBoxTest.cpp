// The image spin boxes tapped as a finger does: where the arrows and the background go, how
// the value steps, wraps and blocks, what the box shows and when its highlight appears.
#include <QSignalSpy>
#include <QTest>
#include <vector>

#include "CvnAbstractSpinBox.h"
#include "CvnPushButton.h"
#include "CvnStringVerticalSpinBox.h"
#include "CvnTextBox.h"
#include "CvnVerticalSpinBox.h"
#include "cvnScreenTest.h"
#include "cvnSoundManagerProbe.h"
#include "cvnWidgetTesting.h"

namespace {

using cvnWidgetTesting::Render;
using cvnWidgetTesting::Solid;

const QColor kArrow(30, 60, 200);
const QColor kBackground(250, 250, 250);
const QColor kHighlight(220, 40, 40);

class SpinBox : public cvnWidgetTesting::ScreenTest {
protected:
    template <class Box>
    Box* Make(QSize arrow = {40, 20}, QSize background = {60, 30}, int margin = 2)
    {
        auto* box = new Box(&Screen());
        box->setContentMargin(margin);
        box->setUpArrowNormal(Solid(arrow, kArrow));
        box->setDownArrowNormal(Solid(arrow, kArrow));
        box->setBackground(Solid(background, kBackground));
        box->move(20, 20);
        box->show();
        Settle();
        return box;
    }

    // The child a finger at the point of the box lands on (an arrow, or below the background).
    static QWidget* At(CvnAbstractSpinBox& box, QPoint point) { return box.childAt(point); }
    static CvnPushButton* Up(CvnAbstractSpinBox& box) { return qobject_cast<CvnPushButton*>(At(box, {box.width() / 2, 2})); }
    static CvnPushButton* Down(CvnAbstractSpinBox& box)
    {
        return qobject_cast<CvnPushButton*>(At(box, {box.width() / 2, box.height() - 2}));
    }
    static QString Shown(CvnAbstractSpinBox& box)
    {
        const QList<CvnTextBox*> texts = box.findChildren<CvnTextBox*>();
        return texts.size() == 1 ? texts.first()->text() : QStringLiteral("<no single text>");
    }
};

TEST_F(SpinBox, ChildrenStandInAColumnAndTheBoxHoldsThem)
{
    const struct {
        QSize arrow, background;
        int margin;
        QSize box;
        int arrowX, backgroundX, downY;
    } cases[] = {
        {{40, 20}, {60, 30}, 2, {60, 74}, 10, 0, 54},
        // A background narrower than the arrows is centred under them.
        {{40, 20}, {30, 30}, 0, {40, 70}, 0, 5, 50},
        {{40, 20}, {40, 30}, 5, {40, 80}, 0, 0, 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.margin);
        auto* box = Make<CvnVerticalSpinBox>(c.arrow, c.background, c.margin);
        EXPECT_EQ(box->size(), c.box);
        EXPECT_EQ(box->sizeHint(), c.box);
        CvnPushButton* up = Up(*box);
        CvnPushButton* down = Down(*box);
        ASSERT_NE(up, nullptr);
        ASSERT_NE(down, nullptr);
        EXPECT_NE(up, down);
        EXPECT_EQ(up->geometry(), QRect(QPoint(c.arrowX, 0), c.arrow));
        EXPECT_EQ(down->geometry(), QRect(QPoint(c.arrowX, c.downY), c.arrow));
        const QList<CvnTextBox*> texts = box->findChildren<CvnTextBox*>();
        ASSERT_EQ(texts.size(), 1);
        EXPECT_EQ(texts.first()->parentWidget()->geometry(),
                  QRect(QPoint(c.backgroundX, c.arrow.height() + c.margin), c.background));
        EXPECT_EQ(texts.first()->geometry(), QRect(QPoint(0, 0), c.background));
        delete box;
    }

    // A new margin moves the children at the next paint, not before.
    auto* box = Make<CvnVerticalSpinBox>();
    box->setContentMargin(6);
    EXPECT_EQ(box->size(), QSize(60, 74));
    box->repaint();
    EXPECT_EQ(box->size(), QSize(60, 82));
    EXPECT_EQ(Down(*box)->y(), 62);
    cvnWidgetTesting::SaveScreenshot(*box, QStringLiteral("spinbox_vertical"));
}

TEST_F(SpinBox, ArrowsStepWrapAndBlock)
{
    enum Tap { U, D, Unlock };
    const struct {
        const char* what;
        int minimum, maximum, start;
        bool cyclic, blocking;
        std::vector<Tap> taps;
        std::vector<int> emitted;
        int last;
    } cases[] = {
        {"up and down", 0, 9, 4, false, false, {U, U, D}, {5, 6, 5}, 5},
        {"held at the maximum", 0, 9, 9, false, false, {U, U}, {9, 9}, 9},
        {"held at the minimum", 0, 9, 0, false, false, {D}, {0}, 0},
        {"wraps to the minimum", 3, 9, 9, true, false, {U, U}, {3, 4}, 4},
        {"wraps to the maximum", 3, 9, 3, true, false, {D}, {9}, 9},
        {"one change until unlocked", 0, 9, 4, false, true, {U, U, D, Unlock, D}, {5, 4}, 4},
        {"locked at a bound too", 0, 9, 9, false, true, {U, U}, {9}, 9},
        // A value set beyond the bounds stays and steps from there.
        {"beyond the maximum", 0, 9, 12, false, false, {U, D}, {12, 11}, 11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        cvnWidgetTesting::SoundManagerProbe sounds;
        auto* box = Make<CvnVerticalSpinBox>();
        box->setMinValue(c.minimum);
        box->setMaxValue(c.maximum);
        box->setInitValue(c.start);
        box->setCyclic(c.cyclic);
        box->setBlocking(c.blocking);
        EXPECT_EQ(Shown(*box), QString::number(c.start));
        QSignalSpy changes(box, &CvnAbstractSpinBox::valueChanging);
        int tapped = 0;
        for (const Tap tap : c.taps) {
            if (tap == Unlock) {
                box->unlock();
                continue;
            }
            QTest::mouseClick(tap == U ? Up(*box) : Down(*box), Qt::LeftButton);
            ++tapped;
        }
        std::vector<int> emitted;
        for (const QList<QVariant>& change : changes)
            emitted.push_back(change.at(0).toInt());
        EXPECT_EQ(emitted, c.emitted);
        EXPECT_EQ(box->initValue(), c.last);
        EXPECT_EQ(Shown(*box), QString::number(c.last));
        // Every tap asks for its sound, locked or not.
        EXPECT_EQ(sounds.played.size(), tapped);
        delete box;
    }
}

TEST_F(SpinBox, ProgrammaticValueAndBoundsNeitherSignalNorLock)
{
    auto* box = Make<CvnVerticalSpinBox>();
    EXPECT_EQ(Shown(*box), QStringLiteral("0"));
    EXPECT_EQ(box->fontSize(), CvnAbstractSpinBox::kDefaultFontPixelSize);
    box->setBlocking(true);
    box->setMaxValue(5);
    QSignalSpy changes(box, &CvnAbstractSpinBox::valueChanging);
    box->setInitValue(3);
    box->setMinValue(4);
    EXPECT_EQ(Shown(*box), QStringLiteral("3"));
    EXPECT_EQ(changes.count(), 0);
    // Not locked by the set value: the arrow still steps, through the same path as a tap.
    box->OnUpArrow();
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.at(0).at(0).toInt(), 4);
    box->OnDownArrow();
    EXPECT_EQ(changes.count(), 1);
}

TEST_F(SpinBox, StringsAreShownByIndexAndNothingOutsideTheList)
{
    auto* box = Make<CvnStringVerticalSpinBox>();
    EXPECT_EQ(Shown(*box), QString());
    // An empty list: the arrows step within nothing and show nothing.
    box->setCyclic(true);
    QTest::mouseClick(Down(*box), Qt::LeftButton);
    QTest::mouseClick(Up(*box), Qt::LeftButton);
    EXPECT_EQ(Shown(*box), QString());

    box->setInitValue(0);
    box->setValues({QStringLiteral("N"), QStringLiteral("E"), QStringLiteral("S"), QStringLiteral("W")});
    EXPECT_EQ(Shown(*box), QStringLiteral("N"));
    QTest::mouseClick(Down(*box), Qt::LeftButton);
    EXPECT_EQ(Shown(*box), QStringLiteral("W"));
    QTest::mouseClick(Up(*box), Qt::LeftButton);
    QTest::mouseClick(Up(*box), Qt::LeftButton);
    EXPECT_EQ(Shown(*box), QStringLiteral("E"));
    // A value set beyond the list shows nothing rather than reading past it.
    box->setInitValue(7);
    EXPECT_EQ(Shown(*box), QString());
    box->setInitValue(-1);
    EXPECT_EQ(Shown(*box), QString());
}

TEST_F(SpinBox, HighlightShowsOnlyWhileTheBoxHasFocus)
{
    Screen().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Screen()));
    auto* box = Make<CvnVerticalSpinBox>();
    box->setHighlightColor(kHighlight);
    box->setHighlightPosition({4, 4});
    box->setHighlightSize({10, 6});
    const QPoint inHighlight(0 + 4 + 5, 22 + 4 + 3);
    box->repaint();
    EXPECT_NE(Render(*box).pixelColor(inHighlight), kHighlight);

    // A tap gives the box the focus: the highlight shows at the next paint, over the value.
    QTest::mouseClick(Up(*box), Qt::LeftButton);
    EXPECT_TRUE(box->hasFocus());
    box->repaint();
    EXPECT_EQ(Render(*box).pixelColor(inHighlight), kHighlight);

    box->clearFocus();
    box->repaint();
    EXPECT_NE(Render(*box).pixelColor(inHighlight), kHighlight);
}

TEST_F(SpinBox, LayoutNamesOfTheProperties)
{
    CvnVerticalSpinBox box;
    const QMetaObject* meta = box.metaObject();
    for (const char* name : {"upArrowNormal", "upArrowPressed", "downArrowNormal", "downArrowPressed", "background",
                             "initValue", "fontSize", "blocking", "cyclic", "hightlightPosition", "highlightSize",
                             "highlightColor", "contentMargin", "minValue", "maxValue"})
        EXPECT_GE(meta->indexOfProperty(name), 0) << name;
    EXPECT_TRUE(box.setProperty("hightlightPosition", QPoint(3, 2)));
    EXPECT_EQ(box.highlightPosition(), QPoint(3, 2));
    CvnStringVerticalSpinBox strings;
    EXPECT_TRUE(strings.setProperty("values", QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(strings.values().size(), 2);
}

}  // namespace
