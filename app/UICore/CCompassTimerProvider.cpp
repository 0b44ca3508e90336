#include "CCompassTimerProvider.h"

#include "MapServiceLinks.h"

#include <QTimerEvent>

CCompassTimerProvider::CCompassTimerProvider(bool emitAlways, int fastIntervalMs, QObject* parent)
    : QObject(parent), m_fastInterval(fastIntervalMs), m_emitAlways(emitAlways)
{
}

int CCompassTimerProvider::WantedInterval() const
{
    IFastCompassQuery* query = GetFastCompassQuery();
    return query != nullptr && query->WantsFastCompassUpdates() ? m_fastInterval : m_slowInterval;
}

bool CCompassTimerProvider::Connect(QObject* receiver, const char* slot)
{
    QObject::disconnect(this, SIGNAL(sigUpdate()), receiver, slot);
    const bool connected = QObject::connect(this, SIGNAL(sigUpdate()), receiver, slot);
    if (!m_timer.isActive()) {
        m_interval = WantedInterval();
        m_timer.start(m_interval, this);
    }
    return connected;
}

void CCompassTimerProvider::Tick()
{
    const int wanted = WantedInterval();
    if (wanted != m_interval) {
        m_interval = wanted;
        m_timer.start(m_interval, this);
    }
    if (m_emitAlways || m_interval != m_slowInterval)
        emit sigUpdate();
}

void CCompassTimerProvider::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_timer.timerId())
        Tick();
    else
        QObject::timerEvent(event);
}
