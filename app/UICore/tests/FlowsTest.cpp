// The flow registry, back navigation, the main frame's switches and both freeze guards.
#include "TescaBaseScreen.h"
#include "cvnHostProgram.h"
#include "cvnScreenFixture.h"
#include "cvnWidgetTesting.h"

#include <QPointer>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

std::vector<std::string> g_log;

class TestFlow : public UIFlowMngr {
    Q_OBJECT
public:
    explicit TestFlow(bool persistent) : m_persistent(persistent) {}
    void Start() override { g_log.push_back("start " + objectName().toStdString()); }
    bool IsPersistent() override { return m_persistent; }

public slots:
    void OnMap() { g_log.push_back("OnMap " + objectName().toStdString()); }
    void ShowMainScreen() { g_log.push_back("ShowMainScreen " + objectName().toStdString()); }

private:
    bool m_persistent;
};

class FlowTest : public cvnUICoreTesting::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        g_log.clear();
        std::filesystem::create_directories(Host("HDD"));
        UseLibraryA();
        frame_ = Frame();
        for (const char* type : {"WptFlow", "ToolsFlow", "MainMenuFlow", "MessageBoxFlow"})
            RegisterFlowFactory(QString::fromLatin1(type), [] { return new TestFlow(false); });
        for (const char* type : {"MapFlow", "AlarmFlow"})
            RegisterFlowFactory(QString::fromLatin1(type), [] { return new TestFlow(true); });
        RegisterFlowFactory(QStringLiteral("NullFlow"), [] { return nullptr; });
    }
    static UIFlowMngr* Flow(const char* type, const char* instance, bool start = false, QWidget* hide = nullptr)
    {
        return GetOrCreateFlow(QString::fromLatin1(type), QString::fromLatin1(instance), start, hide);
    }
    std::vector<std::string> FreezeLines() const
    {
        std::vector<std::string> lines;
        std::ifstream in(Host("HDD/UI_freezes.log"));
        for (std::string line; std::getline(in, line);)
            if (!line.empty())
                lines.push_back(line.substr(line.find('\t') + 1));
        return lines;
    }
    // Alive and visible, alive and hidden, or closed.
    static std::string State(const QPointer<UIFlowMngr>& flow)
    {
        if (flow.isNull() || !flow->IsAlive())
            return "closed";
        return flow->isVisible() ? "shown" : "hidden";
    }

    TescaMainFrame* frame_ = nullptr;
};

TEST_F(FlowTest, RegistryCases)
{
    struct Case {
        const char* what;
        std::function<std::string()> run;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"a live flow is reused whatever the type",
         [] { return std::string(Flow("WptFlow", "Main") == Flow("ToolsFlow", "Main") ? "same" : "other"); }, "same"},
        {"a closed flow is replaced under its name, and the successor is reused",
         [] {
             UIFlowMngr* old = Flow("WptFlow", "Closing");
             old->close();
             UIFlowMngr* successor = Flow("WptFlow", "Closing");
             const bool reused = Flow("WptFlow", "Closing") == successor;
             return std::string(successor != old && successor->IsAlive() && reused ? "replaced" : "kept") +
                    " " + successor->objectName().toStdString();
         },
         "replaced Closing"},
        {"unknown and null-making types give nothing",
         [] {
             return std::string(Flow("OneTouchFlow", "One") == nullptr && Flow("MediaFlow", "Media") == nullptr &&
                                        Flow("NullFlow", "Null") == nullptr
                                    ? "none"
                                    : "some");
         },
         "none"},
        {"FindFlow ignores the type",
         [] {
             UIFlowMngr* box = Flow("MessageBoxFlow", "MessageBoxFlow");
             return std::string(FindFlow(QStringLiteral("Anything"), QStringLiteral("MessageBoxFlow")) == box ? "found"
                                                                                                            : "missed");
         },
         "found"},
        {"start false leaves the widget to hide alone; start true starts, then hides it",
         [this] {
             QWidget widget(frame_);
             widget.show();
             Flow("WptFlow", "Lazy", false, &widget);
             const bool afterLazy = widget.isVisible();
             Flow("WptFlow", "Started", true, &widget);
             return std::string(afterLazy ? "visible" : "hidden") + " " + (widget.isVisible() ? "visible" : "hidden") +
                    " " + g_log.back();
         },
         "visible hidden start Started"},
    };
    for (const Case& c : cases) {
        g_log.clear();
        EXPECT_EQ(c.run(), c.expected) << c.what;
    }
}

