// The registered window messages between the application, the other programs of the system
// and the device's drivers: one number per name, the same in every process (whichever
// registers a name first). The power button is the exception: on every model but kind 0 it
// arrives with the fixed numbers 1131 (short press) and 1130 (long press), which the shell
// uses too, and its names are not registered.
#pragma once

#include <cstdint>

struct TescaWindowMessages {
    uint32_t powerButtonPressed = 0;      // "OS_CVN_MSG_POWERBUTTON_PRESSED"
    uint32_t powerButtonLongPressed = 0;  // "OS_CVN_MSG_POWERBUTTON_LONG_PRESSED"
    uint32_t touchKeyF3 = 0;              // "CvnTouchKeyPressedF3"
    uint32_t touchKeyF4 = 0;              // "CvnTouchKeyPressedF4"
    uint32_t touchKeyApp4 = 0;            // "CvnTouchKeyPressedAPP4"
    // wParam 1 shown, 0 gone; lParam which: 0 connection pop-up, 1 connected to PC, 2 low battery.
    uint32_t shellScreenShown = 0;   // "CVN_MSG_SHELL_SCREEN_SHOWN"
    uint32_t alarmClockAlerted = 0;  // "CVN_MSG_ALARM_CLOCK_ALERTED"
    uint32_t batteryDoorOpened = 0;  // "OS_CVN_MSG_BATTERY_DOOR_OPENED"
    uint32_t batteryDoorClosed = 0;  // "OS_CVN_MSG_BATTERY_DOOR_CLOSED"
    // Posted to the shell's wait-screen window: wParam 1 show, 2 close.
    uint32_t waitScreen = 0;  // "CVN_MSG_WAIT_SCREEN"
    // The health server's messages; the application never sends the open message.
    uint32_t createWatchDog = 0;   // "CreateWatchDogTimer_msg"
    uint32_t openWatchDog = 0;     // "OpenWatchDogTimer_msg"
    uint32_t refreshWatchDog = 0;  // "RefreshWatchDogTimer"
    uint32_t startWatchDog = 0;    // "StartWatchDogTimer_msg"
    uint32_t stopWatchDog = 0;     // "StopWatchDogTimer_msg"
};

// The fixed power-button numbers (WM_USER + 107 and + 106).
constexpr uint32_t kPowerButtonPressedMessage = 1131;
constexpr uint32_t kPowerButtonLongPressedMessage = 1130;

// The shell's wait-screen window is found by this class (and title).
constexpr char16_t kWaitScreenWindowClass[] = u"CVN_WAIT_SCREEN_HANDLER_CLASS_NAME";

// Registers the names for the model kind, in the order the programs agree on, and returns
// the numbers. The results are not checked: a name the host refuses gives 0.
TescaWindowMessages RegisterTescaWindowMessages(int modelKind);

// The process's table: filled on first use for the product's model kind (which builds the
// product configuration first), never changed afterwards.
const TescaWindowMessages& WindowMessages();
