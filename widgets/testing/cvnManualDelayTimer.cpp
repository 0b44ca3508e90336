#include "cvnManualDelayTimer.h"

#include <QMetaMethod>
#include <QMetaObject>

namespace cvnWidgetTesting {

ManualDelayTimer::ManualDelayTimer()
{
    CorvanaControls::SetDelayTimer(this);
}

ManualDelayTimer::~ManualDelayTimer()
{
    CorvanaControls::SetDelayTimer(nullptr);
}

void ManualDelayTimer::Start(int milliseconds, QObject* receiver, const char* slot)
{
    m_pending.push_back({milliseconds, receiver, QByteArray(slot)});
}

std::vector<int> ManualDelayTimer::Pending() const
{
    std::vector<int> delays;
    for (const Delay& delay : m_pending)
        delays.push_back(delay.milliseconds);
    return delays;
}

void ManualDelayTimer::RunAll()
{
    std::vector<Delay> due;
    due.swap(m_pending);
    for (const Delay& delay : due) {
        if (!delay.receiver)
            continue;
        // SLOT() texts begin with Qt's code character for slots.
        const QByteArray signature = QMetaObject::normalizedSignature(delay.slot.constData() + 1);
        const QMetaObject* meta = delay.receiver->metaObject();
        const int index = meta->indexOfSlot(signature.constData());
        if (index < 0)
            qFatal("ManualDelayTimer: %s has no slot %s", meta->className(), signature.constData());
        meta->method(index).invoke(delay.receiver.data(), Qt::DirectConnection);
    }
}

}  // namespace cvnWidgetTesting
