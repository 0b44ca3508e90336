#include "cvnKestraHW.h"

#include "cvnHost.h"
#include "cvnHostDevice.h"
#include "cvnHostDeviceState.h"
#include "cvnHostFile.h"
#include "cvnHostHardware.h"
#include "cvnHostProgram.h"
#include "cvnHostSerial.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

namespace {

// The device-information library fills 20 wide characters, the last one its zero.
constexpr std::size_t kInfoTextChars = 19;
constexpr std::size_t kMaxPathChars = 260;
constexpr uint32_t kPowerStateOff = 0x00020000;
constexpr uint32_t kPowerStateSuspend = 0x00200000;
constexpr uint32_t kPowerStateReset = cvnHost::kPowerStateReset;

constexpr uint32_t kBacklightMinValue = 8;
constexpr uint32_t kBacklightMaxValue = 32;
constexpr int kBacklightStartLevel = 20;

constexpr char16_t kUsbNoFunction[] = u"";
constexpr char16_t kUsbMassStorage[] = u"Mass_Storage_Class";
constexpr char16_t kUsbSerial[] = u"Serial_Class";
constexpr char16_t kUsbUsbSer[] = u"USBSER_Class";

constexpr uint32_t kGpsBaudRate = 4800;
constexpr uint32_t kGpsSettleMs = 300;
constexpr uint32_t kGpsReadTotalMs = 1000;
constexpr uint32_t kGpsReadIntervalMs = 100;
constexpr uint32_t kGpsAnswerBytes = 400;
constexpr uint32_t kGpsWriteTimeoutMs = 1000;

void Debug(const char16_t* text)
{
    cvnHost::DebugOutput(text);
}

void DebugFormat(const char* format, unsigned value)
{
    char line[160];
    std::snprintf(line, sizeof line, format, value);
    cvnHost::DebugOutput(cvnHost::ToUtf16(line));
}

// Wide text to the 8-bit code page: characters outside it become '?'. At most max bytes.
std::size_t ToAnsi(std::u16string_view text, char* out, std::size_t max)
{
    std::size_t n = 0;
    for (; n < text.size() && n < max; ++n)
        out[n] = text[n] <= 0xFF ? static_cast<char>(text[n]) : '?';
    return n;
}

std::u16string FromAnsi(const char* text, std::size_t length)
{
    std::u16string wide;
    wide.reserve(length);
    for (std::size_t i = 0; i < length; ++i)
        wide.push_back(static_cast<unsigned char>(text[i]));
    return wide;
}

struct BacklightState {
    std::mutex mutex;
    bool on = true;
    int level = kBacklightStartLevel;
};

BacklightState& Backlight()
{
    static BacklightState* state = new BacklightState;  // threads may switch it until the end
    return *state;
}

// Under the backlight lock.
int SendBacklightLevel(BacklightState& state, int level)
{
    state.level = level;
    uint32_t value = (33u - (static_cast<uint32_t>(level) * 20u) / 100u) & 0xFFu;
    if (value < kBacklightMinValue)
        value = kBacklightMinValue;
    if (value > kBacklightMaxValue)
        value = kBacklightMaxValue;
    return cvnHost::SetBacklightValue(value) ? 1 : 0;
}

bool Power(uint32_t state)
{
    return cvnHost::RequestPowerState({state, cvnHost::kPowerForce});
}

const char16_t* UsbClientName(int code)
{
    switch (code) {
    case CVN_HW_USB_MASS_STORAGE:
    case CVN_HW_USB_MASS_STORAGE_SD:
        return kUsbMassStorage;
    case CVN_HW_USB_SERIAL:
        return kUsbSerial;
    case CVN_HW_USB_USBSER:
        return kUsbUsbSer;
    default:
        return kUsbNoFunction;
    }
}

// The controller's name, logging the search as the device does.
std::u16string FindUsbController()
{
    std::u16string name = cvnHost::UsbControllerName();
    if (name.empty())
        DebugFormat("FindFirstDevice failed, dwError is %x\r\n", cvnHost::LastError());
    else
        Debug(u"FindFirstDevice succeed \r\n");
    return name;
}

}  // namespace

