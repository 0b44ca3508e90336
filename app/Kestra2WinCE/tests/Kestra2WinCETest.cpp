// The program's start and shutdown in a child process over a device root of its own, and the
// process-wide helpers of its start in this process.
#include "AppEnvironment.h"
#include "AppScreen.h"
#include "AwardsFlowMngr.h"
#include "ComManager.h"
#include "DemoDeviceTest.h"
#include "FileUtils.h"
#include "ProductConfig.h"
#include "ProgramProviderServices.h"
#include "ResourceManager.h"
#include "SettingsAccessors.h"
#include "ShellManager.h"
#include "TescaManager.h"
#include "TescaMainFrame.h"
#include "UIResourceManager.h"
#include "UiFlowFactories.h"
#include "cvnHostProgram.h"
#include "cvnHostWindows.h"
#include "testing/cvnHostChildProcess.h"
#include "testing/cvnHostTestRoot.h"
#include "testing/cvnHostWindowTesting.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QThread>
#include <QWidget>
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

// The flows that register themselves, each under its own type.
void RegisterCoordEditorFlow();
void RegisterCoordSettingsFlow();
void RegisterGcFlow();
void RegisterHTMLViewerFlow();
void RegisterMainMenuFlow();
void RegisterMessageBoxFlow();
void RegisterSettingsFlow();
void RegisterSettingsProductInfoFlow();
void RegisterStartupFlow();
void RegisterTextInputFlow();

