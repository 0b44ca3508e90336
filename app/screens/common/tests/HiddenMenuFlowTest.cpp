// The hidden service menu: its entries and the slots they call, the auto-test program started
// with its argument in its folder (a stub program on a device root of the test's own) or the
// warning when it is missing, and the receiver settings consumer across openings.
#include "HiddenMenuFlowMngr.h"
#include "HiddenMenuScreens.h"
#include "HiddenSirfSettingScreen.h"
#include "IMmSimulatorSettings.h"
#include "IPlayRecLogSettings.h"
#include "PlayLogMenuScreen.h"
#include "RouteSimulationMenuScreen.h"
#include "ProviderTestBus.h"
#include "SettingsSchema.h"
#include "cvnCSettingValue.h"
#include "cvnSavedSettingsComponent.h"
#include "cvnSettingsStoreStart.h"

#include "AppEnvironment.h"
#include "CvnList.h"
#include "CvnListButton.h"
#include "CvnTextBox.h"
#include "ExecMessageBoxFlow.h"
#include "MessageBoxFlow.h"
#include "SIRFSettingData.h"
#include "SMessageBoxData.h"
#include "ToolsListItem.h"
#include "cvnCommonPopupFixture.h"
#include "cvnHost.h"
#include "cvnPlainBackground.h"

#include <QColor>
#include <QPixmap>
#include <QPointer>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace cvnCommonScreensTesting {

// The flow's side of the menu rows: each slot notes its name.
class HiddenMenuOwner : public QObject {
    Q_OBJECT
public slots:
    void OnHiddenMenuBackClicked() { calls.push_back("OnHiddenMenuBackClicked"); }
    void OnPlayFileClicked() { calls.push_back("OnPlayFileClicked"); }
    void OnRecordFileClicked() { calls.push_back("OnRecordFileClicked"); }
    void OnRouteSimulationClicked() { calls.push_back("OnRouteSimulationClicked"); }
    void OnShowMemory() { calls.push_back("OnShowMemory"); }
    void OnProcessManagerClicked() { calls.push_back("OnProcessManagerClicked"); }
    void OnSirfSettingClicked() { calls.push_back("OnSirfSettingClicked"); }
    void OnAutoTestClicked() { calls.push_back("OnAutoTestClicked"); }
    void OnHiddenRouteState() { calls.push_back("OnHiddenRouteState"); }
    void OnFillUgds() { calls.push_back("OnFillUgds"); }
    void OnShortUgdsTest() { calls.push_back("OnShortUgdsTest"); }
    void OnLargeUgdsTest() { calls.push_back("OnLargeUgdsTest"); }
    void OnAutoTestBackClicked() { calls.push_back("OnAutoTestBackClicked"); }
    void OnRecordMacroClicked() { calls.push_back("OnRecordMacroClicked"); }
    void OnStopRecordingClicked() { calls.push_back("OnStopRecordingClicked"); }
    void OnPlayOnceClicked() { calls.push_back("OnPlayOnceClicked"); }
    void OnPlayLoopClicked() { calls.push_back("OnPlayLoopClicked"); }

public:
    std::vector<std::string> calls;
};

namespace {

// Log settings with one file, counting the plays and stops they are told.
class CountingLogSettings : public IPlayRecLogSettings {
public:
    int GetLogFileList(QStringList& list) override
    {
        list = {QStringLiteral("\\HDD\\Log_001.log")};
        return 5;
    }
    int GetAutoPlayLog() override { return 0; }
    void SetAutoPlayLog(int) override {}
    int GetRePlayLog() override { return 0; }
    void SetRePlayLog(int) override {}
    int GetAutoRecordLog() override { return 0; }
    void SetAutoRecordLog(int) override {}
    QString GetPlayLogName() override { return QString(); }
    void StartLogPlay(const QString& file) override { plays.push_back(file.toStdString()); }
    QString GetRecordLogName(bool) override { return QString(); }
    void SetRecordLogOnOff(const QString&) override {}
    void SetPlayLogOnOff() override { ++stops; }
    void StopLogRecord() override {}
    void PauseLogRecord() override {}
    bool IsLogPlaying() override { return false; }
    int GetRecordLogOnOff() override { return 0; }

