// The common alert box of the application (flow type "AlarmFlow", one instance "MainAlarmFlow",
// persistent): every alert routed to OnSetAlarm shows as the one message box "ALARM_MBOX_FLOW"
// with the alarm-clock icon, the alert's chime plays while the box is up, and any way of closing
// the box (OK, its close button, its time-out) stops the chime and tells the alarm-clock manager.
#pragma once

#include "UIFlowMngr.h"

#include <QString>

#include <functional>
#include <memory>

class CAlarmProvider;

// What the chime is played and stopped with; each empty member takes the flow's own provider.
struct AlarmChime {
    std::function<void(int mode, int soundId)> play;
    std::function<void()> stop;
};

class AlarmFlowMngr : public UIFlowMngr {
    Q_OBJECT
public:
    // The message-box flow's instance the alerts show in, and the sound of an alert without one.
    static constexpr char kBoxInstance[] = "ALARM_MBOX_FLOW";
    static constexpr int kDefaultSound = 16560;
    // One OK button with the keyboard OK images.
    static constexpr unsigned short kBoxFlags = 16;

    explicit AlarmFlowMngr(QWidget* parent = nullptr, AlarmChime chime = {});
    ~AlarmFlowMngr() override;

    void Start() override {}
    bool IsPersistent() override { return true; }

    // The navigation alerts' raiser; its alerts come here too.
    CAlarmProvider* Provider() const { return m_provider.get(); }

signals:
    void sigStopNotification();

public slots:
    void OnSetAlarm(QString title, QString text, int timeoutMs, int chimeMode, int soundId, bool replace);
    void OnAlarmMbClosed(int result);

private:
    std::unique_ptr<CAlarmProvider> m_provider;
    AlarmChime m_chime;
};

// A new alarm flow under the root frame, for the flow registrations' row "AlarmFlow".
UIFlowMngr* CreateAlarmFlow();
