// The image check buttons of both looks, pressed and keyed as a person would: which mark and
// background they draw, how their children sink, which arrow keys get through, how radio
// buttons exclude each other, and their names for the layouts.
#include <QKeyEvent>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <optional>
#include <utility>

#include "CvnCheckBox.h"
#include "CvnPushCheckBox.h"
#include "CvnPushRadioButton.h"
#include "CvnRadioButton.h"
#include "cvnScreenTest.h"
#include "cvnSoundManagerProbe.h"
#include "cvnWidgetTesting.h"

namespace {

using cvnWidgetTesting::Render;
using cvnWidgetTesting::Solid;

const QColor kNormal(30, 60, 200);
const QColor kPressed(220, 40, 40);
const QColor kFocused(40, 200, 60);
const QColor kChecked(250, 220, 0);
const QColor kUnchecked(0, 0, 0);
const QColor kGrayed(128, 128, 128);
const QPoint kMark(5, 5);

// The colour at a point of what the button shows.
QColor At(QWidget& button, QPoint point)
{
    return Render(button).pixelColor(point);
}

class CheckButton : public cvnWidgetTesting::ScreenTest {
protected:
    template <class Button>
    Button* Make(const QString& name = QStringLiteral("option"))
    {
        auto* button = new Button(&Screen());
        button->setObjectName(name);
        button->setCheckedImg(Solid({10, 10}, kChecked));
        button->setUncheckedImg(Solid({10, 10}, kUnchecked));
        button->setMarkPosition(kMark);
        button->setGeometry(20, 40, 40, 30);
        button->show();
        return button;
    }
    template <class Button>
    Button* MakePush(const QString& name = QStringLiteral("option"))
    {
        Button* button = Make<Button>(name);
        button->setNormal(Solid({40, 30}, kNormal));
        button->setPressed(Solid({40, 30}, kPressed));
        return button;
    }
};

TEST_F(CheckButton, TheMarkFollowsTheCheckStateAndFallsBackToTheUncheckedOne)
{
    auto* radio = Make<CvnRadioButton>();
    EXPECT_TRUE(radio->isCheckable());
    EXPECT_EQ(At(*radio, kMark), kUnchecked);
    QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_TRUE(radio->isChecked());
    EXPECT_EQ(At(*radio, kMark), kChecked);
    const QColor background = At(*radio, QPoint(39, 29));
    EXPECT_NE(background, kChecked);
    EXPECT_EQ(At(*radio, kMark - QPoint(1, 1)), background) << "nothing but the mark is drawn";
    radio->setCheckedImg(QPixmap());
    EXPECT_EQ(At(*radio, kMark), kUnchecked);

    // Sunk by the mark shift only while down.
    radio->SetShiftCheckboxOnPress(QPoint(3, 3));
    QTest::mousePress(radio, Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_EQ(At(*radio, kMark), background);
    EXPECT_EQ(At(*radio, kMark + QPoint(3, 3)), kUnchecked);
    QTest::mouseRelease(radio, Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_EQ(At(*radio, kMark), kUnchecked);
}

TEST_F(CheckButton, GrayedCheckBoxDrawsItsOwnMarkUntilAClick)
{
    for (const bool withSounds : {false, true}) {
        SCOPED_TRACE(withSounds ? "sound manager" : "no sound manager");
        std::optional<cvnWidgetTesting::SoundManagerProbe> sounds;
        if (withSounds)
            sounds.emplace();
        auto* box = Make<CvnCheckBox>(QStringLiteral("gridLines"));
        EXPECT_FALSE(box->autoExclusive());
        box->setChecked(true);
        box->SetGrayed(true);
        EXPECT_EQ(At(*box, kMark), kUnchecked) << "no grayed mark: the unchecked one, checked or not";
        box->setCheckedGrayedImg(Solid({10, 10}, kGrayed));
        EXPECT_EQ(At(*box, kMark), kGrayed);
        EXPECT_TRUE(box->setProperty("m_bGrayed", false));
        EXPECT_EQ(At(*box, kMark), kChecked);

        box->SetGrayed(true);
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, 8));
        EXPECT_FALSE(box->GetGrayed());
        EXPECT_FALSE(box->isChecked());
        EXPECT_EQ(At(*box, kMark), kUnchecked);
        if (withSounds) {
            EXPECT_EQ(sounds->played, QStringList{QStringLiteral("gridLines")});
        }
        delete box;
    }
}

TEST_F(CheckButton, PushLookIsFixedToTheNormalPictureAndSinksWhileHeld)
{
    auto* box = MakePush<CvnPushCheckBox>();
    box->setNormal(Solid({40, 30}, kNormal));
    box->resize(90, 90);
    EXPECT_EQ(box->size(), QSize(40, 30));
    EXPECT_EQ(box->minimumSize(), QSize(40, 30));
    EXPECT_EQ(box->maximumSize(), QSize(40, 30));

    auto* label = new QLabel(box);
    label->setGeometry(20, 10, 10, 10);
    label->show();
    Settle();
    EXPECT_EQ(At(*box, QPoint(35, 25)), kNormal);
    EXPECT_EQ(At(*box, kMark), kUnchecked);

    QTest::mousePress(box, Qt::LeftButton, {}, QPoint(2, 25));
    EXPECT_EQ(At(*box, QPoint(35, 25)), kPressed);
    EXPECT_EQ(label->pos(), QPoint(22, 12));
    EXPECT_EQ(At(*box, kMark + QPoint(2, 2)), kUnchecked);
    EXPECT_EQ(At(*box, kMark), kPressed);
    EXPECT_FALSE(cvnWidgetTesting::SaveScreenshot(*box, QStringLiteral("push_check_box_pressed")).isEmpty());
    QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(2, 25));
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(At(*box, kMark), kChecked);
    EXPECT_EQ(label->pos(), QPoint(20, 10));

