// The shell's wait screen: an application-modal 240 x 320 dialog that freezes the display's
// current picture and runs the stopwatch on it. Other programs ask for it through the
// application object's hidden window.
#pragma once

#include <QDialog>
#include <QPixmap>

class CvnAnimationCtrl;

struct Ui_WaitScreen {
    CvnAnimationCtrl* pAnimationCtrl = nullptr;

    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);
};

class WaitScreen : public QDialog {
    Q_OBJECT

public:
    WaitScreen();
    ~WaitScreen() override;
    WaitScreen(const WaitScreen&) = delete;
    WaitScreen& operator=(const WaitScreen&) = delete;

    const Ui_WaitScreen& Ui() const { return m_ui; }
    // The copy of the display taken before the dialog was shown.
    const QPixmap& Background() const { return m_background; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Ui_WaitScreen m_ui;
    QPixmap m_background;
};
