// The message boxes every area puts in front of the user. Through the message-box flow: the
// call returns at once, the flow queues the request, shows one box at a time and hands each
// answer (result, user data) to the request's slot. Modal: the caller waits, events pumped,
// until a button or the time-out closes the box. Results: 1 OK, 2 Cancel, Close or time-out,
// 4 Yes, 8 No, 16 the keyboard-style OK.
#pragma once

#include <QString>
#include <QVariant>

class QObject;
class QWidget;
class UIFlowMngr;

// The flow "MessageBoxFlow" (made when there is none), shown, or null when it could not take the
// request.
UIFlowMngr* ExecMessageBoxFlow(const QString& text, const QString& title, unsigned short buttons,
                               const QString& iconPath, QObject* receiver, const char* resultSlot,
                               const QVariant& userData, unsigned int timeoutMs);
// The same without an icon path of the caller's (the flags' icon only).
UIFlowMngr* ExecMessageBoxFlow(const QString& text, const QString& title, unsigned short buttons, QObject* receiver,
                               const char* resultSlot, const QVariant& userData, unsigned int timeoutMs);
// A box that needs no answer: no receiver, no result slot, no user data.
UIFlowMngr* ExecMessageBoxFlow(const QString& text, const QString& title, unsigned short buttons,
                               const QString& iconPath, unsigned int timeoutMs);
// A box without a title that needs no answer: returns at once, nobody is told the result.
UIFlowMngr* ExecMessageBoxFlow(const QString& text, unsigned short buttons, unsigned int timeoutMs);
// A box without a title whose answer goes to the receiver's slot (SLOT or SIGNAL text).
UIFlowMngr* ExecMessageBoxFlow(const QString& text, unsigned short buttons, QObject* receiver, const char* resultSlot,
                               const QVariant& userData, unsigned int timeoutMs);

// The number of requests queued with the flow "ALARM_MBOX_FLOW" (alarm) or "MessageBoxFlow";
// 0 when that flow does not exist, which this never makes.
int GetMessageBoxCount(bool alarm);
// The flow's sigMessageBoxClosed(int remaining) to the receiver's slot (SLOT text), queued; the
// connect makes the flow when there is none, the disconnect does not.
void ConnectMessageBoxClosed(QObject* receiver, const char* slot);
void DisconnectMessageBoxClosed(QObject* receiver, const char* slot);

// A modal box over the parent (null: the main frame) with the flags' buttons and icon and the
// text as HTML; true when answered with 1, 4 or 16. A time-out of 0 answers false after the
// box's shortest showing.
bool ShowMessageBox(QWidget* parent, const QString& text, const QString& title, unsigned int flags, int timeoutMs);
// ShowMessageBox titled "Message".
bool ShowMessage(QWidget* parent, const QString& text, unsigned int flags, int timeoutMs);
