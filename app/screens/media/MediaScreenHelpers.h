// Small helpers the media screens share: what the owning flow offers, and times as "m:ss".
#pragma once

#include <QByteArray>
#include <QLatin1Char>
#include <QMetaObject>
#include <QObject>
#include <QString>

#include <algorithm>
#include <cstdint>

namespace mediaScreens {

// Whether the flow has the signal or slot (a stand-in flow in a test may lack some).
inline bool FlowHas(QObject* flow, const char* signature, bool signal)
{
    if (flow == nullptr)
        return false;
    const QByteArray normalised = QMetaObject::normalizedSignature(signature);
    return signal ? flow->metaObject()->indexOfSignal(normalised.constData()) >= 0
                  : flow->metaObject()->indexOfSlot(normalised.constData()) >= 0;
}

// The flow's signal (as SIGNAL() gives it) to the screen's slot, when the flow has it.
inline void ConnectFlowSignal(QObject* flow, const char* signal, QObject* screen, const char* slot)
{
    const QByteArray normalised = QMetaObject::normalizedSignature(signal + 1);
    if (flow->metaObject()->indexOfSignal(normalised.constData()) >= 0)
        QObject::connect(flow, signal, screen, slot);
}

// "m:ss" of whole seconds, none below zero; whole hours are not shown.
inline QString TimeText(int64_t seconds)
{
    seconds = std::max<int64_t>(seconds, 0);
    return QStringLiteral("%1:%2").arg((seconds / 60) % 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace mediaScreens