    // Without a pressed picture the normal one stays, but everything still sinks.
    box->setPressed(QPixmap());
    QTest::mousePress(box, Qt::LeftButton, {}, QPoint(2, 25));
    EXPECT_EQ(At(*box, QPoint(35, 25)), kNormal);
    EXPECT_EQ(label->pos(), QPoint(22, 12));
    EXPECT_EQ(At(*box, kMark + QPoint(2, 2)), kChecked);
    QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(2, 25));

    // No shift: nothing moves.
    box->setShiftOnPress(QPoint(0, 0));
    EXPECT_EQ(box->getShiftOnPress(), QPoint(0, 0));
    QTest::mousePress(box, Qt::LeftButton, {}, QPoint(2, 25));
    Render(*box);
    EXPECT_EQ(label->pos(), QPoint(20, 10));
    EXPECT_EQ(At(*box, kMark), kUnchecked);
    QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(2, 25));
}

TEST_F(CheckButton, ForcedStateDrawsPressedOrFocusedWithoutTouchingTheMark)
{
    auto* radio = MakePush<CvnPushRadioButton>();
    radio->setFocused(Solid({40, 30}, kFocused));
    auto* label = new QLabel(radio);
    label->setGeometry(20, 10, 10, 10);
    label->show();
    Settle();

    radio->SetState(QStyle::State_Selected);
    EXPECT_EQ(At(*radio, QPoint(35, 25)), kPressed);
    Render(*radio);
    EXPECT_EQ(label->pos(), QPoint(22, 12)) << "moved once however often it paints";
    EXPECT_EQ(At(*radio, kMark), kUnchecked) << "the mark sinks only under a finger";

    radio->SetState(QStyle::State_HasFocus);
    EXPECT_EQ(At(*radio, QPoint(35, 25)), kFocused);
    EXPECT_EQ(label->pos(), QPoint(20, 10));
    radio->SetState({});
    EXPECT_EQ(At(*radio, QPoint(35, 25)), kNormal);
    radio->setDisabled(Solid({40, 30}, kGrayed));
    radio->setEnabled(false);
    EXPECT_EQ(At(*radio, QPoint(35, 25)), kGrayed);
}

TEST_F(CheckButton, KeypadNavigationGivesThePressedPictureToAnEmptyFocusedOne)
{
    CorvanaControls::SetKeypadNavigation(true);
    CvnPushCheckBox box;
    const QPixmap pressed = Solid({40, 30}, kPressed);
    box.setPressed(pressed);
    EXPECT_EQ(box.getFocused().cacheKey(), pressed.cacheKey());
    box.setPressed(Solid({40, 30}, kNormal));
    EXPECT_EQ(box.getFocused().cacheKey(), pressed.cacheKey());
    CorvanaControls::SetKeypadNavigation(false);
    CvnPushCheckBox touch;
    touch.setPressed(pressed);
    EXPECT_TRUE(touch.getFocused().isNull());
}

// Records the keys that reach it.
class KeyCatcher : public QWidget {
public:
    using QWidget::QWidget;
    QList<int> keys;

protected:
    void keyPressEvent(QKeyEvent* event) override { keys << event->key(); }
};

TEST_F(CheckButton, ArrowKeysStopAtTheButtonUnlessEventsPropagate)
{
    for (const bool propagate : {false, true}) {
        SCOPED_TRACE(propagate ? "propagating" : "not propagating");
        auto* parent = new KeyCatcher(&Screen());
        parent->setGeometry(0, 0, 200, 100);
        auto* first = new CvnRadioButton(parent);
        auto* second = new CvnRadioButton(parent);
        first->setGeometry(0, 0, 40, 30);
        second->setGeometry(50, 0, 40, 30);
        first->setEventPropagation(propagate);
        parent->show();
        first->setFocus();
        Settle();
        ASSERT_TRUE(first->hasFocus());
        for (const Qt::Key key : {Qt::Key_Left, Qt::Key_Up, Qt::Key_Right, Qt::Key_Down})
            QTest::keyClick(first, key);
        EXPECT_TRUE(first->hasFocus()) << "the focus moved among the exclusive buttons";
        EXPECT_FALSE(second->isChecked());
        const QList<int> arrows{Qt::Key_Left, Qt::Key_Up, Qt::Key_Right, Qt::Key_Down};
        EXPECT_EQ(parent->keys, propagate ? arrows : QList<int>());
        // Space still checks it.
        QTest::keyClick(first, Qt::Key_Space);
        EXPECT_TRUE(first->isChecked());
        delete parent;
    }
}

