// The timer behind compass refreshes: one tick a second, or the fast interval while the
// navigation-fields provider wants fast compass updates. Receivers connect once however often
// they ask. Interface thread.
#pragma once

#include <QBasicTimer>
#include <QObject>

class CCompassTimerProvider : public QObject {
    Q_OBJECT
public:
    static constexpr int kSlowIntervalMs = 1000;

    // emitAlways: a tick at the slow interval signals too (otherwise only fast ticks do).
    CCompassTimerProvider(bool emitAlways, int fastIntervalMs, QObject* parent = nullptr);

    // slot: Qt's notation ("1OnUpdate()"). Starts the timer when it is not running. False when
    // Qt refuses the connection.
    bool Connect(QObject* receiver, const char* slot);
    // What the timer does on each tick: follows the wanted interval, then signals.
    void Tick();

    bool IsRunning() const { return m_timer.isActive(); }
    int Interval() const { return m_interval; }

signals:
    void sigUpdate();

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    int WantedInterval() const;

    QBasicTimer m_timer;
    int m_interval = kSlowIntervalMs;
    const int m_slowInterval = kSlowIntervalMs;
    const int m_fastInterval;
    const bool m_emitAlways;
};
