#include "cvnBCShellMsgConsumer.h"

#include "cvnIpcSupport.h"
#include "cvnShellMsgs.h"

uint32_t cvnBCShellMsgConsumer::MinimumLength(uint32_t code)
{
    switch (code) {
    case CVN_SHELL_MSG_GET_UNIT_INFO:
        return CVN_SHELL_GET_UNIT_INFO_PAYLOAD;
    case CVN_SHELL_MSG_UNIT_INFO:
        return CVN_SHELL_UNIT_INFO_FIXED;
    case CVN_SHELL_MSG_SET_BACKLIGHT:
        return CVN_SHELL_BACKLIGHT_PAYLOAD;
    case CVN_SHELL_MSG_SD_CARD_INSERTED:
        return CVN_SHELL_SD_CARD_PAYLOAD;
    case CVN_SHELL_MSG_SERIAL_WRITE:
        return CVN_SHELL_SERIAL_WRITE_PAYLOAD;
    case CVN_SHELL_MSG_SET_SERIAL_PARAMS:
    case CVN_SHELL_MSG_SET_USB_SERIAL_PARAMS:
        return CVN_SHELL_SERIAL_PARAMS_PAYLOAD;
    case CVN_SHELL_MSG_POWER_CHANGE:
        return CVN_SHELL_POWER_STATUS_PAYLOAD;
    case CVN_SHELL_MSG_RESUME:
        return CVN_SHELL_RESUME_PAYLOAD;
    case CVN_SHELL_MSG_SET_LANGUAGE:
        return CVN_SHELL_LANGUAGE_PAYLOAD;
    case CVN_SHELL_MSG_SHELL_SCREEN_SHOWN:
        return CVN_SHELL_SCREEN_SHOWN_PAYLOAD;
    case CVN_SHELL_MSG_SET_VOLUME:
    case CVN_SHELL_MSG_SET_SUSPEND_TIMEOUT:
    case CVN_SHELL_MSG_SET_BACKLIGHT_TIMEOUT:
    case CVN_SHELL_MSG_SET_BATTERY_TYPE:
    case CVN_SHELL_MSG_SET_POWEROFF_TIMEOUT:
    case CVN_SHELL_MSG_ENABLE_SERIAL:
    case CVN_SHELL_MSG_SET_USB_MODE:
    case CVN_SHELL_MSG_STORE_VOLUME:
    case CVN_SHELL_MSG_SET_SUSPEND2_TIMEOUT:
    case CVN_IPC_MSG_REQUEST:
        return CVN_SHELL_INT_PAYLOAD;
    default:
        return 0;
    }
}

void cvnBCShellMsgConsumer::OnIpcMessage(cvn_ipc_addr_t sender, uint32_t code, uint32_t length, const void* payload)
{
    const uint32_t minimum = MinimumLength(code);
    if (minimum != 0 && (length < minimum || !payload)) {
        cvnIpcDebugLine("cvnIpc: message %u from 0x%08X dropped: %u payload bytes, %u needed", code, sender, length,
                        minimum);
        return;
    }
    const void* p = payload;
    const uint32_t n = length;
    switch (code) {
    case CVN_IPC_MSG_REQUEST:
        OnIpcRequest(sender, static_cast<int8_t>(*static_cast<const uint8_t*>(payload)));
        break;
    case CVN_SHELL_MSG_GET_UNIT_INFO: OnMsgGetUnitInfo(sender, p, n); break;
    case CVN_SHELL_MSG_UNIT_INFO: OnMsgUnitInfo(sender, p, n); break;
    case CVN_SHELL_MSG_SET_BACKLIGHT: OnMsgSetBacklight(sender, p, n); break;
    case CVN_SHELL_MSG_SET_VOLUME: OnMsgSetVolume(sender, p, n); break;
    case CVN_SHELL_MSG_SET_SUSPEND_TIMEOUT: OnMsgSetSuspendTimeout(sender, p, n); break;
    case CVN_SHELL_MSG_SUSPEND_TIMER_ACTIVITY: OnMsgSuspendTimerActivity(sender); break;
    case CVN_SHELL_MSG_SD_CARD_INSERTED: OnMsgSdCardInserted(sender, p, n); break;
    case CVN_SHELL_MSG_SD_CARD_REMOVED: OnMsgSdCardRemoved(sender); break;
    case CVN_SHELL_MSG_SET_BACKLIGHT_TIMEOUT: OnMsgSetBacklightTimeout(sender, p, n); break;
    case CVN_SHELL_MSG_BACKLIGHT_TIMER_ACTIVITY: OnMsgBacklightTimerActivity(sender); break;
    case CVN_SHELL_MSG_SET_BATTERY_TYPE: OnMsgSetBatteryType(sender, p, n); break;
    case CVN_SHELL_MSG_POWER_OFF: OnMsgPowerOff(sender); break;
    case CVN_SHELL_MSG_SUSPEND: OnMsgSuspend(sender); break;
    case CVN_SHELL_MSG_SET_POWEROFF_TIMEOUT: OnMsgSetPowerOffTimeout(sender, p, n); break;
    case CVN_SHELL_MSG_POWEROFF_TIMER_ACTIVITY: OnMsgPowerOffTimerActivity(sender); break;
    case CVN_SHELL_MSG_SERIAL_WRITE: OnMsgSerialWrite(sender, p, n); break;
    case CVN_SHELL_MSG_ENABLE_SERIAL: OnMsgEnableSerial(sender, p, n); break;
    case CVN_SHELL_MSG_SET_USB_MODE: OnMsgSetUsbMode(sender, p, n); break;
    case CVN_SHELL_MSG_SET_SERIAL_PARAMS: OnMsgSetSerialParams(sender, p, n); break;
    case CVN_SHELL_MSG_SET_USB_SERIAL_PARAMS: OnMsgSetUsbSerialParams(sender, p, n); break;
    case CVN_SHELL_MSG_POWER_CHANGE: OnMsgPowerChange(sender, p, n); break;
    case CVN_SHELL_MSG_STORE_VOLUME: OnMsgStoreVolume(sender, p, n); break;
    case CVN_SHELL_MSG_SET_SUSPEND2_TIMEOUT: OnMsgSetSuspend2Timeout(sender, p, n); break;
    case CVN_SHELL_MSG_SUSPEND2_TIMER_ACTIVITY: OnMsgSuspend2TimerActivity(sender); break;
    case CVN_SHELL_MSG_RESUME: OnMsgResume(sender, p, n); break;
    case CVN_SHELL_MSG_USB_CONNECTED: OnMsgUsbConnected(sender); break;
    case CVN_SHELL_MSG_USB_DISCONNECTED: OnMsgUsbDisconnected(sender); break;
    case CVN_SHELL_MSG_SET_LANGUAGE: OnMsgSetLanguage(sender, p, n); break;
    case CVN_SHELL_MSG_QUERY_ACCEPT_A: OnMsgQueryAcceptA(sender); break;
    case CVN_SHELL_MSG_ACCEPTED_A: OnMsgAcceptedA(sender); break;
    case CVN_SHELL_MSG_QUERY_ACCEPT_B: OnMsgQueryAcceptB(sender); break;
    case CVN_SHELL_MSG_ACCEPTED_B: OnMsgAcceptedB(sender); break;
    case CVN_SHELL_MSG_CLOSE_APPLICATION: OnMsgCloseApplication(sender); break;
    case CVN_SHELL_MSG_SHELL_SCREEN_SHOWN: OnMsgShellScreenShown(sender, p, n); break;
    default:
        break;  // 22, 28, 34, 37, 38, 40, 42, 1001, 1002 and unknown codes: nothing
    }
}
