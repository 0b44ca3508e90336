#include "cvnCShellApplication.h"

#include "cvnCShell.h"
#include "cvnHost.h"
#include "cvnIShellClock.h"
#include "cvnShellWaitScreen.h"

#include <QDebug>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <stdexcept>

namespace msg = cvnShellWindowMessages;

namespace {

// Registered before main runs, as other programs find the number by the name.
const uint32_t s_waitScreenMessage = cvnHost::RegisterWindowMessage(msg::kWaitScreenMessageName);
// The last SD-card event acted on: 0 none, 1 removal, 2 arrival.
int s_lastSdCardEvent = 0;

// The controller's handlers; after its end the event has nobody to go to.
void CallController(void (cvnCShell::*handler)())
{
    try {
        (cvnCShell::instance()->*handler)();
    } catch (const std::logic_error&) {
    }
}

}  // namespace

bool cvnCMessageDebouncer::Accept(int message, uint64_t now)
{
    std::lock_guard lock(m_mutex);
    const auto found = m_lastAccepted.find(message);
    if (found == m_lastAccepted.end()) {
        m_lastAccepted.emplace(message, now);
        return true;
    }
    // The clock never goes back; should a stored time lie ahead anyway, the message waits.
    if (now > found->second && now - found->second > uint64_t(m_intervalMs)) {
        found->second = now;
        return true;
    }
    return false;
}

cvnCShellApplication::cvnCShellApplication(int& argc, char** argv, cvnIShellClock* clock)
    : QApplication(argc, argv), m_clock(clock != nullptr ? clock : &cvnShellSystemClock())
{
    m_keyF3Msg = cvnHost::RegisterWindowMessage(u"CvnTouchKeyPressedF3");
    m_keyF4Msg = cvnHost::RegisterWindowMessage(u"CvnTouchKeyPressedF4");
    m_keyApp4Msg = cvnHost::RegisterWindowMessage(u"CvnTouchKeyPressedAPP4");
    connect(this, &cvnCShellApplication::showWaitScreen, this, &cvnCShellApplication::onShowWaitScreen);
    connect(this, &cvnCShellApplication::closeWaitScreen, this, &cvnCShellApplication::onCloseWaitScreen);
    m_sdInserted = [] { CallController(&cvnCShell::HandleSdCardInserted); };
    m_sdRemoved = [] { CallController(&cvnCShell::HandleSdCardRemoved); };

    // A window of this class left by an ended shell does not count; a live one belongs to a
    // running shell, and this one then hears nothing.
    m_waitScreenWindow = cvnHost::Window::Create(
        msg::kWaitScreenWindowClass,
        [this](cvnHost::WindowHandle, uint32_t message, cvnHost::WParam wParam, cvnHost::LParam lParam) {
            return HandleWindowMessage(message, wParam, lParam, m_clock->Now());
        });
    if (!m_waitScreenWindow) {
        qWarning() << "The shell's window cannot be made, error" << cvnHost::LastError();
        return;
    }
    m_waitScreenNotifier = new QSocketNotifier(m_waitScreenWindow->Fd(), QSocketNotifier::Read, this);
    connect(m_waitScreenNotifier, &QSocketNotifier::activated, this, &cvnCShellApplication::DispatchWindow);
}

cvnCShellApplication::~cvnCShellApplication()
{
    disconnect();
    UnregisterHotKeys();
    delete m_waitScreen;
    m_waitScreen = nullptr;
    delete m_waitScreenNotifier;
    m_waitScreenNotifier = nullptr;
    m_waitScreenWindow.reset();
}

cvnCShellApplication* cvnCShellApplication::Instance()
{
    return qobject_cast<cvnCShellApplication*>(QCoreApplication::instance());
}

uint32_t cvnCShellApplication::WaitScreenMessage()
{
    return s_waitScreenMessage;
}

cvnHost::WindowHandle cvnCShellApplication::WaitScreenWindow() const
{
    return m_waitScreenWindow ? m_waitScreenWindow->Handle() : 0;
}

void cvnCShellApplication::SetSdCardHandlers(std::function<void()> inserted, std::function<void()> removed)
{
    m_sdInserted = std::move(inserted);
    m_sdRemoved = std::move(removed);
}

void cvnCShellApplication::ResetSdCardEventForTest()
{
    s_lastSdCardEvent = 0;
}

void cvnCShellApplication::DispatchWindow()
{
    if (m_waitScreenWindow)
        m_waitScreenWindow->Dispatch();
}

bool cvnCShellApplication::RegisterHotKeys()
{
    // The keys need a top-level window of the process; the host's windows of this process are
    // its hidden window.
    if (topLevelWidgets().isEmpty())
        return false;
    m_hotKeyWindow = WaitScreenWindow();
    if (m_hotKeyWindow == 0)
        return false;
    const bool all = cvnHost::RegisterHotKey(m_hotKeyWindow, 1, 0, msg::kVirtualKeyF3) &&
                     cvnHost::RegisterHotKey(m_hotKeyWindow, 2, 0, msg::kVirtualKeyF4) &&
                     cvnHost::RegisterHotKey(m_hotKeyWindow, 3, 0, msg::kVirtualKeyApp4);
    if (!all) {
        UnregisterHotKeys();
        return false;
    }
    return true;
}

void cvnCShellApplication::UnregisterHotKeys()
{
    if (m_hotKeyWindow == 0)
        return;
    for (int id = 1; id <= 3; ++id)
        cvnHost::UnregisterHotKey(m_hotKeyWindow, id);
}

