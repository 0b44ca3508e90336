// The pop-up over the frozen screen when a USB host is detected: "Connection Detected" with
// "Connect to PC" and "Power Only". Connect to PC hands the controller whether F3 is held (the
// SD card alone); Power Only, the close button, Escape and a tap outside the frame choose Power
// Only. The controller's slots close it, never the pop-up itself. While it exists it swallows
// every key press of the shell, and it is announced as shell screen 0.
#pragma once

#include "cvnShellPopupHandler.h"

#include <QString>
#include <QTimer>

#include <cstdint>

class CvnIcon;
class CvnPushButton;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

struct Ui_ConnectionDetectedScreen {
    QWidget* verticalLayoutWidget = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    CvnPushButton* btnConnect = nullptr;
    QLabel* connectionLabel = nullptr;
    CvnPushButton* btnPowerOnly = nullptr;
    QLabel* powerOnlyLabel = nullptr;
    QLabel* timerLabel = nullptr;
    QWidget* horizontalLayoutWidget = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    CvnIcon* connectionIcon = nullptr;
    QLabel* label = nullptr;
    CvnPushButton* btnClose = nullptr;

    void setupUi(CvnPopup* popup);
    void retranslateUi(CvnPopup* popup);
};

class ConnectionDetectedScreen : public ShellPopupHandler {
    Q_OBJECT

public:
    static constexpr int kCountdownSeconds = 15;
    static constexpr int kVirtualKeyF3 = 0x72;
    // The held bit of a key's state.
    static constexpr int16_t kKeyHeld = 0x80;

    ConnectionDetectedScreen();
    ~ConnectionDetectedScreen() override;

    // "Time to close: %1 sec" with the count in two digits.
    static QString CountdownText(int count);
    const Ui_ConnectionDetectedScreen& Ui() const { return m_ui; }
    int Count() const { return m_count; }
    bool TimerRunning() const { return m_timer.isActive(); }
    // The key's state as the shell sees it now: kKeyHeld while it is down.
    int16_t AsyncKeyState(int virtualKey) const;

    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    void onTimer();
    void onClickConnectToPcBtn();
    void onClickPowerOnlyBtn();
    void onClickCloseBtn();

protected:
    void onOutsideClick() override;
    bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;
    // The controller's choices; the controller closes the pop-up.
    virtual void ChooseConnectToPc(bool sdCardOnly);
    virtual void ChoosePowerOnly();

private:
    void ConnectToPc();

    Ui_ConnectionDetectedScreen m_ui;
    QTimer m_timer;
    int m_count = kCountdownSeconds;
};
