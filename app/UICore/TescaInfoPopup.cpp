#include "TescaInfoPopup.h"

#include "CvnIcon.h"
#include "CvnTextBox.h"
#include "Qt4Values.h"
#include "UiClock.h"
#include "UiHelpers.h"
#include "cvnHost.h"
#include "cvnOSAbstraction.h"

#include <QCoreApplication>
#include <QPointer>

namespace {
constexpr uint32_t kPaintWaitMs = 1000;
constexpr uint32_t kPaintStepMs = 20;
}  // namespace

TescaInfoPopup::TescaInfoPopup(QWidget* parent, const QString& text, const QString& iconPath,
                               const char* timeoutSlot, int slotArgument, int timeoutMs)
    : CvnPopupHandler(parent),
      m_timeoutSlot(timeoutSlot),
      m_slotArgument(slotArgument),
      m_text(text),
      m_iconPath(iconPath),
      m_timeoutMs(timeoutMs)
{
    SetLayoutName(QStringLiteral("TescaInfoPopup"));
    show();
}

TescaInfoPopup::~TescaInfoPopup() = default;

void TescaInfoPopup::OnLayoutLoaded()
{
    if (auto* message = findChild<CvnTextBox*>(QStringLiteral("txtMessage")))
        message->setContent(m_text);
    if (auto* icon = findChild<CvnIcon*>(QStringLiteral("icon"))) {
        icon->setImage(QPixmap(Qt4::ResourcePath(m_iconPath)));
        icon->resizeToImage();
    }
    if (m_timeoutMs > 0 && m_timer == nullptr) {
        // One shot: the timeout stops the timer before the box reacts.
        m_timer = GetUiClock().CreateTimer([this] {
            m_timer->Stop();
            onTimeout();
        });
        m_timer->Start(m_timeoutMs);
    }
}

void TescaInfoPopup::onTimeout()
{
    onTimeoutReached();
}

void TescaInfoPopup::onTimeoutReached()
{
    Finish();
}

void TescaInfoPopup::Finish()
{
    QPointer<TescaInfoPopup> self(this);
    if (m_timeoutSlot != nullptr)
        InvokeBySignature(parent(), m_timeoutSlot, Q_ARG(int, m_slotArgument));
    // The parent's slot may have closed the box already.
    if (self != nullptr)
        close();
}

TescaInfoPopupEx::TescaInfoPopupEx(QWidget* parent, const QString& text, const QString& iconPath,
                                   const char* timeoutSlot, int slotArgument, int timeoutMs)
    : TescaInfoPopup(parent, text, iconPath, timeoutSlot, slotArgument, timeoutMs)
{
}

void TescaInfoPopupEx::ConnectRemoveSignal(QObject* sender, const char* signal)
{
    if (sender != nullptr && signal != nullptr)
        connect(sender, signal, this, SLOT(OnRemoveInfoBox()));
}

void TescaInfoPopupEx::onTimeoutReached()
{
    m_timedOut = true;
    if (m_removeRequested)
        Finish();
}

void TescaInfoPopupEx::OnRemoveInfoBox()
{
    m_removeRequested = true;
    if (m_timedOut)
        Finish();
}

void TescaInfoPopupEx::WaitUntilPainted()
{
    // The events handled here may close and delete the box: it is only read through the guard.
    QPointer<TescaInfoPopupEx> self(this);
    const uint32_t start = cvnHost::TickCount();
    while (self != nullptr && !self->m_painted && cvnHost::TickCount() - start < kPaintWaitMs) {
        QCoreApplication::processEvents();
        if (self == nullptr || self->m_painted)
            break;
        cvnOS_Sleep(kPaintStepMs);
    }
}

void TescaInfoPopupEx::paintEvent(QPaintEvent* event)
{
    m_painted = true;
    TescaInfoPopup::paintEvent(event);
}
