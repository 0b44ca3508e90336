#include "TescaApplication.h"

#include "ApplicationLinks.h"
#include "NativeKeys.h"
#include "OneTouchKeys.h"
#include "TescaWindowMessages.h"
#include "UIFlowMngr.h"
#include "UiHelpers.h"
#include "cvnHost.h"
#include "cvnWatchDog.h"

#include <QDebug>
#include <QKeyEvent>
#include <QSocketNotifier>
#include <QWidget>
#include <QWindow>

namespace {

ITescaKeyHandler* g_keyHandler = nullptr;

// The one-touch flow when one exists below the root frame and took the call.
UIFlowMngr* InvokeOneTouch(const char* method)
{
    UIFlowMngr* flow = FindFlow(QStringLiteral("OneTouchFlow"), QStringLiteral("MainOneTouchFlow"));
    return flow != nullptr && QMetaObject::invokeMethod(flow, method) ? flow : nullptr;
}

bool IsKeyDown(uint32_t message)
{
    return message == cvnHost::kKeyDownMessage || message == cvnHost::kSysKeyDownMessage;
}

}  // namespace

UIFlowMngr* OneTouchDoHomeButton() { return InvokeOneTouch("DoHomeButton"); }

UIFlowMngr* OneTouchDoCameraButton() { return InvokeOneTouch("DoCameraButton"); }

void InstallKeyHandler(ITescaKeyHandler* handler)
{
    if (handler == g_keyHandler)
        return;
    delete g_keyHandler;
    g_keyHandler = handler;
}

ITescaKeyHandler* InstalledKeyHandler()
{
    return g_keyHandler;
}

TescaApplication::TescaApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    // The arguments 0, 2, 0, 0: no wait, the server's default action 2, no parameter or flags.
    m_watchDog = cvnCreateWatchDog(kWatchDogName, kWatchDogPeriodMs, 0, 2, 0, 0);
    if (m_watchDog != 0)
        cvnStartWatchDog(m_watchDog, 0);
    m_refreshTimer = GetUiClock().CreateTimer([this] { RefreshWatchDogTimer(); });
    m_refreshTimer->Start(static_cast<int>(kRefreshIntervalMs));
}

TescaApplication::~TescaApplication()
{
    // The server's watchdog is a number, not a handle: there is nothing to close after the stop.
    if (m_watchDog != 0)
        cvnStopWatchDog(m_watchDog, 0);
    m_refreshTimer.reset();
    InstallKeyHandler(nullptr);
    SetApplicationWindow(nullptr);
}

void TescaApplication::SetApplicationWindow(QWidget* window)
{
    delete m_notifier;
    m_notifier = nullptr;
    m_nativeWindow.reset();
    m_applicationWindow = window;
    if (!window)
        return;
    m_nativeWindow = cvnHost::Window::Create(
        cvnHost::kApplicationWindowClass,
        [this](cvnHost::WindowHandle handle, uint32_t message, cvnHost::WParam wParam, cvnHost::LParam lParam) {
            return OnWindowMessage(handle, message, wParam, lParam);
        });
    if (!m_nativeWindow) {
        // Another instance holds the class: this one gets no messages from the other programs.
        qWarning() << "The application window cannot be made, error" << cvnHost::LastError();
        return;
    }
    m_notifier = new QSocketNotifier(m_nativeWindow->Fd(), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        if (m_nativeWindow)
            m_nativeWindow->Dispatch();
    });
}

void TescaApplication::BringToFront()
{
    QWidget* window = m_applicationWindow ? m_applicationWindow->window() : nullptr;
    if (window == nullptr || !window->isVisible())
        return;
    window->raise();
    window->activateWindow();
}

void TescaApplication::TakeFocusOnKey(QObject* target)
{
    // The display's focus is on no window (another program's window that held it went, and no
    // window manager gave it back), so the keys come to the window under the pointer while it
    // is inactive. Asked now, with the key's time, the display gives the window the focus.
    QWidget* window = m_applicationWindow ? m_applicationWindow->window() : nullptr;
    if (window != nullptr && window->windowHandle() == target && !window->isActiveWindow())
        window->activateWindow();
}

QWidget* TescaApplication::KeyTarget()
{
    auto* application = qobject_cast<TescaApplication*>(QCoreApplication::instance());
    return KeysWidget(application != nullptr ? application->ApplicationWindow() : nullptr);
}

cvnHost::WindowHandle TescaApplication::NativeWindow() const
{
    return m_nativeWindow ? m_nativeWindow->Handle() : 0;
}

void TescaApplication::RefreshWatchDogTimer()
{
    if (m_watchDog == 0)
        return;
    const uint32_t now = GetUiClock().TickCount();
    if (now - m_lastRefreshTick >= kRefreshIntervalMs) {
        cvnRefreshWatchDog(m_watchDog, 0);
        m_lastRefreshTick = now;
    }
}

void TescaApplication::EnableHwButtons(bool enabled)
{
    m_hardwareButtonsEnabled = enabled;
}

