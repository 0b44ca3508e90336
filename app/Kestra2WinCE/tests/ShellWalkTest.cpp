// The walk's second half: the real shell program on a demo device written afresh, as the run
// command starts it (offscreen), and the device changed through the device tool as
// scripts/device.sh changes it. What is checked is what a person or the device sees: the programs'
// windows, the lines on the console, the broadcasts of the shell's own screens, the application's
// timing log.
#include "cvnHost.h"
#include "cvnHostWindows.h"
#include "testing/cvnHostChildProcess.h"
#include "testing/cvnHostTestRoot.h"

#include <poll.h>
#include <signal.h>

#include <QByteArray>
#include <QCryptographicHash>
#include <QString>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace std::chrono_literals;

// The bound of every wait: generous, the sanitizers' runs are several times slower.
constexpr std::chrono::seconds kBound(CVN_SHELL_WALK_SECONDS);

// The shell's screens as its broadcast names them (lParam).
constexpr cvnHost::LParam kConnectionPopup = 0;
constexpr cvnHost::LParam kLowBatteryPopup = 2;

struct ScreenNotice {
    bool shown;
    cvnHost::LParam screen;
};

class ShellWalkTest : public cvnHostTesting::DeviceRootTest {
protected:
    void SetUp() override
    {
        DeviceRootTest::SetUp();
        ASSERT_EQ(cvnHostTesting::RunToEnd(
                      CVN_WRITE_DEMO_ROOT,
                      {root_, LAYOUT_KESTRA, "--pictures", STANDIN_PICTURES, "--startup", STARTUP_PICTURES, "--language",
                       DEMO_LANGUAGE, "--keyboard", KESTRA2_KEYBOARD, "--keyboard", KESTRA2_COORD_KEYBOARD, "--program",
                       KESTRA2_WINCE, "--program", TRACK_SAVER, "--program", SHELL_LITE,
                       "BT_Bold.ttf=" CVN_DEMO_LATIN_FONT}),
                  0);
        // The application's timing log says when its start-up is through.
        WriteHost("HDD/Timing.req", "");
        WriteHost("screen.json", R"({"screens": [{"name": "Device", "x": 0, "y": 0, "width": 240, "height": 320}]})");
        // As the run command names the device's objects: after its root.
        scope_ = QCryptographicHash::hash(QByteArray::fromStdString(root_), QCryptographicHash::Sha1)
                     .toHex()
                     .left(16)
                     .toStdString();
        windows_ = cvnHost::WindowRuntimeFolder();
        shownMessage_ = cvnHost::RegisterWindowMessage(u"CVN_MSG_SHELL_SCREEN_SHOWN");
        observer_ = cvnHost::Window::Create(
            u"CVN_SHELL_WALK_OBSERVER", [this](cvnHost::WindowHandle, uint32_t message, cvnHost::WParam wParam, cvnHost::LParam lParam) {
                if (message == shownMessage_)
                    notices_.push_back({wParam == 1, lParam});
                return cvnHost::LResult{0};
            });
        ASSERT_TRUE(observer_);
    }

    void TearDown() override
    {
        // Whatever a test left running is stopped as a person stops the run: a stop request.
        if (ShellRunning()) {
            shell_->Signal(SIGTERM);
            EXPECT_TRUE(Until([&] { return !ShellRunning(); })) << "the shell did not end on its stop request";
        }
        if (shell_ != nullptr) {
            shell_->Kill();
            // Every program of the device writes to the console: its end is theirs.
            EXPECT_TRUE(Until([&] { return shell_->OutputClosed(); })) << "a program of the device outlived the shell";
            if (!shell_->OutputClosed() && application_ > 0)
                ::kill(application_, SIGKILL);
            shell_.reset();
        }
        observer_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(windows_, ignored);
        DeviceRootTest::TearDown();
    }

