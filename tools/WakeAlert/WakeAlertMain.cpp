// The alarm notifier: started when an alarm of the alarm clock falls due, it tells every
// window so and ends. The navigation application registers the same message and raises its
// alarm-clock signal when the message reaches it. Nothing is checked: the exit code is 0.
#include "cvnHostWindows.h"

namespace {

constexpr cvnHost::WParam kAlarmWParam = 12;
constexpr cvnHost::LParam kAlarmLParam = 30;

uint32_t AlarmClockAlertedMessage()
{
    static const uint32_t message = cvnHost::RegisterWindowMessage(u"CVN_MSG_ALARM_CLOCK_ALERTED");
    return message;
}

}  // namespace

int main()
{
    cvnHost::PostMessage(cvnHost::kBroadcastWindow, AlarmClockAlertedMessage(), kAlarmWParam, kAlarmLParam);
    return 0;
}
