// Calls by signature, the click forwarder, the shell's wait screen, the combo fillers, the
// visible rows of a virtual list and the time record.
#include "CMessageBoxImpl.h"
#include "ScrollButtonsWidget.h"
#include "CvnDashboardDataField.h"
#include "CvnDashboardDataFieldsBar.h"
#include "CvnMapControl.h"
#include "CvnVirtualList.h"
#include "HeaderItems.h"
#include "cvnCompass.h"
#include "ResourceManager.h"
#include "TescaBaseScreen.h"
#include "TescaTitleBar.h"
#include "TescaWindowMessages.h"
#include "UIFlowMngr.h"
#include "UIResourceManager.h"
#include "UiHelpers.h"
#include "testing/cvnHostWindowTesting.h"

#include <QComboBox>
#include <QDateTime>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStringListModel>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

class Target : public QObject {
    Q_OBJECT
public:
    std::vector<std::string> calls;
public slots:
    void Ping() { calls.push_back("Ping"); }
    void Add(int a, int b) { calls.push_back("Add " + std::to_string(a + b)); }
    void QueryInterface(QWidget** widget)
    {
        calls.push_back("QueryInterface");
        *widget = nullptr;
    }
    void onMouseButtonRelease() { calls.push_back("release"); }
    void onMouseButtonPress() { calls.push_back("press"); }
};

