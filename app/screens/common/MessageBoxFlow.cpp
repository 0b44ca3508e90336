#include "MessageBoxFlow.h"

#include "TescaMessageBoxScreen.h"
#include "UiClock.h"
#include "UiHelpers.h"

#include <QApplication>

#include <algorithm>
#include <limits>

MessageBoxFlow::MessageBoxFlow(QWidget* parent)
    : UIFlowMngr(parent), m_timer(GetUiClock().CreateTimer([this] { OnTimeout(); }))
{
}

MessageBoxFlow::~MessageBoxFlow() = default;

void MessageBoxFlow::Exec(QString text, QString title, ushort buttons, QString iconPath, uint timeoutMs,
                          QObject* receiver, const char* resultSlot, QVariant userData)
{
    Request request;
    request.data.buttons = buttons;
    request.data.text = text;
    request.data.title = title;
    request.data.iconPath = iconPath;
    request.data.timeoutMs = timeoutMs;
    request.data.userData = userData;
    request.receiver = receiver;
    if (resultSlot != nullptr)
        request.resultSlot = QByteArray(resultSlot);
    if (m_queue.empty())
        m_focusBefore = KeysWidget(AppLayout::Instance());
    m_queue.push_back(std::move(request));
    // The box shown now goes unanswered; its request comes back when this one is answered.
    if (TescaMessageBoxScreen* shown = m_box) {
        m_box = nullptr;
        disconnect(shown, nullptr, this, nullptr);
        shown->close();
    }
    ShowLastMessageBox();
}

void MessageBoxFlow::QueryInterface(SMessageBoxData& data)
{
    if (m_queue.empty())
        return;
    const Request& last = m_queue.back();
    data = last.data;
    data.receiver = last.receiver.data();
    data.resultSlot = last.resultSlot.isNull() ? nullptr : last.resultSlot.constData();
}

void MessageBoxFlow::ShowLastMessageBox()
{
    if (m_queue.empty())
        return;
    auto* box = new TescaMessageBoxScreen(AppLayout::Instance(), this);
    m_timer->Stop();
    m_timedBox = box;
    if (const uint32_t timeoutMs = m_queue.back().data.timeoutMs; timeoutMs != 0)
        m_timer->Start(static_cast<int>(std::min<uint32_t>(timeoutMs, std::numeric_limits<int>::max())));
    box->show();
    show();
    activateWindow();
    raise();
    m_box = box;
}

void MessageBoxFlow::OnTimeout()
{
    // Once, as a single shot.
    m_timer->Stop();
    if (TescaMessageBoxScreen* box = m_timedBox)
        box->OnClose();
}

void MessageBoxFlow::OnMessageBoxClosed()
{
    m_box = nullptr;
    m_timer->Stop();
    if (!m_queue.empty())
        m_queue.pop_back();
    const int remaining = static_cast<int>(m_queue.size());
    emit sigMessageBoxClosed(remaining);
    if (remaining > 0)
        ShowLastMessageBox();
    else
        GiveBackFocus();
}

void MessageBoxFlow::GiveBackFocus()
{
    hide();
    QPointer<QWidget> before = m_focusBefore;
    m_focusBefore = nullptr;
    // A widget hidden or gone meanwhile keeps nothing: the screen shown now takes the keys itself.
    if (before == nullptr || !before->isVisible())
        return;
    if (QWidget* window = before->window(); window != nullptr && !window->isActiveWindow())
        window->activateWindow();
    before->setFocus(Qt::OtherFocusReason);
}

void MessageBoxFlow::OnActiveMessageBox()
{
    if (isVisible() && m_box != nullptr)
        m_box->setFocus();
}

void MessageBoxFlow::GetMBCount(int* count)
{
    if (count != nullptr)
        *count = static_cast<int>(m_queue.size());
}

void MessageBoxFlow::CloseAll()
{
    m_queue.clear();
    // A time-out left running would answer whatever box comes next.
    m_timer->Stop();
    m_timedBox = nullptr;
    if (TescaMessageBoxScreen* box = m_box) {
        m_box = nullptr;
        disconnect(box, nullptr, this, nullptr);
        box->close();
    }
    GiveBackFocus();
}

UIFlowMngr* CreateMessageBoxFlow()
{
    return new MessageBoxFlow;
}

void RegisterMessageBoxFlow()
{
    RegisterFlowFactory(QStringLiteral("MessageBoxFlow"), CreateMessageBoxFlow);
}
