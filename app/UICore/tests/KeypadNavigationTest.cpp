// Keypad navigation on the fixture screens: from a focused control, a key leads to the next
// one (wrapping at the screen's edge, lists keeping the focus, text edits scrolling first);
// enter, escape, the menu keys and plus and minus.
#include "CorvanaControls.h"
#include "CvnList.h"
#include "CvnTextBox.h"
#include "CvnVirtualList.h"
#include "OpenPopups.h"
#include "TescaBaseScreen.h"
#include "testing/cvnPlainBackground.h"
#include "cvnScreenFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStringListModel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

class KeypadTest : public cvnUICoreTesting::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        UseLibraryA();
        ASSERT_TRUE(Activate());
    }

    TescaBaseScreen* Open(const char* layout)
    {
        delete screen_;
        clicks_.clear();
        screen_ = new TescaBaseScreen(nullptr, host_, false);
        screen_->setObjectName(QStringLiteral("screen"));
        screen_->SetLayoutName(QString::fromLatin1(layout));
        screen_->resize(240, 320);
        screen_->show();
        QCoreApplication::processEvents();
        for (QAbstractButton* button : screen_->findChildren<QAbstractButton*>()) {
            QObject::connect(button, &QAbstractButton::clicked,
                             [this, button] { clicks_.push_back(button->objectName().toStdString()); });
        }
        return screen_;
    }

public:
    QWidget* Child(const char* name) const { return screen_->findChild<QWidget*>(QString::fromLatin1(name)); }

protected:
    void Focus(const char* name) { screen_->SetFocusedWidget(Child(name)); }
    void Press(int key, bool repeat = false)
    {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, QString(), repeat);
        QCoreApplication::sendEvent(screen_, &event);
    }
    void Release(int key, bool repeat = false)
    {
        QKeyEvent event(QEvent::KeyRelease, key, Qt::NoModifier, QString(), repeat);
        QCoreApplication::sendEvent(screen_, &event);
    }
    void Key(int key)
    {
        Press(key);
        Release(key);
    }
    static std::string Focused()
    {
        QWidget* widget = QApplication::focusWidget();
        return widget != nullptr ? widget->objectName().toStdString() : std::string("(none)");
    }

    TescaBaseScreen* screen_ = nullptr;
    std::vector<std::string> clicks_;
};

TEST_F(KeypadTest, KeysLeadFromTheFocusedControlToTheNextOne)
{
    struct Case {
        const char* layout;
        const char* focused;
        std::vector<int> keys;
        std::string expected;
        std::function<void(KeypadTest&)> setUp = nullptr;
    };
    const auto textEnd = [](KeypadTest& t) {
        QScrollBar* bar = static_cast<QTextEdit*>(t.Child("edit"))->horizontalScrollBar();
        bar->setValue(bar->maximum());
    };
    const auto textMiddle = [](KeypadTest& t) {
        QScrollBar* bar = static_cast<QTextEdit*>(t.Child("edit"))->verticalScrollBar();
        bar->setValue(bar->maximum() / 2);
    };
    const std::vector<Case> cases = {
        {"GridScreen", "b00", {Qt::Key_Right}, "b01"},
        {"GridScreen", "b02", {Qt::Key_Right}, "b00"},  // wraps to the row's leftmost
        {"GridScreen", "b00", {Qt::Key_Left}, "b02"},
        {"GridScreen", "b00", {Qt::Key_Down}, "b10"},
        {"GridScreen", "b11", {Qt::Key_Up}, "b01"},
        {"GridScreen", "b21", {Qt::Key_Down}, "edit"},
        {"GridScreen", "bSide", {Qt::Key_Left}, "edit"},
        {"GridScreen", "btnBack", {Qt::Key_Down}, "b00"},  // wraps to the top
        {"GridScreen", "b00", {Qt::Key_Up}, "btnBack"},    // wraps to the lowest within 20 pixels
        {"GridScreen", "b11", {Qt::Key_Minus}, "btnMenu"},  // lowest, then rightmost
        {"GridScreen", "btnMenu", {Qt::Key_Plus}, "b00"},
        // A text edit at its right end absorbs the first right key; at its left end the first
        // left key after start-up already moves on; in between it scrolls itself.
        {"GridScreen", "edit", {Qt::Key_Right}, "edit", textEnd},
        {"GridScreen", "edit", {Qt::Key_Right, Qt::Key_Right}, "bSide", textEnd},
        {"GridScreen", "edit", {Qt::Key_Left}, "bSide"},
        {"GridScreen", "edit", {Qt::Key_Up}, "edit", textMiddle},
        // A list's current row takes the focus for up and down and keeps it.
        {"ListScreen", "btnOk", {Qt::Key_Up}, "row1"},
        {"ListScreen", "btnOk", {Qt::Key_Down}, "row1"},
        {"ListScreen", "row1", {Qt::Key_Down}, "row1"},
        // A scroll area is searched first; past its last control the search goes on outside.
        {"ScrollScreen", "s0", {Qt::Key_Down}, "s1"},
        {"ScrollScreen", "s1", {Qt::Key_Up}, "s0"},
        {"ScrollScreen", "s4", {Qt::Key_Down}, "btnBottom"},
        {"ScrollScreen", "s3", {Qt::Key_Plus}, "s0"},
        // Nothing to move to: plus on a screen without controls.
        {"NoSuchLayout", nullptr, {Qt::Key_Plus}, "screen"},
    };
    for (const Case& c : cases) {
        Open(c.layout);
        if (c.focused != nullptr)
            Focus(c.focused);
        if (c.setUp)
            c.setUp(*this);
        for (int key : c.keys)
            Key(key);
        EXPECT_EQ(Focused(), c.expected) << c.layout << " from " << (c.focused ? c.focused : "nothing") << ", "
                                         << c.keys.size() << " key(s) " << std::hex << c.keys.front();
    }
}

