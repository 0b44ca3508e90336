#include "cvnCIpcClient.h"

#include <new>

#include "cvnCIpcChannel.h"
#include "cvnCIpcDispatcher.h"
#include "cvnCIpcMessageService.h"
#include "cvnCIpcSegmentView.h"
#include "cvnHost.h"
#include "cvnHostPeerDoor.h"
#include "cvnIpcSupport.h"
#include "cvnShellMsgs.h"

namespace {

uint32_t GetWord(const uint8_t* at)
{
    return static_cast<uint32_t>(at[0]) | (static_cast<uint32_t>(at[1]) << 8) | (static_cast<uint32_t>(at[2]) << 16) |
           (static_cast<uint32_t>(at[3]) << 24);
}

constexpr uint32_t kMaxPayload = cvnCIpcSegmentView::kMaxPayload - cvnCIpcMessageService::kOverhead;

}  // namespace

cvnCIpcClient::cvnCIpcClient() = default;

cvnCIpcClient::~cvnCIpcClient()
{
    Disconnect();
}

bool cvnCIpcClient::Connect(uint32_t applicationId, cvn_ipc_addr_t localAddress)
{
    Disconnect();
    m_applicationId = applicationId;
    m_localAddress = localAddress;

    m_channel = new (std::nothrow) cvnCIpcChannel;
    if (!m_channel || !m_channel->Open() || !m_channel->Bind(localAddress)) {
        Disconnect();
        return false;
    }
    m_dispatcher = new (std::nothrow) cvnCIpcDispatcher(m_channel.Get());
    m_service = new (std::nothrow) cvnCIpcMessageService;
    if (!m_dispatcher || !m_service || !m_dispatcher->RegisterService(m_service.Get()) || !m_dispatcher->Start()) {
        Disconnect();
        return false;
    }
    m_connected.store(true, std::memory_order_release);
    return true;
}

void cvnCIpcClient::Disconnect()
{
    m_connected.store(false, std::memory_order_release);
    if (m_dispatcher) {
        m_dispatcher->Stop();
        if (m_service)
            m_dispatcher->UnregisterService(m_service->GetServiceId());
        m_dispatcher.Reset();
    }
    // Before the removal notices: from here on no wait of the channel outlasts its close limit,
    // whatever the other programs do. Notices not posted by then are dropped and logged.
    if (m_channel)
        m_channel->BeginClose();
    if (m_service) {
        m_service->UnregisterAllConsumers(m_channel.Get());
        m_service.Reset();
    }
    if (m_channel) {
        m_channel->Unbind(m_localAddress);
        m_channel->Close();
        m_channel.Reset();
    }
    m_localAddress = 0;
    m_applicationId = 0;
}

bool cvnCIpcClient::SendMessage(cvn_ipc_addr_t destination, uint32_t code, const void* payload, uint32_t length)
{
    if (!IsConnected())
        return false;
    if (code == CVN_SHELL_MSG_RESTART_APPLICATION && payload && length > 0)
        LeaveNoteAtShell(code, payload, length);
    return cvnCIpcMessageService::SendMessage(m_channel.Get(), destination, code, payload, length);
}

bool cvnCIpcClient::SendRequest(uint32_t code)
{
    const uint8_t payload[4] = {static_cast<uint8_t>(code), static_cast<uint8_t>(code >> 8),
                                static_cast<uint8_t>(code >> 16), static_cast<uint8_t>(code >> 24)};
    return IsConnected() && SendMessage(CVN_IPC_ADDR_ALL, CVN_IPC_MSG_REQUEST, payload, sizeof payload);
}

void cvnCIpcClient::RegisterConsumer(uint32_t code, cvnBCIpcConsumer* consumer)
{
    if (!m_service || !consumer)
        return;
    m_service->RegisterConsumer(code, consumer, m_channel.Get());
    SendRequest(code);
}

void cvnCIpcClient::UnregisterConsumer(cvnBCIpcConsumer* consumer)
{
    if (m_service)
        m_service->UnregisterConsumer(consumer, m_channel.Get());
}

