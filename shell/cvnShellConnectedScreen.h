// The full-screen page shown while the unit connects to a PC as a mass-storage device: the
// caption, the running connection picture, a status line and a hint line, written by the
// controller as the switch goes on. Escape (while the back button is enabled) and the APP4 key
// cancel through cancelConnect(); F3 and F4 do nothing while it exists. It is announced as
// shell screen 1 from its construction to its destruction.
#pragma once

#include "CvnWidget.h"
#include "cvnHostWindows.h"

#include <cstdint>
#include <memory>

class CvnAnimationCtrl;
class CvnIcon;
class CvnPushButton;
class CvnTextBox;
class QSocketNotifier;

struct Ui_ConnectedPCScreen {
    CvnIcon* icon = nullptr;
    CvnIcon* statusBar = nullptr;
    CvnPushButton* btnBack = nullptr;
    CvnAnimationCtrl* pAnimationCtrl = nullptr;
    CvnTextBox* waitingTextBox = nullptr;
    CvnTextBox* pressBackTextBox = nullptr;
    CvnIcon* icon_2 = nullptr;
    CvnIcon* icon_4 = nullptr;
    CvnTextBox* captionTextBox = nullptr;

    void setupUi(QWidget* screen);
    void retranslateUi(QWidget* screen);
};

// The connection picture's frames, compiled into the shell.
QStringList cvnShellConnectFrames();
// Registers the pictures of the connected screen and the connection pop-up (once).
void cvnShellUseConnectPictures();

class ConnectedPCScreen : public CvnWidget {
    Q_OBJECT

public:
    ConnectedPCScreen();
    ~ConnectedPCScreen() override;
    ConnectedPCScreen(const ConnectedPCScreen&) = delete;
    ConnectedPCScreen& operator=(const ConnectedPCScreen&) = delete;

    void showWaiting();
    void showWritingGpx();
    void hideBackButton();
    void showConnected();

    const Ui_ConnectedPCScreen& Ui() const { return m_ui; }
    // The window through which the hardware keys' broadcasts reach the screen; 0 when it could
    // not be made.
    cvnHost::WindowHandle KeyWindow() const;

signals:
    void cancelConnect();

public slots:
    void onClickBtnBack();

protected:
    void keyReleaseEvent(QKeyEvent* event) override;
    // A window message that reached the screen: true when it is consumed.
    virtual bool winEvent(uint32_t message, cvnHost::WParam wParam, cvnHost::LParam lParam,
                          cvnHost::LResult* result);

private:
    void DispatchKeyWindow();

    Ui_ConnectedPCScreen m_ui;
    uint32_t m_keyF3Msg = 0;
    uint32_t m_keyF4Msg = 0;
    uint32_t m_keyApp4Msg = 0;
    std::unique_ptr<cvnHost::Window> m_keyWindow;
    QSocketNotifier* m_keyNotifier = nullptr;
};
