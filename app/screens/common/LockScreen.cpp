#include "LockScreen.h"

#include "CorvanaControls.h"
#include "CvnPushButton.h"
#include "ShellManager.h"
#include "TescaApplication.h"
#include "TescaMainFrame.h"
#include "UiClock.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDebug>
#include <QMouseEvent>
#include <QPixmap>

#include <algorithm>

namespace {

const QString kKnobPicture = QStringLiteral(":/Buttons/b_screenlock_btn.mif");
const QString kArmedKnobPicture = QStringLiteral(":/Buttons/b_screenlock_btn_f.mif");

bool IsInputEvent(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return true;
    default:
        return false;
    }
}

}  // namespace

LockScreen::LockScreen(QWidget* parent)
    : CvnPopupHandler(parent), m_idleTimer(GetUiClock().CreateTimer([this] { OnIdleTimer(); }))
{
    LoadLayout();
    setAttribute(Qt::WA_DeleteOnClose);
    hide();
    if (CorvanaControls::IsKeypadNavigation()) {
        // No sliding on keypad devices: a held menu key unlocks.
        if (m_track != nullptr)
            m_track->hide();
        if (ITescaKeyHandler* keys = InstalledKeyHandler())
            keys->ConnectLongPress(this, SLOT(OnKeyLongPressed(Qt::Key)));
    }
    QCoreApplication::instance()->installEventFilter(this);
}

LockScreen::~LockScreen()
{
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeEventFilter(this);
}

void LockScreen::InstallMaker()
{
    TescaMainFrame::SetLockScreenMaker([](QWidget* frame) -> QWidget* {
        auto* lock = new LockScreen(frame);
        // Without the shell link (tools, tests) the screen locks all the same.
        if (ShellManager::singleton_t::Exists()) {
            ShellManager* shell = ShellManager::singleton_t::Instance();
            shell->OnLockScreen(true);
            connect(shell, &ShellManager::SigPwrBtnPressedWhileScreenLocked, lock, &LockScreen::OnPowerBtn);
            connect(lock, &LockScreen::SigLockScreen, shell, &ShellManager::OnLockScreen);
        }
        return lock;
    });
}

void LockScreen::OnLayoutLoaded()
{
    m_track = findChild<QWidget*>(QStringLiteral("iconUnlock"));
    m_knob = findChild<CvnPushButton*>(QStringLiteral("btnUnlock"));
}

void LockScreen::OnLayoutUnloading()
{
    m_track = nullptr;
    m_knob = nullptr;
}

void LockScreen::OnPowerBtn()
{
    if (isHidden())
        WakeUp();
}

void LockScreen::OnKeyLongPressed(Qt::Key key)
{
    // The two menu keys, which the lock screen's text asks the user to hold.
    if (key == Qt::Key_Alt || key == Qt::Key_F1)
        close();
}

void LockScreen::WakeUp()
{
    show();
    raise();
    setFocus();
}

bool LockScreen::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (!IsInputEvent(type))
        return false;
    // A window hands its input on to the widget under the finger or with the focus; it is
    // taken there, where a press on the knob can be told apart. The application's own filter
    // still sees the keys at the window, so a held menu key still reaches the key handler.
    if (!watched->isWidgetType())
        return false;
    if ((type == QEvent::MouseButtonPress || type == QEvent::KeyPress) && isHidden())
        WakeUp();
    if (m_knob == nullptr || watched != m_knob.data() || type == QEvent::KeyPress || type == QEvent::KeyRelease)
        return true;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const int globalX = mouse->globalPosition().toPoint().x();
    switch (type) {
    case QEvent::MouseButtonPress:
        if (mouse->button() == Qt::LeftButton)
            m_dragStart = globalX;
        break;
    case QEvent::MouseMove:
        if (isVisible() && m_dragStart != -1 && (mouse->buttons() & Qt::LeftButton))
            DragKnob(globalX, mouse->position().toPoint().y());
        break;
    case QEvent::MouseButtonRelease:
        if (!isVisible())
            break;
        m_dragStart = -1;
        if (m_armed) {
            close();
        } else {
            m_knob->move(0, 0);
            raise();
        }
        break;
    default:
        break;
    }
    // Not even the knob gets the event: the filter alone moves it.
    return true;
}

void LockScreen::DragKnob(int globalX, int y)
{
    int dx = globalX - m_dragStart;
    qDebug() << "LockScreen: knob moved by" << dx;
    if (m_track == nullptr || m_knob == nullptr)
        dx = 0;
    else
        dx = std::clamp(dx, 0, std::max(0, m_track->width() - m_knob->width()));
    qDebug() << "after filtration:" << dx;
    if (m_knob == nullptr)
        return;
    m_knob->move(dx, m_knob->y());
    m_previousArmed = m_armed;
    m_armed = IsUnlockArmed(y);
    if (m_armed != m_previousArmed) {
        m_knob->setNormal(QPixmap(m_armed ? kArmedKnobPicture : kKnobPicture));
        m_knob->update();
    }
}

bool LockScreen::IsUnlockArmed(int y) const
{
    // Without its slider or its tolerance the screen could never be unlocked: any move arms it.
    if (m_track == nullptr || m_knob == nullptr)
        return true;
    const QVariant tolerance = property("trustThreshold");
    bool isNumber = false;
    const int threshold = tolerance.isValid() ? tolerance.toInt(&isNumber) : 0;
    if (!isNumber)
        return true;
    const int end = m_track->width() - m_knob->width();
    return m_knob->x() >= end - std::clamp(threshold, 0, m_track->width()) && m_knob->rect().contains(QPoint(1, y));
}

void LockScreen::showEvent(QShowEvent* event)
{
    if (m_knob != nullptr)
        m_knob->move(0, 0);
    m_dragStart = -1;
    m_armed = false;
    CvnPopupHandler::showEvent(event);
    m_idleTimer->Start(kIdleMs);
}

void LockScreen::OnIdleTimer()
{
    qDebug("LockScreen: idle");
    // Still locked: the next touch or key brings it back. The timer keeps running.
    if (m_knob == nullptr || m_knob->x() == 0)
        hide();
}

void LockScreen::closeEvent(QCloseEvent* event)
{
    // Unlocked from here on, though the deletion comes later.
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeEventFilter(this);
    m_idleTimer->Stop();
    emit SigLockScreen(false);
    CvnPopupHandler::closeEvent(event);
}
