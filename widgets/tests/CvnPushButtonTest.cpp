// The image button as a finger uses it: clicks survive a small drift of the button under the
// finger and not a scroll, the children sink while it is down, and its pictures follow its
// state, the forced one included.
#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include "CvnPushButton.h"
#include "cvnScreenTest.h"
#include "cvnSoundManagerProbe.h"
#include "cvnWidgetTesting.h"

namespace {

using cvnWidgetTesting::Render;
using cvnWidgetTesting::Solid;

const QColor kNormal(30, 60, 200);
const QColor kPressed(220, 40, 40);
const QColor kFocused(40, 200, 60);
const QColor kDisabled(128, 128, 128);

class PushButton : public cvnWidgetTesting::ScreenTest {
protected:
    CvnPushButton* MakeButton(QWidget* parent, const QRect& geometry)
    {
        auto* button = new CvnPushButton(parent);
        button->setObjectName(QStringLiteral("OkButton"));
        button->setGeometry(geometry);
        button->setNormal(Solid(geometry.size(), kNormal));
        button->setPressed(Solid(geometry.size(), kPressed));
        button->setFocused(Solid(geometry.size(), kFocused));
        button->show();
        return button;
    }
};

TEST_F(PushButton, ReleaseClicksUnlessTheButtonWasCarriedMoreThan14Pixels)
{
    const struct {
        QPoint carried;
        int clicks;
    } cases[] = {
        {{0, 0}, 1}, {{0, 14}, 1}, {{0, 15}, 0}, {{14, -14}, 1}, {{-15, 0}, 0}, {{3, -15}, 0},
    };
    for (const auto& c : cases) {
        CvnPushButton* button = MakeButton(&Screen(), QRect(60, 100, 80, 40));
        QSignalSpy clicks(button, &QAbstractButton::clicked);
        QTest::mousePress(button, Qt::LeftButton, {}, QPoint(40, 20));
        // The list under the finger scrolls the button away.
        button->move(button->pos() + c.carried);
        QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(40, 20));
        EXPECT_EQ(clicks.count(), c.clicks) << "carried " << c.carried.x() << ", " << c.carried.y();
        EXPECT_FALSE(button->isDown());
        delete button;
    }
}

TEST_F(PushButton, ChildrenSinkByTheShiftWhileDownAndComeBackAfter)
{
    CvnPushButton* button = MakeButton(&Screen(), QRect(20, 40, 120, 48));
    auto* icon = new QLabel(button);
    icon->setPixmap(Solid(QSize(24, 24), Qt::yellow));
    icon->setGeometry(8, 12, 24, 24);
    icon->show();
    Settle();

    QTest::mousePress(button, Qt::LeftButton);
    EXPECT_EQ(icon->pos(), QPoint(10, 14));
    EXPECT_FALSE(cvnWidgetTesting::SaveScreenshot(Screen(), QStringLiteral("push_button_pressed")).isEmpty());

    QTest::mouseRelease(button, Qt::LeftButton);
    Settle();
    EXPECT_EQ(icon->pos(), QPoint(8, 12));

    // Painted again while up: the children stay where they are.
    button->repaint();
    EXPECT_EQ(icon->pos(), QPoint(8, 12));
    EXPECT_FALSE(cvnWidgetTesting::SaveScreenshot(Screen(), QStringLiteral("push_button_released")).isEmpty());
}

TEST_F(PushButton, PictureFollowsTheStateAndTheForcedState)
{
    const struct {
        bool enabled;
        bool disabledPicture;
        int forced;  // QStyle::State bits
        QColor shown;
    } cases[] = {
        {true, false, 0, kNormal},
        {true, false, 0x8000, kPressed},  // State_Selected
        {true, false, 0x0100, kFocused},  // State_HasFocus
        {true, false, 0x8100, kPressed},
        {false, true, 0, kDisabled},
        {false, false, 0, kNormal},
        {false, true, 0x8000, kPressed},
    };
    for (const auto& c : cases) {
        CvnPushButton* button = MakeButton(&Screen(), QRect(0, 0, 40, 30));
        if (c.disabledPicture)
            button->setDisabled(Solid(QSize(40, 30), kDisabled));
        button->setEnabled(c.enabled);
        button->SetState(QStyle::State(c.forced));
        EXPECT_EQ(Render(*button).pixelColor(20, 15), c.shown)
            << "enabled " << c.enabled << ", forced 0x" << std::hex << c.forced;
        delete button;
    }
}

