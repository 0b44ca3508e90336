// The flow behind the non-modal message boxes: callers queue requests and return at once; the
// newest request is on screen, and answering it brings back the one before (last in, first
// out), each request answered once through its receiver's slot. "MessageBoxFlow" serves every
// area; the alarms keep a second instance, "ALARM_MBOX_FLOW", so that they stack apart.
// A receiver may go while its request waits: it is then simply not called.
#pragma once

#include "SMessageBoxData.h"
#include "TescaMessageBoxScreen.h"
#include "UIFlowMngr.h"

#include <QByteArray>
#include <QPointer>
#include <QVariant>

#include <memory>
#include <vector>

class IUiTimer;

class MessageBoxFlow : public UIFlowMngr {
    Q_OBJECT
public:
    explicit MessageBoxFlow(QWidget* parent = nullptr);
    ~MessageBoxFlow() override;

    void Start() override {}

    // Queues the request and shows it in place of the box shown now (which keeps its place).
    Q_INVOKABLE void Exec(QString text, QString title, ushort buttons, QString iconPath, uint timeoutMs,
                          QObject* receiver, const char* resultSlot, QVariant userData);
    // The newest request, as the box reads it while it is made; unchanged with none queued.
    Q_INVOKABLE void QueryInterface(SMessageBoxData& data);
    // The box on screen was answered.
    Q_INVOKABLE void OnMessageBoxClosed();
    // An open box keeps the keyboard focus when a screen takes it.
    Q_INVOKABLE void OnActiveMessageBox();
    Q_INVOKABLE void GetMBCount(int* count);
    // Drops every request without an answer and closes the box shown.
    Q_INVOKABLE void CloseAll();

    TescaMessageBoxScreen* CurrentBox() const { return m_box; }

signals:
    void sigMessageBoxClosed(int remaining);

private:
    struct Request {
        SMessageBoxData data;
        // The record's own pointer is not trusted once the request waits.
        QPointer<QObject> receiver;
        QByteArray resultSlot;
    };

    void ShowLastMessageBox();
    void OnTimeout();
    // With no box left the keys go back to the widget that held them before the first box.
    void GiveBackFocus();

    std::unique_ptr<IUiTimer> m_timer;
    std::vector<Request> m_queue;
    QPointer<TescaMessageBoxScreen> m_box;
    // The box the running time-out closes.
    QPointer<TescaMessageBoxScreen> m_timedBox;
    // Where the keys were when the first box of a stack came up (the map's zoom keys, a list).
    QPointer<QWidget> m_focusBefore;
};

// A new flow under the root frame, and its registration under the type "MessageBoxFlow".
UIFlowMngr* CreateMessageBoxFlow();
void RegisterMessageBoxFlow();
