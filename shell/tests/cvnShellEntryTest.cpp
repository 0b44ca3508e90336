// The shell's process entry, its application object's window messages and wait-screen requests,
// and the asynchronous steps, in the test program's own application object.
#include "cvnCShellApplication.h"
#include "cvnCShellAsyncTask.h"
#include "cvnHost.h"
#include "cvnHostProgram.h"
#include "cvnHostWindows.h"
#include "cvnShellEntry.h"
#include "cvnShellTestSupport.h"
#include "cvnShellWaitScreen.h"
#include "testing/cvnCTestShellClock.h"
#include "testing/cvnHostChildProcess.h"

#include <QApplication>
#include <QSignalSpy>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QWidget>

#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <latch>
#include <memory>
#include <thread>
#include <vector>

namespace msg = cvnShellWindowMessages;
using cvnShellTestSupport::Until;

namespace {

cvnCShellApplication& App()
{
    return *cvnCShellApplication::Instance();
}

// Each test starts its messages far after the last one, so the debouncer's memory of an
// earlier test never decides.
uint64_t FreshTime()
{
    static uint64_t next = 1'000'000;
    next += 1'000'000;
    return next;
}

// A window of another program that hears the broadcasts of the hot-key messages.
class Listener {
public:
    Listener()
    {
        m_window = cvnHost::Window::Create(u"CVN_TEST_BROADCAST_LISTENER",
                                           [this](cvnHost::WindowHandle, uint32_t message, cvnHost::WParam,
                                                  cvnHost::LParam) {
                                               m_heard.push_back(message);
                                               return cvnHost::LResult{0};
                                           });
        m_notifier = std::make_unique<QSocketNotifier>(m_window->Fd(), QSocketNotifier::Read);
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] { m_window->Dispatch(); });
    }
    bool Heard(uint32_t message) const { return std::count(m_heard.begin(), m_heard.end(), message) > 0; }
    int Count(uint32_t message) const { return int(std::count(m_heard.begin(), m_heard.end(), message)); }
    cvnHost::WindowHandle Handle() const { return m_window->Handle(); }

private:
    std::vector<uint32_t> m_heard;
    std::unique_ptr<cvnHost::Window> m_window;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

// What earlier cases posted to the shell's window is handled before this returns: a message
// sent from another thread after them is answered in the same dispatch or a later one.
void HandleEarlierPosts()
{
    std::atomic<bool> answered = false;
    std::thread probe([&] {
        answered = cvnHost::SendMessageTimeout(App().WaitScreenWindow(), 0x0400, 0, 0, 5000, nullptr);
    });
    EXPECT_TRUE(Until([&] { return answered.load(); }));
    probe.join();
}

void CloseEveryWaitScreen()
{
    while (App().WaitScreenRequests() > 0)
        App().EmitWaitScreenSignal(false);
}

}  // namespace

TEST(ShellWindowMessages, PowerButtonMessagesAreDebouncedPerNumberAndAlwaysConsumed)
{
    CloseEveryWaitScreen();
    QSignalSpy pressed(&App(), &cvnCShellApplication::PowerBtnPressed);
    QSignalSpy longPressed(&App(), &cvnCShellApplication::PowerBtnLongPressed);
    const uint64_t t = FreshTime();
    const struct {
        uint32_t message;
        uint64_t at;
        int pressed;
        int longPressed;
    } steps[] = {
        {msg::kPowerButtonPressed, t, 1, 0},
        {msg::kPowerButtonPressed, t + 150, 1, 0},       // dropped: 150 ms after the accepted one
        {msg::kPowerButtonPressed, t + 200, 1, 0},       // dropped: not more than the 200 ms
        {msg::kPowerButtonPressed, t + 250, 2, 0},       // 250 ms after the first accepted
        {msg::kPowerButtonLongPressed, t + 260, 2, 1},   // its own number, its own time
        {msg::kPowerButtonPressed, t + 400, 2, 1},       // 150 ms after the second accepted
        {msg::kPowerButtonLongPressed, t + 461, 2, 2},
    };
    for (const auto& step : steps) {
        cvnHost::LResult result = 0;
        EXPECT_TRUE(App().FilterWindowMessage(step.message, 0, 0, step.at, &result)) << step.at - t;
        EXPECT_EQ(result, 1);
        EXPECT_EQ(pressed.count(), step.pressed) << step.at - t;
        EXPECT_EQ(longPressed.count(), step.longPressed) << step.at - t;
    }
}

