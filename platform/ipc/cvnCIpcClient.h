// A program's part in the IPC: one channel bound to the program's address, a dispatcher
// thread that calls the consumers registered per message code, and the senders of the
// numbered shell-link messages. Used from its owner's thread; consumers are called on the
// dispatcher thread.
#pragma once

#include <atomic>
#include <cstdint>

#include "cvnBCIpcChannel.h"
#include "cvnBCIpcConsumer.h"
#include "cvnBCIpcDispatcher.h"
#include "cvnBCIpcService.h"
#include "cvnIpcAddr.h"
#include "cvnTRefPtr.h"

class cvnCIpcClient {
public:
    cvnCIpcClient();
    virtual ~cvnCIpcClient();
    cvnCIpcClient(const cvnCIpcClient&) = delete;
    cvnCIpcClient& operator=(const cvnCIpcClient&) = delete;

    // Opens a new channel under localAddress and starts the dispatcher; on any failure
    // everything is undone and the result is false.
    bool Connect(uint32_t applicationId, cvn_ipc_addr_t localAddress);
    // Stops the dispatcher, announces the removal of every consumer, unbinds and closes.
    // Returns within the channel's close limit (cvnCIpcChannel::kCloseLimitMs) and its
    // threads' last steps, even when another program holds the segment's lock or died bound.
    void Disconnect();
    bool IsConnected() const { return m_connected.load(std::memory_order_acquire); }

    // False when not connected, when the packet cannot be made, or when the payload is longer
    // than a packet can carry (32740 bytes). A payload pointer is copied only for length > 0;
    // without one the payload is zeros. A restart request (message 34) first leaves its note at
    // the shell's door: the shell acts on it only when the kernel names the process it names.
    // Every sender below goes through it.
    virtual bool SendMessage(cvn_ipc_addr_t destination, uint32_t code, const void* payload, uint32_t length);
    // Message 1000 {code} to every endpoint.
    bool SendRequest(uint32_t code);
    // Registers the consumer for the code, then asks every endpoint for the code's current
    // value (message 1000). Null is ignored.
    void RegisterConsumer(uint32_t code, cvnBCIpcConsumer* consumer);
    void UnregisterConsumer(cvnBCIpcConsumer* consumer);
    void UnregisterAllConsumers();

    // Senders of the numbered messages. Where a payload exists, payload points to its bytes
    // in the message's layout (cvnShellMsgs.h). Those of codes 1, 3, 4, 5, 7, 9, 11, 14 and
    // 23 send zeros without a payload; the others that need one send nothing and return false.
    bool SendGetUnitInfo(cvn_ipc_addr_t destination, const void* payload = nullptr);
    // 988 bytes plus the record length written at byte 980 of the block.
    bool SendUnitInfo(cvn_ipc_addr_t destination, const void* block);
    bool SendBacklight(cvn_ipc_addr_t destination, const void* payload = nullptr);
    bool SendVolume(cvn_ipc_addr_t destination, const void* payload = nullptr);
    bool SendSuspendTimeout(cvn_ipc_addr_t destination, const void* payload = nullptr);
    bool SendSuspendTimerActivity(cvn_ipc_addr_t destination);
    bool SendSdCardInserted(cvn_ipc_addr_t destination, const void* payload = nullptr);
    bool SendSdCardRemoved(cvn_ipc_addr_t destination);
    bool SendBacklightTimeout(cvn_ipc_addr_t destination, const void* payload = nullptr);
    bool SendBacklightTimerActivity(cvn_ipc_addr_t destination);
    bool SendBatteryType(cvn_ipc_addr_t destination, const void* payload = nullptr);
    bool SendPowerOff(cvn_ipc_addr_t destination);
    bool SendSuspend(cvn_ipc_addr_t destination);
    bool SendPowerOffTimeout(cvn_ipc_addr_t destination, const void* payload = nullptr);
    bool SendPowerOffTimerActivity(cvn_ipc_addr_t destination);
    bool SendSerialData(cvn_ipc_addr_t destination, const void* payload);
    bool SendUsbMode(cvn_ipc_addr_t destination, const void* payload);
    bool SendSerialParams(cvn_ipc_addr_t destination, const void* payload);
    bool SendUsbSerialParams(cvn_ipc_addr_t destination, const void* payload);
    bool SendPowerChange(cvn_ipc_addr_t destination, const void* payload);
    bool SendStoreVolume(cvn_ipc_addr_t destination, const void* payload);
    bool SendSuspendQuiet(cvn_ipc_addr_t destination);
    bool SendSuspend2Timeout(cvn_ipc_addr_t destination, const void* payload = nullptr);
    bool SendSuspend2TimerActivity(cvn_ipc_addr_t destination);
    bool SendResume(cvn_ipc_addr_t destination, const void* payload);
    bool SendUsbConnected(cvn_ipc_addr_t destination);
    bool SendUsbDisconnected(cvn_ipc_addr_t destination);
    bool SendCloseSplash(cvn_ipc_addr_t destination);
    bool SendLanguage(cvn_ipc_addr_t destination, const void* payload);
    bool SendQueryAcceptA(cvn_ipc_addr_t destination);
    bool SendAcceptedA(cvn_ipc_addr_t destination);
    bool SendQueryAcceptB(cvn_ipc_addr_t destination);
    bool SendAcceptedB(cvn_ipc_addr_t destination);
    bool SendRestartApplication(cvn_ipc_addr_t destination, const void* payload);
    bool SendCloseApplication(cvn_ipc_addr_t destination);
    bool SendShellScreenShown(cvn_ipc_addr_t destination, const void* payload);
    bool SendPulse(cvn_ipc_addr_t destination, const void* payload);
    bool SendBeep(cvn_ipc_addr_t destination, const void* payload);
    bool SendBacklightSwitched(cvn_ipc_addr_t destination, bool on);
    bool SendEnableSerial(cvn_ipc_addr_t destination, const void* payload);
    bool SendSwitchToMassStorage(cvn_ipc_addr_t destination);

private:
    // A message whose payload is required.
    bool SendWith(cvn_ipc_addr_t destination, uint32_t code, const void* payload, uint32_t length);
    // The message's note at the shell's door (CVN_IPC_SHELL_DOOR); a debug line when none
    // could be left.
    void LeaveNoteAtShell(uint32_t code, const void* payload, uint32_t length);

    uint32_t m_applicationId = 0;
    cvn_ipc_addr_t m_localAddress = 0;
    cvnTRefPtr<cvnBCIpcService> m_service;
    cvnTRefPtr<cvnBCIpcDispatcher> m_dispatcher;
    cvnTRefPtr<cvnBCIpcChannel> m_channel;
    // Set once Connect has made everything above, cleared before Disconnect undoes it: a
    // program may connect on one thread and send on another (the shell's start-up).
    std::atomic<bool> m_connected{false};
};
