// The combo box tapped and keyed as a person would, on a 240 x 320 screen: when a tap opens
// it, where its popup goes and how tall it is, what closes it (and what must not), what a
// row tap or a drag chooses, and the signals and pictures that show it.
#include <QApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <cstdlib>

#include "CvnComboBox.h"
#include "CvnComboBoxListView.h"
#include "CvnTextBox.h"
#include "cvnManualDelayTimer.h"
#include "cvnManualKineticTimebase.h"
#include "cvnScreenTest.h"
#include "cvnSoundManagerProbe.h"
#include "cvnWidgetTesting.h"

namespace {

// The device's screen, before the application starts (the platform is chosen then).
const bool kDeviceScreen = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" CVN_OFFSCREEN_CONFIG);
    return true;
}();

using cvnWidgetTesting::Render;
using cvnWidgetTesting::Solid;

const QColor kNormal(30, 60, 200);
const QColor kPressed(220, 40, 40);
const QColor kFocused(40, 200, 60);
const QColor kArrow(250, 220, 0);
const QColor kArrowPressed(0, 0, 0);
const QColor kRow(240, 240, 240);
const QColor kRowFocused(120, 120, 250);

// Keeps a widget from hearing that it lost the focus.
class FocusOutEater : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::FocusOut; }
};

class ComboBox : public cvnWidgetTesting::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        ASSERT_EQ(Screen().screen()->geometry(), QRect(0, 0, 240, 320));
        Screen().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Screen()));
    }

    CvnComboBox* Make(QPoint at, int items = 3)
    {
        auto* box = new CvnComboBox(&Screen());
        box->setObjectName(QStringLiteral("units"));
        box->setNormal(Solid({120, 30}, kNormal));
        box->setPressed(Solid({120, 30}, kPressed));
        box->setFocused(Solid({120, 30}, kFocused));
        box->setArrowNormal(Solid({20, 30}, kArrow));
        box->setArrowPressed(Solid({20, 30}, kArrowPressed));
        box->setArrowOrigin({100, 0});
        box->setItemNormal(Solid({100, 30}, kRow));
        box->setItemFocused(Solid({100, 30}, kRowFocused));
        box->setItemPressed(Solid({100, 30}, kPressed));
        for (int i = 0; i < items; ++i)
            box->addItem(QStringLiteral("Item %1").arg(i));
        box->move(at);
        box->show();
        Settle();
        return box;
    }

    static QWidget* Window(CvnComboBox& box)
    {
        return box.popupList() ? box.popupList()->window() : nullptr;
    }

    static void Tap(CvnComboBox& box, QPoint press, QPoint release)
    {
        QTest::mousePress(&box, Qt::LeftButton, {}, press);
        QTest::mouseRelease(&box, Qt::LeftButton, {}, release);
    }

    // A release the application sees, as a finger lifted at the global point would be.
    static void ReleaseAt(QWidget& widget, QPoint local)
    {
        const QPoint global = widget.mapToGlobal(local);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(local), QPointF(global), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(&widget, &release);
    }

    static void TapRow(CvnComboBox& box, int row)
    {
        CvnComboBoxListView* list = box.popupList();
        const QPoint at = list->visualRect(list->model()->index(row, 0)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    }

    static void RunDeferredDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    cvnWidgetTesting::ManualDelayTimer m_guard;
};

TEST_F(ComboBox, ATapOpensWithinEightPixelsAndAPressAloneNever)
{
    const struct {
        QPoint release;
        bool opens;
    } cases[] = {
        {{18, 18}, true}, {{2, 2}, true}, {{19, 10}, false}, {{10, 19}, false}, {{1, 10}, false},
    };
    CvnComboBox* box = Make({20, 40});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.release.x() * 100 + c.release.y());
        QTest::mousePress(box, Qt::LeftButton, {}, {10, 10});
        EXPECT_EQ(box->popupList(), nullptr);
        QTest::mouseRelease(box, Qt::LeftButton, {}, c.release);
        EXPECT_EQ(box->popupList() != nullptr, c.opens);
        box->hidePopup(false);
        RunDeferredDeletes();
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    }
}

TEST_F(ComboBox, PopupIsARowTallerThanItsItemsAndGoesWhereItFits)
{
    const struct {
        const char* what;
        QPoint box;
        int items;
        bool coverBottomLeft;
        QRect window;
    } cases[] = {
        // Three rows of 30 and a one-pixel frame: 30 x 4 + 2; down from the box's top (its
        // pressed picture is as tall as a row), 8 pixels in.
        {"down", {20, 40}, 3, false, {28, 40, 100, 122}},
        {"up near the bottom", {20, 280}, 3, false, {28, 158, 100, 122}},
        {"up when another widget covers the corner", {20, 200}, 3, true, {28, 78, 100, 122}},
        {"down, clipped at the screen's bottom", {20, 100}, 10, false, {28, 100, 100, 220}},
        {"up, clipped at the screen's top", {20, 40}, 3, true, {28, 0, 100, 40}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CvnComboBox* box = Make(c.box, c.items);
        QWidget* cover = nullptr;
        if (c.coverBottomLeft) {
            cover = new QWidget(&Screen());
            cover->setGeometry(c.box.x(), c.box.y() + 25, 10, 10);
            cover->show();
        }
        Tap(*box, {10, 10}, {10, 10});
        QWidget* window = Window(*box);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window, QApplication::activePopupWidget());
        EXPECT_EQ(window->geometry(), c.window);
        // The top row strip is see-through: only the list below it is drawn.
        const QRect list = box->popupList()->geometry();
        EXPECT_EQ(list.top(), 30);
        EXPECT_EQ(window->mask().boundingRect(), list);
        cvnWidgetTesting::SaveScreenshot(*window, QStringLiteral("combobox_popup_%1").arg(c.box.y()));
        box->hidePopup(false);
        RunDeferredDeletes();
        delete cover;
        delete box;
    }
}