TEST(ShellWindowMessages, TheSimulatedButtonIsDebouncedOnTheShellsClock)
{
    CloseEveryWaitScreen();
    QSignalSpy pressed(&App(), &cvnCShellApplication::PowerBtnPressed);
    const cvnHost::WindowHandle window = cvnHost::FindWindow(msg::kWaitScreenWindowClass);
    ASSERT_NE(window, 0u);
    // Past every time the other cases gave the filter.
    cvnShellTestSupport::Clock().Advance(FreshTime() - cvnShellTestSupport::Clock().Now());
    // Each press waits until the window has handled it; the shell reads the time on its clock.
    const auto press = [&] {
        cvnHost::LResult answer = 0;
        return cvnHost::SendMessageTimeout(window, msg::kPowerButtonPressed, 0, 0, 5000, &answer) && answer == 1;
    };
    ASSERT_TRUE(press());
    EXPECT_EQ(pressed.count(), 1);
    cvnShellTestSupport::Clock().Advance(150);
    ASSERT_TRUE(press());
    EXPECT_EQ(pressed.count(), 1);
    cvnShellTestSupport::Clock().Advance(100);
    ASSERT_TRUE(press());
    EXPECT_EQ(pressed.count(), 2);
}

TEST(ShellWindowMessages, OtherProgramsRequestTheWaitScreenThroughTheHiddenWindowAndTheCountDecides)
{
    CloseEveryWaitScreen();
    const cvnHost::WindowHandle window = cvnHost::FindWindow(msg::kWaitScreenWindowClass);
    ASSERT_NE(window, 0u);
    EXPECT_EQ(window, App().WaitScreenWindow());
    const uint32_t request = cvnCShellApplication::WaitScreenMessage();
    ASSERT_NE(request, 0u);

    ASSERT_TRUE(cvnHost::PostMessage(window, request, msg::kShowWaitScreen, 0));
    ASSERT_TRUE(Until([] { return App().WaitScreenRequests() == 1; }));
    WaitScreen* shown = App().CurrentWaitScreen();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
    ASSERT_TRUE(cvnHost::PostMessage(window, request, msg::kShowWaitScreen, 0));
    ASSERT_TRUE(Until([] { return App().WaitScreenRequests() == 2; }));
    ASSERT_TRUE(cvnHost::PostMessage(window, request, msg::kCloseWaitScreen, 0));
    ASSERT_TRUE(Until([] { return App().WaitScreenRequests() == 1; }));
    // Show, show, close: the same screen stays up.
    EXPECT_EQ(App().CurrentWaitScreen(), shown);

    // Any other wParam is answered with 1 and changes nothing.
    cvnHost::LResult answer = 0;
    ASSERT_TRUE(cvnHost::SendMessageTimeout(window, request, 3, 0, 5000, &answer));
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(App().WaitScreenRequests(), 1);
    EXPECT_EQ(App().CurrentWaitScreen(), shown);

    ASSERT_TRUE(cvnHost::PostMessage(window, request, msg::kCloseWaitScreen, 0));
    ASSERT_TRUE(Until([] { return App().WaitScreenRequests() == 0; }));
    EXPECT_EQ(App().CurrentWaitScreen(), nullptr);
    // A close with no screen does nothing.
    App().EmitWaitScreenSignal(false);
    EXPECT_EQ(App().WaitScreenRequests(), 0);
    EXPECT_EQ(App().CurrentWaitScreen(), nullptr);
    // A message of another number is nobody's business.
    EXPECT_EQ(App().HandleWindowMessage(request + 1 == 0 ? 2 : request + 1, msg::kShowWaitScreen, 0, FreshTime()), 0);
    EXPECT_EQ(App().WaitScreenRequests(), 0);
}

