// The shell's Qt application object: it turns the window messages of the device (power button,
// SD-card changes, hot keys) into signals, re-broadcasts the hot keys F3, F4 and APP4 to every
// window, and owns the hidden window through which other programs ask for the wait screen.
//
// On this host the hidden window is a host window of the class
// "CVN_WAIT_SCREEN_HANDLER_CLASS_NAME"; the power-button messages, the hot keys and the
// device-change broadcasts reach it, and its procedure passes each through FilterWindowMessage
// before the wait-screen protocol. Broadcasts cannot carry a pointer between processes: a
// WM_DEVICECHANGE's lParam is the device type of the notice itself (0 for none).
#pragma once

#include "cvnHostWindows.h"

#include <QApplication>
#include <QSocketNotifier>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

class WaitScreen;
class cvnIShellClock;

// Drops a window message that comes again within the interval of the last accepted one of
// the same number.
class cvnCMessageDebouncer {
public:
    explicit cvnCMessageDebouncer(int intervalMs = 200) : m_intervalMs(intervalMs) {}
    // True (and the time kept) for the first message of its number and for one more than the
    // interval after the last accepted one.
    bool Accept(int message, uint64_t now);

private:
    std::map<int, uint64_t> m_lastAccepted;
    std::recursive_mutex m_mutex;
    int m_intervalMs;
};

namespace cvnShellWindowMessages {
constexpr uint32_t kDeviceChange = 0x0219;
constexpr cvnHost::WParam kDeviceArrival = 0x8000;
constexpr cvnHost::WParam kDeviceRemoveComplete = 0x8004;
constexpr cvnHost::LParam kDeviceTypePort = 3;
constexpr uint32_t kHotKey = 0x0312;
constexpr uint32_t kPowerButtonPressed = 1131;
constexpr uint32_t kPowerButtonLongPressed = 1130;
constexpr uint32_t kVirtualKeyF3 = 0x72;
constexpr uint32_t kVirtualKeyF4 = 0x73;
constexpr uint32_t kVirtualKeyApp4 = 0xC4;
constexpr char16_t kWaitScreenWindowClass[] = u"CVN_WAIT_SCREEN_HANDLER_CLASS_NAME";
constexpr char16_t kWaitScreenMessageName[] = u"CVN_MSG_WAIT_SCREEN";
constexpr cvnHost::WParam kShowWaitScreen = 1;
constexpr cvnHost::WParam kCloseWaitScreen = 2;
}  // namespace cvnShellWindowMessages

class cvnCShellApplication : public QApplication {
    Q_OBJECT

public:
    // The clock gives "now" to the filter when the window delivers a message; the system clock
    // unless given.
    cvnCShellApplication(int& argc, char** argv, cvnIShellClock* clock = nullptr);
    ~cvnCShellApplication() override;
    cvnCShellApplication(const cvnCShellApplication&) = delete;
    cvnCShellApplication& operator=(const cvnCShellApplication&) = delete;

    // The application object, or null (no application, or another kind).
    static cvnCShellApplication* Instance();

    // Registers F3, F4 and APP4 as hot keys 1, 2 and 3 of the hidden window; needs a top-level
    // widget. True only when all three were registered; else none stays registered.
    bool RegisterHotKeys();
    void UnregisterHotKeys();
    void EmitWaitScreenSignal(bool show);
    // Raises the shown screens over every other program's windows and activates the top one.
    void BringToFront();
    // After a screen of the shell that may have held the display's focus went (the wait screen,
    // modal, takes it as it shows): the shell's screens still shown take it back, else the
    // application's window is asked to the front. With no window manager nothing else gives it
    // back, and the keys would reach no program.
    void HandBackFocus();

    // The native-message filter, on the message's words and the time it is handled; true when
    // the message is consumed, with *result the answer.
    bool FilterWindowMessage(uint32_t message, cvnHost::WParam wParam, cvnHost::LParam lParam, uint64_t now,
                             cvnHost::LResult* result);
    // What the hidden window does with a message: the filter, a request for the front (from a
    // sender the system names), then the wait-screen protocol.
    cvnHost::LResult HandleWindowMessage(uint32_t message, cvnHost::WParam wParam, cvnHost::LParam lParam,
                                         uint64_t now);

    uint32_t KeyF3Msg() const { return m_keyF3Msg; }
    uint32_t KeyF4Msg() const { return m_keyF4Msg; }
    uint32_t KeyApp4Msg() const { return m_keyApp4Msg; }
    // The registered "CVN_MSG_WAIT_SCREEN".
    static uint32_t WaitScreenMessage();

    WaitScreen* CurrentWaitScreen() const { return m_waitScreen; }
    int WaitScreenRequests() const { return m_waitScreenRequests; }
    // The hidden window, 0 when it could not be made (another shell holds the class).
    cvnHost::WindowHandle WaitScreenWindow() const;
    cvnHost::WindowHandle HotKeyWindow() const { return m_hotKeyWindow; }

    // What an SD-card arrival or removal calls; the controller's handlers unless set.
    void SetSdCardHandlers(std::function<void()> inserted, std::function<void()> removed);
    // The last SD-card event acted on is process-wide; tests start each case afresh.
    static void ResetSdCardEventForTest();

signals:
    void USBConnected();
    void USBDisconnected();
    void PowerBtnPressed();
    void PowerBtnLongPressed();
    void SdCardInserted();
    void SdCardRemoved();
    void PowerCableConnected();
    void PowerCableDisconnected();
    void showWaitScreen();
    void closeWaitScreen();

public slots:
    void onShowWaitScreen();
    void onCloseWaitScreen();

private:
    bool WaitScreenActive() const { return m_waitScreenRequests != 0 || m_waitScreen != nullptr; }
    void DispatchWindow();

    WaitScreen* m_waitScreen = nullptr;
    int m_waitScreenRequests = 0;
    std::unique_ptr<cvnHost::Window> m_waitScreenWindow;
    QSocketNotifier* m_waitScreenNotifier = nullptr;
    cvnCMessageDebouncer m_debouncer{200};
    uint32_t m_powerBtnPressedMsg = cvnShellWindowMessages::kPowerButtonPressed;
    uint32_t m_powerBtnLongPressedMsg = cvnShellWindowMessages::kPowerButtonLongPressed;
    // No part of the device assigns these six; 0 takes part in no comparison.
    uint32_t m_usbConnectedMsg = 0;
    uint32_t m_usbDisconnectedMsg = 0;
    uint32_t m_sdCardInsertedMsg = 0;
    uint32_t m_sdCardRemovedMsg = 0;
    uint32_t m_powerCableConnectedMsg = 0;
    uint32_t m_powerCableDisconnectedMsg = 0;
    cvnHost::WindowHandle m_hotKeyWindow = 0;
    uint32_t m_keyF3Msg = 0;
    uint32_t m_keyF4Msg = 0;
    uint32_t m_keyApp4Msg = 0;
    cvnIShellClock* m_clock;
    std::function<void()> m_sdInserted;
    std::function<void()> m_sdRemoved;
};