    // The shell program from the build tree, where it counts as "\HDD\APP\cvnShell", with the
    // run command's environment; both console streams come into one pipe.
    void StartShell()
    {
        cvnHostTesting::ChildOptions options;
        options.set = {{cvnHost::kDeviceRootVariable, root_},
                       {cvnHost::kDeviceScopeVariable, scope_},
                       {"CVN_DEVICE_SERIAL", "0151DEMO0001"},
                       {"CVN_SD_CARD_FOLDER", "\\SDMMC"},
                       {"QT_PLUGIN_PATH", CVN_PLUGIN_DIR},
                       {"FONTCONFIG_FILE", CVN_FONTS_CONF},
                       {"QT_QPA_PLATFORM", "offscreen:configfile=" + Host("screen.json")}};
        options.channels = cvnHostTesting::ChildChannels::kMerged;
        shell_ = std::make_unique<cvnHostTesting::ChildProcess>(CVN_SHELL_PROGRAM, std::vector<std::string>{}, options);
        ASSERT_TRUE(shell_->Started());
    }

    // Started, the shell starts the application of its start-up file, which brings its window
    // up and, at the end of its own start-up, hides its splash.
    void StartDevice()
    {
        ASSERT_NO_FATAL_FAILURE(StartShell());
        ASSERT_TRUE(Until([&] {
            return !ShellRunning() || (ReadHost("HDD/Timing.log").find("StartupFlowMngr::HideSplash") != std::string::npos &&
                                   cvnHost::FindWindow(cvnHost::kApplicationWindowClass) != 0);
        })) << Console();
        ASSERT_TRUE(ShellRunning()) << Console();
        const cvnHost::WindowHandle window = cvnHost::FindWindow(cvnHost::kApplicationWindowClass);
        application_ = pid_t(cvnHost::WindowProcessId(window));
        ASSERT_GT(application_, 0);
    }

    // The device tool, as scripts/device.sh runs it.
    int Device(std::vector<std::string> args)
    {
        cvnHostTesting::ChildOptions options;
        options.set = {{cvnHost::kDeviceRootVariable, root_}, {cvnHost::kDeviceScopeVariable, scope_}};
        cvnHostTesting::ChildProcess tool(CVN_DEVICE_TOOL, args, options);
        return tool.WaitForEnd(kBound) ? tool.ExitCode() : -1;
    }

    // Waits for the condition while the console is read and the broadcasts are taken.
    bool Until(const std::function<bool()>& condition)
    {
        const auto end = std::chrono::steady_clock::now() + kBound;
        for (;;) {
            Pump(0);
            if (condition())
                return true;
            if (std::chrono::steady_clock::now() > end)
                return false;
            Pump(50);
        }
    }

    std::string Console()
    {
        Pump(0);
        return shell_ != nullptr ? shell_->Output() : std::string();
    }
    bool ConsoleHas(const std::string& line) { return Console().find(line) != std::string::npos; }
    // The console from the first line with the text on, empty without one.
    std::string ConsoleFrom(const std::string& line)
    {
        const std::string text = Console();
        const std::size_t at = text.find(line);
        return at == std::string::npos ? std::string() : text.substr(at);
    }

    // The shell started and not yet ended; its exit code once it has (-1 for a signal).
    bool ShellRunning() { return shell_ != nullptr && shell_->Running(); }
    int ShellExitCode() const { return shell_ != nullptr ? shell_->ExitCode() : -1; }
    // The broadcasts of one screen, shown or gone, in their order.
    std::vector<bool> Notices(cvnHost::LParam screen) const
    {
        std::vector<bool> shown;
        for (const ScreenNotice& notice : notices_)
            if (notice.screen == screen)
                shown.push_back(notice.shown);
        return shown;
    }

    std::vector<ScreenNotice> notices_;
    std::unique_ptr<cvnHostTesting::ChildProcess> shell_;
    pid_t application_ = -1;

private:
    // Reads the console, takes the broadcasts and reaps an ended shell; waits up to the time
    // for either to have something.
    void Pump(int waitMs)
    {
        std::vector<pollfd> ready;
        if (shell_ != nullptr && !shell_->OutputClosed())
            ready.push_back({shell_->OutputFd(), POLLIN, 0});
        if (observer_)
            ready.push_back({observer_->Fd(), POLLIN, 0});
        if (waitMs > 0)
            ::poll(ready.data(), ready.size(), waitMs);
        if (observer_)
            observer_->Dispatch();
        (void)ShellRunning();
    }

