// The context menu: sized to whole rows with room for page buttons only when the rows do not
// fit; rows calling their receivers, keep-open rows, Escape, Return and taps outside.
#include "ContextMenuItem.h"
#include "CorvanaControls.h"
#include "CvnList.h"
#include "CvnTextBox.h"
#include "OpenPopups.h"
#include "ScrollButtonsWidget.h"
#include "TescaContextMenu.h"
#include "cvnPopupFixture.h"
#include "cvnWidgetTesting.h"

#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace cvnUICoreTesting {
namespace {

// The receiver of the rows: what each slot got, and whether the menu showed meanwhile.
class Options : public QObject {
    Q_OBJECT
public:
    std::vector<std::string> calls;
    QPointer<TescaContextMenu> menu;
    bool deleteScreen = false;
    QPointer<QWidget> screen;
    // A row that opens a screen of its own, which takes the focus.
    QPointer<QWidget> focusTo;
public slots:
    void OnAttachto(int id) { Record("OnAttachto " + std::to_string(id)); }
    void OnOption(int id, ContextMenuItem* item)
    {
        Record("OnOption " + std::to_string(id) + " " + (item != nullptr ? std::to_string(item->Id()) : "-"));
        if (deleteScreen)
            delete screen.data();
        if (focusTo != nullptr)
            focusTo->setFocus();
    }
    void OnNothing() { Record("OnNothing"); }
    void OnTarget(QWidget* target) { Record(std::string("OnTarget ") + (target != nullptr ? "set" : "null")); }

private:
    void Record(const std::string& call)
    {
        calls.push_back(call + (menu != nullptr && menu->isVisible() ? " shown" : " hidden"));
    }
};

// The widgets' sound manager, with the resource manager's click-sound call.
class Sounds : public QObject {
    Q_OBJECT
public:
    Sounds() { CorvanaControls::SetSoundManager(this); }
    ~Sounds() override { CorvanaControls::SetSoundManager(nullptr); }
    std::vector<std::pair<int, bool>> clicks;
    Q_INVOKABLE void PlayClickSound(int code, bool forced) { clicks.emplace_back(code, forced); }
public slots:
    void onPlayWidgetSound(const QString&) {}
};

class ContextMenuTest : public PopupTest {
protected:
    void SetUp() override
    {
        PopupTest::SetUp();
        screen_ = new QWidget(host_);
        screen_->resize(240, 320);
        screen_->show();
        options_.screen = screen_;
    }
    void TearDown() override
    {
        delete screen_.data();
        RunEvents();
        PopupTest::TearDown();
    }
    TescaContextMenu* Menu(int rows, int hint = 0, bool update = true)
    {
        auto* menu = new TescaContextMenu(screen_);
        menu->rowCountHint = hint;
        for (int row = 0; row < rows; ++row)
            menu->AddItem(QPixmap(), QStringLiteral("Option %1").arg(row + 1), &options_, "1OnOption(int,ContextMenuItem*)",
                          100 + row);
        if (update)
            menu->UpdateGeometry();
        menu->Show();
        QCoreApplication::processEvents();
        options_.menu = menu;
        return menu;
    }
    // A finger on the row: press and release in the list at the row's middle.
    static void TapRow(TescaContextMenu* menu, int row)
    {
        CvnList* list = menu->List();
        const QPoint at = list->visualItemRect(list->item(row)).center();
        QTest::mousePress(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }
    static int ClientHeight(TescaContextMenu* menu) { return menu->findChild<CvnPopup*>()->clientAreaHeight(); }
    static QWidget* Named(QWidget* menu, const char* name) { return menu->findChild<QWidget*>(QLatin1String(name)); }

    QPointer<QWidget> screen_;
    Options options_;
};

TEST_F(ContextMenuTest, MenuSizesItselfToWholeRowsAndReservesRoomOnlyWhenTheyDoNotFit)
{
    // The fixture's frame leaves at most 244 pixels for rows of 40 and page buttons of 40.
    struct Case {
        const char* name;
        int rows;
        int clientHeight;
        int listHeight;
        bool pageButtons;
    };
    const Case cases[] = {
        {"three rows fit", 3, 120, 120, false},
        {"six rows fit", 6, 240, 240, false},
        {"eight rows do not", 8, 240, 200, true},
        {"twenty rows do not", 20, 240, 200, true},
    };
    for (const Case& c : cases) {
        TescaContextMenu* menu = Menu(c.rows);
        EXPECT_EQ(OpenContextMenu(), menu) << c.name;
        EXPECT_EQ(ClientHeight(menu), c.clientHeight) << c.name;
        CvnList* list = menu->List();
        EXPECT_EQ(list->height(), c.listHeight) << c.name;
        EXPECT_EQ(list->height() % 40, 0) << c.name << ": whole rows";
        EXPECT_EQ(list->y(), menu->findChild<CvnPopup*>()->clientRect().top()) << c.name;
        QWidget* placeholder = Named(menu, "ScrollButtonsWidget");
        if (c.pageButtons) {
            EXPECT_EQ(placeholder->y(), list->geometry().bottom() + 1) << c.name << ": buttons below the list";
        }
        auto* buttons = placeholder->findChild<ScrollButtonsWidget*>();
        ASSERT_NE(buttons, nullptr) << c.name;
        EXPECT_EQ(buttons->isVisible(), c.pageButtons) << c.name;
        // The panel grew by (height - 120) about its centre: title and close button follow.
        EXPECT_EQ(Named(menu, "txtTitle")->y(), 70 - (c.clientHeight - 120) / 2) << c.name;
        EXPECT_EQ(Named(menu, "btnClose")->y(), 68 - (c.clientHeight - 120) / 2) << c.name;
        if (c.rows == 8) {
            menu->repaint();
            EXPECT_FALSE(cvnWidgetTesting::SaveScreenshot(*host_, QStringLiteral("uicore_context_menu_eight_rows")).isEmpty());
        }
        delete menu;
    }

    // A hint sizes the menu at its first row; later rows leave it until the next update.
    TescaContextMenu* hinted = Menu(1, 5, false);
    EXPECT_TRUE(hinted->IsSized());
    EXPECT_EQ(ClientHeight(hinted), 200);
    hinted->AddItem(QPixmap(), "more", nullptr, nullptr, 1);
    hinted->AddItem(QPixmap(), "more", nullptr, nullptr, 2);
    EXPECT_EQ(ClientHeight(hinted), 200);
    delete hinted;

    // The screen below does not repaint while the menu's still picture shows, and does again
    // once the menu is gone, however it went.
    TescaContextMenu* shown = Menu(2);
    EXPECT_FALSE(screen_->updatesEnabled());
    delete shown;
    EXPECT_TRUE(screen_->updatesEnabled());

    // A menu without rows has no row height: sizing it must not divide by it.
    TescaContextMenu* empty = Menu(0);
    EXPECT_EQ(empty->List()->count(), 0);
    delete empty;
}

// The rows are as wide as the list. When they do not fit, the list's scroll bar takes its room
// off their right end: a row's text then wraps within what shows of the row, never runs under
// the bar; a menu whose rows fit keeps its texts' full width.
TEST_F(ContextMenuTest, ARowsTextStaysClearOfTheScrollBar)
{
    for (const int rows : {3, 20}) {
        SCOPED_TRACE(rows);
        TescaContextMenu* menu = Menu(rows);
        menu->AddItem(QPixmap(), QStringLiteral("Reset Trip Odometer and Trip Time"), &options_,
                      "1OnOption(int,ContextMenuItem*)", 1);
        menu->UpdateGeometry();
        QCoreApplication::processEvents();
        CvnList* list = menu->List();
        ASSERT_NE(list, nullptr);
        const bool bar = list->verticalScrollBar()->isVisible();
        EXPECT_EQ(bar, rows == 20);
        for (int i = 0; i < list->count(); ++i) {
            QWidget* row = list->itemWidget(list->item(i));
            auto* text = row != nullptr ? row->findChild<CvnTextBox*>(QStringLiteral("txtMenu")) : nullptr;
            ASSERT_NE(text, nullptr) << i;
            const int right = text->mapTo(list->viewport(), QPoint(text->width(), 0)).x();
            if (bar) {
                EXPECT_LE(right, list->viewport()->width()) << "row " << i << " under the scroll bar";
            } else {
                EXPECT_EQ(text->width(), 170) << "row " << i << ": the layout's width";
            }
        }
        delete menu;
    }
}

TEST_F(ContextMenuTest, ARowCallsItsReceiverWithIdAndRow)
{
    struct Case {
        const char* name;
        const char* slot;
        bool keepOpen;
        std::vector<std::string> calls;
        bool openAfter;
    };
    const std::vector<Case> cases = {
        {"a row of two parameters", "1OnOption(int,ContextMenuItem*)", false, {"OnOption 7 7 hidden"}, false},
        {"a slot declared with the id only", "1OnAttachto(int)", false, {"OnAttachto 7 hidden"}, false},
        {"a slot without parameters", "1OnNothing()", false, {"OnNothing hidden"}, false},
        {"a slot that takes a widget in the value's place", "1OnTarget(QWidget*)", false, {"OnTarget null hidden"},
         false},
        {"a keep-open row", "1OnAttachto(int)", true, {"OnAttachto 7 shown"}, true},
        {"a row without a slot", nullptr, false, {}, false},
    };
    for (const Case& c : cases) {
        options_.calls.clear();
        QPointer<TescaContextMenu> menu = Menu(0);
        menu->AddItem(QPixmap(), "first", nullptr, nullptr, 1);
        menu->AddItem(QPixmap(), "second", &options_, c.slot, 7, c.keepOpen);
        menu->UpdateGeometry();
        TapRow(menu, 1);
        EXPECT_EQ(options_.calls, c.calls) << c.name;
        RunEvents();
        EXPECT_EQ(menu != nullptr, c.openAfter) << c.name;
        EXPECT_EQ(OpenContextMenu() != nullptr, c.openAfter) << c.name;
        delete menu.data();
    }

    // The receiver closes the screen under the menu, which goes with it.
    options_.calls.clear();
    options_.deleteScreen = true;
    QPointer<TescaContextMenu> menu = Menu(2);
    TapRow(menu, 0);
    EXPECT_EQ(options_.calls, (std::vector<std::string> {"OnOption 100 100 hidden"}));
    RunEvents();
    EXPECT_EQ(menu, nullptr);
    EXPECT_EQ(screen_, nullptr);
}

TEST_F(ContextMenuTest, PlainListItemsTellOfRowAndId)
{
    TescaContextMenu* menu = Menu(0);
    menu->AddItem(QPixmap(), "first", nullptr, nullptr, 11);
    menu->AddItem(QPixmap(), "second", nullptr, nullptr, 12, true);
    QSignalSpy chosen(menu, &TescaContextMenu::itemClicked);
    QPointer<TescaContextMenu> guard(menu);
    // Keep-open or not, the list-item slot closes the menu.
    menu->OnItemClicked(menu->List()->item(1));
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen[0][0].toInt(), 1);
    EXPECT_EQ(chosen[0][1].toInt(), 12);
    RunEvents();
    EXPECT_EQ(guard, nullptr);
}

TEST_F(ContextMenuTest, EscapeReturnAndATapOutside)
{
    Sounds sounds;
    QPointer<TescaContextMenu> menu = Menu(3);
    // Escape pressed, and an auto-repeated release, do nothing; the release closes the menu
    // through its close button.
    Press(menu, Qt::Key_Escape);
    Release(menu, Qt::Key_Escape, true);
    RunEvents();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    Release(menu, Qt::Key_Escape);
    RunEvents();
    EXPECT_EQ(menu, nullptr);
    EXPECT_EQ(OpenContextMenu(), nullptr);

    // Return chooses the row whose button has the focus.
    menu = Menu(3);
    options_.calls.clear();
    menu->List()->itemWidget(menu->List()->item(1))->findChild<QAbstractButton*>()->setFocus();
    Release(menu, Qt::Key_Return, true);
    EXPECT_TRUE(options_.calls.empty());
    Release(menu, Qt::Key_Return);
    EXPECT_EQ(options_.calls, (std::vector<std::string> {"OnOption 101 101 hidden"}));
    RunEvents();
    EXPECT_EQ(menu, nullptr);

    // A tap inside the panel leaves the menu; outside it closes with the close sound.
    menu = Menu(3);
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, QPoint(120, 100));
    RunEvents();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(sounds.clicks.empty());
    TapOutside(menu);
    RunEvents();
    EXPECT_EQ(menu, nullptr);
    EXPECT_EQ(OpenContextMenu(), nullptr);
    EXPECT_EQ(sounds.clicks, (std::vector<std::pair<int, bool>> {{16387, true}}));
}