namespace {

// Over a root of its own, whose window folder goes with it.
class ProgramTest : public cvnHostTesting::WindowTest {
protected:
    void WriteDevice(bool timing, bool freezeLog)
    {
        std::filesystem::create_directories(Host("HDD/App/Layouts"));
        std::filesystem::copy_file(CVN_FIXTURE_LAYOUTS_A, Host("HDD/App/Layouts/fixture.so"));
        WriteHost("HDD/App/Layouts/240x320.ini", "fixture.so : Images\n");
        // A language chosen already: without it the start-up waits on the language choice.
        WriteHost("HDD/App/Setting.XML", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                         "<cvnSettings>\n  <Group name=\"CURRENT_SETTINGS\"/>\n</cvnSettings>\n");
        if (timing)
            WriteHost("HDD/Timing.req", "");
        if (freezeLog)
            WriteHost("HDD/FreezeLog.req", "");
    }
    std::unique_ptr<cvnHostTesting::ChildProcess> Start(
        cvnHostTesting::ChildChannels channels = cvnHostTesting::ChildChannels::kForwarded)
    {
        // The device's screen: the layout set of its size is the one the program takes.
        WriteHost("screen.json", R"({"screens": [{"name": "Device", "x": 0, "y": 0, "width": 240, "height": 320}]})");
        cvnHostTesting::ChildOptions options;
        options.set = {{"CVN_DEVICE_ROOT", root_}, {"QT_QPA_PLATFORM", "offscreen:configfile=" + Host("screen.json")}};
        options.channels = channels;
        auto process = std::make_unique<cvnHostTesting::ChildProcess>(CVN_KESTRA2WINCE, std::vector<std::string>{},
                                                                      options);
        EXPECT_TRUE(process->Started());
        return process;
    }
    std::vector<std::string> Labels() const
    {
        std::vector<std::string> labels;
        std::ifstream in(Host("HDD/Timing.log"));
        for (std::string line; std::getline(in, line);)
            labels.push_back(line.substr(line.find('\t') + 1));
        return labels;
    }
    // Polls (bounded) until the program has written its start-up marks.
    bool WaitForLabel(const std::string& label) const
    {
        for (int i = 0; i < 3000; ++i) {
            for (const std::string& seen : Labels()) {
                if (seen == label)
                    return true;
            }
            QThread::msleep(20);
        }
        return false;
    }
};

TEST_F(ProgramTest, StartsAndStopsInOrderAndRunsOnce)
{
    WriteDevice(true, false);
    WriteHost("HDD/Timing.log", "left from an earlier run\n");
    std::unique_ptr<cvnHostTesting::ChildProcess> program = Start();
    // The start-up flow's last step: the start-up is over.
    ASSERT_TRUE(WaitForLabel("StartupFlowMngr::HideSplash"));

    // A second instance over the same device ends at once; the first runs on.
    std::unique_ptr<cvnHostTesting::ChildProcess> second = Start();
    ASSERT_TRUE(second->WaitForEnd(std::chrono::seconds(30)));
    EXPECT_TRUE(second->ExitedNormally());
    EXPECT_EQ(second->ExitCode(), 0);
    EXPECT_TRUE(program->Running());

    program->Signal(SIGTERM);  // a stop request: the event loop ends and the shutdown runs
    ASSERT_TRUE(program->WaitForEnd(std::chrono::seconds(30)));
    EXPECT_TRUE(program->ExitedNormally());
    EXPECT_EQ(program->ExitCode(), 0);
    // The program's own marks and the start-up flow's, each in its order; the engine's steps
    // run on the start-up thread, so they interleave with main's.
    const std::vector<std::string> labels = Labels();
    const auto inOrder = [&labels](const std::vector<std::string>& marks) {
        auto at = labels.begin();
        for (const std::string& mark : marks) {
            at = std::find(at, labels.end(), mark);
            if (at == labels.end())
                return false;
        }
        return true;
    };
    EXPECT_TRUE(inOrder({"Start", "TescaApplication", "TescaMainFrame", "TescaMainFrame::show",
                         "RegisterUiFlowFactories", "StartupFlow", "executed", "SystemManager::Destroy()",
                         "ShellManager::singleton_t::Destroy()"}))
        << ::testing::PrintToString(labels);
    EXPECT_TRUE(inOrder({"RegisterUiFlowFactories", "StartupFlowMngr::Start", "SystemManager::BeginInit",
                         "TescaManager::Initialize", "InitLDP", "StartupFlowMngr::OnInitializationCompleted",
                         "StartupFlowMngr::startSoftware", "StartupFlowMngr::HideSplash", "executed"}))
        << ::testing::PrintToString(labels);
    // The route manager starts after the start-up and its state is saved at the end, before
    // the system manager goes.
    EXPECT_TRUE(inOrder({"StartupFlowMngr::OnInitializationCompleted", "CRouteManager::Init", "executed",
                         "CRouteManager::SaveRouteState", "SystemManager::Destroy()"}))
        << ::testing::PrintToString(labels);
    EXPECT_FALSE(std::filesystem::exists(Host("HDD/UI_freezes.log")));
}

// Ctrl-C at any step of the start or later: each of 50 runs ends through its shutdown, and
// the store each one leaves opens unharmed in the next (a store left open would be thrown
// away and made anew).
TEST_F(ProgramTest, FiftyStartsEachStoppedByCtrlCAtSomeStepEndCleanly)
{
#if defined(__SANITIZE_THREAD__)
    // Under the thread sanitizer one start in some tens to hundreds, at any of the steps, does
    // not end: its event loop runs on, waiting on the stop pipe, which holds no byte, and no
    // signal is pending, so the handler never ran. The sanitizer runs signal handlers itself and
    // defers a signal that lands outside its intercepted calls. Never seen in the other builds,
    // where the test runs (the default and sanitize presets).
    GTEST_SKIP() << "now and then a stopped start does not end under the thread sanitizer";
#endif
    WriteDevice(true, false);
    const char* const steps[] = {"Start", "TescaApplication", "TescaMainFrame::show", "StartupFlow",
                                 "SystemManager::BeginInit", "InitLDP", "StartupFlowMngr::HideSplash"};
    for (int round = 0; round < 50; ++round) {
        const char* step = steps[round % std::size(steps)];
        SCOPED_TRACE(::testing::Message() << "round " << round << " stopped after " << step);
        std::filesystem::remove(Host("HDD/Timing.log"));
        std::unique_ptr<cvnHostTesting::ChildProcess> program = Start(cvnHostTesting::ChildChannels::kMerged);
        ASSERT_TRUE(WaitForLabel(step));
        ASSERT_TRUE(program->Signal(SIGINT));
        ASSERT_TRUE(program->WaitForEnd(std::chrono::seconds(30)));
        const std::string output = program->Output();
        EXPECT_TRUE(program->ExitedNormally()) << output;
        EXPECT_EQ(program->ExitCode(), 0) << output;
        EXPECT_EQ(output.find("WRONG file-header"), std::string::npos) << output;
        const std::vector<std::string> labels = Labels();
        EXPECT_NE(std::find(labels.begin(), labels.end(), "ShellManager::singleton_t::Destroy()"), labels.end())
            << ::testing::PrintToString(labels);
        if (HasFailure())
            break;
    }
}

TEST_F(ProgramTest, WithoutItsMarkerTheTimingLogIsLeftAlone)
{
    WriteDevice(false, true);
    WriteHost("HDD/Timing.log", "kept\n");
    std::unique_ptr<cvnHostTesting::ChildProcess> program = Start();
    // Nothing to wait for in the log: the program is up once its window is.
    bool up = false;
    for (int i = 0; i < 3000 && !up; ++i) {
        up = cvnHost::FindWindow(cvnHost::kApplicationWindowClass) != 0;
        QThread::msleep(20);
    }
    ASSERT_TRUE(up);
    program->Signal(SIGTERM);
    ASSERT_TRUE(program->WaitForEnd(std::chrono::seconds(30)));
    EXPECT_EQ(ReadHost("HDD/Timing.log"), "kept\n");
}

class EnvironmentTest : public cvnHostTesting::DeviceRootTest {};

TEST_F(EnvironmentTest, TheRootIsTheFolderAboveApp)
{
    struct Case {
        QString module;
        QString root;
    };
    const std::vector<Case> cases = {
        {QStringLiteral("\\HDD\\APP\\Kestra2WinCE.exe"), QStringLiteral("\\HDD")},
        {QStringLiteral("\\SDMMC\\APP\\APP\\Kestra2WinCE.exe"), QStringLiteral("\\SDMMC")},
        {QStringLiteral("\\HDD\\app\\Kestra2WinCE.exe"), QStringLiteral("HDD")},
        {QStringLiteral("\\Windows\\Kestra2WinCE.exe"), QStringLiteral("HDD")},
        {QString(), QStringLiteral("HDD")},
        {QString(258, QLatin1Char('x')) + QStringLiteral("\\APP\\k.exe"), QStringLiteral("HDD")},  // beyond 260
    };
    for (const Case& c : cases)
        EXPECT_EQ(AppDirectoryOf(c.module), c.root) << c.module.toStdString();
    // This test program lies outside the device root: it counts as installed in \HDD\APP.
    EXPECT_EQ(AppDirectory(), "\\HDD");

    WriteHost("SDMMC/APP/program", "");
    EXPECT_EQ(cvnHost::ModuleDevicePathOf(Host("SDMMC/APP/program")), u"\\SDMMC\\APP\\program");
    EXPECT_EQ(cvnHost::ModuleDevicePathOf("/usr/bin/env"), u"\\HDD\\APP\\env");
    EXPECT_EQ(cvnHost::ModuleDevicePathOf(Host("no/such/program")), u"");
}

TEST_F(EnvironmentTest, LogLinesAreCutAt1023Characters)
{
    std::filesystem::create_directories(Host("HDD"));
    EXPECT_FALSE(AppFileExists(QStringLiteral("test.log")));
    const std::string longText(2000, 'y');
    AppendLogLine(QStringLiteral("test.log"), "%s", longText.c_str());
    EXPECT_TRUE(AppFileExists(QStringLiteral("test.log")));
    EXPECT_EQ(ReadHost("HDD/test.log"), std::string(1023, 'y'));
    AppendLogLine(QStringLiteral("test.log"), "%d\t%s\n", 42, "label");
    EXPECT_EQ(ReadHost("HDD/test.log"), std::string(1023, 'y') + "42\tlabel\n");
    AppendLogLine(QStringLiteral("test.log"), nullptr);
    EXPECT_EQ(ReadHost("HDD/test.log"), "");
    AppendLogLine(QStringLiteral("no\\such\\folder.log"), "%s", "skipped");
    EXPECT_FALSE(std::filesystem::exists(Host("HDD/no")));

    // The marks go nowhere while timing is off.
    SetTimingLogEnabled(false);
    TimingMark("unseen");
    EXPECT_FALSE(std::filesystem::exists(Host("HDD/Timing.log")));
    SetTimingLogEnabled(true);
    TimingMark("seen");
    SetTimingLogEnabled(false);
    const std::string line = ReadHost("HDD/Timing.log");
    EXPECT_EQ(line.substr(line.find('\t')), "\tseen\n");
}

TEST_F(EnvironmentTest, TheSerialNumberComesFromTheSetting)
{
    char buffer[8];
    ::unsetenv(cvnHost::kDeviceSerialVariable);
    EXPECT_FALSE(GetDeviceSerialNumber(buffer, sizeof buffer));
    EXPECT_EQ(std::string(buffer), "");
    ::setenv(cvnHost::kDeviceSerialVariable, "SN1234567890", 1);
    EXPECT_TRUE(GetDeviceSerialNumber(buffer, sizeof buffer));
    EXPECT_EQ(std::string(buffer), "SN12345");
    EXPECT_TRUE(GetDeviceSerialNumber(buffer, 4));
    EXPECT_EQ(std::string(buffer), "SN1");
    ::unsetenv(cvnHost::kDeviceSerialVariable);
}

TEST(SingletonTest, TheShellManagerRefusesToComeBack)
{
    ShellManager* first = ShellManager::singleton_t::Instance();
    EXPECT_EQ(ShellManager::singleton_t::Instance(), first);
    ShellManager::singleton_t::Destroy();
    try {
        ShellManager::singleton_t::Instance();
        ADD_FAILURE() << "no throw";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "Dead Reference Detected (Singleton)");
    }
    ShellManager::singleton_t::ResetForTest();

