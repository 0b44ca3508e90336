// The application object: a Qt application with the UI watchdog that tells the health server
// the interface thread is alive, the filter of the native messages of the application's window
// (hardware buttons, power button, alarm clock, battery door, shell screens, key messages,
// another program's request to bring the window to the front),
// and a switch that turns the hardware buttons off.
//
// The application's window is a host window (class kApplicationWindowClass) made when main
// names the layout host; its messages are dispatched on the interface thread by a socket
// notifier and go through the filter. Key messages the filter does not consume reach the focus
// widget as Qt key events. On a desktop, Qt's own key events take the opposite way: they become
// key messages and go through the filter first, so that the keys behave as the device's.
#pragma once

#include "ITescaKeyHandler.h"
#include "UiClock.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <memory>

class QKeyEvent;
class QSocketNotifier;


class TescaApplication : public QApplication {
    Q_OBJECT
public:
    // The UI watchdog: its name, period and actions as the health server knows them.
    static constexpr char16_t kWatchDogName[] = u"UI_WatchDog";
    static constexpr uint32_t kWatchDogPeriodMs = 120000;
    // Refreshes reach the server at most this often.
    static constexpr uint32_t kRefreshIntervalMs = 1000;

    TescaApplication(int& argc, char** argv);
    ~TescaApplication() override;

    // The widget whose window is the application's window (the layout host); null takes the
    // host window away. Until it is set the filter passes every message on.
    void SetApplicationWindow(QWidget* window);
    QWidget* ApplicationWindow() const { return m_applicationWindow; }
    // The host window's handle, 0 without one.
    cvnHost::WindowHandle NativeWindow() const;
    // Raises the application's window and gives it the display's focus, as the host's activate
    // message from another program asks; nothing while the window is hidden.
    void BringToFront();
    // Where the program's keys go: the focus widget, else the widget the application's window
    // gives the focus to once it is active again.
    static QWidget* KeyTarget();

    bool HardwareButtonsEnabled() const { return m_hardwareButtonsEnabled; }

    // The native-message filter: true when the message is consumed.
    bool NativeMessageFilter(const NativeMessage& message, cvnHost::LResult* result);
    // Turns the desktop's key events into the device's key messages first.
    bool notify(QObject* receiver, QEvent* event) override;

signals:
    void SigAlarmClock();
    void sigResized(int width, int height);

public slots:
    void RefreshWatchDogTimer();
    void EnableHwButtons(bool enabled);

private:
    cvnHost::LResult OnWindowMessage(cvnHost::WindowHandle window, uint32_t message, cvnHost::WParam wParam,
                                     cvnHost::LParam lParam);
    bool FilterDesktopKey(QKeyEvent& event);
    void TakeFocusOnKey(QObject* target);

    uintptr_t m_watchDog = 0;
    std::unique_ptr<IUiTimer> m_refreshTimer;
    uint32_t m_lastRefreshTick = 0;
    bool m_hardwareButtonsEnabled = true;
    QPointer<QWidget> m_applicationWindow;
    std::unique_ptr<cvnHost::Window> m_nativeWindow;
    QSocketNotifier* m_notifier = nullptr;
};

// Deletes the handler installed before, if any, and installs this one (null: none). The
// application object deletes the last one when it is destroyed.
void InstallKeyHandler(ITescaKeyHandler* handler);
ITescaKeyHandler* InstalledKeyHandler();
