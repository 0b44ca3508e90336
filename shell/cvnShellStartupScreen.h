// The shell's splash: background, running stopwatch, product name, version and copyright,
// a frameless 240 x 320 window above all others until the controller closes it.
#pragma once

#include <QWidget>

class CvnAnimationCtrl;
class CvnIcon;
class CvnTextArea;
class CvnTextBox;

// Built in code, uic-style: every child with its object name.
struct Ui_StartupScreen {
    CvnIcon* iconLogo = nullptr;
    CvnTextArea* txtCopyright = nullptr;
    CvnTextBox* txtVersion = nullptr;
    CvnAnimationCtrl* pAnimationCtrl = nullptr;
    QWidget* ownerInfoContainer = nullptr;
    CvnTextBox* txtOwnerName = nullptr;
    CvnTextBox* txtOwnerPhone = nullptr;
    CvnTextBox* txtProductName = nullptr;

    void setupUi(QWidget* screen);
    void retranslateUi(QWidget* screen);
};

class StartupScreen : public QWidget {
    Q_OBJECT

public:
    StartupScreen();
    ~StartupScreen() override;
    StartupScreen(const StartupScreen&) = delete;
    StartupScreen& operator=(const StartupScreen&) = delete;

    // Read-only access for the controller's checks and the tests.
    const Ui_StartupScreen& Ui() const { return *m_ui; }

public slots:
    // The first "?" becomes the registered sign; at most 127 characters are kept.
    void setProductName(QString text);
    void setProductVersion(QString text);
    // The copyright document, as HTML.
    void setCopyright(QString html);

private:
    Ui_StartupScreen* m_ui;
};

// The splash's pictures, compiled in: ":/bkgd_Splash.mif" and the sixteen stopwatch frames.
QStringList cvnShellStopwatchFrames();