    std::string scope_;
    std::string windows_;
    uint32_t shownMessage_ = 0;
    std::unique_ptr<cvnHost::Window> observer_;
};

// The shell starts the application of the device's start-up file, and a stop request ends the
// shell through its normal shutdown, which closes the application first: the application runs
// its own end (its store closed), and no program of the device remains.
TEST_F(ShellWalkTest, TheShellStartsTheApplicationAndItsStopClosesIt)
{
    ASSERT_NO_FATAL_FAILURE(StartDevice());
    EXPECT_NE(application_, shell_->Pid());
    EXPECT_TRUE(Until([&] { return ConsoleHas("UGDS::Init done successfull."); })) << Console();
    // The application's settings reached the shell, which applied them to the device.
    EXPECT_TRUE(Until([&] { return ConsoleHas("backlight "); })) << Console();

    ASSERT_TRUE(shell_->Signal(SIGTERM));
    ASSERT_TRUE(Until([&] { return !ShellRunning(); })) << Console();
    EXPECT_EQ(ShellExitCode(), 0);
    EXPECT_TRUE(ConsoleHas("DeInit done.")) << Console();
    EXPECT_EQ(cvnHost::FindWindow(cvnHost::kApplicationWindowClass), 0u);
    // A stop is no power-off.
    EXPECT_FALSE(ConsoleHas("power off (recorded)")) << Console();
}

// The receiver left off (Settings, GPS, Off) by the last run: the device comes up once, with the
// map, and stays up; nothing is restarted and the store opens as the demo device wrote it.
TEST_F(ShellWalkTest, ADeviceLeftWithItsReceiverOffComesUpAndStaysUp)
{
    WriteHost("HDD/App/Settings.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<cvnSettings>\n"
                                      "  <Group name=\"CURRENT_SETTINGS\">\n"
                                      "    <Setting name=\"GPS_ON_OFF\" type=\"int\">0</Setting>\n"
                                      "  </Group>\n</cvnSettings>\n");
    ASSERT_NO_FATAL_FAILURE(StartDevice());
    EXPECT_TRUE(Until([&] { return ConsoleHas("backlight "); })) << Console();
    EXPECT_EQ(pid_t(cvnHost::WindowProcessId(cvnHost::FindWindow(cvnHost::kApplicationWindowClass))), application_);
    EXPECT_FALSE(ConsoleHas("WRONG file-header")) << Console();

    ASSERT_TRUE(shell_->Signal(SIGTERM));
    ASSERT_TRUE(Until([&] { return !ShellRunning(); })) << Console();
    EXPECT_EQ(ShellExitCode(), 0);
    EXPECT_TRUE(ConsoleHas("DeInit done.")) << Console();
    // Still off for the next start.
    const std::string settings = ReadHost("HDD/App/Settings.xml");
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(settings.data()),
                                            qsizetype(settings.size() / 2));
    EXPECT_TRUE(text.contains(QStringLiteral("\"GPS_ON_OFF\" type=\"int\">0<"))) << text.toStdString();
}