// Shown modal, the wait screen takes the display's focus; with no window manager nothing gives
// it back when it goes, and the program it covered would hear no key until a tap. The last
// withdrawal hands it back: to the shell's own screen still shown, else to the application's
// window, which is asked to the front.
TEST(ShellWindowMessages, TheWaitScreenGoneTheFocusGoesBackToTheShownScreenOrTheApplication)
{
    CloseEveryWaitScreen();
    HandleEarlierPosts();
    std::vector<std::pair<uint32_t, cvnHost::WParam>> heard;
    std::unique_ptr<cvnHost::Window> application = cvnHost::Window::Create(
        cvnHost::kApplicationWindowClass,
        [&](cvnHost::WindowHandle, uint32_t message, cvnHost::WParam wParam, cvnHost::LParam) {
            heard.emplace_back(message, wParam);
            return cvnHost::LResult{0};
        });
    ASSERT_NE(application, nullptr);
    const auto activations = [&] {
        application->Dispatch();
        return std::count(heard.begin(), heard.end(), std::make_pair(cvnHost::kActivateMessage, cvnHost::kActivateActive));
    };
    const cvnHost::WindowHandle window = App().WaitScreenWindow();
    const uint32_t request = cvnCShellApplication::WaitScreenMessage();
    const auto showAndClose = [&](int shows) {
        for (int i = 0; i < shows; ++i)
            ASSERT_TRUE(cvnHost::PostMessage(window, request, msg::kShowWaitScreen, 0));
        ASSERT_TRUE(Until([&] { return App().WaitScreenRequests() == shows; }));
        for (int i = 0; i < shows; ++i)
            ASSERT_TRUE(cvnHost::PostMessage(window, request, msg::kCloseWaitScreen, 0));
        ASSERT_TRUE(Until([] { return App().WaitScreenRequests() == 0; }));
        HandleEarlierPosts();
    };

    // Nested requests: only the last withdrawal hands the focus on, once.
    showAndClose(2);
    ASSERT_TRUE(Until([&] { return activations() == 1; }));
    EXPECT_EQ(activations(), 1);

    // A screen of the shell shown (a pop-up, the splash): it takes the focus, the application
    // is not asked.
    struct Raises : QObject {
        int count = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            count += event->type() == QEvent::ZOrderChange;
            return false;
        }
    } raises;
    QWidget popup;
    popup.show();
    popup.installEventFilter(&raises);
    showAndClose(1);
    QCoreApplication::processEvents();
    EXPECT_GE(raises.count, 1);
    EXPECT_EQ(QApplication::activeWindow(), &popup);
    EXPECT_EQ(activations(), 1);
}

TEST(ShellWindowMessages, ButtonAndHotKeysAreSwallowedWhileTheWaitScreenIsUp)
{
    CloseEveryWaitScreen();
    Listener listener;
    QSignalSpy pressed(&App(), &cvnCShellApplication::PowerBtnPressed);
    const uint64_t t = FreshTime();

    App().EmitWaitScreenSignal(true);
    ASSERT_NE(App().CurrentWaitScreen(), nullptr);
    cvnHost::LResult result = 0;
    EXPECT_TRUE(App().FilterWindowMessage(msg::kPowerButtonPressed, 0, 0, t, &result));
    EXPECT_EQ(result, 1);
    result = 0;
    EXPECT_TRUE(App().FilterWindowMessage(msg::kHotKey, 1, 0, t, &result));
    EXPECT_EQ(result, 1);
    EXPECT_EQ(pressed.count(), 0);
    // An id the shell did not register is not its key.
    EXPECT_FALSE(App().FilterWindowMessage(msg::kHotKey, 4, 0, t, &result));

    App().EmitWaitScreenSignal(false);
    ASSERT_EQ(App().CurrentWaitScreen(), nullptr);
    EXPECT_TRUE(App().FilterWindowMessage(msg::kHotKey, 2, 0, t + 1, &result));
    ASSERT_TRUE(Until([&] { return listener.Heard(App().KeyF4Msg()); }));
    // Broadcasts from one thread keep their order: F3 would have come before F4.
    EXPECT_FALSE(listener.Heard(App().KeyF3Msg()));
    // After the last close the next press is heard.
    EXPECT_TRUE(App().FilterWindowMessage(msg::kPowerButtonPressed, 0, 0, t + 1000, &result));
    EXPECT_EQ(pressed.count(), 1);
}