TEST_F(KeypadTest, AFreshScreenFocusesItsTopLeftControl)
{
    Open("GridScreen");
    EXPECT_EQ(Focused(), "b00");
    EXPECT_EQ(screen_->FocusedWidget(), Child("b00"));
    EXPECT_EQ(screen_->FindNextFocus(nullptr, Qt::Key_Down), Child("b00"));
}

TEST_F(KeypadTest, EnterNeedsItsPressEscapeAndTheMenuKeysDoNot)
{
    Open("GridScreen");
    Focus("b12");
    Release(Qt::Key_Return);
    EXPECT_TRUE(clicks_.empty());
    Press(Qt::Key_Return);
    Release(Qt::Key_Return, true);  // an autorepeated release does not count
    EXPECT_TRUE(clicks_.empty());
    Release(Qt::Key_Return);
    Release(Qt::Key_Return);  // used up by the first release
    Release(Qt::Key_Escape);
    Press(Qt::Key_F1);
    Press(Qt::Key_Alt, true);
    EXPECT_EQ(clicks_, (std::vector<std::string> {"b12", "btnBack", "btnMenu"}));

    // A disabled "btnBack" is not replaced by anything.
    clicks_.clear();
    Child("btnBack")->setEnabled(false);
    Release(Qt::Key_Escape);
    EXPECT_TRUE(clicks_.empty());
}

TEST_F(KeypadTest, EdgeButtonsTakeTheKeysThatFindNothing)
{
    Open("GridScreen");
    screen_->SetHorizontalOnly(true);
    Focus("b11");
    Key(Qt::Key_Up);  // horizontal only: no search
    EXPECT_EQ(Focused(), "b11");
    Key(Qt::Key_Right);
    EXPECT_EQ(Focused(), "b12");

    Open("FixtureScreen");  // one control: nothing to move to either way
    Focus("btnBack");
    Key(Qt::Key_Right);
    EXPECT_TRUE(clicks_.empty());
    screen_->SetEdgeButtons(true);
    Key(Qt::Key_Right);
    Key(Qt::Key_Left);
    Release(Qt::Key_Left, true);  // autorepeated: not clicked
    EXPECT_EQ(Focused(), "btnBack");
    EXPECT_EQ(clicks_, (std::vector<std::string> {"btnGo", "btnMap"}));
}