    // The layout host has no such check: it comes back.
    delete AppLayout::Instance();
    EXPECT_NE(AppLayout::Instance(), nullptr);
    delete AppLayout::Instance();
}

TEST(FlowTypesTest, ThirtyNineTypesWithoutMediaAndTheBuiltFlowsHaveFactories)
{
    ASSERT_EQ(UiFlowTypes().size(), 40u);
    TescaMainFrame* frame = TescaMainFrame::Instance();
    SetRootFrame(frame);
    RegisterUiFlowFactories();
    const QStringList types = frame->RegisteredTypes();
    EXPECT_EQ(types.size(), 39);
    EXPECT_FALSE(types.contains(QStringLiteral("MediaFlow")));
    EXPECT_TRUE(types.contains(QStringLiteral("POISetupFilterFlow")));
    QStringList made;
    for (const QString& type : types) {
        if (frame->FactoryOf(type))
            made.append(type);
    }
    made.sort();
    EXPECT_EQ(made, (QStringList{QStringLiteral("AlarmFlow"), QStringLiteral("AreaPointsFlow"), QStringLiteral("AwardsFlow"),
                                 QStringLiteral("CoordEditorFlow"), QStringLiteral("CoordSettingsFlow"),
                                 QStringLiteral("CurrTblFlow"), QStringLiteral("DashboardFlow"),
                                 QStringLiteral("ExportFlow"), QStringLiteral("FishHuntFlow"),
                                 QStringLiteral("GcFlow"), QStringLiteral("GotoRoutePtListFlow"),
                                 QStringLiteral("HTMLViewerFlow"), QStringLiteral("HiddenMenuFlow"),
                                 QStringLiteral("ImportFlow"), QStringLiteral("InputTextFlow"),
                                 QStringLiteral("MainMenuFlow"), QStringLiteral("MapFlow"),
                                 QStringLiteral("MapSelectionFlow"), QStringLiteral("MessageBoxFlow"),
                                 QStringLiteral("POIDetailsFlow"), QStringLiteral("POIListFlow"),
                                 QStringLiteral("POIListFlow_Select"), QStringLiteral("POISetupFilterFlow"),
                                 QStringLiteral("RouteDetailsFlow"), QStringLiteral("RouteListFlow"),
                                 QStringLiteral("SearchNearbyFlow"),
                                 QStringLiteral("SettingsFlow"), QStringLiteral("SettingsProductInfoFlow"),
                                 QStringLiteral("StartupFlow"), QStringLiteral("SunMoonFlow"),
                                 QStringLiteral("TideCurrentFlow"), QStringLiteral("TideTblFlow"),
                                 QStringLiteral("ToolsFlow"), QStringLiteral("TrackDetailsFlow"),
                                 QStringLiteral("TrackListFlow"), QStringLiteral("VerticalProfileFlow"),
                                 QStringLiteral("WptCreationFlow"),
                                 QStringLiteral("WptDetailsFlow"), QStringLiteral("WptFlow")}));
    EXPECT_EQ(GetOrCreateFlow(QStringLiteral("MediaFlow"), QStringLiteral("MediaFlow"), true), nullptr);
    SetRootFrame(nullptr);
    delete AppLayout::Instance();
}