int cvnHW_GetTotalMemory(uint32_t* bytes)
{
    if (bytes == nullptr)
        return 0;
    const uint64_t total = cvnHost::TotalPhysicalMemory();
    // The device's record holds 32 bits.
    *bytes = total > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<uint32_t>(total);
    return 1;
}

int cvnHW_GetDiskSpace(const char* path, uint32_t* totalMb, uint32_t* freeMb)
{
    if (path == nullptr || totalMb == nullptr || freeMb == nullptr)
        return 0;
    const std::size_t length = strnlen(path, kMaxPathChars + 1);
    if (length > kMaxPathChars)
        return 0;
    const std::optional<cvnHost::DiskSpace> space = cvnHost::GetDiskSpace(FromAnsi(path, length));
    if (!space)
        return 0;
    *totalMb = static_cast<uint32_t>(space->totalBytes >> 20);
    *freeMb = static_cast<uint32_t>(space->freeBytes >> 20);
    return 1;
}

int cvnHW_EnsureStoreSpace(uint32_t low, uint32_t high)
{
    const uint64_t needed = (static_cast<uint64_t>(high) << 32) | low;
    const std::optional<cvnHost::DiskSpace> space = cvnHost::GetDiskSpace(u"\\");
    if (!space)
        return 0;
    if (space->freeBytes >= needed)
        return 1;
    const std::optional<cvnHost::MemoryDivision> division = cvnHost::GetMemoryDivision();
    if (!division || division->pageSize == 0)
        return 0;
    const uint32_t missing = static_cast<uint32_t>(needed - space->freeBytes) / division->pageSize + 1;
    return cvnHost::SetMemoryDivision(division->storePages + missing) == cvnHost::kMemoryDivisionChanged ? 1 : 0;
}

int cvnHW_ReadSdCid(uint8_t* cid)
{
    if (cid == nullptr)
        return 0;
    const std::optional<cvnHost::SdCardIdentity> identity = cvnHost::ReadSdCardIdentity();
    if (!identity)
        return 0;
    std::memcpy(cid, identity->data(), identity->size());
    return 1;
}

int cvnHW_BytesToHex(const uint8_t* bytes, int count, char* text)
{
    if (bytes == nullptr || text == nullptr || count < 0)
        return 0;
    static constexpr char kDigits[] = "0123456789ABCDEF";
    for (int i = 0; i < count; ++i) {
        text[2 * i] = kDigits[bytes[i] >> 4];
        text[2 * i + 1] = kDigits[bytes[i] & 0x0F];
    }
    text[2 * count] = '\0';
    return 1;
}

int cvnHW_FormatSdSerialNumber(const uint8_t* cid, char* text)
{
    if (cid == nullptr || text == nullptr)
        return 0;
    // Bytes 12 down to 1 of the register.
    uint8_t reversed[12];
    for (int i = 0; i < 12; ++i)
        reversed[i] = cid[12 - i];
    return cvnHW_BytesToHex(reversed, 12, text);
}

int cvnHW_GetSdSerialNumber(char* text)
{
    if (text == nullptr)
        return 0;
    uint8_t cid[CVN_HW_SD_CID_BYTES] = {};
    if (!cvnHW_ReadSdCid(cid))
        return 0;
    static constexpr uint8_t kNoCard[CVN_HW_SD_CID_BYTES] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x01};
    if (std::memcmp(cid, kNoCard, sizeof cid) == 0)
        return 0;
    return cvnHW_FormatSdSerialNumber(cid, text);
}

int cvnHW_GetSdCardFolder(char* buffer, int size)
{
    if (buffer == nullptr || size <= 0 || !cvnHost::SdCardPresent())
        return 0;
    const std::u16string folder = cvnHost::SdCardFolder();
    if (folder.empty() || folder.size() >= static_cast<std::size_t>(size))
        return 0;
    buffer[ToAnsi(folder, buffer, folder.size())] = '\0';
    return 1;
}