    std::vector<std::string> plays;
    int stops = 0;
};

class HiddenMenuTest : public MainFramePopupTest {
protected:
    void SetUp() override
    {
        MainFramePopupTest::SetUp();
        if (HasFatalFailure())
            return;
        RegisterMessageBoxFlow();
        cvnUICoreTesting::InstallPlainBackground();
        std::string pattern = (std::filesystem::temp_directory_path() / "cvnHiddenMenu.XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = std::filesystem::canonical(pattern).string();
        cvnHost::SetDeviceRoot(root_);
    }
    void TearDown() override
    {
        if (MessageBoxFlow* boxes = Boxes())
            boxes->CloseAll();
        RunEvents();
        cvnHost::SetDeviceRoot("");
        if (!root_.empty())
            std::filesystem::remove_all(root_);
        cvnUICoreTesting::RemovePlainBackground();
        MainFramePopupTest::TearDown();
    }

    static MessageBoxFlow* Boxes()
    {
        return qobject_cast<MessageBoxFlow*>(FindFlow(QStringLiteral("MessageBoxFlow"), QStringLiteral("MessageBoxFlow")));
    }
    static void Show(QWidget* screen)
    {
        screen->setGeometry(0, 0, 240, 320);
        screen->show();
        RunEvents();
    }
    static CvnList* List(QWidget* screen) { return screen->findChild<CvnList*>(QStringLiteral("listSettings")); }
    static ToolsListItem* Row(QWidget* screen, int row)
    {
        CvnList* list = List(screen);
        return list != nullptr ? qobject_cast<ToolsListItem*>(list->itemWidget(list->item(row))) : nullptr;
    }
    static std::vector<std::string> Rows(QWidget* screen)
    {
        std::vector<std::string> rows;
        for (int i = 0; List(screen) != nullptr && i < List(screen)->count(); ++i) {
            ToolsListItem* row = Row(screen, i);
            auto* name = row != nullptr ? row->findChild<CvnTextBox*>(QStringLiteral("txtName")) : nullptr;
            rows.push_back(name != nullptr ? name->content().toStdString() : "<not a menu row>");
        }
        return rows;
    }
    static void TapRow(QWidget* screen, int row)
    {
        CvnList* list = List(screen);
        ASSERT_NE(list, nullptr);
        list->scrollToItem(list->item(row));
        RunEvents();
        ToolsListItem* item = Row(screen, row);
        ASSERT_NE(item, nullptr);
        ASSERT_NE(item->ListButton(), nullptr);
        TapAt(item->ListButton(), item->ListButton()->rect().center());
        RunEvents();
    }
    static void Tap(QWidget* screen, const char* name)
    {
        auto* child = screen->findChild<QWidget*>(QLatin1String(name));
        ASSERT_NE(child, nullptr) << name;
        ASSERT_TRUE(child->isVisible()) << name;
        TapAt(child, child->rect().center());
        RunEvents();
    }
    static void TapBack(QWidget* screen) { Tap(screen, "btnBack"); }
    HiddenMenuFlowMngr* NewFlow()
    {
        auto* flow = new HiddenMenuFlowMngr();
        flow->setGeometry(0, 0, 240, 320);
        flow->show();
        flow->Start();
        RunEvents();
        return flow;
    }
    // A stub auto-test program that writes its arguments and working folder.
    void WriteStubProgram()
    {
        const std::filesystem::path program = root_ + "/HDD/app/AutoTest/autotest";
        std::filesystem::create_directories(program.parent_path());
        std::ofstream(program) << "#!/bin/sh\n"
                                  "{ echo \"$#\"; for a in \"$@\"; do echo \"[$a]\"; done; pwd; } > \"$PWD/out.tmp\"\n"
                                  "mv \"$PWD/out.tmp\" \"$PWD/out.txt\"\n";
        ASSERT_EQ(::chmod(program.c_str(), 0700), 0);
    }
    // What the stub wrote, once it has written it.
    std::string StubOutput() const
    {
        const std::string path = root_ + "/HDD/app/AutoTest/out.txt";
        for (int i = 0; i < 2000 && !std::filesystem::exists(path); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::string root_;
};

TEST_F(HiddenMenuTest, TheMenuRowsAppearInOrderAndEachCallsItsSlot)
{
    struct Case {
        const char* text;
        const char* slot;
    };
    // SHOW_HIDDEN_ROUTE was never stored, so entry 8 offers to show the route.
    const Case menu[] = {{"Play", "OnPlayFileClicked"},
                         {"Record", "OnRecordFileClicked"},
                         {"Route Simulation", "OnRouteSimulationClicked"},
                         {"Show/Hide Memory Status", "OnShowMemory"},
                         {"Process Manager", "OnProcessManagerClicked"},
                         {"SIRF Setting", "OnSirfSettingClicked"},
                         {"Auto Test", "OnAutoTestClicked"},
                         {"Show 'Hidden' Route", "OnHiddenRouteState"},
                         {"Fill UGDS", "OnFillUgds"},
                         {"Short UGDS Test", "OnShortUgdsTest"},
                         {"Large UGDS Test", "OnLargeUgdsTest"}};
    const Case autoTest[] = {{"Record Macro", "OnRecordMacroClicked"},
                             {"Stop Recording", "OnStopRecordingClicked"},
                             {"Play Once", "OnPlayOnceClicked"},
                             {"Play Loop", "OnPlayLoopClicked"}};
    struct Screen {
        TescaBaseScreen* screen;
        std::vector<Case> entries;
        const char* back;
    };
    HiddenMenuOwner owner;
    auto* menuScreen = new HiddenMenuScreen(&owner, host_);
    auto* autoTestScreen = new HiddenAutoTestScreen(&owner, host_);
    for (const Screen& s : {Screen {menuScreen, {std::begin(menu), std::end(menu)}, "OnHiddenMenuBackClicked"},
                            Screen {autoTestScreen, {std::begin(autoTest), std::end(autoTest)}, "OnAutoTestBackClicked"}}) {
        Show(s.screen);
        std::vector<std::string> texts;
        for (const Case& c : s.entries)
            texts.push_back(c.text);
        EXPECT_EQ(Rows(s.screen), texts);
        for (size_t i = 0; i < s.entries.size(); ++i) {
            owner.calls.clear();
            TapRow(s.screen, static_cast<int>(i));
            EXPECT_EQ(owner.calls, std::vector<std::string> {s.entries[i].slot}) << s.entries[i].text;
        }
        owner.calls.clear();
        TapBack(s.screen);
        EXPECT_EQ(owner.calls, std::vector<std::string> {s.back});
        if (s.screen == menuScreen) {
            List(menuScreen)->scrollToItem(List(menuScreen)->item(0));
            RunEvents();
            SaveScreen(*menuScreen, QStringLiteral("HiddenMenuScreen_entries"));
        }
        s.screen->hide();
    }
    delete menuScreen;
    delete autoTestScreen;
}

TEST_F(HiddenMenuTest, AnAutoTestEntryStartsTheProgramWithItsArgumentInItsFolderAndClosesTheFlow)
{
    WriteStubProgram();
    QPointer<HiddenMenuFlowMngr> flow = NewFlow();
    TapRow(flow->MenuScreen(), 6);
    ASSERT_NE(flow->AutoTestScreen(), nullptr);
    EXPECT_FALSE(flow->MenuScreen()->isVisible());
    TapRow(flow->AutoTestScreen(), 3);
    RunEvents();
    EXPECT_TRUE(flow.isNull());
    EXPECT_EQ(StubOutput(), "1\n[-playLoop]\n" + root_ + "/HDD/app/AutoTest\n");
    EXPECT_EQ(Boxes() != nullptr ? Boxes()->CurrentBox() : nullptr, nullptr);
}

TEST_F(HiddenMenuTest, AMissingAutoTestProgramIsReportedAndTheFlowClosesAllTheSame)
{
    QPointer<HiddenMenuFlowMngr> flow = NewFlow();
    TapRow(flow->MenuScreen(), 6);
    ASSERT_NE(flow->AutoTestScreen(), nullptr);
    TapRow(flow->AutoTestScreen(), 2);
    RunEvents();
    EXPECT_TRUE(flow.isNull());
    ASSERT_NE(Boxes(), nullptr);
    SMessageBoxData box;
    Boxes()->QueryInterface(box);
    EXPECT_EQ(box.text.toStdString(), "Can't start \n" + AppDirectory().toStdString() + "\\app\\AutoTest\\autotest.exe");
    EXPECT_EQ(box.title, QStringLiteral("Warning"));
    EXPECT_EQ(box.buttons, 16);
}

TEST_F(HiddenMenuTest, TheAutoTestBackReturnsToTheMenuAndTheMenuBackClosesTheFlow)
{
    QPointer<HiddenMenuFlowMngr> flow = NewFlow();
    TapRow(flow->MenuScreen(), 6);
    QPointer<HiddenAutoTestScreen> autoTest = flow->AutoTestScreen();
    ASSERT_NE(autoTest, nullptr);
    TapBack(autoTest);
    EXPECT_TRUE(autoTest.isNull());
    EXPECT_TRUE(flow->MenuScreen()->isVisible());
    TapBack(flow->MenuScreen());
    EXPECT_TRUE(flow.isNull());
}

TEST_F(HiddenMenuTest, OneReceiverRecordConsumerIsAliveAfterTwoOpenings)
{
    QPointer<HiddenMenuFlowMngr> flow = NewFlow();
    TapRow(flow->MenuScreen(), 5);
    QPointer<SIRFSettingData> first = flow->SirfData();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(flow->SirfScreen(), nullptr);
    EXPECT_FALSE(flow->MenuScreen()->isVisible());
    TapBack(flow->SirfScreen());
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(flow->SirfScreen(), nullptr);
    EXPECT_TRUE(flow->MenuScreen()->isVisible());

    TapRow(flow->MenuScreen(), 5);
    QPointer<SIRFSettingData> second = flow->SirfData();
    ASSERT_NE(second, nullptr);
    // A second opening without Back replaces the consumer too.
    flow->OnSirfSettingClicked();
    RunEvents();
    EXPECT_TRUE(second.isNull());
    EXPECT_NE(flow->SirfData(), nullptr);
    flow->close();
    RunEvents();
}

TEST_F(HiddenMenuTest, APlayAfterReopeningTheLogPlayScreenStartsThePlayOnce)
{
    CountingLogSettings logs;
    SetPlayRecLogSettings(&logs);
    QPointer<HiddenMenuFlowMngr> flow = NewFlow();
    TapRow(flow->MenuScreen(), 0);
    QPointer<PlayLogMenuScreen> play = flow->PlayScreen();
    ASSERT_NE(play, nullptr);
    auto* files = play->findChild<CvnList*>(QStringLiteral("listFiles"));
    ASSERT_NE(files, nullptr);
    ASSERT_EQ(files->count(), 1);
    const auto tapFile = [&] {
        TapAt(files->viewport(), files->visualItemRect(files->item(0)).center());
        RunEvents();
    };
    tapFile();
    Tap(play, "btnPlay");
    EXPECT_EQ(logs.plays, std::vector<std::string> {"\\HDD\\Log_001.log"});
    Tap(play, "btnStop");
    EXPECT_EQ(logs.stops, 1);

    TapBack(play);
    EXPECT_FALSE(play->isVisible());
    EXPECT_TRUE(flow->MenuScreen()->isVisible());
    TapRow(flow->MenuScreen(), 0);
    EXPECT_EQ(flow->PlayScreen(), play.data());
    tapFile();
    Tap(play, "btnPlay");
    EXPECT_EQ(logs.plays.size(), 2u);
    SaveScreen(*play, QStringLiteral("PlayLogMenuScreen_fromHiddenMenu"));
    flow->close();
    RunEvents();
    SetPlayRecLogSettings(nullptr);
}

// The simulator as the route simulation screen drives it: what each button asked, in order.
class RecordingSimulator final : public IMmSimulatorSettings {
public:
    void StartRouteSim() override { Note("start", true); }
    bool RestartRouteSim() override { Note("restart", on); return true; }
    void SetRouteSimOnOff() override { Note("stop", false); }
    void SetRouteSimSpeedFactor(double) override { calls.push_back("speed"); }
    bool IsRouteSimOn() override { return on; }
    double GetRouteSimSpeedFactor() override { return 1.0; }

    std::vector<std::string> calls;
    bool on = false;

private:
    void Note(const char* call, bool running)
    {
        calls.emplace_back(call);
        on = running;
    }
};

TEST_F(HiddenMenuTest, TheRouteSimulationButtonsStartRestartAndStopTheSimulator)
{
    RecordingSimulator simulator;
    SetMmSimulatorSettings(&simulator);
    QPointer<HiddenMenuFlowMngr> flow = NewFlow();
    TapRow(flow->MenuScreen(), 2);
    auto* screen = flow->findChild<RouteSimulationMenuScreen*>();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->isVisible());
    Tap(screen, "btnStart");
    Tap(screen, "btnRestart");
    Tap(screen, "btnRestart");
    Tap(screen, "btnStop");
    EXPECT_EQ(simulator.calls, (std::vector<std::string>{"start", "restart", "restart", "stop"}));
    flow->close();
    RunEvents();
    SetMmSimulatorSettings(nullptr);
}

TEST_F(HiddenMenuTest, TheHiddenRouteEntryFlipsTheSettingAndTheNextMenuOffersTheOtherWording)
{
    cvnSavedSettingsComponent* store = nullptr;
    ASSERT_NO_FATAL_FAILURE(cvnUICoreTesting::StartSettingsStore(root_ + "/App", &store));
    const uint32_t id = SettingsSchema::CurrentSettingId(SettingsSchema::Key::SHOW_HIDDEN_ROUTE);
    ASSERT_EQ(store->SetValue(id, cvnCSettingValue(int32_t{0})), 0);
    {
        QPointer<HiddenMenuFlowMngr> flow = NewFlow();
        EXPECT_EQ(Rows(flow->MenuScreen()).at(7), "Show 'Hidden' Route");
        TapRow(flow->MenuScreen(), 7);
        EXPECT_TRUE(flow.isNull());
        EXPECT_EQ(store->GetValue(id).GetInt(), 1);
    }
    {
        QPointer<HiddenMenuFlowMngr> flow = NewFlow();
        EXPECT_EQ(Rows(flow->MenuScreen()).at(7), "Hide 'Hidden' Route");
        TapRow(flow->MenuScreen(), 7);
        EXPECT_TRUE(flow.isNull());
        EXPECT_EQ(store->GetValue(id).GetInt(), 0);
    }
    RunEvents();
    providertest::BusManager().Shutdown();
    cvnSavedSettingsComponent::DestroyInstance();
    cvnSavedSettingsComponent::SetNameResolver(nullptr);
}

}  // namespace
}  // namespace cvnCommonScreensTesting

#include "HiddenMenuFlowTest.moc"