TEST(FlowTypesTest, FlowsWithARegistrationOfTheirOwnAreRegisteredOnlyThroughIt)
{
    const std::vector<std::pair<const char*, void (*)()>> own = {
        {"StartupFlow", RegisterStartupFlow},
        {"SettingsFlow", RegisterSettingsFlow},
        {"MainMenuFlow", RegisterMainMenuFlow},
        {"GcFlow", RegisterGcFlow},
        {"HTMLViewerFlow", RegisterHTMLViewerFlow},
        {"SettingsProductInfoFlow", RegisterSettingsProductInfoFlow},
        {"MessageBoxFlow", RegisterMessageBoxFlow},
        {"CoordSettingsFlow", RegisterCoordSettingsFlow},
        {"CoordEditorFlow", RegisterCoordEditorFlow},
        {"InputTextFlow", RegisterTextInputFlow},
    };
    int rows = 0;
    for (const UiFlowType& row : UiFlowTypes()) {
        SCOPED_TRACE(row.type);
        const auto found = std::find_if(own.begin(), own.end(),
                                        [&row](const auto& entry) { return std::strcmp(entry.first, row.type) == 0; });
        if (found == own.end()) {
            EXPECT_EQ(row.registration, nullptr);
            continue;
        }
        ++rows;
        EXPECT_EQ(row.registration, found->second);
        EXPECT_FALSE(row.factory) << "one way of registering, not two";

        // Alone over an empty frame, the registration puts a factory under the row's type and no other.
        auto* frame = new AppFrame;
        SetRootFrame(frame);
        row.registration();
        EXPECT_EQ(frame->RegisteredTypes(), QStringList{QLatin1String(row.type)});
        EXPECT_TRUE(frame->FactoryOf(QLatin1String(row.type)));
        SetRootFrame(nullptr);
        delete frame;
    }
    EXPECT_EQ(rows, static_cast<int>(own.size()));
    delete AppLayout::Instance();
}

