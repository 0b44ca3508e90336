// A message-box flow for tests, registered under "MessageBoxFlow": it records every request and
// shows one box at a time, the oldest first; and a receiver that records the answers it gets.
#pragma once

#include "SMessageBoxData.h"
#include "TescaMessageBoxScreen.h"
#include "UIFlowMngr.h"

#include <QList>
#include <QPointer>
#include <QVariant>

namespace cvnUICoreTesting {

class FakeMessageBoxFlow : public UIFlowMngr {
    Q_OBJECT
public:
    void Start() override {}

    QList<SMessageBoxData> queue;
    QList<SMessageBoxData> received;
    QPointer<TescaMessageBoxScreen> box;
    int closedReports = 0;
    // When set, the flow deletes the box at once when told it closed.
    bool deleteBoxWhenClosed = false;

    Q_INVOKABLE void Exec(QString text, QString title, ushort buttons, QString iconPath, uint timeoutMs,
                          QObject* receiver, const char* resultSlot, QVariant userData)
    {
        SMessageBoxData request;
        request.text = text;
        request.title = title;
        request.buttons = buttons;
        request.iconPath = iconPath;
        request.timeoutMs = timeoutMs;
        request.receiver = receiver;
        request.resultSlot = resultSlot;
        request.userData = userData;
        queue.append(request);
        received.append(request);
        if (box == nullptr)
            ShowNext();
    }
    Q_INVOKABLE void QueryInterface(SMessageBoxData& data)
    {
        if (!queue.isEmpty())
            data = queue.first();
    }
    Q_INVOKABLE void OnMessageBoxClosed()
    {
        ++closedReports;
        if (deleteBoxWhenClosed)
            delete box.data();
        box = nullptr;
        if (!queue.isEmpty())
            queue.removeFirst();
        if (!queue.isEmpty())
            ShowNext();
    }

private:
    void ShowNext()
    {
        box = new TescaMessageBoxScreen(this, this);
        box->show();
    }
};

// Records the answers its slots get.
class Asker : public QObject {
    Q_OBJECT
public:
    QList<QVariantList> answers;
public slots:
    void OnAnswer(int answer) { answers.append(QVariantList {answer}); }
    void OnYesNo(bool yes) { answers.append(QVariantList {yes}); }
    void OnResult(int result, QVariant userData) { answers.append(QVariantList {result, userData}); }
};

}  // namespace cvnUICoreTesting