TEST_F(FlowTest, TheFrameBuildsFromItsClassNameWithoutARootWidget)
{
    frame_->SetLayoutName(QStringLiteral("FixtureScreen"));  // not used by a frame
    EXPECT_TRUE(frame_->IsLayoutLoaded());
    cvnWidgetTesting::SaveScreenshot(*host_, QStringLiteral("main_frame"));
    EXPECT_NE(frame_->findChild<QWidget*>(QStringLiteral("frameTitle")), nullptr);
    EXPECT_EQ(frame_->findChild<QWidget*>(QStringLiteral("TescaMainFrame240x320_proxy")), nullptr);
    frame_->UnloadLayout();  // keeps what it built
    EXPECT_NE(frame_->findChild<QWidget*>(QStringLiteral("frameTitle")), nullptr);
    ASSERT_TRUE(host_->SetLayoutLibrary(cvnUICoreTesting::kLibraryA, 320, 240));
    EXPECT_EQ(frame_->LayoutSuffix(), "320x240");
}

TEST_F(FlowTest, ExclusiveClosesEveryFlowThatIsNotPersistent)
{
    QPointer<UIFlowMngr> map = Flow("MapFlow", "MainMapFlow");
    QPointer<UIFlowMngr> alarm = Flow("AlarmFlow", "Alarm");
    QPointer<UIFlowMngr> wpt = Flow("WptFlow", "MainWptFlow");
    QPointer<UIFlowMngr> tools = Flow("ToolsFlow", "MainToolsFlow");
    // Started by the flow that is shown: closed all the same.
    QPointer<UIFlowMngr> nested = new TestFlow(false);
    nested->setParent(tools);
    nested->setObjectName(QStringLiteral("Nested"));

    EXPECT_EQ(ShowFlowExclusive(QStringLiteral("ToolsFlow"), QStringLiteral("MainToolsFlow")), tools.data());
    EXPECT_EQ(State(map), "hidden");
    EXPECT_EQ(State(alarm), "hidden");
    EXPECT_EQ(State(wpt), "closed");
    EXPECT_EQ(State(nested), "closed");
    EXPECT_EQ(State(tools), "shown");
    EXPECT_EQ(GetTopVisibleFlow(), tools.data());
    RunEvents();
    EXPECT_TRUE(wpt.isNull());
}

TEST_F(FlowTest, BackEventsHideOrCloseTheReturningFlow)
{
    UIFlowMngr* caller = Flow("WptFlow", "Caller");
    QPointer<UIFlowMngr> hidden = Flow("ToolsFlow", "Hidden");
    QPointer<UIFlowMngr> closed = Flow("ToolsFlow", "Closed");
    caller->hide();
    UIFlowMngr::ConnectBackEvent(caller, hidden, 0);
    UIFlowMngr::ConnectBackEvent(caller, hidden, 0);  // still one connection
    UIFlowMngr::ConnectBackEvent(caller, closed, 1);

    hidden->SendBackEvent();
    EXPECT_EQ(State(hidden), "hidden");
    EXPECT_TRUE(caller->isVisible());
    caller->hide();
    hidden->show();
    hidden->SendBackEvent();  // disconnected by the first return
    EXPECT_EQ(State(hidden), "shown");
    EXPECT_FALSE(caller->isVisible());

    closed->SendBackEvent();
    EXPECT_EQ(State(closed), "closed");
    EXPECT_TRUE(caller->isVisible());
}

