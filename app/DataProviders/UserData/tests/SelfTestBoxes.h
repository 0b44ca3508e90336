// The message boxes of the self-test's pop-up as a person answers them: a message-box flow,
// registered under "MessageBoxFlow", that notes every request and answers each with the next
// scripted answer once the asker is back in its event loop (kLeaveOpen: nobody answers;
// kCloseUnanswered: the box goes without an answer).
#pragma once

#include "UIFlowMngr.h"
#include "UiHelpers.h"

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVariant>

namespace SelfTestTesting {

struct BoxRequest {
    QString text;
    QString title;
    unsigned short buttons = 0;
    QByteArray resultSlot;
};

class ScriptedBoxFlow : public UIFlowMngr {
    Q_OBJECT
public:
    static constexpr int kLeaveOpen = -1;
    static constexpr int kCloseUnanswered = -2;

    void Start() override {}

    Q_INVOKABLE void Exec(QString text, QString title, ushort buttons, QString, uint, QObject* receiver,
                          const char* resultSlot, QVariant)
    {
        BoxRequest request{text, title, buttons, QByteArray(resultSlot)};
        requests().append(request);
        const int answer = script().isEmpty() ? kLeaveOpen : script().takeFirst();
        if (answer == kLeaveOpen)
            return;
        QPointer<QObject> to = receiver;
        QTimer::singleShot(0, this, [this, to, slot = request.resultSlot, answer] {
            hide();
            if (answer >= 0 && to != nullptr && !slot.isEmpty())
                InvokeBySignature(to, slot.constData(), Q_ARG(int, answer), Q_ARG(QVariant, QVariant()));
        });
    }

    // Process-wide, as the flow is made on the first request.
    static QList<BoxRequest>& requests()
    {
        static QList<BoxRequest> list;
        return list;
    }
    static QList<int>& script()
    {
        static QList<int> list;
        return list;
    }
    static void Register()
    {
        requests().clear();
        script().clear();
        RegisterFlowFactory(QStringLiteral("MessageBoxFlow"), [] { return new ScriptedBoxFlow; });
    }
    static void Unregister()
    {
        RegisterFlowFactory(QStringLiteral("MessageBoxFlow"), nullptr);
        if (UIFlowMngr* flow = FindFlow(QStringLiteral("MessageBoxFlow"), QStringLiteral("MessageBoxFlow")))
            delete flow;
    }
};

}  // namespace SelfTestTesting