TEST_F(KeypadTest, EnterActivatesTheListThatHoldsTheFocus)
{
    Open("NoSuchLayout");
    auto* list = new CvnList(screen_);
    list->setGeometry(0, 0, 240, 150);
    for (int row = 0; row < 3; ++row) {
        auto* item = new QListWidgetItem(list);
        item->setSizeHint(QSize(200, 40));
        auto* button = new QPushButton(QStringLiteral("row %1").arg(row));
        button->setObjectName(QStringLiteral("row%1").arg(row));
        list->setItemWidget(item, button);
    }
    list->setCurrentRow(2);
    auto* rows = new QStringListModel(QStringList {QStringLiteral("a"), QStringLiteral("b")});
    auto* virtualList = new CvnVirtualList(screen_);
    virtualList->setModel(rows);
    virtualList->setGeometry(0, 160, 240, 100);
    virtualList->setCurrentIndex(rows->index(1));
    list->show();
    virtualList->show();
    std::vector<std::string> activated;
    QObject::connect(list, &QAbstractItemView::clicked,
                     [&](const QModelIndex& index) { activated.push_back("list " + std::to_string(index.row())); });
    QObject::connect(virtualList, &QAbstractItemView::clicked, [&](const QModelIndex& index) {
        activated.push_back("virtual " + std::to_string(index.row()));
    });
    QObject::connect(static_cast<QAbstractButton*>(Child("row2")), &QAbstractButton::clicked,
                     [&] { activated.push_back("row button"); });

    Focus("row2");
    Key(Qt::Key_Return);
    screen_->SetFocusedWidget(virtualList);
    Key(Qt::Key_Return);
    EXPECT_EQ(activated, (std::vector<std::string> {"list 2", "virtual 1"}));
    rows->setParent(screen_);
}

TEST_F(KeypadTest, ChildHelpersActOnNamedChildrenAndSkipMissingOnes)
{
    Open("FixtureScreen");
    auto* text = new CvnTextBox(screen_);
    text->setObjectName(QStringLiteral("txtName"));
    for (const char* name : {"statusBar", "panelBottom"}) {
        auto* bar = new QWidget(screen_);
        bar->setObjectName(QString::fromLatin1(name));
        bar->show();
    }
    int clicked = 0;
    QObject probe;
    EXPECT_FALSE(TescaBaseScreen::ConnectClicked(screen_, QStringLiteral("btnMissing"), &probe, SLOT(deleteLater())));
    EXPECT_FALSE(TescaBaseScreen::ConnectWidget(screen_, QStringLiteral("btnBack"), SIGNAL(noSuchSignal()), &probe,
                                                SLOT(deleteLater())));
    auto* back = static_cast<QAbstractButton*>(Child("btnBack"));
    QObject::connect(back, &QAbstractButton::clicked, [&clicked] { ++clicked; });
    EXPECT_TRUE(TescaBaseScreen::ConnectClicked(screen_, QStringLiteral("btnBack"), back, SLOT(hide())));
    back->click();
    EXPECT_EQ(clicked, 1);
    EXPECT_FALSE(back->isVisible());

    TescaBaseScreen::SetWidgetVisible(screen_, QStringLiteral("btnBack"), true);
    EXPECT_TRUE(back->isVisible());
    TescaBaseScreen::SetWidgetHidden(screen_, QStringLiteral("btnBack"), true);
    EXPECT_FALSE(back->isVisible());
    TescaBaseScreen::SetWidgetShown(screen_, QStringLiteral("btnBack"), true);
    EXPECT_TRUE(back->isVisible());
    TescaBaseScreen::SetWidgetText(screen_, QStringLiteral("txtName"), QStringLiteral("Named"));
    EXPECT_EQ(text->content(), "Named");
    TescaBaseScreen::SetWidgetText(screen_, QStringLiteral("txtMissing"), QStringLiteral("ignored"));
    TescaBaseScreen::HideBottomBars(screen_);
    EXPECT_FALSE(Child("statusBar")->isVisible());
    EXPECT_FALSE(Child("panelBottom")->isVisible());

    // A language change sets the layout's texts again.
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(screen_, &change);
    EXPECT_EQ(static_cast<QLabel*>(Child("title"))->text(), "A again");
}