void cvnCIpcClient::UnregisterAllConsumers()
{
    if (m_service)
        m_service->UnregisterAllConsumers(m_channel.Get());
}

bool cvnCIpcClient::SendWith(cvn_ipc_addr_t destination, uint32_t code, const void* payload, uint32_t length)
{
    return payload && SendMessage(destination, code, payload, length);
}

bool cvnCIpcClient::SendGetUnitInfo(cvn_ipc_addr_t destination, const void* payload)
{
    return SendMessage(destination, CVN_SHELL_MSG_GET_UNIT_INFO, payload, CVN_SHELL_GET_UNIT_INFO_PAYLOAD);
}

bool cvnCIpcClient::SendUnitInfo(cvn_ipc_addr_t destination, const void* block)
{
    if (!block)
        return false;
    const uint32_t records = GetWord(static_cast<const uint8_t*>(block) + CVN_SHELL_UNIT_RECORDS_LENGTH);
    if (records > kMaxPayload - CVN_SHELL_UNIT_INFO_FIXED)
        return false;
    return SendMessage(destination, CVN_SHELL_MSG_UNIT_INFO, block, CVN_SHELL_UNIT_INFO_FIXED + records);
}

bool cvnCIpcClient::SendBacklight(cvn_ipc_addr_t destination, const void* payload)
{
    return SendMessage(destination, CVN_SHELL_MSG_SET_BACKLIGHT, payload, CVN_SHELL_BACKLIGHT_PAYLOAD);
}

bool cvnCIpcClient::SendVolume(cvn_ipc_addr_t destination, const void* payload)
{
    return SendMessage(destination, CVN_SHELL_MSG_SET_VOLUME, payload, CVN_SHELL_INT_PAYLOAD);
}

bool cvnCIpcClient::SendSuspendTimeout(cvn_ipc_addr_t destination, const void* payload)
{
    return SendMessage(destination, CVN_SHELL_MSG_SET_SUSPEND_TIMEOUT, payload, CVN_SHELL_INT_PAYLOAD);
}

bool cvnCIpcClient::SendSuspendTimerActivity(cvn_ipc_addr_t destination)
{
    return SendMessage(destination, CVN_SHELL_MSG_SUSPEND_TIMER_ACTIVITY, nullptr, 0);
}

bool cvnCIpcClient::SendSdCardInserted(cvn_ipc_addr_t destination, const void* payload)
{
    return SendMessage(destination, CVN_SHELL_MSG_SD_CARD_INSERTED, payload, CVN_SHELL_SD_CARD_PAYLOAD);
}

bool cvnCIpcClient::SendSdCardRemoved(cvn_ipc_addr_t destination)
{
    return SendMessage(destination, CVN_SHELL_MSG_SD_CARD_REMOVED, nullptr, 0);
}

bool cvnCIpcClient::SendBacklightTimeout(cvn_ipc_addr_t destination, const void* payload)
{
    return SendMessage(destination, CVN_SHELL_MSG_SET_BACKLIGHT_TIMEOUT, payload, CVN_SHELL_INT_PAYLOAD);
}

bool cvnCIpcClient::SendBacklightTimerActivity(cvn_ipc_addr_t destination)
{
    return SendMessage(destination, CVN_SHELL_MSG_BACKLIGHT_TIMER_ACTIVITY, nullptr, 0);
}

bool cvnCIpcClient::SendBatteryType(cvn_ipc_addr_t destination, const void* payload)
{
    return SendMessage(destination, CVN_SHELL_MSG_SET_BATTERY_TYPE, payload, CVN_SHELL_INT_PAYLOAD);
}

bool cvnCIpcClient::SendPowerOff(cvn_ipc_addr_t destination)
{
    return SendMessage(destination, CVN_SHELL_MSG_POWER_OFF, nullptr, 0);
}