TEST_F(PushButton, PictureIsCentredAndNothingIsDrawnWithoutOne)
{
    auto* button = new CvnPushButton(&Screen());
    button->setGeometry(0, 0, 41, 31);
    button->setNormal(Solid(QSize(10, 10), kNormal));
    const QImage drawn = Render(*button);
    // (41 - 10) / 2 = 15 and (31 - 10) / 2 = 10, halves down.
    EXPECT_EQ(drawn.pixelColor(15, 10), kNormal);
    EXPECT_EQ(drawn.pixelColor(24, 19), kNormal);
    EXPECT_NE(drawn.pixelColor(14, 10), kNormal);
    EXPECT_NE(drawn.pixelColor(25, 20), kNormal);

    button->setNormal(QPixmap());
    EXPECT_NE(Render(*button).pixelColor(20, 15), kNormal);
}

TEST_F(PushButton, KeypadNavigationGivesThePressedPictureToAnEmptyFocusedOne)
{
    const QPixmap pressed = Solid(QSize(8, 8), kPressed);
    const QPixmap focused = Solid(QSize(8, 8), kFocused);
    const struct {
        bool keypad;
        bool focusedFirst;
        qint64 focusedKey;
    } cases[] = {
        {true, false, pressed.cacheKey()},
        {true, true, focused.cacheKey()},
        {false, false, QPixmap().cacheKey()},
    };
    for (const auto& c : cases) {
        CorvanaControls::SetKeypadNavigation(c.keypad);
        CvnPushButton button;
        if (c.focusedFirst)
            button.setFocused(focused);
        button.setPressed(pressed);
        EXPECT_EQ(button.focused().cacheKey(), c.focusedKey) << "keypad " << c.keypad;
        EXPECT_EQ(button.pressed().cacheKey(), pressed.cacheKey());
    }
}

TEST_F(PushButton, ResizeToImageFitsEveryPictureSet)
{
    const struct {
        QSize normal, pressed, disabled;
        QSize expected;  // invalid: left as it was
    } cases[] = {
        {{40, 30}, {44, 28}, {}, {44, 30}},
        {{}, {}, {10, 12}, {10, 12}},
        {{}, {}, {}, {}},
    };
    for (const auto& c : cases) {
        CvnPushButton button;
        button.resize(7, 9);
        if (c.normal.isValid())
            button.setNormal(Solid(c.normal, kNormal));
        if (c.pressed.isValid())
            button.setPressed(Solid(c.pressed, kPressed));
        if (c.disabled.isValid())
            button.setDisabled(Solid(c.disabled, kDisabled));
        button.resizeToImage();
        if (c.expected.isValid()) {
            EXPECT_EQ(button.size(), c.expected);
            EXPECT_EQ(button.minimumSize(), c.expected);
            EXPECT_EQ(button.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
        } else {
            EXPECT_EQ(button.size(), QSize(7, 9));
            EXPECT_EQ(button.minimumSize(), QSize(0, 0));
        }
    }
}

// A parent that counts the mouse events reaching it.
class CountingPanel : public QWidget {
public:
    using QWidget::QWidget;
    int presses = 0;
    int releases = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++presses; }
    void mouseReleaseEvent(QMouseEvent*) override { ++releases; }
};

TEST_F(PushButton, EventPropagationPassesHandledEventsOnToTheParent)
{
    for (const bool propagate : {false, true}) {
        auto* panel = new CountingPanel(&Screen());
        panel->setGeometry(0, 0, 200, 100);
        panel->show();
        CvnPushButton* button = MakeButton(panel, QRect(10, 10, 80, 40));
        button->setEventPropagation(propagate);
        QSignalSpy clicks(button, &QAbstractButton::clicked);
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(clicks.count(), 1) << "the button handles the events either way";
        EXPECT_EQ(panel->presses, propagate ? 1 : 0);
        EXPECT_EQ(panel->releases, propagate ? 1 : 0);
        delete panel;
    }
}

TEST_F(PushButton, AButtonBuiltWithASoundManagerAsksForItsSoundByName)
{
    CvnPushButton* before = MakeButton(&Screen(), QRect(0, 0, 40, 30));
    cvnWidgetTesting::SoundManagerProbe sounds;
    CvnPushButton* after = MakeButton(&Screen(), QRect(0, 40, 40, 30));
    after->setObjectName(QStringLiteral("BackButton"));

    QTest::mouseClick(before, Qt::LeftButton);
    QTest::mouseClick(after, Qt::LeftButton);
    EXPECT_EQ(sounds.played, QStringList{QStringLiteral("BackButton")});
}

}  // namespace
