#include "CTescaKeyAutorepeat.h"

#include "TescaApplication.h"

#include <QApplication>
#include <QDebug>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace {

struct KeyRow {
    uint32_t virtualKey;
    Qt::Key key;
};

constexpr KeyRow kLongPressKeys[] = {
    {0x12, Qt::Key_Alt},
    {0x1B, Qt::Key_Escape},
    {0x70, Qt::Key_F1},
};

constexpr KeyRow kAutorepeatKeys[] = {
    {0x25, Qt::Key_Left},
    {0x26, Qt::Key_Up},
    {0x27, Qt::Key_Right},
    {0x28, Qt::Key_Down},
};

template <std::size_t N>
Qt::Key Map(const KeyRow (&rows)[N], cvnHost::WParam virtualKey)
{
    for (const KeyRow& row : rows) {
        if (row.virtualKey == virtualKey)
            return row.key;
    }
    return Qt::Key_unknown;
}

bool IsRepeat(const NativeMessage& message)
{
    return (message.lParam & cvnHost::kKeyPreviousStateBit) != 0;
}

// Sends the pair to the focus widget, synchronously; the second only while it still exists.
void SendPair(QEvent::Type first, QEvent::Type second, int key, bool autorepeat)
{
    QPointer<QWidget> focus = TescaApplication::KeyTarget();
    if (!focus)
        return;
    QKeyEvent one(first, key, Qt::NoModifier, QString(), autorepeat, 1);
    QCoreApplication::sendEvent(focus, &one);
    if (!focus)
        return;
    QKeyEvent two(second, key, Qt::NoModifier, QString(), autorepeat, 1);
    QCoreApplication::sendEvent(focus, &two);
}

}  // namespace

CTescaKeyAutorepeat::CTescaKeyAutorepeat()
    : m_autorepeatTimer(GetUiClock().CreateTimer([this] { OnAutorepeatTimer(); })),
      m_longPressTimer(GetUiClock().CreateTimer([this] { OnLongPressTimer(); }))
{
}

CTescaKeyAutorepeat::~CTescaKeyAutorepeat() = default;

bool CTescaKeyAutorepeat::HandleKeyMessage(const NativeMessage& message, cvnHost::LResult*)
{
    if (message.wParam < m_held.size()) {
        const bool down = message.message == cvnHost::kKeyDownMessage || message.message == cvnHost::kSysKeyDownMessage;
        m_held.set(static_cast<size_t>(message.wParam), down);
    }
    if (LongPressFilter(message) != kNotClaimed)
        return true;
    return AutorepeatFilter(message);
}

bool CTescaKeyAutorepeat::IsKeyHeld(uint32_t virtualKey) const { return virtualKey < m_held.size() && m_held.test(virtualKey); }

void CTescaKeyAutorepeat::ConnectLongPress(QObject* receiver, const char* slot)
{
    connect(this, SIGNAL(sigKeyLongPressed(Qt::Key)), receiver, slot);
}

int CTescaKeyAutorepeat::LongPressFilter(const NativeMessage& message)
{
    const Qt::Key key = Map(kLongPressKeys, message.wParam);
    if (key == Qt::Key_unknown) {
        m_longPressKey = Qt::Key_unknown;
        return kNotClaimed;
    }
    m_longPressKey = key;
    switch (message.message) {
    case cvnHost::kKeyDownMessage:
    case cvnHost::kSysKeyDownMessage:
        // The system's repeats of a held key change nothing.
        if (!IsRepeat(message)) {
            m_longPressPending = true;
            m_longPressTimer->Start(kLongPressMs);
        }
        return kConsumed;
    case cvnHost::kKeyUpMessage:
    case cvnHost::kSysKeyUpMessage:
        // After a long press the release is swallowed too.
        if (m_longPressPending) {
            m_longPressTimer->Stop();
            m_longPressPending = false;
            SendPair(QEvent::KeyPress, QEvent::KeyRelease, m_longPressKey, false);
        }
        return kConsumed;
    default:
        return kConsumed;
    }
}

bool CTescaKeyAutorepeat::AutorepeatFilter(const NativeMessage& message)
{
    if (message.message == cvnHost::kKeyDownMessage) {
        if (m_autorepeatActive)
            return true;
        if (!IsRepeat(message))
            return false;
        m_autorepeatActive = true;
        const Qt::Key key = Map(kAutorepeatKeys, message.wParam);
        if (key == Qt::Key_unknown)
            return false;  // this first repeat reaches the widgets, later ones do not
        m_autorepeatKey = key;
        m_autorepeatTimer->Start(m_autorepeatInterval);
        return true;
    }
    if (message.message == cvnHost::kKeyUpMessage && m_autorepeatActive) {
        m_autorepeatTimer->Stop();
        m_autorepeatActive = false;
    }
    return false;
}

void CTescaKeyAutorepeat::OnAutorepeatTimer()
{
    if (!m_autorepeatActive)
        return;
    qDebug() << "Autorepeat!";
    SendPair(QEvent::KeyRelease, QEvent::KeyPress, m_autorepeatKey, true);
}

void CTescaKeyAutorepeat::OnLongPressTimer()
{
    m_longPressTimer->Stop();
    m_longPressPending = false;
    emit sigKeyLongPressed(static_cast<Qt::Key>(m_longPressKey));
}