bool cvnCIpcClient::SendSuspend(cvn_ipc_addr_t destination)
{
    return SendMessage(destination, CVN_SHELL_MSG_SUSPEND, nullptr, 0);
}

bool cvnCIpcClient::SendPowerOffTimeout(cvn_ipc_addr_t destination, const void* payload)
{
    return SendMessage(destination, CVN_SHELL_MSG_SET_POWEROFF_TIMEOUT, payload, CVN_SHELL_INT_PAYLOAD);
}

bool cvnCIpcClient::SendPowerOffTimerActivity(cvn_ipc_addr_t destination)
{
    return SendMessage(destination, CVN_SHELL_MSG_POWEROFF_TIMER_ACTIVITY, nullptr, 0);
}

bool cvnCIpcClient::SendSerialData(cvn_ipc_addr_t destination, const void* payload)
{
    return SendWith(destination, CVN_SHELL_MSG_SERIAL_WRITE, payload, CVN_SHELL_SERIAL_WRITE_PAYLOAD);
}

bool cvnCIpcClient::SendUsbMode(cvn_ipc_addr_t destination, const void* payload)
{
    return SendWith(destination, CVN_SHELL_MSG_SET_USB_MODE, payload, CVN_SHELL_INT_PAYLOAD);
}

bool cvnCIpcClient::SendSerialParams(cvn_ipc_addr_t destination, const void* payload)
{
    return SendWith(destination, CVN_SHELL_MSG_SET_SERIAL_PARAMS, payload, CVN_SHELL_SERIAL_PARAMS_PAYLOAD);
}

bool cvnCIpcClient::SendUsbSerialParams(cvn_ipc_addr_t destination, const void* payload)
{
    return SendWith(destination, CVN_SHELL_MSG_SET_USB_SERIAL_PARAMS, payload, CVN_SHELL_SERIAL_PARAMS_PAYLOAD);
}

bool cvnCIpcClient::SendPowerChange(cvn_ipc_addr_t destination, const void* payload)
{
    return SendWith(destination, CVN_SHELL_MSG_POWER_CHANGE, payload, CVN_SHELL_POWER_STATUS_PAYLOAD);
}

bool cvnCIpcClient::SendStoreVolume(cvn_ipc_addr_t destination, const void* payload)
{
    return SendWith(destination, CVN_SHELL_MSG_STORE_VOLUME, payload, CVN_SHELL_INT_PAYLOAD);
}

bool cvnCIpcClient::SendSuspendQuiet(cvn_ipc_addr_t destination)
{
    return SendMessage(destination, CVN_SHELL_MSG_SUSPEND_QUIET, nullptr, 0);
}

bool cvnCIpcClient::SendSuspend2Timeout(cvn_ipc_addr_t destination, const void* payload)
{
    return SendMessage(destination, CVN_SHELL_MSG_SET_SUSPEND2_TIMEOUT, payload, CVN_SHELL_INT_PAYLOAD);
}

bool cvnCIpcClient::SendSuspend2TimerActivity(cvn_ipc_addr_t destination)
{
    return SendMessage(destination, CVN_SHELL_MSG_SUSPEND2_TIMER_ACTIVITY, nullptr, 0);
}

bool cvnCIpcClient::SendResume(cvn_ipc_addr_t destination, const void* payload)
{
    return SendWith(destination, CVN_SHELL_MSG_RESUME, payload, CVN_SHELL_RESUME_PAYLOAD);
}

bool cvnCIpcClient::SendUsbConnected(cvn_ipc_addr_t destination)
{
    return SendMessage(destination, CVN_SHELL_MSG_USB_CONNECTED, nullptr, 0);
}

bool cvnCIpcClient::SendUsbDisconnected(cvn_ipc_addr_t destination)
{
    return SendMessage(destination, CVN_SHELL_MSG_USB_DISCONNECTED, nullptr, 0);
}

bool cvnCIpcClient::SendCloseSplash(cvn_ipc_addr_t destination)
{
    return SendMessage(destination, CVN_SHELL_MSG_CLOSE_SPLASH, nullptr, 0);
}