int cvnHW_GetUsbHostState(int* state)
{
    if (state == nullptr)
        return 0;
    const std::optional<cvnHost::PowerStatus> power = cvnHost::GetPowerStatus();
    if (!power)
        return 0;
    // Without external power no host can be linked: the controller is not asked.
    if (power->acLineStatus != cvnHost::kAcLineOnline) {
        *state = 0;
        return 1;
    }
    const std::optional<bool> linked = cvnHost::UsbHostLinked();
    if (!linked)
        return 0;
    *state = *linked ? 1 : 0;
    return 1;
}

int cvnHW_GetUsbFunctionClient(int* code)
{
    if (code == nullptr)
        return 0;
    if (FindUsbController().empty())
        return 0;
    const std::optional<std::u16string> client = cvnHost::UsbFunctionClient();
    if (!client) {
        DebugFormat("DeviceIoControl failed to change client Mass_Storage_Class,dwError: %x\r\n",
                    cvnHost::LastError());
        return 0;
    }
    if (*client == kUsbMassStorage)
        *code = CVN_HW_USB_MASS_STORAGE;
    else if (*client == kUsbUsbSer)
        *code = CVN_HW_USB_USBSER;
    else if (*client == kUsbSerial)
        *code = CVN_HW_USB_SERIAL;
    else
        *code = CVN_HW_USB_OTHER;
    return 1;
}

int cvnHW_SetUsbFunctionClient(int code)
{
    // Without a controller the sequence goes on and fails at its first control call.
    FindUsbController();
    if (cvnHost::SetUsbFunctionClient(kUsbNoFunction))
        Debug(u"DeviceIoControl succeeded to change client no function\r\n");
    else
        DebugFormat("DeviceIoControl failed to change client to no-function,dwError: %x\r\n", cvnHost::LastError());
    const char16_t* name = UsbClientName(code);
    if (!cvnHost::SetUsbFunctionClient(name)) {
        DebugFormat("DeviceIoControl failed to change client Mass_Storage_Class,dwError: %x\r\n",
                    cvnHost::LastError());
        return 0;
    }
    if (!cvnHost::UsbFunctionClient()) {
        Debug(u"fSuccess == FALSE\r\n");
        return 0;
    }
    cvnHost::DebugOutput(u"DeviceIoControl succeeded to change client " + std::u16string(name) + u"\r\n");
    return 1;
}

int cvnHW_GetKernelVersion(char* buffer, int size)
{
    if (buffer == nullptr || size <= 0)
        return 0;
    std::memset(buffer, 0, static_cast<std::size_t>(size));
    std::u16string version = cvnHost::KernelVersion();
    if (version.empty())
        return 0;
    if (version.size() > kInfoTextChars)
        version.resize(kInfoTextChars);
    ToAnsi(version, buffer, static_cast<std::size_t>(size - 1));
    return 1;
}

int cvnHW_GetSerialNumber(char* buffer)
{
    if (buffer == nullptr)
        return 0;
    std::memset(buffer, 0, CVN_HW_SERIAL_NUMBER_BYTES);
    std::optional<std::u16string> serial = cvnHost::DeviceSerialNumber();
    if (!serial)
        return 0;
    if (serial->size() > kInfoTextChars)
        serial->resize(kInfoTextChars);
    ToAnsi(*serial, buffer, CVN_HW_SERIAL_NUMBER_BYTES - 1);
    return 1;
}

int cvnHW_Suspend()
{
    cvnHost::KernelControl(CVN_HW_IOCTL_BEFORE_SUSPEND, CVN_HW_SUSPEND_PRELUDE_VALUE);
    Power(kPowerStateSuspend);
    return 1;
}

int cvnHW_ForceSuspend()
{
    return Power(kPowerStateSuspend) ? 1 : 0;
}

int cvnHW_PowerOff()
{
    if (!cvnHost::KernelControl(CVN_HW_IOCTL_BEFORE_POWER_OFF, std::nullopt))
        return 0;
    Power(kPowerStateOff);
    return 1;
}

