#include "CKeySequenceHandler.h"

#include <QKeyEvent>
#include <QWidget>

CKeySequenceHandler::CKeySequenceHandler(const QList<int>& sequence, QObject* parent)
    : QObject(parent), m_sequence(sequence)
{
}

bool CKeySequenceHandler::Install(CKeySequenceHandler* handler, QWidget* widget)
{
    widget->installEventFilter(handler);
    return true;
}

bool CKeySequenceHandler::eventFilter(QObject* watched, QEvent* event)
{
    if (m_sequence.isEmpty() || event->type() != QEvent::KeyRelease || !watched->isWidgetType())
        return false;
    if (m_position >= m_sequence.size())
        m_position = 0;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == m_sequence[m_position]) {
        if (++m_position == m_sequence.size()) {
            m_position = 0;
            emit sigSequenceDetected();
        }
    } else {
        m_position = 0;
    }
    return false;
}