// The USB cable to a PC: the shell asks what the connection is for (its connection pop-up, on a
// unit of the listed model) and takes the question away when the cable goes, switching the USB
// function to none; the application runs on throughout.
TEST_F(ShellWalkTest, TheUsbCableBringsTheConnectionChoiceAndItsUnplugTakesItAway)
{
    ASSERT_NO_FATAL_FAILURE(StartDevice());
    ASSERT_EQ(Device({"usb", "plug"}), 0);
    ASSERT_TRUE(Until([&] { return !Notices(kConnectionPopup).empty(); })) << Console();
    EXPECT_EQ(Notices(kConnectionPopup), (std::vector<bool>{true}));
    EXPECT_FALSE(ConsoleHas("usb client")) << Console();

    ASSERT_EQ(Device({"usb", "unplug"}), 0);
    ASSERT_TRUE(Until([&] { return Notices(kConnectionPopup).size() >= 2; })) << Console();
    EXPECT_EQ(Notices(kConnectionPopup), (std::vector<bool>{true, false}));
    EXPECT_TRUE(Until([&] { return ConsoleHas("usb client (none)"); })) << Console();
    // No hand-over to the PC was chosen: no track saved, no light shell, the application stays.
    EXPECT_FALSE(ExistsHost("cvnShellLite.exe"));
    EXPECT_FALSE(ConsoleHas("DeInit started")) << Console();
    EXPECT_EQ(pid_t(cvnHost::WindowProcessId(cvnHost::FindWindow(cvnHost::kApplicationWindowClass))), application_);
    EXPECT_TRUE(ShellRunning());
}

// A long press of the power button: the application asks the shell to power off, closes on the
// shell's question, and the shell switches the device off (recorded by the host) and ends.
TEST_F(ShellWalkTest, ALongPressOfThePowerButtonClosesTheApplicationAndPowersOff)
{
    ASSERT_NO_FATAL_FAILURE(StartDevice());
    ASSERT_EQ(Device({"button", "long"}), 0);
    ASSERT_TRUE(Until([&] { return !ShellRunning(); })) << Console();
    EXPECT_EQ(ShellExitCode(), 0);
    // The application had closed before the power went.
    const std::string closed = ConsoleFrom("DeInit done.");
    EXPECT_NE(closed.find("kernel control 0x1010210 (recorded)"), std::string::npos) << Console();
    EXPECT_NE(closed.find("power off (recorded)"), std::string::npos) << Console();
    EXPECT_EQ(cvnHost::FindWindow(cvnHost::kApplicationWindowClass), 0u);
}

// The battery running low on battery power: at 15 % the shell warns once with its low-battery
// pop-up, which closes by itself and leaves the device on; at 8 % it warns again, and after that
// pop-up's close the device is suspended (once the application agreed) until the power button
// wakes it, which the shell hears.
TEST_F(ShellWalkTest, ALowBatteryWarnsAndACriticalOneSuspendsTheDeviceAfterTheWarning)
{
    ASSERT_NO_FATAL_FAILURE(StartDevice());
    ASSERT_EQ(Device({"battery", "15"}), 0);
    ASSERT_TRUE(Until([&] { return Notices(kLowBatteryPopup).size() >= 2; })) << Console();
    EXPECT_EQ(Notices(kLowBatteryPopup), (std::vector<bool>{true, false}));
    EXPECT_FALSE(ConsoleHas("suspend (recorded)")) << Console();

    ASSERT_EQ(Device({"battery", "8"}), 0);
    ASSERT_TRUE(Until([&] { return ConsoleHas("suspended: press the button"); })) << Console();
    EXPECT_EQ(Notices(kLowBatteryPopup), (std::vector<bool>{true, false, true, false}));
    EXPECT_NE(ConsoleFrom("kernel control 0x101020C (recorded)").find("suspend (recorded)"), std::string::npos)
        << Console();
    EXPECT_NE(ReadHost("DeviceState.txt").find("suspended yes"), std::string::npos) << ReadHost("DeviceState.txt");

    // New batteries, then the button: the shell's resume sets the backlight again.
    ASSERT_EQ(Device({"battery", "80"}), 0);
    ASSERT_EQ(Device({"button"}), 0);
    ASSERT_TRUE(Until([&] { return ConsoleFrom("resume").find("backlight ") != std::string::npos; })) << Console();
    EXPECT_NE(ReadHost("DeviceState.txt").find("suspended no"), std::string::npos) << ReadHost("DeviceState.txt");
    EXPECT_EQ(Notices(kLowBatteryPopup).size(), 4u);
    EXPECT_TRUE(ShellRunning());
    EXPECT_FALSE(ConsoleHas("DeInit started")) << Console();
    EXPECT_FALSE(ConsoleHas("power off (recorded)")) << Console();
}

}  // namespace