// With the keypad the menu takes the focus; however it goes, the screen's control that had the
// focus has it again (the program sends the menu key and Escape to the focus widget), unless a
// row gave it to a screen of its own or that control no longer shows.
TEST_F(ContextMenuTest, AMenuThatGoesGivesTheFocusBackToTheControlThatHadIt)
{
    CorvanaControls::SetKeypadNavigation(true);
    auto* field = new QPushButton(QStringLiteral("field"), screen_);
    field->setFocusPolicy(Qt::StrongFocus);
    field->setGeometry(10, 280, 100, 30);
    field->show();
    auto* other = new QPushButton(QStringLiteral("other"), screen_);
    other->setFocusPolicy(Qt::StrongFocus);
    other->setGeometry(120, 280, 100, 30);
    other->show();
    struct Case {
        const char* name;
        std::function<void(TescaContextMenu*)> leave;
        bool fieldShown;
        QWidget* focusedAfter;
    };
    const Case cases[] = {
        {"Escape", [](TescaContextMenu* menu) { Release(menu, Qt::Key_Escape); }, true, field},
        {"a row that leaves the screen shown", [](TescaContextMenu* menu) { TapRow(menu, 1); }, true, field},
        {"a tap outside", [](TescaContextMenu* menu) { TapOutside(menu); }, true, field},
        {"deleted while it shows", [](TescaContextMenu* menu) { delete menu; }, true, field},
        {"a row that opens a screen", [this, other](TescaContextMenu* menu) {
             options_.focusTo = other;
             TapRow(menu, 0);
         }, true, other},
        {"Escape, the control since hidden", [](TescaContextMenu* menu) { Release(menu, Qt::Key_Escape); }, false,
         nullptr},  // not to the hidden control
    };
    for (const Case& c : cases) {
        options_.focusTo = nullptr;
        field->show();
        field->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), field) << c.name;
        QPointer<TescaContextMenu> menu = Menu(2);
        ASSERT_TRUE(menu->isAncestorOf(QApplication::focusWidget())) << c.name << ": the menu has the focus";
        if (!c.fieldShown)
            field->hide();
        c.leave(menu);
        RunEvents();
        EXPECT_EQ(menu, nullptr) << c.name;
        if (c.focusedAfter != nullptr) {
            EXPECT_EQ(QApplication::focusWidget(), c.focusedAfter) << c.name;
        } else {
            EXPECT_NE(QApplication::focusWidget(), field) << c.name;
        }
    }
    // The screen that had the focus and opened the menu is deleted under it: the menu goes with
    // it and hands the focus to nothing of the dying screen.
    screen_->setFocusPolicy(Qt::StrongFocus);
    screen_->setFocus();
    QPointer<TescaContextMenu> menu = Menu(2);
    delete screen_.data();
    RunEvents();
    EXPECT_EQ(menu, nullptr);
    CorvanaControls::SetKeypadNavigation(false);
}

TEST_F(ContextMenuTest, WithKeypadNavigationThereIsNoCloseButtonAndNoPageButtons)
{
    CorvanaControls::SetKeypadNavigation(true);
    TescaContextMenu* menu = Menu(8);
    EXPECT_FALSE(Named(menu, "btnClose")->isVisible());
    EXPECT_EQ(menu->findChild<ScrollButtonsWidget*>(), nullptr);
    delete menu;
    CorvanaControls::SetKeypadNavigation(false);
}

}  // namespace
}  // namespace cvnUICoreTesting

#include "ContextMenuTest.moc"