int cvnHW_ForceReset()
{
    return Power(kPowerStateReset) ? 1 : 0;
}

int cvnHW_SetBacklightLevel(int level)
{
    BacklightState& state = Backlight();
    std::lock_guard lock(state.mutex);
    return SendBacklightLevel(state, level);
}

int cvnHW_BacklightOff()
{
    BacklightState& state = Backlight();
    std::lock_guard lock(state.mutex);
    if (!state.on)
        return 0;
    const int level = state.level;
    SendBacklightLevel(state, 0);
    state.level = level;
    state.on = false;
    return 1;
}

int cvnHW_BacklightOn()
{
    BacklightState& state = Backlight();
    std::lock_guard lock(state.mutex);
    if (state.on)
        return 0;
    SendBacklightLevel(state, state.level);
    state.on = true;
    return 1;
}

int cvnHW_IsBacklightOn()
{
    BacklightState& state = Backlight();
    std::lock_guard lock(state.mutex);
    return state.on ? 1 : 0;
}

void cvnHW_ResetBacklightState()
{
    BacklightState& state = Backlight();
    std::lock_guard lock(state.mutex);
    state.on = true;
    state.level = kBacklightStartLevel;
}

int cvnHW_SetVolume(int volume)
{
    if (volume < 0 || volume > 100)
        return 0;
    return cvnHost::SetWaveVolume(static_cast<uint32_t>(volume) * 65535u / 100u) ? 1 : 0;
}

void cvnHW_SetBatteryThresholds(int kind)
{
    static constexpr uint32_t kRows[3][5] = {
        {528, 492, 450, 436, 380},
        {590, 570, 556, 540, 484},
        {512, 508, 486, 476, 452},
    };
    const uint32_t* row = kRows[kind == 0 ? 0 : kind == 1 ? 1 : 2];
    std::vector<uint8_t> bytes;
    for (int i = 0; i < 5; ++i)
        for (int b = 0; b < 4; ++b)
            bytes.push_back(static_cast<uint8_t>(row[i] >> (8 * b)));
    // The simulated registry always opens the key; a refused write is the failure it knows.
    Debug(u"RegCreateKeyEx succeed!\r\n");
    if (!cvnHost::RegistryWriteBinary(u"QX20B", u"BATTERY", bytes)) {
        Debug(u"RegSetValueEx failed!\r\n");
        return;
    }
    Debug(u"RegSetValueEx succeed!\r\n");
    // Opened once, kept for the life of the process.
    static cvnHost::Ref<cvnHost::Event>* changed =
        new cvnHost::Ref<cvnHost::Event>(cvnHost::CreateEvent(u"BAT_SHRESHOLD_CHANGE", false, false));
    if (*changed)
        (*changed)->Set();
}

void cvnHW_Beep(int level)
{
    static constexpr uint32_t kSteps[] = {0, 1, 13, 25, 38, 50};
    if (level < 0)
        return;
    const int index = level / 20;
    if (index <= 0 || index >= static_cast<int>(std::size(kSteps)))
        return;
    if (!cvnHost::DriverPresent(u"Bep1:")) {
        char line[400];
        std::snprintf(line, sizeof line, "ERROR: %s line %d: ", __FILE__, __LINE__);
        cvnHost::DebugOutput(cvnHost::ToUtf16(line));
        Debug(u"CreateFile:  CreateFile failed for bep open, to control codec!\r\n");
        return;
    }
    cvnHost::BeeperControl(CVN_HW_BEEP_FIRST_PARAMETER, 2000);
    cvnHost::BeeperControl(CVN_HW_BEEP_SECOND_PARAMETER, 300);
    cvnHost::BeeperControl(CVN_HW_BEEP_VOLUME, kSteps[index]);
    cvnHost::BeeperControl(CVN_HW_BEEP_SOUND, std::nullopt);
}

