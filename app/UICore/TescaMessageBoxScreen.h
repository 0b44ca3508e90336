// The box the message-box flow shows for each queued request: it takes the request from the
// flow, tells the flow when it is done, and answers the request's receiver with (result, user
// data). A receiver gone meanwhile is not called.
#pragma once

#include "CvnPopupHandler.h"

#include <QByteArray>
#include <QPointer>
#include <QVariant>

class TescaMessageBoxScreen : public CvnPopupHandler {
    Q_OBJECT
public:
    // The provider hands out the request through "1QueryInterface(SMessageBoxData&)".
    TescaMessageBoxScreen(QWidget* parent, QObject* infoProvider);
    ~TescaMessageBoxScreen() override;

    // A tap outside answers 2.
    void OnTapOutside() override;

public slots:
    void OnOk();
    void OnCancel();
    void OnClose();
    void OnYes();
    void OnNo();
    void OnInfoproviderDestroyed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void Finish(int result);

    QPointer<QObject> m_receiver;
    // A copy: the request's text need not outlive the box.
    QByteArray m_resultSlot;
    QVariant m_userData;
    QPointer<QObject> m_infoProvider;
    bool m_finished = false;
};
