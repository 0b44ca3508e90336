// What keeps the date and time screens' labels current: the settings' change signal, reaching
// the screen once per settings object however often the screen is filled, and a timer every
// 5 s, since the clock moves on while the screen is open.
#pragma once

#include <QPointer>

#include <functional>
#include <memory>

class IDateTimeSettings;
class IUiTimer;
class QObject;

class DateTimeRefresh {
public:
    static constexpr int kRefreshMs = 5000;

    DateTimeRefresh();
    ~DateTimeRefresh();
    DateTimeRefresh(const DateTimeRefresh&) = delete;
    DateTimeRefresh& operator=(const DateTimeRefresh&) = delete;

    // Connects the settings' change signal to the receiver's slot, unless this object is the
    // one connected already.
    void Follow(IDateTimeSettings* settings, const QObject* receiver, const char* slot);
    // The timer, made and started on the first call only.
    void StartTimer(std::function<void()> onTimeout);

private:
    QPointer<QObject> connectedSettings;
    std::unique_ptr<IUiTimer> timer;
};
