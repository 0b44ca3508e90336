#include "TescaMessageBoxScreen.h"

#include "CvnIcon.h"
#include "CvnTextArea.h"
#include "CvnTextBox.h"
#include "SMessageBoxData.h"
#include "TescaMessageBox.h"
#include "UiHelpers.h"

#include <QCoreApplication>
#include <QEvent>

TescaMessageBoxScreen::TescaMessageBoxScreen(QWidget* parent, QObject* infoProvider)
    : CvnPopupHandler(parent), m_infoProvider(infoProvider)
{
    setObjectName(QStringLiteral("TescaMessageBox"));
    SetLayoutName(QStringLiteral("TescaMessageBox"));
    LoadLayout();
    if (infoProvider != nullptr)
        connect(infoProvider, &QObject::destroyed, this, &TescaMessageBoxScreen::OnInfoproviderDestroyed);

    SMessageBoxData request;
    if (InvokeBySignature(infoProvider, "1QueryInterface(SMessageBoxData&)", Q_ARG(SMessageBoxData&, request))) {
        m_receiver = request.receiver;
        m_resultSlot = QByteArray(request.resultSlot);
        m_userData = request.userData;
        const int flags = request.buttons;
        const QString title = MessageBoxFlags::DefaultTitle(flags, request.title, "TescaMessageBoxScreen");
        if (auto* message = findChild<CvnTextArea*>(QStringLiteral("txtMessage")))
            message->setHtml(request.text);
        if (auto* icon = findChild<CvnIcon*>(QStringLiteral("iconTitle"))) {
            icon->setImage(QPixmap(MessageBoxFlags::IconPath(flags, request.iconPath)));
            icon->resizeToImage();
        }
        if (auto* caption = findChild<CvnTextBox*>(QStringLiteral("txtTitle")))
            caption->setContent(title);
        MessageBoxFlags::ApplyButtons(this, flags & 0xFF);
    }
    MessageBoxFlags::ConnectButtons(this);
    QCoreApplication::instance()->installEventFilter(this);
}

TescaMessageBoxScreen::~TescaMessageBoxScreen()
{
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeEventFilter(this);
}

void TescaMessageBoxScreen::Finish(int result)
{
    if (m_finished)
        return;
    m_finished = true;
    // The flow may close this box while it hears of it: everything needed afterwards is
    // copied first, and the box is only touched again through the guard.
    QPointer<TescaMessageBoxScreen> self(this);
    QPointer<QObject> receiver = m_receiver;
    const QByteArray slot = m_resultSlot;
    const QVariant userData = m_userData;
    if (m_infoProvider != nullptr)
        InvokeBySignature(m_infoProvider, "1OnMessageBoxClosed()");
    if (self != nullptr) {
        QCoreApplication::instance()->removeEventFilter(this);
        close();
    }
    if (receiver != nullptr && !slot.isEmpty())
        InvokeBySignature(receiver, slot.constData(), Q_ARG(int, result), Q_ARG(QVariant, userData));
}

void TescaMessageBoxScreen::OnOk() { Finish(MessageBoxFlags::kResultOk); }
void TescaMessageBoxScreen::OnCancel() { Finish(MessageBoxFlags::kResultCancel); }
void TescaMessageBoxScreen::OnClose() { Finish(MessageBoxFlags::kResultCancel); }
void TescaMessageBoxScreen::OnYes() { Finish(MessageBoxFlags::kResultYes); }
void TescaMessageBoxScreen::OnNo() { Finish(MessageBoxFlags::kResultNo); }
void TescaMessageBoxScreen::OnTapOutside() { Finish(MessageBoxFlags::kResultCancel); }

void TescaMessageBoxScreen::OnInfoproviderDestroyed()
{
    m_infoProvider = nullptr;
}

bool TescaMessageBoxScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress)
        return true;
    return CvnPopupHandler::eventFilter(watched, event);
}

void TescaMessageBoxScreen::focusInEvent(QFocusEvent* event)
{
    CvnPopupHandler::focusInEvent(event);
    if (QWidget* first = FindNextFocus(nullptr, Qt::Key_Down))
        first->setFocus();
    else
        setFocus();
}