TEST(ShellWindowMessages, RegisteredKeysOfTheKeySourceReachTheShellAndAreRebroadcast)
{
    CloseEveryWaitScreen();
    Listener listener;
    // The keys need a top-level window in the process, as main's hidden widget gives.
    QWidget topLevel;
    ASSERT_TRUE(App().RegisterHotKeys());
    EXPECT_EQ(App().HotKeyWindow(), App().WaitScreenWindow());
    // Another window cannot take a key the shell holds.
    EXPECT_FALSE(cvnHost::RegisterHotKey(listener.Handle(), 1, 0, msg::kVirtualKeyF3));
    EXPECT_EQ(cvnHost::LastError(), cvnHost::kErrorHotKeyAlreadyRegistered);

    const struct {
        uint32_t key;
        uint32_t broadcast;
    } keys[] = {
        {msg::kVirtualKeyF3, App().KeyF3Msg()},
        {msg::kVirtualKeyF4, App().KeyF4Msg()},
        {msg::kVirtualKeyApp4, App().KeyApp4Msg()},
    };
    for (const auto& key : keys) {
        EXPECT_TRUE(cvnHost::SendKeyMessage(cvnHost::kKeyDownMessage, key.key, false));
        EXPECT_TRUE(cvnHost::SendKeyMessage(cvnHost::kKeyUpMessage, key.key, false));
        ASSERT_TRUE(Until([&] { return listener.Heard(key.broadcast); })) << key.key;
        EXPECT_EQ(listener.Count(key.broadcast), 1) << "the release goes nowhere";
    }

    App().UnregisterHotKeys();
    // Free again: the key source looks for the application's window, of which this root has none.
    EXPECT_FALSE(cvnHost::SendKeyMessage(cvnHost::kKeyDownMessage, msg::kVirtualKeyF3, false));
    EXPECT_TRUE(cvnHost::RegisterHotKey(listener.Handle(), 7, 0, msg::kVirtualKeyF3));
    EXPECT_TRUE(cvnHost::UnregisterHotKey(listener.Handle(), 7));
    EXPECT_FALSE(cvnHost::UnregisterHotKey(listener.Handle(), 7));
}

TEST(ShellWindowMessages, SdCardBroadcastsActOnceForEachChange)
{
    const auto arrival = std::pair{msg::kDeviceArrival, msg::kDeviceTypePort};
    const auto removal = std::pair{msg::kDeviceRemoveComplete, msg::kDeviceTypePort};
    const auto otherDevice = std::pair{msg::kDeviceArrival, cvnHost::LParam{5}};
    const auto noHeader = std::pair{msg::kDeviceArrival, cvnHost::LParam{0}};
    const struct {
        const char* name;
        std::vector<std::pair<cvnHost::WParam, cvnHost::LParam>> events;
        int inserted;
        int removed;
    } cases[] = {
        {"two arrivals", {arrival, arrival}, 1, 0},
        {"removal, then arrival", {removal, arrival}, 1, 1},
        {"the first event after start", {removal}, 0, 1},
        {"arrival, removal, removal, arrival", {arrival, removal, removal, arrival}, 2, 1},
        {"another device type, no header", {otherDevice, noHeader}, 0, 0},
    };
    for (const auto& c : cases) {
        cvnCShellApplication::ResetSdCardEventForTest();
        int inserted = 0;
        int removed = 0;
        App().SetSdCardHandlers([&] { ++inserted; }, [&] { ++removed; });
        for (const auto& [wParam, lParam] : c.events) {
            cvnHost::LResult result = 7;
            EXPECT_FALSE(App().FilterWindowMessage(msg::kDeviceChange, wParam, lParam, FreshTime(), &result))
                << c.name << ": the notice goes on to others";
            EXPECT_EQ(result, 0) << c.name;
        }
        EXPECT_EQ(inserted, c.inserted) << c.name;
        EXPECT_EQ(removed, c.removed) << c.name;
    }
    App().SetSdCardHandlers(nullptr, nullptr);
    cvnCShellApplication::ResetSdCardEventForTest();
}

TEST(ShellEntry, AStartWhileAnotherInstanceRunsEndsWithZeroWithoutRunningItsMain)
{
    std::atomic<int> innerRuns = 0;
    int inner = -1;
    const int outer = cvnShellRunSingleInstance([&] {
        // Another thread is another starter: the mutex is recursive only for its holder.
        std::thread second([&] { inner = cvnShellRunSingleInstance([&] { ++innerRuns; return 5; }); });
        second.join();
        return 3;
    });
    EXPECT_EQ(outer, 3);
    EXPECT_EQ(inner, 0);
    EXPECT_EQ(innerRuns, 0);
    // The holder let go: the next start runs.
    EXPECT_EQ(cvnShellRunSingleInstance([] { return 4; }), 4);
}

