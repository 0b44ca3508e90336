#include "cvnShellWaitScreen.h"

#include "CvnAnimationCtrl.h"
#include "cvnShellStartupScreen.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QScreen>

namespace {

constexpr Qt::WindowFlags kTopmostFrameless = Qt::ToolTip | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint;

// The display as it is now, over the primary screen's geometry.
QPixmap CaptureScreen()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return {};
    const QRect area = screen->geometry();
    return screen->grabWindow(0, area.x(), area.y(), area.width(), area.height());
}

}  // namespace

void Ui_WaitScreen::setupUi(QDialog* dialog)
{
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("Form"));
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->resize(240, 320);
    pAnimationCtrl = new CvnAnimationCtrl(dialog);
    pAnimationCtrl->setObjectName(QStringLiteral("pAnimationCtrl"));
    pAnimationCtrl->setEnabled(false);
    pAnimationCtrl->setGeometry(80, 110, 85, 87);
    pAnimationCtrl->setImageList(cvnShellStopwatchFrames());
    pAnimationCtrl->setProperty("isLooped", false);
    retranslateUi(dialog);
    QMetaObject::connectSlotsByName(dialog);
}

void Ui_WaitScreen::retranslateUi(QDialog* dialog)
{
    Q_UNUSED(dialog);
}

WaitScreen::WaitScreen() : QDialog(nullptr)
{
    setWindowFlags(kTopmostFrameless);
    m_ui.setupUi(this);
    QPalette palette = this->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setBrush(group, QPalette::Window, QBrush(Qt::NoBrush));
    setPalette(palette);
    setWindowModality(Qt::ApplicationModal);
    move(0, 0);
    // Taken before the dialog shows: the frozen picture is what was on the display.
    m_background = CaptureScreen();
    m_ui.pAnimationCtrl->setLooped(true);
    m_ui.pAnimationCtrl->Start();
    setModal(true);
}

WaitScreen::~WaitScreen()
{
    m_ui.pAnimationCtrl->Stop();
    m_background = QPixmap();
}

void WaitScreen::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_background);
    painter.end();
    raise();
}