TEST_F(CheckButton, RadioButtonsExcludeEachOtherAndCheckBoxesDoNot)
{
    const auto clickBoth = [this](auto* a, auto* b) {
        b->move(80, 40);
        QTest::mouseClick(a, Qt::LeftButton, {}, QPoint(8, 8));
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, 8));
        return std::pair(a->isChecked(), b->isChecked());
    };
    EXPECT_EQ(clickBoth(MakePush<CvnPushRadioButton>(), MakePush<CvnPushRadioButton>()), std::pair(false, true));
    EXPECT_EQ(clickBoth(Make<CvnRadioButton>(), Make<CvnRadioButton>()), std::pair(false, true));
    EXPECT_EQ(clickBoth(MakePush<CvnPushCheckBox>(), MakePush<CvnPushCheckBox>()), std::pair(true, true));
    EXPECT_TRUE(CvnPushRadioButton().autoExclusive());
    EXPECT_TRUE(CvnRadioButton().autoExclusive());
    EXPECT_FALSE(CvnPushCheckBox().autoExclusive());
}

TEST_F(CheckButton, MinimumSizeHintOfTheUsualLookBoundsMarksAndChildren)
{
    CvnRadioButton radio;
    radio.setUncheckedImg(Solid({10, 10}, kUnchecked));
    radio.setCheckedImg(Solid({12, 8}, kChecked));
    radio.setMarkPosition(QPoint(4, 6));
    EXPECT_FALSE(radio.minimumSizeHint().isValid()) << "no children";
    auto* label = new QLabel(&radio);
    label->setGeometry(30, 2, 50, 12);
    // From (4, 2) to (79, 15): its width and height.
    EXPECT_EQ(radio.minimumSizeHint(), QSize(76, 14));

    CvnPushCheckBox push;
    new QLabel(&push);
    EXPECT_EQ(push.minimumSizeHint(), push.QWidget::minimumSizeHint());
}

TEST_F(CheckButton, LayoutsSetEveryPropertyByName)
{
    CvnPushCheckBox push;
    CvnCheckBox box;
    const struct {
        QObject* button;
        const char* name;
        QVariant value;
    } properties[] = {
        {&push, "checkedImg", Solid({4, 4}, kChecked)},   {&push, "uncheckedImg", Solid({4, 4}, kUnchecked)},
        {&push, "markPosition", QPoint(3, 4)},            {&push, "eventPropagation", true},
        {&push, "normal", Solid({40, 30}, kNormal)},      {&push, "pressed", Solid({40, 30}, kPressed)},
        {&push, "focused", Solid({40, 30}, kFocused)},    {&push, "disabled", Solid({40, 30}, kGrayed)},
        {&push, "shiftOnPress", QPoint(1, 1)},            {&box, "m_bGrayed", true},
        {&box, "checkedGrayedImg", Solid({4, 4}, kGrayed)},
    };
    for (const auto& p : properties) {
        SCOPED_TRACE(p.name);
        const QMetaObject* meta = p.button->metaObject();
        ASSERT_GE(meta->indexOfProperty(p.name), 0);
        EXPECT_TRUE(p.button->setProperty(p.name, p.value));
        const QVariant back = p.button->property(p.name);
        if (p.value.metaType() == QMetaType::fromType<QPixmap>())
            EXPECT_EQ(back.value<QPixmap>().cacheKey(), p.value.value<QPixmap>().cacheKey());
        else
            EXPECT_EQ(back, p.value);
    }
    EXPECT_TRUE(push.dynamicPropertyNames().isEmpty());
    EXPECT_TRUE(box.dynamicPropertyNames().isEmpty());
    EXPECT_EQ(push.size(), QSize(40, 30)) << "the property went through setNormal";
    for (const QObject* button : {static_cast<QObject*>(&push), static_cast<QObject*>(&box)}) {
        EXPECT_GE(button->metaObject()->indexOfSignal("clicked(QString)"), 0);
        EXPECT_GE(button->metaObject()->indexOfSlot("onClicked()"), 0);
    }
    EXPECT_STREQ(CvnPushRadioButton().metaObject()->className(), "CvnPushRadioButton");
    EXPECT_STREQ(CvnRadioButton().metaObject()->superClass()->className(), "CvnAbstractUsualCheckButton");
}

}  // namespace