TEST(ShellEntry, ASecondStartBringsTheRunningShellsScreensToTheFrontWithThePopupOnTop)
{
    // Counts the raises a window gets.
    struct Raises : QObject {
        int count = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            count += event->type() == QEvent::ZOrderChange;
            return false;
        }
    };
    HandleEarlierPosts();
    QWidget screen;
    screen.setObjectName("screen");
    screen.show();
    QWidget popup;
    popup.setObjectName("popup");
    popup.show();
    // A window of its own but never shown, as main's hidden widget.
    QWidget hidden;
    hidden.setObjectName("hidden");
    hidden.winId();
    Raises screenRaises;
    Raises popupRaises;
    Raises hiddenRaises;
    screen.installEventFilter(&screenRaises);
    popup.installEventFilter(&popupRaises);
    hidden.installEventFilter(&hiddenRaises);
    // The pop-up is no longer in front: the screen has the focus.
    screen.activateWindow();
    ASSERT_TRUE(Until([&] { return QApplication::activeWindow() == &screen; }));

    // A request whose sender the system does not name is not heard (raises are counted at once).
    EXPECT_EQ(App().HandleWindowMessage(cvnHost::kActivateMessage, cvnHost::kActivateActive, 0, FreshTime()), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(screenRaises.count + popupRaises.count, 0);
    EXPECT_EQ(QApplication::activeWindow(), &screen);

    int inner = -1;
    const int outer = cvnShellRunSingleInstance([&] {
        std::thread second([&] { inner = cvnShellRunSingleInstance([] { return 5; }); });
        second.join();
        return 3;
    });
    EXPECT_EQ(outer, 3);
    EXPECT_EQ(inner, 0);
    ASSERT_TRUE(Until([&] { return QApplication::activeWindow() == &popup; }));
    EXPECT_GE(screenRaises.count, 1);
    EXPECT_GE(popupRaises.count, 1);
    EXPECT_EQ(hiddenRaises.count, 0);
}

TEST(ShellEntry, ASecondShellProgramExitsWithZeroAndLeavesTheFirstRunning)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    cvnHostTesting::ChildOptions environment;
    environment.set = {{cvnHost::kDeviceRootVariable, root.path().toStdString()}, {"QT_QPA_PLATFORM", "offscreen"}};
    environment.unset = {cvnHost::kDeviceSerialVariable};
    cvnHostTesting::ChildProcess first(CVN_SHELL_PROGRAM, {}, environment);
    ASSERT_TRUE(first.Started());
    // The first shell is up once its hidden window lives in its root.
    const auto shellWindowIn = [](const std::string& device) {
        cvnHost::SetDeviceRoot(device);
        const cvnHost::WindowHandle window = cvnHost::FindWindow(msg::kWaitScreenWindowClass);
        cvnHost::SetDeviceRoot(cvnShellTestSupport::Root());
        return window;
    };
    const std::string device = root.path().toStdString();
    ASSERT_TRUE(Until([&] { return shellWindowIn(device) != 0 || !first.Running(); }));
    ASSERT_TRUE(first.Running());
    const cvnHost::WindowHandle running = shellWindowIn(device);

    cvnHostTesting::ChildProcess second(CVN_SHELL_PROGRAM, {}, environment);
    ASSERT_TRUE(second.WaitForEnd(std::chrono::seconds(60)));
    EXPECT_TRUE(second.ExitedNormally());
    EXPECT_EQ(second.ExitCode(), 0);
    EXPECT_TRUE(first.Running());
    EXPECT_EQ(shellWindowIn(device), running);

    // A stop request ends the first one through its normal shutdown.
    first.Signal(SIGTERM);
    ASSERT_TRUE(first.WaitForEnd(std::chrono::seconds(60)));
    EXPECT_TRUE(first.ExitedNormally());
    EXPECT_EQ(first.ExitCode(), 0);
}