bool TescaApplication::NativeMessageFilter(const NativeMessage& native, cvnHost::LResult* result)
{
    if (!m_applicationWindow || native.window == 0 || native.window != NativeWindow())
        return false;
    const TescaWindowMessages& messages = WindowMessages();
    // A registration that failed left 0, which must not match every null message.
    const auto is = [&](uint32_t number) { return number != 0 && native.message == number; };
    IShellManagerLink* shell = GetShellManagerLink();

    if (native.message == cvnHost::kActivateMessage) {
        // Another program's window that held the display's focus went (the shell's wait screen):
        // with no window manager, this window takes it back or the keys reach no program.
        if (native.wParam == cvnHost::kActivateActive && cvnHost::MessageSenderProcessId() != 0)
            BringToFront();
        return true;
    }
    if (m_hardwareButtonsEnabled) {
        if (is(messages.powerButtonPressed)) {
            if (shell)
                shell->OnPowerButton(false, true);
            return false;  // Qt sees the short press too
        }
        if (is(messages.powerButtonLongPressed)) {
            if (shell)
                shell->OnPowerButton(true, true);
            return true;
        }
        if (is(messages.touchKeyF3)) {
            qDebug() << "uiF3BtnPressedMsg received";
            OneTouchDoCameraButton();
            return true;
        }
        if (is(messages.touchKeyF4)) {
            qDebug() << "uiF4BtnPressedMsg  received";
            return true;
        }
        if (is(messages.touchKeyApp4)) {
            qDebug() << "uiAppBtnPressedMsg received";
            OneTouchDoHomeButton();
            return true;
        }
    }
    if (is(messages.alarmClockAlerted)) {
        qDebug() << "uiAlarmClockMsg received";
        emit SigAlarmClock();
        return true;
    }
    if (is(messages.batteryDoorOpened)) {
        qDebug() << "OS_CVN_MSG_BATTERY_DOOR_OPENED received";
        if (shell)
            shell->SetBatteryDoorState(0);
        return true;
    }
    if (is(messages.batteryDoorClosed)) {
        qDebug() << "OS_CVN_MSG_BATTERY_DOOR_CLOSED received";
        if (shell)
            shell->SetBatteryDoorState(1);
        return true;
    }
    if (is(messages.shellScreenShown)) {
        qDebug() << "uiShellScreenShownMsg received";
        if (IMediaPopupNotice* media = GetMediaPopupNotice())
            media->NotifyMediaFlowExternalPopup(native.wParam != 0, static_cast<int>(native.lParam));
        return true;
    }
    if (g_keyHandler && IsKeyMessage(native.message))
        return g_keyHandler->HandleKeyMessage(native, result);
    return false;
}

cvnHost::LResult TescaApplication::OnWindowMessage(cvnHost::WindowHandle window, uint32_t message,
                                                   cvnHost::WParam wParam, cvnHost::LParam lParam)
{
    cvnHost::LResult result = 0;
    const NativeMessage native {window, message, wParam, lParam};
    if (NativeMessageFilter(native, &result) || !IsKeyMessage(message))
        return result;
    // A key message nobody consumed becomes the Qt key event the focus widget would have got.
    QPointer<QWidget> focus = KeyTarget();
    const int key = NativeKeys::QtKeyFromVirtualKey(static_cast<uint32_t>(wParam));
    if (!focus || key == Qt::Key_unknown)
        return result;
    const bool down = IsKeyDown(message);
    const bool repeat = down && (lParam & cvnHost::kKeyPreviousStateBit) != 0;
    const Qt::KeyboardModifiers modifiers =
        message == cvnHost::kSysKeyDownMessage || message == cvnHost::kSysKeyUpMessage ? Qt::AltModifier
                                                                                      : Qt::NoModifier;
    QKeyEvent event(down ? QEvent::KeyPress : QEvent::KeyRelease, key, modifiers,
                    NativeKeys::TextOfVirtualKey(static_cast<uint32_t>(wParam)), repeat, 1);
    sendEvent(focus, &event);
    return result;
}

bool TescaApplication::notify(QObject* receiver, QEvent* event)
{
    // Qt's key events from the window system, once each, where they enter a window, and ahead of
    // every event filter of the application (an open message box swallows the key presses it
    // sees), as the device's key messages come ahead of Qt.
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) && event->spontaneous() &&
        receiver != nullptr && receiver->isWindowType()) {
        if (event->type() == QEvent::KeyPress)
            TakeFocusOnKey(receiver);
        if (FilterDesktopKey(*static_cast<QKeyEvent*>(event)))
            return true;
    }
    return QApplication::notify(receiver, event);
}

bool TescaApplication::FilterDesktopKey(QKeyEvent& event)
{
    const uint32_t virtualKey = NativeKeys::VirtualKeyFromQtKey(event.key());
    if (virtualKey == 0 || NativeWindow() == 0)
        return false;
    const bool down = event.type() == QEvent::KeyPress;
    // The device sends no release while a key is held, only repeated key-downs.
    if (!down && event.isAutoRepeat())
        return true;
    const bool system = event.key() == Qt::Key_Alt || event.modifiers().testFlag(Qt::AltModifier);
    NativeMessage native;
    native.window = NativeWindow();
    native.message = down ? (system ? cvnHost::kSysKeyDownMessage : cvnHost::kKeyDownMessage)
                          : (system ? cvnHost::kSysKeyUpMessage : cvnHost::kKeyUpMessage);
    native.wParam = virtualKey;
    native.lParam = 1;
    if (!down)
        native.lParam |= cvnHost::kKeyPreviousStateBit | cvnHost::kKeyTransitionBit;
    else if (event.isAutoRepeat())
        native.lParam |= cvnHost::kKeyPreviousStateBit;
    cvnHost::LResult result = 0;
    return NativeMessageFilter(native, &result);
}
