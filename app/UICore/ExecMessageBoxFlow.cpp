#include "ExecMessageBoxFlow.h"

#include "TescaMessageBox.h"
#include "UIFlowMngr.h"
#include "UiHelpers.h"

#include <QObject>

UIFlowMngr* ExecMessageBoxFlow(const QString& text, const QString& title, unsigned short buttons,
                               const QString& iconPath, QObject* receiver, const char* resultSlot,
                               const QVariant& userData, unsigned int timeoutMs)
{
    const QString name = QStringLiteral("MessageBoxFlow");
    UIFlowMngr* flow = GetOrCreateFlow(name, name, false);
    if (flow == nullptr)
        return nullptr;
    const bool taken = InvokeBySignature(
        flow, "1Exec(QString,QString,ushort,QString,uint,QObject*,const char*,QVariant)", Q_ARG(QString, text),
        Q_ARG(QString, title), Q_ARG(ushort, buttons), Q_ARG(QString, iconPath), Q_ARG(uint, timeoutMs),
        Q_ARG(QObject*, receiver), Q_ARG(const char*, resultSlot), Q_ARG(QVariant, userData));
    if (!taken)
        return nullptr;
    flow->show();
    return flow;
}

UIFlowMngr* ExecMessageBoxFlow(const QString& text, const QString& title, unsigned short buttons, QObject* receiver,
                               const char* resultSlot, const QVariant& userData, unsigned int timeoutMs)
{
    return ExecMessageBoxFlow(text, title, buttons, QString(), receiver, resultSlot, userData, timeoutMs);
}

UIFlowMngr* ExecMessageBoxFlow(const QString& text, const QString& title, unsigned short buttons,
                               const QString& iconPath, unsigned int timeoutMs)
{
    return ExecMessageBoxFlow(text, title, buttons, iconPath, nullptr, nullptr, QVariant(), timeoutMs);
}

UIFlowMngr* ExecMessageBoxFlow(const QString& text, unsigned short buttons, unsigned int timeoutMs)
{
    return ExecMessageBoxFlow(text, QString(), buttons, QString(), nullptr, nullptr, QVariant(), timeoutMs);
}

UIFlowMngr* ExecMessageBoxFlow(const QString& text, unsigned short buttons, QObject* receiver, const char* resultSlot,
                               const QVariant& userData, unsigned int timeoutMs)
{
    return ExecMessageBoxFlow(text, QString(), buttons, QString(), receiver, resultSlot, userData, timeoutMs);
}

int GetMessageBoxCount(bool alarm)
{
    const QString name = alarm ? QStringLiteral("ALARM_MBOX_FLOW") : QStringLiteral("MessageBoxFlow");
    int count = 0;
    if (UIFlowMngr* flow = FindFlow(QStringLiteral("MessageBoxFlow"), name))
        InvokeBySignature(flow, "1GetMBCount(int*)", Q_ARG(int*, &count));
    return count;
}

void ConnectMessageBoxClosed(QObject* receiver, const char* slot)
{
    const QString name = QStringLiteral("MessageBoxFlow");
    if (UIFlowMngr* flow = GetOrCreateFlow(name, name, false); flow != nullptr && receiver != nullptr)
        QObject::connect(flow, SIGNAL(sigMessageBoxClosed(int)), receiver, slot, Qt::QueuedConnection);
}

void DisconnectMessageBoxClosed(QObject* receiver, const char* slot)
{
    const QString name = QStringLiteral("MessageBoxFlow");
    if (UIFlowMngr* flow = FindFlow(name, name); flow != nullptr && receiver != nullptr)
        QObject::disconnect(flow, SIGNAL(sigMessageBoxClosed(int)), receiver, slot);
}

bool ShowMessageBox(QWidget* parent, const QString& text, const QString& title, unsigned int flags, int timeoutMs)
{
    return TescaMessageBox::ExecModalAccepted(parent, text, title, QString(), static_cast<int>(flags), timeoutMs);
}

bool ShowMessage(QWidget* parent, const QString& text, unsigned int flags, int timeoutMs)
{
    return ShowMessageBox(parent, text, QObject::tr("Message"), flags, timeoutMs);
}
