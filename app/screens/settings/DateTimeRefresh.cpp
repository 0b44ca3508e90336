#include "DateTimeRefresh.h"

#include "IDateTimeSettings.h"
#include "UiClock.h"

#include <QObject>

DateTimeRefresh::DateTimeRefresh() = default;

DateTimeRefresh::~DateTimeRefresh()
{
    if (timer != nullptr)
        timer->Stop();
}

void DateTimeRefresh::Follow(IDateTimeSettings* settings, const QObject* receiver, const char* slot)
{
    auto* object = dynamic_cast<QObject*>(settings);
    if (object == nullptr || object != connectedSettings) {
        settings->ConnectSettingsChanged(receiver, slot);
        connectedSettings = object;
    }
}

void DateTimeRefresh::StartTimer(std::function<void()> onTimeout)
{
    if (timer != nullptr)
        return;
    timer = GetUiClock().CreateTimer(std::move(onTimeout));
    timer->Start(kRefreshMs);
}