// Main's services: the awards over the provider the start-up makes on a product with awards,
// every other answer as the defaults give it.
class ProgramServicesTest : public cvnHostTesting::DeviceRootTest {
protected:
    void SetUp() override
    {
        DeviceRootTest::SetUp();
        ProductConfig::SetAddHeapCallForTest([](std::size_t) noexcept { return 0; });
    }
    void TearDown() override
    {
        ProductConfig::ResetForTest();
        ProductConfig::SetAddHeapCallForTest(nullptr);
        while (GetSettingsUserCount() > 0)
            ReleaseSettingsRef();
        DeviceRootTest::TearDown();
    }
};

TEST_F(ProgramServicesTest, OnModelKind3TheStartUpMakesTheProviderTheSettingsAsk)
{
    for (const int kind : {1, 3}) {
        SCOPED_TRACE(kind);
        ProductConfig::ResetForTest(kind);
        TescaManager tesca;
        ProgramServicesInstallation installation(tesca);
        EXPECT_FALSE(GetProviderServices().HasAwardsProvider()) << "made after the start-up";
        tesca.CreateAwardsProvider();
        EXPECT_EQ(GetAwardsProvider() != nullptr, kind == 3);
        EXPECT_EQ(GetProviderServices().HasAwardsProvider(), kind == 3);
        EXPECT_EQ(GetProviderServices().GetGeocacheAwardLevel(), kind == 3 ? 0 : -1) << "off until the setting comes";

        installation.Uninstall();
        EXPECT_EQ(GetAwardsProvider(), nullptr);
        EXPECT_FALSE(GetProviderServices().HasAwardsProvider());
        tesca.CreateAwardsProvider();
        EXPECT_EQ(GetAwardsProvider(), nullptr) << "the maker went with the installation";
    }
}

TEST_F(ProgramServicesTest, AnswersOfNoLaterOwnerAreTheDefaults)
{
    SetProviderServices(nullptr);
    IProviderServices& defaults = GetProviderServices();
    ProgramProviderServices program;
    EXPECT_EQ(program.GetBackgroundsFolder(), defaults.GetBackgroundsFolder());
    EXPECT_EQ(program.GetDisplayNightMode(), defaults.GetDisplayNightMode());
    EXPECT_EQ(program.IsAutomaticDay(), defaults.IsAutomaticDay());
    EXPECT_EQ(program.GetMediaRoot(), defaults.GetMediaRoot());
    EXPECT_EQ(program.CloseDemoScreenOnPress(), defaults.CloseDemoScreenOnPress());
    // The pop-ups and windows are the screens' own: none is open here.
    EXPECT_FALSE(program.HasActiveWindow());
    EXPECT_FALSE(program.IsBrightnessPopupOpen());
    EXPECT_FALSE(program.IsLiteBrightnessPopupOpen());
    // Without a provider the awards answer as the defaults too.
    EXPECT_EQ(program.HasAwardsProvider(), defaults.HasAwardsProvider());
    EXPECT_EQ(program.GetGeocacheAwardLevel(), defaults.GetGeocacheAwardLevel());
    EXPECT_EQ(program.GetFirstAwardCounter(), defaults.GetFirstAwardCounter());
    const QString award = QStringLiteral("Compass Antique");
    EXPECT_EQ(program.IsAwardEarned(award), defaults.IsAwardEarned(award));
}

