// Shows a box through the message-box flow and returns at once: the flow queues the request,
// shows one box at a time and hands each answer (result, user data) to the request's slot.
#pragma once

#include <QString>
#include <QVariant>

class QObject;
class UIFlowMngr;

// The flow "MessageBoxFlow" (made when there is none), or null when it could not take the
// request.
UIFlowMngr* ExecMessageBoxFlow(const QString& text, const QString& title, unsigned short buttons,
                               const QString& iconPath, unsigned int timeoutMs, QObject* receiver,
                               const char* resultSlot, const QVariant& userData);