TEST_F(KeypadTest, ExecReturnsTheExitCodeAndZeroWhenTheScreenGoes)
{
    struct Case {
        const char* what;
        std::function<void(TescaBaseScreen*)> inside;
        int expected;
    };
    int nested = 0;
    const std::vector<Case> cases = {
        {"exitExec", [](TescaBaseScreen* s) { s->exitExec(7); }, 7},
        {"closed", [](TescaBaseScreen* s) { s->close(); }, 0},
        {"deleted", [](TescaBaseScreen* s) { delete s; }, 0},
        {"a second Exec meanwhile",
         [&nested](TescaBaseScreen* s) {
             nested = s->Exec();
             s->exitExec(3);
         },
         3},
    };
    for (const Case& c : cases) {
        QPointer<TescaBaseScreen> screen = new TescaBaseScreen(nullptr, host_, false);
        QTimer::singleShot(0, screen, [&c, &screen] { c.inside(screen); });
        EXPECT_EQ(screen->Exec(), c.expected) << c.what;
        if (!screen.isNull()) {
            EXPECT_FALSE(screen->isVisible()) << c.what;
            delete screen;
        }
    }
    EXPECT_EQ(nested, -1);
}

// Up and down search the nearest area that scrolls vertically, also through an inner area
// that scrolls only sideways, and scroll the control they reach into view.
TEST_F(KeypadTest, UpAndDownSearchTheAreaThatScrollsVertically)
{
    delete screen_;
    screen_ = new TescaBaseScreen(nullptr, host_, false);
    screen_->resize(240, 320);
    auto* outer = new QScrollArea(screen_);
    outer->setGeometry(0, 0, 240, 200);
    auto* page = new QWidget;
    page->resize(220, 800);
    auto* inner = new QScrollArea(page);
    inner->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    inner->setGeometry(0, 0, 220, 60);
    auto* row = new QWidget;
    row->resize(400, 40);
    auto* top = new QPushButton(QStringLiteral("top"), row);
    top->setObjectName(QStringLiteral("top"));
    top->setGeometry(10, 5, 80, 30);
    inner->setWidget(row);
    auto* low = new QPushButton(QStringLiteral("low"), page);
    low->setObjectName(QStringLiteral("low"));
    low->setGeometry(10, 600, 80, 30);
    outer->setWidget(page);
    screen_->show();
    QCoreApplication::processEvents();

    const auto inView = [outer](const QWidget* widget) {
        const QRect shown(widget->mapTo(outer->viewport(), QPoint(0, 0)), widget->size());
        return outer->viewport()->rect().contains(shown);
    };
    Focus("top");
    ASSERT_EQ(Focused(), "top");
    Key(Qt::Key_Down);
    EXPECT_EQ(Focused(), "low");
    EXPECT_TRUE(inView(low));
    Key(Qt::Key_Up);
    EXPECT_EQ(Focused(), "top");
    EXPECT_TRUE(inView(top));
}

// On a keypad model a screen that takes the focus gives it on to what is open over it: the
// context menu, the message box, the brightness pop-up; the later of them wins.
TEST_F(KeypadTest, AScreenTakingTheFocusGivesItToWhatIsOpenOverIt)
{
    struct Case {
        const char* name;
        bool menu;
        bool box;
        bool brightness;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"nothing open", false, false, false, "b00"},
        {"context menu", true, false, false, "menu"},
        {"message box", false, true, false, "box"},
        {"brightness pop-up", false, false, true, "brightness"},
        {"message box and brightness pop-up", true, true, true, "brightness"},
    };
    CorvanaControls::SetKeypadNavigation(true);
    for (const Case& c : cases) {
        Open("GridScreen");
        const auto over = [this](const char* name) {
            auto* widget = new QWidget(host_);
            widget->setObjectName(QString::fromLatin1(name));
            widget->setFocusPolicy(Qt::StrongFocus);
            widget->setGeometry(20, 20, 100, 60);
            widget->show();
            return widget;
        };
        QWidget* menu = over("menu");
        QWidget* box = over("box");
        QWidget* brightness = over("brightness");
        SetOpenContextMenu(c.menu ? menu : nullptr);
        SetOpenMessageBox(c.box ? box : nullptr);
        SetShownBrightnessPopup(c.brightness ? brightness : nullptr);
        QFocusEvent focusIn(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
        QCoreApplication::sendEvent(screen_, &focusIn);
        EXPECT_EQ(Focused(), c.expected) << c.name;
        delete menu;
        delete box;
        delete brightness;
    }
    CorvanaControls::SetKeypadNavigation(false);
    EXPECT_EQ(ShownBrightnessPopup(), nullptr);
}

