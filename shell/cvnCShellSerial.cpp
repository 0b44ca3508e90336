// Serial output and the USB function modes. The mode changes (messages 17 and 42, the
// power-only choice) and the serial writes (message 16) hold m_lock, so that a write never meets
// the bridge being closed for a mode change; message 41 takes no lock of the controller.
#include "cvnCShell.h"

#include "cvnCSerialBridge.h"
#include "cvnKestraHW.h"
#include "cvnShellMsgs.h"

#include <QMutexLocker>

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

namespace {

constexpr int kModeMassStorage = 0;
constexpr int kModeNone = 1;
constexpr int kModeUsbSerial = 2;
constexpr int kModeSerialClass = 3;
constexpr int kModeMassStorageSdOnly = 4;

void CloseBridge(cvnCSerialBridge* bridge)
{
    if (bridge)
        bridge->Close();
}

}  // namespace

cvnCShell::SerialBridgeHolder::SerialBridgeHolder(cvnCSerialBridge*& slot) : bridge(slot)
{
    slot = new (std::nothrow) cvnCSerialBridge;
    if (slot)
        slot->AddRef();
}

cvnCShell::SerialBridgeHolder::~SerialBridgeHolder()
{
    if (cvnCSerialBridge* held = std::exchange(bridge, nullptr)) {
        held->Close();
        held->Release();
    }
}

void cvnCShell::RegisterSerialBridge()
{
    if (!m_serialBridge)
        return;
    m_ipc.RegisterConsumer(CVN_SHELL_MSG_SET_SERIAL_PARAMS, m_serialBridge);
    m_ipc.RegisterConsumer(CVN_SHELL_MSG_SET_USB_SERIAL_PARAMS, m_serialBridge);
}

// ---- Serial output -------------------------------------------------------------------------------

void cvnCShell::WriteSerialData(const void* payload, uint32_t length)
{
    // The count is another process's word: never more than the record's 1024 data bytes nor
    // than what arrived, nothing for a negative one.
    if (!payload || length < sizeof(int32_t))
        return;
    const auto* bytes = static_cast<const uint8_t*>(payload);
    int32_t count = 0;
    std::memcpy(&count, bytes, sizeof count);
    uint32_t n = count < 0 ? 0 : std::min<uint32_t>(static_cast<uint32_t>(count), CVN_SHELL_SERIAL_DATA_MAX);
    n = std::min<uint32_t>(n, length - static_cast<uint32_t>(sizeof(int32_t)));

    QMutexLocker lock(&m_lock);
    const int mode = m_usbMode;
    if ((mode != kModeUsbSerial && mode != kModeSerialClass) || !m_serialBridge || !m_serialBridge->IsOpen())
        return;  // dropped
    m_serialBridge->Write(bytes + sizeof(int32_t), n);
}

// ---- USB modes ------------------------------------------------------------------------------------

void cvnCShell::SetUsbMode(const unsigned* mode)
{
    if (mode)
        SetUsbMode(*mode);
}

bool cvnCShell::SetUsbMode(unsigned mode)
{
    QMutexLocker lock(&m_lock);
    bool result = false;
    switch (mode) {
    case kModeMassStorage: result = SwitchToMassStorageMode(false); break;
    case kModeNone: result = SetUsbModeNone(); break;
    case kModeUsbSerial: result = SetUsbModeUsbSerial(); break;
    case kModeSerialClass: result = SetUsbModeSerial(); break;
    case kModeMassStorageSdOnly: result = SwitchToMassStorageMode(true); break;
    default: break;
    }
    m_usbMode = static_cast<int>(mode);
    return result;
}

bool cvnCShell::SetUsbModeNone()
{
    switch (m_usbMode) {
    case kModeNone: return true;
    case kModeUsbSerial:
    case kModeSerialClass: CloseBridge(m_serialBridge); return true;
    default: return false;
    }
}

bool cvnCShell::SetUsbModeUsbSerial()
{
    switch (m_usbMode) {
    case kModeNone: return StartUsbSerial();
    case kModeUsbSerial: return true;
    case kModeSerialClass: CloseBridge(m_serialBridge); return StartUsbSerial();
    default: return false;
    }
}

bool cvnCShell::SetUsbModeSerial()
{
    switch (m_usbMode) {
    case kModeNone: return StartSerialClass();
    case kModeUsbSerial: CloseBridge(m_serialBridge); return StartSerialClass();
    case kModeSerialClass: return true;
    default: return false;
    }
}

bool cvnCShell::SwitchToMassStorageMode(bool sdCardOnly)
{
    switch (m_usbMode) {
    case kModeMassStorage:
    case kModeNone: break;
    case kModeUsbSerial:
    case kModeSerialClass: CloseBridge(m_serialBridge); break;
    default: return false;  // already in the SD card's mass storage, or an unknown mode
    }
    emit switchToMassStorageSignal(sdCardOnly);
    return true;
}

void cvnCShell::RequestMassStorage(bool sdCardOnly)
{
    QMutexLocker lock(&m_lock);
    SwitchToMassStorageMode(sdCardOnly);
}

bool cvnCShell::StartUsbSerial()
{
    if (m_serialDisabled || !m_serialBridge)
        return false;
    int client = 0;
    if ((!cvnHW_GetUsbFunctionClient(&client) || client != CVN_HW_USB_USBSER) &&
        !cvnHW_SetUsbFunctionClient(CVN_HW_USB_USBSER))
        return false;
    return m_serialBridge->OpenUsbSerialPort();
}

bool cvnCShell::StartSerialClass()
{
    if (m_serialDisabled || !m_serialBridge)
        return false;
    int client = 0;
    if (!cvnHW_GetUsbFunctionClient(&client) || client != CVN_HW_USB_SERIAL)
        (void)cvnHW_SetUsbFunctionClient(CVN_HW_USB_SERIAL);  // the port is tried either way
    return m_serialBridge->OpenSerialClassPort();
}

// ---- Serial output on and off ---------------------------------------------------------------------

void cvnCShell::EnableSerial(const int* flag)
{
    if (flag)
        EnableSerial(*flag != 0);
}

void cvnCShell::EnableSerial(bool enable)
{
    if (!enable) {
        m_serialDisabled = 1;
        CloseBridge(m_serialBridge);
        return;
    }
    m_serialDisabled = 0;
    switch (m_usbMode) {
    case kModeUsbSerial:
        CloseBridge(m_serialBridge);
        StartUsbSerial();
        break;
    case kModeSerialClass:
        CloseBridge(m_serialBridge);
        StartSerialClass();
        break;
    default: break;
    }
}