TEST_F(FlowTest, MainScreenHidesPersistentFlowsAndClosesTheOthers)
{
    QPointer<UIFlowMngr> map = Flow("MapFlow", "MainMapFlow");
    QPointer<UIFlowMngr> wpt = Flow("WptFlow", "MainWptFlow");
    TescaMainFrame::ShowMainScreen();
    QPointer<UIFlowMngr> menu = FindFlow(QString(), QStringLiteral("Main_MainMenuFlow"));
    ASSERT_FALSE(menu.isNull());
    EXPECT_EQ(State(menu), "shown");
    EXPECT_EQ(State(map), "hidden");
    EXPECT_EQ(State(wpt), "closed");
    EXPECT_EQ(g_log, (std::vector<std::string> {"ShowMainScreen Main_MainMenuFlow"}));
}

TEST_F(FlowTest, APressWhereNoScreenShowsReturnsToTheMap)
{
    SetFreezeLogEnabled(true);
    QPointer<UIFlowMngr> map = Flow("MapFlow", "MainMapFlow");
    QPointer<UIFlowMngr> alarm = Flow("AlarmFlow", "Alarm");
    QPointer<UIFlowMngr> wpt = Flow("WptFlow", "MainWptFlow");
    map->hide();
    uint32_t beeps = cvnHost::BeepCount();

    // A flow with a visible screen: nothing happens.
    auto* screen = new TescaBaseScreen(nullptr, wpt, false);
    screen->show();
    QTest::mousePress(wpt, Qt::LeftButton, {}, QPoint(5, 300));
    EXPECT_EQ(State(wpt), "shown");
    EXPECT_EQ(cvnHost::BeepCount(), beeps);

    // The same flow without one: the flow guard.
    screen->hide();
    QTest::mousePress(wpt, Qt::LeftButton, {}, QPoint(5, 300));
    EXPECT_EQ(cvnHost::BeepCount(), beeps + 1);
    EXPECT_EQ(State(wpt), "closed");
    EXPECT_EQ(State(alarm), "shown");
    EXPECT_EQ(State(map), "shown");
    EXPECT_EQ(g_log, (std::vector<std::string> {"OnMap MainMapFlow"}));

    // The bare frame: the frame's guard, unless some screen shows.
    QPointer<UIFlowMngr> tools = Flow("ToolsFlow", "MainToolsFlow");
    auto* toolsScreen = new TescaBaseScreen(nullptr, tools, false);
    toolsScreen->show();
    QTest::mousePress(frame_, Qt::LeftButton, {}, QPoint(5, 300));
    EXPECT_EQ(State(tools), "shown");
    toolsScreen->hide();
    QTest::mousePress(frame_, Qt::LeftButton, {}, QPoint(5, 300));
    EXPECT_EQ(State(tools), "closed");
    EXPECT_EQ(cvnHost::BeepCount(), beeps + 2);
    EXPECT_EQ(g_log.size(), 2u);

    EXPECT_EQ(FreezeLines(), (std::vector<std::string> {
                                 "Flow MainWptFlow(TestFlow) doesn't have visible screens but wasn't hidden! The "
                                 "application was recovered to Map Screen!",
                                 "UI freeze detected! The application was recovered to Map Screen!"}));
}

TEST_F(FlowTest, ShowingAClosedFlowIsReportedNotRefused)
{
    SetFreezeLogEnabled(true);
    QPointer<UIFlowMngr> wpt = Flow("WptFlow", "MainWptFlow");
    wpt->close();
    wpt->show();
    EXPECT_TRUE(wpt->isVisible());
    ASSERT_EQ(FreezeLines().size(), 1u);
    EXPECT_EQ(FreezeLines()[0], "The flow TestFlow(MainWptFlow) is forced to show after closing it will produced UI freeze!");
}

}  // namespace

#include "FlowsTest.moc"