TEST_F(ComboBox, AReleaseClosesOnlyAfterTheGuardAndNeverReopens)
{
    cvnWidgetTesting::SoundManagerProbe sounds;
    CvnComboBox* box = Make({20, 40});
    QSignalSpy clicks(box, &CvnComboBox::clicked);
    Tap(*box, {10, 10}, {10, 10});
    ASSERT_NE(box->popupList(), nullptr);
    EXPECT_EQ(m_guard.Pending(), std::vector<int>{CvnComboBox::kGuardMilliseconds});

    // Within the guard time a release elsewhere leaves it open.
    ReleaseAt(Screen(), {200, 300});
    EXPECT_NE(box->popupList(), nullptr);
    // The guard finds the window still up: nothing.
    m_guard.RunAll();
    EXPECT_NE(box->popupList(), nullptr);

    // Then a tap on the box itself closes it and does not open it again.
    QTest::mouseClick(box, Qt::LeftButton, {}, {10, 10});
    RunDeferredDeletes();
    EXPECT_EQ(box->popupList(), nullptr);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    ASSERT_EQ(clicks.count(), 2);
    EXPECT_EQ(clicks.at(1).at(0).toString(), QStringLiteral("units"));
    EXPECT_EQ(sounds.played, (QStringList{QStringLiteral("units"), QStringLiteral("units")}));
    EXPECT_TRUE(box->hasFocus());

    // The window closed behind the box's back (the list never told of losing the focus): the
    // guard closes the popup.
    Tap(*box, {10, 10}, {10, 10});
    ASSERT_NE(Window(*box), nullptr);
    FocusOutEater eater;
    box->popupList()->installEventFilter(&eater);
    Window(*box)->hide();
    EXPECT_NE(box->popupList(), nullptr);
    m_guard.RunAll();
    EXPECT_EQ(box->popupList(), nullptr);
    EXPECT_EQ(clicks.count(), 4);
}

TEST_F(ComboBox, ARowTapChoosesItAndADragChoosesNothing)
{
    cvnWidgetTesting::ManualKineticTimebase time;
    CvnComboBox* box = Make({20, 40}, 6);
    QSignalSpy activated(box, qOverload<int>(&QComboBox::activated));
    QSignalSpy activatedText(box, &QComboBox::textActivated);
    QSignalSpy changedText(box, &QComboBox::currentTextChanged);
    QSignalSpy highlightedText(box, &QComboBox::textHighlighted);

    // A drag over the rows scrolls and keeps the popup open, whatever it passes over.
    Tap(*box, {10, 10}, {10, 10});
    m_guard.RunAll();
    CvnComboBoxListView* list = box->popupList();
    ASSERT_NE(list, nullptr);
    QWidget* viewport = list->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, {}, {40, 100});
    for (int y = 95; y >= 40; y -= 5) {
        time.Advance(20);
        QTest::mouseMove(viewport, {40, y});
    }
    EXPECT_TRUE(list->moved());
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, {40, 40});
    time.TickUntilIdle();
    EXPECT_EQ(box->popupList(), list);
    EXPECT_EQ(box->currentIndex(), 0);
    EXPECT_EQ(activated.count(), 0);

    // A tap on a row chooses it, closes the popup and shows the text.
    TapRow(*box, 2);
    EXPECT_EQ(box->popupList(), nullptr);
    EXPECT_EQ(box->currentIndex(), 2);
    ASSERT_EQ(activated.count(), 1);
    EXPECT_EQ(activated.at(0).at(0).toInt(), 2);
    ASSERT_EQ(activatedText.count(), 1);
    EXPECT_EQ(activatedText.at(0).at(0).toString(), QStringLiteral("Item 2"));
    ASSERT_FALSE(changedText.isEmpty());
    EXPECT_EQ(changedText.last().at(0).toString(), QStringLiteral("Item 2"));
    EXPECT_FALSE(highlightedText.isEmpty());
    EXPECT_EQ(box->label()->content(), QStringLiteral("Item 2"));
    RunDeferredDeletes();
}

