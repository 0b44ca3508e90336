#include "TescaWindowMessages.h"

#include "ProductConfig.h"
#include "cvnHostWindows.h"

TescaWindowMessages RegisterTescaWindowMessages(int modelKind)
{
    using cvnHost::RegisterWindowMessage;
    TescaWindowMessages table;
    if (modelKind != 0) {
        table.powerButtonLongPressed = kPowerButtonLongPressedMessage;
        table.powerButtonPressed = kPowerButtonPressedMessage;
    } else {
        table.powerButtonLongPressed = RegisterWindowMessage(u"OS_CVN_MSG_POWERBUTTON_LONG_PRESSED");
        table.powerButtonPressed = RegisterWindowMessage(u"OS_CVN_MSG_POWERBUTTON_PRESSED");
    }
    table.touchKeyF3 = RegisterWindowMessage(u"CvnTouchKeyPressedF3");
    table.touchKeyF4 = RegisterWindowMessage(u"CvnTouchKeyPressedF4");
    table.touchKeyApp4 = RegisterWindowMessage(u"CvnTouchKeyPressedAPP4");
    table.shellScreenShown = RegisterWindowMessage(u"CVN_MSG_SHELL_SCREEN_SHOWN");
    table.alarmClockAlerted = RegisterWindowMessage(u"CVN_MSG_ALARM_CLOCK_ALERTED");
    table.batteryDoorOpened = RegisterWindowMessage(u"OS_CVN_MSG_BATTERY_DOOR_OPENED");
    table.batteryDoorClosed = RegisterWindowMessage(u"OS_CVN_MSG_BATTERY_DOOR_CLOSED");
    table.waitScreen = RegisterWindowMessage(u"CVN_MSG_WAIT_SCREEN");
    table.createWatchDog = RegisterWindowMessage(u"CreateWatchDogTimer_msg");
    table.openWatchDog = RegisterWindowMessage(u"OpenWatchDogTimer_msg");
    table.refreshWatchDog = RegisterWindowMessage(u"RefreshWatchDogTimer");
    table.startWatchDog = RegisterWindowMessage(u"StartWatchDogTimer_msg");
    table.stopWatchDog = RegisterWindowMessage(u"StopWatchDogTimer_msg");
    return table;
}

const TescaWindowMessages& WindowMessages()
{
    static const TescaWindowMessages table = RegisterTescaWindowMessages(ProductConfig::GetModelKind());
    return table;
}