void cvnCShellApplication::EmitWaitScreenSignal(bool show)
{
    if (show)
        emit showWaitScreen();
    else
        emit closeWaitScreen();
}

void cvnCShellApplication::BringToFront()
{
    // Raised in the order their windows came, so a pop-up stays over the screen it came on.
    const QWindowList windows = QGuiApplication::topLevelWindows();
    QWidgetList shown;
    for (QWidget* widget : topLevelWidgets()) {
        if (widget->isVisible() && widget->windowHandle() != nullptr)
            shown.append(widget);
    }
    std::sort(shown.begin(), shown.end(), [&windows](const QWidget* a, const QWidget* b) {
        return windows.indexOf(a->windowHandle()) < windows.indexOf(b->windowHandle());
    });
    for (QWidget* widget : shown)
        widget->raise();
    if (!shown.isEmpty())
        shown.last()->activateWindow();
}

bool cvnCShellApplication::FilterWindowMessage(uint32_t message, cvnHost::WParam wParam, cvnHost::LParam lParam,
                                               uint64_t now, cvnHost::LResult* result)
{
    cvnHost::LResult ignored = 0;
    cvnHost::LResult& answer = result != nullptr ? *result : ignored;
    answer = 0;

    if (message == msg::kDeviceChange && lParam != 0) {
        if (wParam == msg::kDeviceArrival && lParam == msg::kDeviceTypePort && s_lastSdCardEvent != 2) {
            s_lastSdCardEvent = 2;
            if (m_sdInserted)
                m_sdInserted();
        } else if (wParam == msg::kDeviceRemoveComplete && lParam == msg::kDeviceTypePort && s_lastSdCardEvent != 1) {
            s_lastSdCardEvent = 1;
            if (m_sdRemoved)
                m_sdRemoved();
        }
        // Never consumed: others on the device hear it as well.
        return false;
    }

    if (message == m_powerBtnPressedMsg || message == m_powerBtnLongPressedMsg) {
        if (m_debouncer.Accept(int(message), now) && !WaitScreenActive()) {
            if (message == m_powerBtnPressedMsg)
                emit PowerBtnPressed();
            else
                emit PowerBtnLongPressed();
        }
        answer = 1;
        return true;
    }

    using Signal = void (cvnCShellApplication::*)();
    const struct {
        uint32_t number;
        Signal signal;
    } events[] = {
        {m_powerCableConnectedMsg, &cvnCShellApplication::PowerCableConnected},
        {m_powerCableDisconnectedMsg, &cvnCShellApplication::PowerCableDisconnected},
        {m_usbConnectedMsg, &cvnCShellApplication::USBConnected},
        {m_usbDisconnectedMsg, &cvnCShellApplication::USBDisconnected},
        {m_sdCardInsertedMsg, &cvnCShellApplication::SdCardInserted},
        {m_sdCardRemovedMsg, &cvnCShellApplication::SdCardRemoved},
    };
    for (const auto& event : events) {
        if (event.number == 0 || message != event.number)
            continue;
        if (m_debouncer.Accept(int(message), now))
            emit(this->*event.signal)();
        answer = 1;
        return true;
    }

    if (message == msg::kHotKey) {
        uint32_t selected = 0;
        switch (wParam) {
        case 1: selected = m_keyF3Msg; break;
        case 2: selected = m_keyF4Msg; break;
        case 3: selected = m_keyApp4Msg; break;
        default: return false;
        }
        answer = 1;
        if (WaitScreenActive())
            return true;
        return cvnHost::PostMessage(cvnHost::kBroadcastWindow, selected, 0, 0);
    }
    return false;
}

cvnHost::LResult cvnCShellApplication::HandleWindowMessage(uint32_t message, cvnHost::WParam wParam,
                                                          cvnHost::LParam lParam, uint64_t now)
{
    cvnHost::LResult result = 0;
    if (FilterWindowMessage(message, wParam, lParam, now, &result))
        return result;
    if (message == cvnHost::kActivateMessage) {
        if (wParam == cvnHost::kActivateActive && cvnHost::MessageSenderProcessId() != 0)
            BringToFront();
        return 0;
    }
    if (message != WaitScreenMessage() || WaitScreenMessage() == 0)
        return 0;
    if (wParam == msg::kShowWaitScreen || wParam == msg::kCloseWaitScreen)
        EmitWaitScreenSignal(wParam == msg::kShowWaitScreen);
    return 1;
}

void cvnCShellApplication::onShowWaitScreen()
{
    if (m_waitScreen != nullptr) {
        ++m_waitScreenRequests;
        return;
    }
    m_waitScreenRequests = 1;
    m_waitScreen = new WaitScreen;
    m_waitScreen->show();
}

void cvnCShellApplication::onCloseWaitScreen()
{
    if (m_waitScreenRequests == 0)
        return;
    if (--m_waitScreenRequests == 0) {
        delete m_waitScreen;
        m_waitScreen = nullptr;
        HandBackFocus();
    }
}

void cvnCShellApplication::HandBackFocus()
{
    for (QWidget* widget : topLevelWidgets()) {
        if (widget->isVisible() && widget->windowHandle() != nullptr) {
            BringToFront();
            return;
        }
    }
    if (const cvnHost::WindowHandle application = cvnHost::FindWindow(cvnHost::kApplicationWindowClass))
        cvnHost::SetForegroundWindow(application);
}