TEST_F(ComboBox, KeysOpenChooseAndCloseButArrowsNeverChangeTheItem)
{
    CvnComboBox* box = Make({20, 40});
    box->setCurrentIndex(1);
    box->setFocus();
    for (const bool propagation : {false, true}) {
        SCOPED_TRACE(propagation);
        box->setEventPropagation(propagation);
        for (const Qt::Key key : {Qt::Key_Left, Qt::Key_Up, Qt::Key_Right, Qt::Key_Down}) {
            QTest::keyClick(box, key);
            EXPECT_EQ(box->currentIndex(), 1);
            EXPECT_EQ(box->popupList(), nullptr);
        }
    }
    box->setEventPropagation(false);

    QSignalSpy highlightedText(box, &QComboBox::textHighlighted);
    QSignalSpy activatedText(box, &QComboBox::textActivated);
    QTest::keyClick(box, Qt::Key_Return);
    CvnComboBoxListView* list = box->popupList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->currentIndex().row(), 1);
    // Down in the list highlights the next row; Return chooses it.
    QTest::keyClick(list, Qt::Key_Down);
    ASSERT_FALSE(highlightedText.isEmpty());
    EXPECT_EQ(highlightedText.last().at(0).toString(), QStringLiteral("Item 2"));
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(box->popupList(), nullptr);
    EXPECT_EQ(box->currentIndex(), 2);
    ASSERT_EQ(activatedText.count(), 1);
    RunDeferredDeletes();

    // Escape, F4 and Alt+Down close without choosing.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } closers[] = {{Qt::Key_Escape, {}}, {Qt::Key_F4, {}}, {Qt::Key_Down, Qt::AltModifier}};
    for (const auto& closer : closers) {
        SCOPED_TRACE(closer.key);
        QTest::keyClick(box, Qt::Key_Return);
        ASSERT_NE(box->popupList(), nullptr);
        QTest::keyClick(box->popupList(), Qt::Key_Up);
        QTest::keyClick(box->popupList(), closer.key, closer.modifiers);
        EXPECT_EQ(box->popupList(), nullptr);
        EXPECT_EQ(box->currentIndex(), 2);
        RunDeferredDeletes();
    }
    EXPECT_EQ(activatedText.count(), 1);
}

TEST_F(ComboBox, PicturesShowTheStateAndTheRows)
{
    CvnComboBox* box = Make({20, 40});
    EXPECT_EQ(box->size(), QSize(120, 30));
    // The label leaves the arrow free.
    EXPECT_EQ(box->label()->geometry(), QRect(0, 0, 100, 30));
    box->setTextMargin(6);
    EXPECT_EQ(box->label()->geometry(), QRect(6, 0, 94, 30));
    EXPECT_EQ(Render(*box).pixelColor(2, 2), kNormal);
    EXPECT_EQ(Render(*box).pixelColor(110, 15), kArrow);

    // Open: pressed picture and arrow, whatever the focus.
    Tap(*box, {10, 10}, {10, 10});
    ASSERT_NE(box->popupList(), nullptr);
    EXPECT_FALSE(box->hasFocus());
    box->repaint();
    EXPECT_EQ(Render(*box).pixelColor(2, 2), kPressed);
    EXPECT_EQ(Render(*box).pixelColor(110, 15), kArrowPressed);
    // The current row has the focused row picture, the others the normal one; the text
    // starts at the popup text margin.
    QWidget* viewport = box->popupList()->viewport();
    const QImage rows = Render(*viewport);
    EXPECT_EQ(rows.pixelColor(2, 2), kRowFocused);
    EXPECT_EQ(rows.pixelColor(2, 32), kRow);
    box->hidePopup(true);
    RunDeferredDeletes();
    box->repaint();
    EXPECT_EQ(Render(*box).pixelColor(2, 2), kFocused);
}

TEST_F(ComboBox, KeypadPressedPictureAlsoFocusesAndPropertiesByName)
{
    CorvanaControls::SetKeypadNavigation(true);
    CvnComboBox box;
    const QPixmap pressed = Solid({10, 10}, kPressed);
    box.setPressed(pressed);
    EXPECT_EQ(box.focused().cacheKey(), pressed.cacheKey());
    box.setFocused(Solid({10, 10}, kFocused));
    EXPECT_NE(box.focused().cacheKey(), pressed.cacheKey());
    CorvanaControls::SetKeypadNavigation(false);
    CvnComboBox touch;
    touch.setPressed(pressed);
    EXPECT_TRUE(touch.focused().isNull());

    // No parent widget: it never opens.
    box.addItem(QStringLiteral("a"));
    box.showPopup();
    EXPECT_EQ(box.popupList(), nullptr);

    const QMetaObject* meta = box.metaObject();
    for (const char* name : {"fontPixelSize", "normal", "focused", "pressed", "disabled", "arrowNormal", "arrowPressed",
                             "arrowOrigin", "itemNormal", "itemFocused", "itemPressed", "textMargin", "popupTextMargin",
                             "popupOffset", "eventPropagation"})
        EXPECT_GE(meta->indexOfProperty(name), 0) << name;
    EXPECT_TRUE(box.setProperty("fontPixelSize", 17));
    EXPECT_EQ(box.fontPixelSize(), 17);
    EXPECT_EQ(box.label()->fontPixelSize(), 17);
    EXPECT_EQ(box.popupOffset(), 8);
    EXPECT_EQ(box.popupTextMargin(), 5);
}

}  // namespace