TEST(ShellAsyncTask, TheStepsResultDecidesTheSignalWhichArrivesInTheMainThread)
{
    const struct {
        int result;
        int completed;
        int failed;
    } cases[] = {{0, 1, 0}, {1, 1, 0}, {-1, 0, 1}, {-24, 0, 1}};
    for (const auto& c : cases) {
        cvnCShellAsyncTask task([&c] { return c.result; });
        QObject receiver;
        int completed = 0;
        std::vector<int> failures;
        bool inMainThread = true;
        QObject::connect(&task, &cvnCShellAsyncTask::Completed, &receiver, [&] {
            ++completed;
            inMainThread &= QThread::currentThread() == receiver.thread();
        });
        QObject::connect(&task, &cvnCShellAsyncTask::Failed, &receiver, [&](int code) {
            failures.push_back(code);
            inMainThread &= QThread::currentThread() == receiver.thread();
        });
        task.start(QThread::InheritPriority);
        ASSERT_TRUE(Until([&] { return completed + int(failures.size()) > 0; })) << c.result;
        task.wait();
        QCoreApplication::processEvents();
        EXPECT_EQ(completed, c.completed) << c.result;
        ASSERT_EQ(int(failures.size()), c.failed) << c.result;
        if (c.failed) {
            EXPECT_EQ(failures[0], c.result);
        }
        EXPECT_TRUE(inMainThread) << c.result;
    }
}

TEST(ShellAsyncTask, ATaskWithoutAStepEndsWithoutASignal)
{
    cvnCShellAsyncTask task(nullptr, nullptr);
    QSignalSpy completed(&task, &cvnCShellAsyncTask::Completed);
    QSignalSpy failed(&task, &cvnCShellAsyncTask::Failed);
    task.start(QThread::InheritPriority);
    ASSERT_TRUE(task.wait(60000));
    QCoreApplication::processEvents();
    EXPECT_EQ(completed.count(), 0);
    EXPECT_EQ(failed.count(), 0);
}

TEST(ShellAsyncTask, ReleasedFromItsOwnOutcomeSlotItIsDeletedOnlyAfterItsThreadEnded)
{
    std::latch deleting(1);
    std::atomic<bool> threadEnded = false;
    auto* task = new cvnCShellAsyncTask([] { return 0; });
    QObject receiver;
    bool released = false;
    QObject::connect(task, &cvnCShellAsyncTask::Completed, &receiver, [&] {
        deleting.count_down();
        delete task;
        // The delete waited for the thread: nothing of the task runs any more.
        EXPECT_TRUE(threadEnded);
        released = true;
    });
    // After the queued slot was posted, keeps the thread inside its emission until the main
    // thread has begun the delete.
    QObject::connect(task, &cvnCShellAsyncTask::Completed, task, [&] { deleting.wait(); }, Qt::DirectConnection);
    QObject::connect(task, &QThread::finished, task, [&] { threadEnded = true; }, Qt::DirectConnection);
    task->start(QThread::InheritPriority);
    ASSERT_TRUE(Until([&] { return released; }));
}

TEST(ShellWindowMessages, TheSimulatedDevicesCardChangesReachTheShellAsBroadcasts)
{
    cvnCShellApplication::ResetSdCardEventForTest();
    int inserted = 0;
    int removed = 0;
    App().SetSdCardHandlers([&] { ++inserted; }, [&] { ++removed; });
    const auto device = [](const char* change) {
        cvnHostTesting::ChildOptions environment;
        environment.set = {{cvnHost::kDeviceRootVariable, cvnShellTestSupport::Root()}};
        cvnHostTesting::ChildProcess tool(CVN_DEVICE_TOOL, {"sd", change}, environment);
        return tool.WaitForEnd(std::chrono::seconds(60)) && tool.ExitCode() == 0;
    };
    ASSERT_TRUE(device("insert"));
    ASSERT_TRUE(Until([&] { return inserted == 1; }));
    // A card already in changes nothing; its removal is heard once.
    ASSERT_TRUE(device("insert"));
    ASSERT_TRUE(device("remove"));
    ASSERT_TRUE(Until([&] { return removed == 1; }));
    EXPECT_EQ(inserted, 1);
    App().SetSdCardHandlers(nullptr, nullptr);
    cvnCShellApplication::ResetSdCardEventForTest();
}