// A screen shown again after one of its list's rows opened another screen gives the focus back
// to that row: the list stays on the page the person left it on, on both kinds of model.
TEST_F(KeypadTest, AListShownAgainKeepsTheRowThatWasTouched)
{
    for (const bool keypad : {false, true}) {
        SCOPED_TRACE(keypad ? "keypad" : "touch");
        CorvanaControls::SetKeypadNavigation(keypad);
        Open("NoSuchLayout");
        auto* list = new CvnList(screen_);
        list->setGeometry(0, 54, 240, 264);
        for (int row = 0; row < 12; ++row) {
            auto* button = new QPushButton(QStringLiteral("row %1").arg(row));
            button->setObjectName(QStringLiteral("row%1").arg(row));
            button->setGeometry(0, 0, 231, 53);
            list->AddWidgetItem(button);
        }
        list->show();
        screen_->hide();
        screen_->show();
        QCoreApplication::processEvents();
        list->scrollToBottom();
        QCoreApplication::processEvents();
        QWidget* touched = Child("row10");
        ASSERT_NE(touched, nullptr);
        ASSERT_TRUE(touched->isVisible());
        QTest::mouseClick(touched, Qt::LeftButton);
        const int scrolled = list->verticalScrollBar()->value();
        ASSERT_GT(scrolled, 0);
        // The row opened a screen in the list's place, which is left again.
        screen_->hide();
        screen_->show();
        QCoreApplication::processEvents();
        EXPECT_EQ(Focused(), "row10");
        EXPECT_EQ(list->currentRow(), 10);
        EXPECT_EQ(list->verticalScrollBar()->value(), scrolled) << "the list went back to its first page";
    }
    CorvanaControls::SetKeypadNavigation(false);
}

// On a keypad model the touch bars of a screen's layout stay hidden, also for a screen made
// anew inside a hidden flow (a list rebuilt behind its details) and shown when the flow shows.
TEST_F(KeypadTest, ABottomBarStaysHiddenOnAScreenMadeInsideAHiddenFlow)
{
    // The bar comes with the layout, as the screens' layouts bring theirs.
    struct BarScreen : TescaBaseScreen {
        explicit BarScreen(QWidget* parent) : TescaBaseScreen(nullptr, parent, false)
        {
            SetLayoutName(QStringLiteral("FixtureScreen"));
        }
        void OnLayoutLoaded() override
        {
            auto* bar = new QWidget(findChild<QWidget*>(ProxyName()));
            bar->setObjectName(QStringLiteral("statusBar"));
            bar->setGeometry(0, 270, 240, 50);
        }
    };
    CorvanaControls::SetKeypadNavigation(true);
    AppScreen flow(host_);  // a flow: a screen without a layout of its own
    flow.resize(240, 320);
    flow.show();
    auto* first = new BarScreen(&flow);
    first->show();
    flow.hide();
    auto* again = new BarScreen(&flow);
    again->show();
    first->close();
    flow.show();
    QCoreApplication::processEvents();
    CorvanaControls::SetKeypadNavigation(false);
    ASSERT_TRUE(again->isVisible());
    QWidget* bar = again->findChild<QWidget*>(QStringLiteral("statusBar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->isVisible());
}

// A screen paints all of itself: the resource manager's background where there is one, else
// black, never what was shown there before.
TEST_F(KeypadTest, AScreenPaintsItsBackgroundOrBlackBehindItsChildren)
{
    QWidget below(host_);
    below.setAutoFillBackground(true);
    QPalette palette = below.palette();
    palette.setColor(QPalette::Window, Qt::red);
    below.setPalette(palette);
    below.resize(240, 320);
    below.show();
    TescaBaseScreen screen(nullptr, host_, false);
    screen.resize(240, 320);
    screen.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(host_->grab(screen.geometry()).toImage().pixelColor(120, 300), QColor(Qt::black));
    cvnUICoreTesting::InstallPlainBackground();
    screen.update();
    QCoreApplication::processEvents();
    EXPECT_EQ(host_->grab(screen.geometry()).toImage().pixelColor(120, 300), QColor(0x20, 0x30, 0x48));
    cvnUICoreTesting::RemovePlainBackground();
}

}  // namespace
