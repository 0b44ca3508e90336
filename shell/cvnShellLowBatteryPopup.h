// The low-battery warning: "Low Battery / Please Replace Batteries." over a frozen picture of
// the screen, closing itself after 15 seconds (the countdown line shows the seconds left) or
// on OK, the close button, Escape, Return or a tap outside its frame. Whichever way it closes,
// it tells the controller first (which suspends at the critical level), and while it exists
// it is announced as shell screen 2.
#pragma once

#include "cvnShellPopupHandler.h"

#include <QString>
#include <QTimer>

class CvnIcon;
class CvnPushButton;
class CvnTextBox;
class QHBoxLayout;
class QLabel;

class Ui_LowBatteryScreen {
public:
    QWidget* horizontalLayoutWidget = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    CvnIcon* icon = nullptr;
    CvnTextBox* textBox = nullptr;
    CvnPushButton* btnClose = nullptr;
    CvnPushButton* btnOk = nullptr;
    CvnTextBox* counDownText = nullptr;
    QLabel* label = nullptr;

    void setupUi(CvnPopup* popup);
    void retranslateUi(CvnPopup* popup);
};

class LowBatteryScreen : public ShellPopupHandler {
    Q_OBJECT

public:
    static constexpr int kCountdownSeconds = 15;

    LowBatteryScreen();
    ~LowBatteryScreen() override;

    // "Time to close: %1 sec" with the count in at least two digits.
    static QString CountdownText(int count);
    const Ui_LowBatteryScreen& Ui() const { return m_ui; }
    int Count() const { return m_count; }

public slots:
    void onOkBtnClick();
    void onCloseBtnClick();
    void onTimer();

protected:
    void onOutsideClick() override;

private:
    void Close();

    Ui_LowBatteryScreen m_ui;
    QTimer m_timer;
    int m_count = kCountdownSeconds;
    bool m_closing = false;
};