TEST(InvokeBySignatureTest, FindsTheMethodByItsSignatureInNormalFormOnly)
{
    Target target;
    QWidget probe;
    QWidget* widget = &probe;
    const int five = 5;
    const int two = 2;
    struct Case {
        const char* signature;
        bool called;
    };
    const std::vector<Case> cases = {
        {"1", false},
        {"", false},
        {nullptr, false},
        {"1Missing()", false},
        {"1Ping()", true},
        {"1QueryInterface(QWidget**)", true},
        // Not in normal form: refused, nothing called.
        {"1 Ping ( )", false},
        {"1Ping( )", false},
        {"1QueryInterface( QWidget * * )", false},
        {"1QueryInterface(QWidget **)", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InvokeBySignature(&target, c.signature, Q_ARG(QWidget**, &widget)), c.called)
            << (c.signature ? c.signature : "(null)");
    EXPECT_EQ(target.calls, (std::vector<std::string> {"Ping", "QueryInterface"}));
    EXPECT_EQ(widget, nullptr);

    // More arguments than parameters: still called, with the ones it takes.
    target.calls.clear();
    EXPECT_TRUE(InvokeBySignature(&target, "1Add(int,int)", Q_ARG(int, five), Q_ARG(int, two), Q_ARG(int, five)));
    EXPECT_FALSE(InvokeBySignature(nullptr, "1Ping()"));
    EXPECT_EQ(target.calls, (std::vector<std::string> {"Add 7"}));
}

// Every signature text the project calls by, against the class that answers it. A row is
// added with each call site; a misspelt or renamed slot fails here.
TEST(InvokeBySignatureTest, EverySignatureOfTheProjectResolves)
{
    RegisterSignatureArgumentTypes();
    const std::vector<std::pair<const QMetaObject*, const char*>> signatures = {
        {&TescaBaseScreen::staticMetaObject, "1GetFocusedWidget(QWidget**)"},
        {&TescaBaseScreen::staticMetaObject, "1SetFocusedWidget(QWidget*)"},
        {&TescaBaseScreen::staticMetaObject, "1exitExec(int)"},
        {&UIFlowMngr::staticMetaObject, "1SendBackEvent()"},
        {&UIFlowMngr::staticMetaObject, "1HideAllExceptThis()"},
        {&UIFlowMngr::staticMetaObject, "1OnOtherWindowClosed()"},
        {&UIFlowMngr::staticMetaObject, "1OnBackEventHide(UIFlowMngr*)"},
        {&UIFlowMngr::staticMetaObject, "1OnBackEventClose(UIFlowMngr*)"},
        {&UIFlowMngr::staticMetaObject, "2BackEvent(UIFlowMngr*)"},
        {&cvnCompass::staticMetaObject, "1onSunMoonPos(cvnSunMoonAzEl_t)"},
        {&UIResourceManager::staticMetaObject, "1ReloadLayout(int,int)"},
        {&ResourceManager::staticMetaObject, "1onPlayWidgetSound(QString)"},
        {&ResourceManager::staticMetaObject, "1OnDataArrived(int,int)"},
        {&CMessageBoxImpl::staticMetaObject, "1OnResult(int,QVariant)"},
        {&ResourceManager::staticMetaObject, "1PlayClickSound(int,bool)"},
        {&ScrollButtonsWidget::staticMetaObject, "1onMouseButtonRelease()"},
        {&ScrollButtonsWidget::staticMetaObject, "1onMouseButtonPress()"},
        {&QWidget::staticMetaObject, "1hide()"},
        {&QWidget::staticMetaObject, "1show()"},
        {&TescaTitleBar::staticMetaObject, "1onSatelliteStatus(double)"},
        {&TescaTitleBar::staticMetaObject, "1onCurrentTime(QString)"},
        {&TescaTitleBar::staticMetaObject, "1onBatteryLevel(double)"},
        {&TescaTitleBar::staticMetaObject, "1onBrightnessData(bool)"},
        {&TescaTitleBar::staticMetaObject, "1onTrackRecordingStateData(bool)"},
        {&TescaTitleBar::staticMetaObject, "1updateDOE(int)"},
        {&TrackHeaderProvider::staticMetaObject, "2NameChangeClicked()"},
        {&TrackHeaderProvider::staticMetaObject, "2ColorChangeClicked()"},
        {&CvnDashboardDataFieldsBar::staticMetaObject, "2dataFieldTypeChanged(int,CvnDataFieldUtility::TDataType)"},
        {&CvnMapControl::staticMetaObject, "1SetMapViewInterface(IMapView*)"},
    };
    for (const auto& [meta, signature] : signatures) {
        const QByteArray normalised = QMetaObject::normalizedSignature(signature + 1);
        EXPECT_EQ(normalised, QByteArray(signature + 1)) << signature << " is not in normal form";
        EXPECT_GE(meta->indexOfMethod(normalised.constData()), 0) << meta->className() << "::" << signature;
    }
    // The field hands the provider its slot with a blank; the provider's connect normalises it.
    const QByteArray fieldSlot = QMetaObject::normalizedSignature(CvnDashboardDataField::kValueSlot + 1);
    EXPECT_GE(CvnDashboardDataField::staticMetaObject.indexOfMethod(fieldSlot.constData()), 0) << fieldSlot.constData();
    // The flows declare their answer to the field type list with QVector; it is asked for by the
    // normal form, which spells it QList.
    EXPECT_EQ(QMetaObject::normalizedSignature("QueryInterface(QVector<CvnDataFieldUtility::TDataType>*)"),
              QByteArray("QueryInterface(QList<CvnDataFieldUtility::TDataType>*)"));
    CvnDataFieldUtility::RegisterMetaType();
    for (const char* type : {"QWidget*", "QWidget**", "UIFlowMngr*", "cvnSunMoonAzEl_t", "SMessageBoxData",
                             "ContextMenuItem*", "CvnDataFieldUtility::TDataType", "IMapView*",
                             "QList<CvnDataFieldUtility::TDataType>*"})
        EXPECT_TRUE(QMetaType::fromName(type).isValid()) << type;
}

TEST(ClickForwarderTest, PressesAndReleasesInsideReachTheOwner)
{
    QWidget widget;
    widget.resize(50, 50);
    struct Case {
        const char* release;
        const char* press;
        bool consume;
        QEvent::Type type;
        QPoint at;
        bool filtered;
        std::vector<std::string> calls;
    };
    const std::vector<Case> cases = {
        {"1onMouseButtonRelease()", nullptr, true, QEvent::MouseButtonRelease, {10, 10}, true, {"release"}},
        {"1onMouseButtonRelease()", nullptr, false, QEvent::MouseButtonRelease, {10, 10}, false, {"release"}},
        {"1onMouseButtonRelease()", "", true, QEvent::MouseButtonPress, {10, 10}, false, {}},
        {nullptr, "1onMouseButtonPress()", true, QEvent::MouseButtonDblClick, {10, 10}, true, {"press"}},
        {"1onMouseButtonRelease()", "1onMouseButtonPress()", true, QEvent::MouseButtonRelease, {60, 10}, false, {}},
    };
    for (const Case& c : cases) {
        Target owner;
        ClickForwarder forwarder(&owner, c.release, c.press, c.consume);
        forwarder.setParent(&owner);
        QMouseEvent event(c.type, QPointF(c.at), QPointF(c.at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QObject* filter = &forwarder;
        EXPECT_EQ(filter->eventFilter(&widget, &event), c.filtered) << c.type << " at " << c.at.x();
        EXPECT_EQ(owner.calls, c.calls);
        forwarder.setParent(nullptr);
    }
    EXPECT_FALSE(InstallClickForwarder(nullptr, &widget, "1Ping()", nullptr, true));
}

class WaitScreenTest : public cvnHostTesting::WindowTest {};

TEST_F(WaitScreenTest, NestedPairsPostOneShowAndOneHide)
{
    // Without the shell's window nothing is sent, and the pair still balances.
    ShellWaitScreen::Hide(ShellWaitScreen::Show());

    std::vector<std::pair<uint32_t, cvnHost::WParam>> received;
    auto window = cvnHost::Window::Create(kWaitScreenWindowClass,
                                          [&](cvnHost::WindowHandle, uint32_t message, cvnHost::WParam w,
                                              cvnHost::LParam) -> cvnHost::LResult {
                                              received.emplace_back(message, w);
                                              return 0;
                                          });
    ASSERT_NE(window, nullptr);
    const ShellWaitScreen::Token outer = ShellWaitScreen::Show();
    const ShellWaitScreen::Token inner = ShellWaitScreen::Show();
    EXPECT_EQ(outer, ShellWaitScreen::Token::Outer);
    EXPECT_EQ(inner, ShellWaitScreen::Token::Nested);
    ShellWaitScreen::Hide(inner);
    ShellWaitScreen::Hide(outer);
    ASSERT_TRUE(PumpUntil(*window, [&] { return received.size() >= 2; }));
    const uint32_t message = WindowMessages().waitScreen;
    EXPECT_EQ(received, (std::vector<std::pair<uint32_t, cvnHost::WParam>> {{message, 1}, {message, 2}}));
}

TEST(ComboFillerTest, TextsAndValues)
{
    QComboBox combo;
    const QStringList three = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    struct Case {
        QStringList texts;
        QList<int> values;
        int current;
        int count;
        bool enabled;
        int index;
    };
    const std::vector<Case> cases = {
        {three, {1, 2}, 2, 0, false, -1},    // lengths differ
        {{}, {}, 0, 0, false, -1},           // nothing to offer
        {three, {4, 5, 4}, 4, 3, true, 2},   // the last matching value
        {three, {4, 5, 6}, 9, 3, true, 0},   // no match
    };
    for (const Case& c : cases) {
        FillComboBoxWithValues(&combo, c.texts, c.values, c.current);
        EXPECT_EQ(combo.count(), c.count);
        EXPECT_EQ(combo.isEnabled(), c.enabled);
        EXPECT_EQ(combo.currentIndex(), c.index);
    }
    EXPECT_EQ(combo.itemData(1).toInt(), 5);
    FillComboBox(&combo, three, 7);
    EXPECT_EQ(combo.currentIndex(), 0);
    EXPECT_FALSE(combo.itemData(0).isValid());
    FillComboBox(&combo, three, 2);
    EXPECT_EQ(combo.currentIndex(), 2);
    FillComboBox(nullptr, three, 0);
}

TEST(VisibleRowsTest, ByTheRowHeightAndNeverByZero)
{
    CvnVirtualList list;
    QStringListModel model;
    list.setModel(&model);
    list.resize(100, 100);
    list.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list.show();
    int first = 9;
    int count = 9;
    GetVisibleRows(&list, &first, &count);
    EXPECT_EQ(first, -1);
    EXPECT_EQ(count, 0);

    QStringList rows;
    for (int i = 0; i < 50; ++i)
        rows << QString::number(i);
    model.setStringList(rows);
    // No row height yet: every row counts as shown rather than a division by zero.
    GetVisibleRows(&list, &first, &count);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(count, 50);

    list.SetItemHeight(20);
    list.verticalScrollBar()->setRange(0, 1000);
    struct Case {
        int position;
        int first;
    };
    for (const Case c : {Case {0, 0}, Case {9, 0}, Case {10, 1}, Case {30, 2}, Case {41, 2}}) {
        list.verticalScrollBar()->setValue(c.position);
        GetVisibleRows(&list, &first, &count);
        EXPECT_EQ(first, c.first) << c.position;
        EXPECT_EQ(count, 5);
    }
    list.resize(100, 111);  // 5 rows and more than half of one
    GetVisibleRows(&list, &first, &count);
    EXPECT_EQ(count, 6);
}

TEST(SystemTimeTest, TheDayOfWeekStaysAsItWas)
{
    SystemTime time;
    time.dayOfWeek = 6;
    time.milliseconds = 999;
    DateTimeToSystemTime(QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58, 123)), &time);
    EXPECT_EQ(time.year, 2024);
    EXPECT_EQ(time.month, 2);
    EXPECT_EQ(time.day, 29);
    EXPECT_EQ(time.hour, 23);
    EXPECT_EQ(time.minute, 59);
    EXPECT_EQ(time.second, 58);
    EXPECT_EQ(time.milliseconds, 0);
    EXPECT_EQ(time.dayOfWeek, 6);
}

}  // namespace

#include "UiHelpersTest.moc"