// Over the demo device once the start-up has made the owners: the shell manager's backlight
// rule sees the night mode and the automatic day the resource manager holds, the SD-card notices
// carry the system manager's media root, and the backgrounds are listed from the folder the
// interface's resource manager loads them from.
using ProgramServicesOverTheDemoDevice = DemoDeviceTest;

TEST_F(ProgramServicesOverTheDemoDevice, TheAnswersComeFromTheOwnersTheStartUpMade)
{
    ProgramProviderServices program;
    SystemManager* system = SystemManager::Instance();
    ASSERT_NO_FATAL_FAILURE(StartSystem(*system));
    EXPECT_EQ(program.GetMediaRoot(), system->GetMediaRoot());
    EXPECT_NE(program.GetMediaRoot(), QStringLiteral("INVALID"));

    ResourceManager* resources = system->GetResourceManager();
    ASSERT_NE(resources, nullptr);
    cvnSavedSettingsComponent* store = cvnSavedSettingsComponent::Instance();
    struct Mode {
        int nightMode;
        int automaticDay;
    };
    for (const Mode& m : {Mode{1, 1}, Mode{2, 0}, Mode{0, 1}}) {
        SCOPED_TRACE(m.nightMode);
        ASSERT_EQ(store->SetValue(ResourceManager::kAutomaticDay, cvnCSettingValue(int32_t {m.automaticDay})), 0);
        ASSERT_EQ(store->SetValue(ResourceManager::kNightMode, cvnCSettingValue(int32_t {m.nightMode})), 0);
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return resources->NightMode() == m.nightMode && resources->IsAutomaticDay() == (m.automaticDay != 0);
        }));
        EXPECT_EQ(program.GetDisplayNightMode(), m.nightMode);
        EXPECT_EQ(program.IsAutomaticDay(), m.automaticDay != 0);
    }

    // The program's own backgrounds root, as main hands it over; the folder of the screen's size
    // below it gets a picture.
    UIResourceManager* ui = UIResourceManager::Create(QString(), QString(), QString(),
                                                      AppDirectory() + QStringLiteral("\\App\\Backgrounds\\"),
                                                      QString(), true, nullptr);
    const QString folder = ui->BackgroundsFolder();
    EXPECT_EQ(program.GetBackgroundsFolder(), folder);
    ASSERT_TRUE(QDir().mkpath(HostPathOf(folder)));
    QFile picture(HostPathOf(folder + QStringLiteral("bkgd_Sea.png")));
    ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
    picture.close();
    SetProviderServices(&program);
    QStringList pictures;
    EXPECT_EQ(ComManager().ListBackgrounds(pictures), static_cast<int>(folder.size()));
    EXPECT_EQ(pictures, QStringList {folder + QStringLiteral("bkgd_Sea.png")});
    SetProviderServices(nullptr);
    UIResourceManager::Destroy();
}

// The shell's unload (message 35) and the power-off close the program's windows: with the last
// one closed the program's event loop ends (Qt's quit on the last window), so it shuts down in
// order before the shell's wait runs out.
TEST_F(ProgramServicesTest, ClosingTheApplicationsWindowsClosesEveryTopLevelWindow)
{
    ProgramProviderServices program;
    QWidget first;
    QWidget second;
    first.show();
    second.show();
    program.CloseApplicationWindows();
    EXPECT_FALSE(first.isVisible());
    EXPECT_FALSE(second.isVisible());
    const QWidgetList windows = QApplication::topLevelWidgets();
    EXPECT_TRUE(std::none_of(windows.begin(), windows.end(), [](QWidget* w) { return w->isVisible(); }));
}

}  // namespace