void cvnHW_CompleteGpsMessage(uint8_t* message, uint32_t capacity, uint32_t* total)
{
    if (total == nullptr)
        return;
    *total = 0;
    if (message == nullptr || capacity < 8)
        return;
    const uint32_t n = (static_cast<uint32_t>(message[2]) << 8) | message[3];
    if (n + 8 > capacity)
        return;
    uint16_t sum = 0;
    for (uint32_t i = 0; i < n; ++i)
        sum = static_cast<uint16_t>(sum + message[4 + i]);
    message[4 + n] = static_cast<uint8_t>((sum >> 8) & 0x7F);
    message[5 + n] = static_cast<uint8_t>(sum & 0xFF);
    *total = n + 8;
}

int cvnHW_ResetGpsReceiver()
{
    std::unique_ptr<cvnHost::SerialPort> port = cvnHost::SerialPort::Open(u"COM7:");
    if (!port)
        return 0;
    cvnHost::SerialSettings settings;
    settings.baudRate = kGpsBaudRate;
    settings.byteSize = 8;
    settings.parity = 0;
    settings.stopBits = 0;
    if (!port->Configure(settings))
        return 0;

    // Initialise data source, cold start: payload 0x80, 23 zero bytes, 0x04.
    uint8_t init[CVN_HW_GPS_INIT_FRAME_BYTES] = {0xA0, 0xA2, 0x00, 0x19, 0x80};
    init[4 + 24] = 0x04;
    init[CVN_HW_GPS_INIT_FRAME_BYTES - 2] = 0xB0;
    init[CVN_HW_GPS_INIT_FRAME_BYTES - 1] = 0xB3;
    uint32_t length = 0;
    cvnHW_CompleteGpsMessage(init, sizeof init, &length);
    const std::optional<uint32_t> first = port->Write(init, length, kGpsWriteTimeoutMs);
    std::this_thread::sleep_for(std::chrono::milliseconds(kGpsSettleMs));
    if (!first || *first != length)
        return 0;

    static constexpr uint8_t kPoll[CVN_HW_GPS_POLL_FRAME_BYTES] = {0xA0, 0xA2, 0x00, 0x02, 0x84,
                                                                   0x00, 0x00, 0x84, 0xB0, 0xB3};
    const std::optional<uint32_t> second = port->Write(kPoll, sizeof kPoll, kGpsWriteTimeoutMs);
    std::this_thread::sleep_for(std::chrono::milliseconds(kGpsSettleMs));
    if (!second || *second != sizeof kPoll)
        return 0;

    // The answer is read and dropped: a gap of the read interval or the total time ends it.
    uint8_t answer[kGpsAnswerBytes];
    uint32_t got = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kGpsReadTotalMs);
    uint32_t wait = kGpsReadTotalMs;
    while (got < sizeof answer && std::chrono::steady_clock::now() < end) {
        const std::optional<uint32_t> read = port->Read(answer + got, sizeof answer - got, wait);
        if (!read || *read == 0)
            break;
        got += *read;
        wait = kGpsReadIntervalMs;
    }
    return 1;
}

int cvnHW_InstallLightShell()
{
    static constexpr char16_t kTarget[] = u"\\cvnShellLite.exe";
    static constexpr char16_t kSource[] = u"\\HDD\\APP\\cvnShellLite.exe";
    cvnHost::DeleteFile(kTarget);
    uint64_t size = 0;
    {
        cvnHost::Ref<cvnHost::File> source =
            cvnHost::OpenFile(kSource, cvnHost::kAccessRead, cvnHost::Disposition::OpenExisting, cvnHost::Sharing::None);
        if (!source)
            return 0;
        const std::optional<cvnHost::FileStat> stat = source->Stat();
        if (!stat)
            return 0;
        size = stat->size;
    }
    // Room for the copy itself in the root store.
    if (!cvnHW_EnsureStoreSpace(static_cast<uint32_t>(size), static_cast<uint32_t>(size >> 32)))
        return 0;
    return cvnHost::CopyFile(kSource, kTarget, false) ? 1 : 0;
}
