// Base of the consumers of shell-link messages: OnIpcMessage calls one handler per message,
// each doing nothing here; a program's consumer overrides those it needs. A payload shorter
// than its message's size never reaches a handler, so a handler may read every fixed field;
// length tells how much arrived, for the variable part of message 2.
#pragma once

#include <cstdint>

#include "cvnBCIpcConsumer.h"
#include "cvnIpcAddr.h"

class cvnBCShellMsgConsumer : public cvnBCIpcConsumer {
public:
    void OnIpcMessage(cvn_ipc_addr_t sender, uint32_t code, uint32_t length, const void* payload) override;
    void OnIpcRequest(cvn_ipc_addr_t, int) override {}

    // 1-16
    virtual void OnMsgGetUnitInfo(cvn_ipc_addr_t, const void*, uint32_t) {}
    virtual void OnMsgUnitInfo(cvn_ipc_addr_t, const void*, uint32_t) {}
    virtual void OnMsgSetBacklight(cvn_ipc_addr_t, const void*, uint32_t) {}
    virtual void OnMsgSetVolume(cvn_ipc_addr_t, const void*, uint32_t) {}
    virtual void OnMsgSetSuspendTimeout(cvn_ipc_addr_t, const void*, uint32_t) {}
    virtual void OnMsgSuspendTimerActivity(cvn_ipc_addr_t) {}
    virtual void OnMsgSdCardInserted(cvn_ipc_addr_t, const void*, uint32_t) {}
    virtual void OnMsgSdCardRemoved(cvn_ipc_addr_t) {}
    virtual void OnMsgSetBacklightTimeout(cvn_ipc_addr_t, const void*, uint32_t) {}
    virtual void OnMsgBacklightTimerActivity(cvn_ipc_addr_t) {}
    virtual void OnMsgSetBatteryType(cvn_ipc_addr_t, const void*, uint32_t) {}
    virtual void OnMsgPowerOff(cvn_ipc_addr_t) {}
    virtual void OnMsgSuspend(cvn_ipc_addr_t) {}
    virtual void OnMsgSetPowerOffTimeout(cvn_ipc_addr_t, const void*, uint32_t) {}
    virtual void OnMsgPowerOffTimerActivity(cvn_ipc_addr_t) {}
    virtual void OnMsgSerialWrite(cvn_ipc_addr_t, const void*, uint32_t) {}
    // 41
    virtual void OnMsgEnableSerial(cvn_ipc_addr_t, const void*, uint32_t) {}
    // 17-21
    virtual void OnMsgSetUsbMode(cvn_ipc_addr_t, const void*, uint32_t) {}
    virtual void OnMsgSetSerialParams(cvn_ipc_addr_t, const void*, uint32_t) {}
    virtual void OnMsgSetUsbSerialParams(cvn_ipc_addr_t, const void*, uint32_t) {}
    virtual void OnMsgPowerChange(cvn_ipc_addr_t, const void*, uint32_t) {}
    virtual void OnMsgStoreVolume(cvn_ipc_addr_t, const void*, uint32_t) {}
    // 23-27
    virtual void OnMsgSetSuspend2Timeout(cvn_ipc_addr_t, const void*, uint32_t) {}
    virtual void OnMsgSuspend2TimerActivity(cvn_ipc_addr_t) {}
    virtual void OnMsgResume(cvn_ipc_addr_t, const void*, uint32_t) {}
    virtual void OnMsgUsbConnected(cvn_ipc_addr_t) {}
    virtual void OnMsgUsbDisconnected(cvn_ipc_addr_t) {}
    // 29-33
    virtual void OnMsgSetLanguage(cvn_ipc_addr_t, const void*, uint32_t) {}
    virtual void OnMsgQueryAcceptA(cvn_ipc_addr_t) {}
    virtual void OnMsgAcceptedA(cvn_ipc_addr_t) {}
    virtual void OnMsgQueryAcceptB(cvn_ipc_addr_t) {}
    virtual void OnMsgAcceptedB(cvn_ipc_addr_t) {}
    // 35
    virtual void OnMsgCloseApplication(cvn_ipc_addr_t) {}
    // 36
    virtual void OnMsgShellScreenShown(cvn_ipc_addr_t, const void*, uint32_t) {}

    // The payload size below which a message is dropped before its handler (0: none needed).
    static uint32_t MinimumLength(uint32_t code);

protected:
    ~cvnBCShellMsgConsumer() override = default;
};
