// The return from active suspend: while the device slept the track went on being recorded
// outside the application, so a resume shows a waiting pop-up with the hardware buttons off and
// asks the navigation information to take the track back; the retrieval-finished notice undoes
// it all. No component of this system publishes the retrieval notices, so the pop-up goes by
// its own time-out.
//
// One object, made and started by the system manager; interface thread only.
#pragma once

#include "CvnDataConsumer.h"
#include "cvnDataIDs.h"

#include <QPointer>
#include <QString>

#include <cstdint>

class ActiveSuspendManager : public CvnDataConsumer {
    Q_OBJECT
public:
    static constexpr uint32_t kRetrievalStarted = CVN_ID_TRACK_RETRIEVAL_STARTED;
    static constexpr uint32_t kRetrievalFinished = CVN_ID_TRACK_RETRIEVAL_FINISHED;
    static constexpr uint32_t kRetrievalRequest = CVN_ID_TRACK_RETRIEVAL_REQUEST;
    // The navigation information's command: a track retrieval is running.
    static constexpr uint32_t kStartBuffering = 0x04003001;
    static constexpr int kPopupTimeoutMs = 300000;
    // Routing methods above this one route on roads.
    static constexpr int kLastOffRoadMethod = 1;

    ActiveSuspendManager();
    ~ActiveSuspendManager() override;

    // Subscribes, takes the battery door state and connects the shell manager's notices.
    void Start();

    bool IsStarted() const { return m_started; }
    bool IsRetrieving() const { return m_retrieving; }
    bool IsPopupShown() const { return m_popup != nullptr; }
    bool IsBatteryDoorClosed() const { return m_batteryDoorClosed; }
    int RoutingMethod() const { return m_routingMethod; }

signals:
    void sigSetAlarm(QString title, QString text, int displayMs, int playMode, int flags, bool replace);

public slots:
    void OnDataArrived(int dataId, int index);
    void OnResume(bool active);
    void OnPowerChange(int source, unsigned char status, unsigned char percent);
    void OnBatteryDoorClosed(bool closed);

private:
    void ShowWaitPopup();
    void SendRetrievalCommands();

    bool m_retrieving = false;
    bool m_activeResume = false;
    bool m_batteryDoorClosed = true;
    bool m_started = false;
    int m_routingMethod = -1;
    // Guarded: the pop-up deletes itself at its time-out.
    QPointer<QObject> m_popup;
    QMetaObject::Connection m_popupGone;
};