bool cvnCIpcClient::SendLanguage(cvn_ipc_addr_t destination, const void* payload)
{
    return SendWith(destination, CVN_SHELL_MSG_SET_LANGUAGE, payload, CVN_SHELL_LANGUAGE_PAYLOAD);
}

bool cvnCIpcClient::SendQueryAcceptA(cvn_ipc_addr_t destination)
{
    return SendMessage(destination, CVN_SHELL_MSG_QUERY_ACCEPT_A, nullptr, 0);
}

bool cvnCIpcClient::SendAcceptedA(cvn_ipc_addr_t destination)
{
    return SendMessage(destination, CVN_SHELL_MSG_ACCEPTED_A, nullptr, 0);
}

bool cvnCIpcClient::SendQueryAcceptB(cvn_ipc_addr_t destination)
{
    return SendMessage(destination, CVN_SHELL_MSG_QUERY_ACCEPT_B, nullptr, 0);
}

bool cvnCIpcClient::SendAcceptedB(cvn_ipc_addr_t destination)
{
    return SendMessage(destination, CVN_SHELL_MSG_ACCEPTED_B, nullptr, 0);
}

void cvnCIpcClient::LeaveNoteAtShell(uint32_t code, const void* payload, uint32_t length)
{
    if (!m_channel)
        return;
    const std::vector<uint8_t> note = cvnIpcMessageNote(m_channel->GetLocalAddress(), code, payload, length);
    if (note.empty() || !cvnHost::LeaveNote(cvnIpcObjectName(CVN_IPC_SHELL_DOOR), note.data(), note.size()))
        cvnIpcDebugLine("cvnIpc: message %u left no note at the shell's door (error %u): the shell will refuse it",
                        code, cvnHost::LastError());
}

bool cvnCIpcClient::SendRestartApplication(cvn_ipc_addr_t destination, const void* payload)
{
    return SendWith(destination, CVN_SHELL_MSG_RESTART_APPLICATION, payload, CVN_SHELL_RESTART_PAYLOAD);
}

bool cvnCIpcClient::SendCloseApplication(cvn_ipc_addr_t destination)
{
    return SendMessage(destination, CVN_SHELL_MSG_CLOSE_APPLICATION, nullptr, 0);
}

bool cvnCIpcClient::SendShellScreenShown(cvn_ipc_addr_t destination, const void* payload)
{
    return SendWith(destination, CVN_SHELL_MSG_SHELL_SCREEN_SHOWN, payload, CVN_SHELL_SCREEN_SHOWN_PAYLOAD);
}

bool cvnCIpcClient::SendPulse(cvn_ipc_addr_t destination, const void* payload)
{
    return SendWith(destination, CVN_SHELL_MSG_PULSE, payload, CVN_SHELL_PULSE_PAYLOAD);
}

bool cvnCIpcClient::SendBeep(cvn_ipc_addr_t destination, const void* payload)
{
    return SendWith(destination, CVN_SHELL_MSG_BEEP, payload, CVN_SHELL_INT_PAYLOAD);
}

bool cvnCIpcClient::SendBacklightSwitched(cvn_ipc_addr_t destination, bool on)
{
    const uint8_t flag = on ? 1 : 0;
    return SendMessage(destination, CVN_SHELL_MSG_BACKLIGHT_SWITCHED, &flag, CVN_SHELL_BACKLIGHT_SWITCHED_PAYLOAD);
}

bool cvnCIpcClient::SendEnableSerial(cvn_ipc_addr_t destination, const void* payload)
{
    return SendWith(destination, CVN_SHELL_MSG_ENABLE_SERIAL, payload, CVN_SHELL_INT_PAYLOAD);
}

bool cvnCIpcClient::SendSwitchToMassStorage(cvn_ipc_addr_t destination)
{
    return SendMessage(destination, CVN_SHELL_MSG_SWITCH_TO_MASS_STORAGE, nullptr, 0);
}
