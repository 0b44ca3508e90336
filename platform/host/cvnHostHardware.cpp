#include "cvnHostHardware.h"

#include "cvnHostDevice.h"
#include "cvnHostShared.h"

#include <sys/statvfs.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <deque>
#include <map>
#include <mutex>
#include <set>

namespace cvnHost {

struct PowerQueue::State {
    uint32_t kinds = 0;
    uint32_t maxMessages = 0;
    uint32_t maxMessageBytes = 0;
    Ref<Event> readable;
    std::deque<std::vector<uint8_t>> messages;  // guarded by the device lock
};

namespace {

constexpr SdCardIdentity kNoCardPattern = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x01};
constexpr SdCardIdentity kDefaultCard = {0x03, 0x53, 0x44, 0x53, 0x44, 0x30, 0x32, 0x47,
                                         0x80, 0x12, 0x34, 0x56, 0x78, 0x00, 0xC6, 0x01};
constexpr char16_t kUsbController[] = u"UFN1:";

struct Simulated {
    std::mutex mutex;
    PowerStatus power;
    bool powerReadable = true;
    bool queuesRefused = false;
    std::vector<std::weak_ptr<PowerQueue::State>> queues;
    Ref<Event> active;
    Ref<Event> inactive;
    std::vector<HardwareRequest> requests;
    std::set<std::u16string> missingDrivers;
    std::map<std::pair<std::u16string, std::u16string>, std::vector<uint8_t>> registry;
    bool registryRefused = false;
    std::set<uint32_t> failingControls;
    MemoryDivision division{2048, 6144, 4096};
    uint32_t divisionAnswer = kMemoryDivisionChanged;
    SdCardIdentity card = kDefaultCard;
    bool usbLinked = false;
    std::u16string usbClient = u"Serial_Class";
    std::set<uint32_t> heldKeys;

    void Reset()
    {
        power = PowerStatus{};
        powerReadable = true;
        queuesRefused = false;
        requests.clear();
        missingDrivers.clear();
        registry.clear();
        registryRefused = false;
        failingControls.clear();
        division = MemoryDivision{2048, 6144, 4096};
        divisionAnswer = kMemoryDivisionChanged;
        card = kDefaultCard;
        usbLinked = false;
        usbClient = u"Serial_Class";
        heldKeys.clear();
        if (active && inactive) {
            active->Set();
            inactive->Reset();
        }
    }
};

Simulated& Device()
{
    static Simulated* device = new Simulated;  // used until the last thread ends
    return *device;
}

void Line(const std::string& text)
{
    DebugOutput(ToUtf16(text + "\n"));
}

std::string Hex(uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", value);
    return text;
}

// Records under the device lock, writes the line outside it.
void Record(HardwareRequest request, const std::string& line)
{
    {
        Simulated& d = Device();
        std::lock_guard lock(d.mutex);
        d.requests.push_back(std::move(request));
    }
    Line(line);
}

void Put32(std::vector<uint8_t>& bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

std::vector<uint8_t> Message(uint32_t kind, const PowerStatus* status)
{
    std::vector<uint8_t> bytes;
    Put32(bytes, kind);
    Put32(bytes, 0);
    Put32(bytes, status ? static_cast<uint32_t>(kPowerInfoBytes) : 0);
    if (status) {
        Put32(bytes, 0);
        Put32(bytes, status->batteryLifeTime);
        Put32(bytes, status->batteryFullLifeTime);
        Put32(bytes, status->backupBatteryLifeTime);
        Put32(bytes, status->backupBatteryFullLifeTime);
        bytes.push_back(status->acLineStatus);
        bytes.push_back(status->batteryFlag);
        bytes.push_back(status->batteryLifePercent);
        bytes.push_back(status->backupBatteryFlag);
        bytes.push_back(status->backupBatteryLifePercent);
    }
    return bytes;
}

// Under the device lock.
void Queue(Simulated& d, uint32_t kind, const std::vector<uint8_t>& message)
{
    for (auto it = d.queues.begin(); it != d.queues.end();) {
        std::shared_ptr<PowerQueue::State> queue = it->lock();
        if (!queue) {
            it = d.queues.erase(it);
            continue;
        }
        ++it;
        if ((queue->kinds & kind) == 0 || queue->messages.size() >= queue->maxMessages)
            continue;
        queue->messages.push_back(message);
        queue->readable->Set();
    }
}

// Under the device lock: the power manager's events exist once the device is first asked.
void EnsureActivityEvents(Simulated& d)
{
    if (d.active)
        return;
    d.active = CreateEvent(kUserActivityActiveEvent, true, true);
    d.inactive = CreateEvent(kUserActivityInactiveEvent, true, false);
}

}  // namespace

std::optional<PowerStatus> GetPowerStatus()
{
    Simulated& d = Device();
    std::lock_guard lock(d.mutex);
    if (!d.powerReadable) {
        SetLastError(kErrorGenFailure);
        return std::nullopt;
    }
    return d.power;
}

void SetPowerStatus(const PowerStatus& status)
{
    Simulated& d = Device();
    std::lock_guard lock(d.mutex);
    d.power = status;
    Queue(d, kPowerNotifyPowerInfo, Message(kPowerNotifyPowerInfo, &status));
}

void SetPowerStatusReadable(bool readable)
{
    Simulated& d = Device();
    std::lock_guard lock(d.mutex);
    d.powerReadable = readable;
}

PowerQueue::PowerQueue(std::shared_ptr<State> state) : state_(std::move(state)) {}

std::shared_ptr<PowerQueue> PowerQueue::Open(uint32_t kinds, uint32_t maxMessages, uint32_t maxMessageBytes)
{
    if (kinds == 0 || maxMessages == 0 || maxMessageBytes == 0) {
        SetLastError(kErrorInvalidParameter);
        return nullptr;
    }
    Simulated& d = Device();
    std::lock_guard lock(d.mutex);
    if (d.queuesRefused) {
        SetLastError(kErrorGenFailure);
        return nullptr;
    }
    auto state = std::make_shared<State>();
    state->kinds = kinds;
    state->maxMessages = maxMessages;
    state->maxMessageBytes = maxMessageBytes;
    state->readable = CreateEvent(u"", true, false);
    if (!state->readable)
        return nullptr;
    d.queues.push_back(state);
    return std::shared_ptr<PowerQueue>(new PowerQueue(std::move(state)));
}

PowerQueue::~PowerQueue()
{
    Simulated& d = Device();
    std::lock_guard lock(d.mutex);
    std::erase_if(d.queues, [&](const std::weak_ptr<State>& queue) {
        std::shared_ptr<State> held = queue.lock();
        return !held || held == state_;
    });
}

Waitable* PowerQueue::Readable() const
{
    return state_->readable.Get();
}

std::optional<std::size_t> PowerQueue::Read(void* buffer, std::size_t size)
{
    Simulated& d = Device();
    std::lock_guard lock(d.mutex);
    if (state_->messages.empty())
        return std::nullopt;
    std::vector<uint8_t> message = std::move(state_->messages.front());
    state_->messages.pop_front();
    if (state_->messages.empty())
        state_->readable->Reset();
    if (buffer == nullptr || message.size() > size || message.size() > state_->maxMessageBytes) {
        SetLastError(kErrorInvalidParameter);
        return std::nullopt;
    }
    std::copy(message.begin(), message.end(), static_cast<uint8_t*>(buffer));
    return message.size();
}

void SetPowerQueuesRefused(bool refused)
{
    Simulated& d = Device();
    std::lock_guard lock(d.mutex);
    d.queuesRefused = refused;
}

void NotifyResume()
{
    {
        Simulated& d = Device();
        std::lock_guard lock(d.mutex);
        Queue(d, kPowerNotifyResume, Message(kPowerNotifyResume, nullptr));
    }
    Line("resume");
}

Ref<Event> OpenUserActivityEvent(std::u16string_view name)
{
    Simulated& d = Device();
    std::lock_guard lock(d.mutex);
    EnsureActivityEvents(d);
    if (name == kUserActivityActiveEvent)
        return d.active;
    if (name == kUserActivityInactiveEvent)
        return d.inactive;
    SetLastError(kErrorFileNotFound);
    return {};
}

void SetUserActive(bool active)
{
    Simulated& d = Device();
    std::lock_guard lock(d.mutex);
    EnsureActivityEvents(d);
    // Clear one before setting the other, so a waiter never sees both set.
    if (active) {
        d.inactive->Reset();
        d.active->Set();
    } else {
        d.active->Reset();
        d.inactive->Set();
    }
}

namespace {

// One record for the programs of a device root: the monotonic time of the last input, in ms
// (the monotonic clock is the same for every process), 0 before the first.
struct InputRecord {
    std::atomic<uint64_t> lastInputMs;
};
static_assert(std::atomic<uint64_t>::is_always_lock_free);

uint64_t MonotonicMs()
{
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

std::u16string InputName(const std::string& root)
{
    char name[64];
    std::snprintf(name, sizeof name, "cvnUserInput-%016zx", std::hash<std::string>{}(root));
    return ToUtf16(name);
}

struct InputSegment {
    std::mutex mutex;
    std::string root;
    std::unique_ptr<SharedSegment> segment;
};

InputSegment& TheInputSegment()
{
    static InputSegment* input = new InputSegment;  // the mapping stays for the process's threads
    return *input;
}

InputRecord* Input()
{
    InputSegment& input = TheInputSegment();
    std::lock_guard lock(input.mutex);
    const std::string now = DeviceRoot();
    if (!input.segment || input.root != now) {
        // The old mapping stays valid for a caller still holding its record.
        static std::vector<std::unique_ptr<SharedSegment>>* old = new std::vector<std::unique_ptr<SharedSegment>>;
        if (input.segment)
            old->push_back(std::move(input.segment));
        input.segment = SharedSegment::OpenOrCreate(InputName(now), sizeof(InputRecord));
        input.root = now;
    }
    return input.segment ? static_cast<InputRecord*>(input.segment->Data()) : nullptr;
}

}  // namespace

void ReportUserInput()
{
    if (InputRecord* record = Input())
        record->lastInputMs.store(std::max<uint64_t>(MonotonicMs(), 1), std::memory_order_relaxed);
    SetUserActive(true);
}

std::optional<uint64_t> MsSinceUserInput()
{
    InputRecord* record = Input();
    if (!record)
        return std::nullopt;
    const uint64_t last = record->lastInputMs.load(std::memory_order_relaxed);
    if (last == 0)
        return std::nullopt;
    const uint64_t now = MonotonicMs();
    return now > last ? now - last : 0;
}

void UnlinkUserInput()
{
    SharedSegment::Unlink(InputName(DeviceRoot()));
    InputSegment& input = TheInputSegment();
    std::lock_guard lock(input.mutex);
    input.root.clear();
}

void CheckUserQuiet(uint64_t quietMs)
{
    const std::optional<uint64_t> since = MsSinceUserInput();
    // No input reported yet: the device counts from its start, which the caller does not know.
    if (!since)
        return;
    const bool active = *since < quietMs;
    Simulated& d = Device();
    std::lock_guard lock(d.mutex);
    EnsureActivityEvents(d);
    Waitable* const isActive[] = {d.active.Get()};
    const bool wasActive = WaitAny(isActive, 0) == 0;
    if (active == wasActive)
        return;
    if (active) {
        d.inactive->Reset();
        d.active->Set();
    } else {
        d.active->Reset();
        d.inactive->Set();
    }
}

std::vector<HardwareRequest> HardwareRequests()
{
    Simulated& d = Device();
    std::lock_guard lock(d.mutex);
    return d.requests;
}

void ClearHardwareRequests()
{
    Simulated& d = Device();
    std::lock_guard lock(d.mutex);
    d.requests.clear();
}

void SetDriverPresent(std::u16string_view name, bool present)
{
    Simulated& d = Device();
    std::lock_guard lock(d.mutex);
    if (present)
        d.missingDrivers.erase(std::u16string(name));
    else
        d.missingDrivers.insert(std::u16string(name));
}

bool DriverPresent(std::u16string_view name)
{
    Simulated& d = Device();
    std::lock_guard lock(d.mutex);
    if (d.missingDrivers.count(std::u16string(name)) != 0) {
        SetLastError(kErrorFileNotFound);
        return false;
    }
    return true;
}

bool SetBacklightValue(uint32_t value)
{
    if (!DriverPresent(u"BAK1:"))
        return false;
    HardwareRequest request;
    request.kind = HardwareRequest::Kind::Backlight;
    request.value = value;
    request.hasValue = true;
    Record(std::move(request), "backlight " + std::to_string(value));
    return true;
}

bool BeeperControl(uint32_t code, std::optional<uint32_t> value)
{
    if (!DriverPresent(u"Bep1:"))
        return false;
    HardwareRequest request;
    request.kind = HardwareRequest::Kind::Beeper;
    request.code = code;
    request.value = value.value_or(0);
    request.hasValue = value.has_value();
    Record(std::move(request), "beeper " + Hex(code) + (value ? " " + std::to_string(*value) : std::string()));
    return true;
}

bool SetWaveVolume(uint32_t volume)
{
    HardwareRequest request;
    request.kind = HardwareRequest::Kind::Volume;
    request.value = volume;
    request.hasValue = true;
    Record(std::move(request), "volume " + std::to_string(volume));
    return true;
}

bool RegistryWriteBinary(std::u16string_view key, std::u16string_view value, const std::vector<uint8_t>& bytes)
{
    {
        Simulated& d = Device();
        std::lock_guard lock(d.mutex);
        if (d.registryRefused) {
            SetLastError(kErrorAccessDenied);
            return false;
        }
        d.registry[{std::u16string(key), std::u16string(value)}] = bytes;
    }
    HardwareRequest request;
    request.kind = HardwareRequest::Kind::Registry;
    request.name = std::u16string(key) + u"\\" + std::u16string(value);
    request.bytes = bytes;
    Record(std::move(request), "registry " + ToUtf8(key) + "\\" + ToUtf8(value) + " " + std::to_string(bytes.size()) +
                                   " bytes");
    return true;
}

std::optional<std::vector<uint8_t>> RegistryReadBinary(std::u16string_view key, std::u16string_view value)
{
    Simulated& d = Device();
    std::lock_guard lock(d.mutex);
    const auto it = d.registry.find({std::u16string(key), std::u16string(value)});
    if (it == d.registry.end())
        return std::nullopt;
    return it->second;
}

void SetRegistryRefused(bool refused)
{
    Simulated& d = Device();
    std::lock_guard lock(d.mutex);
    d.registryRefused = refused;
}

bool KernelControl(uint32_t code, std::optional<uint32_t> input)
{
    bool fails = false;
    {
        Simulated& d = Device();
        std::lock_guard lock(d.mutex);
        fails = d.failingControls.count(code) != 0;
    }
    HardwareRequest request;
    request.kind = HardwareRequest::Kind::KernelControl;
    request.code = code;
    request.value = input.value_or(0);
    request.hasValue = input.has_value();
    Record(std::move(request), "kernel control " + Hex(code) + (fails ? " (failed)" : " (recorded)"));
    if (fails)
        SetLastError(kErrorNotSupported);
    return !fails;
}

void SetKernelControlFails(uint32_t code, bool fails)
{
    Simulated& d = Device();
    std::lock_guard lock(d.mutex);
    if (fails)
        d.failingControls.insert(code);
    else
        d.failingControls.erase(code);
}

std::optional<MemoryDivision> GetMemoryDivision()
{
    Simulated& d = Device();
    std::lock_guard lock(d.mutex);
    return d.division;
}

uint32_t SetMemoryDivision(uint32_t storePages)
{
    uint32_t answer = 0;
    {
        Simulated& d = Device();
        std::lock_guard lock(d.mutex);
        answer = d.divisionAnswer;
        if (answer == kMemoryDivisionChanged)
            d.division.storePages = storePages;
    }
    HardwareRequest request;
    request.kind = HardwareRequest::Kind::MemoryDivision;
    request.value = storePages;
    request.hasValue = true;
    Record(std::move(request), "memory division " + std::to_string(storePages) + " store pages");
    return answer;
}

void SetMemoryDivisionAnswer(uint32_t answer)
{
    Simulated& d = Device();
    std::lock_guard lock(d.mutex);
    d.divisionAnswer = answer;
}

uint64_t TotalPhysicalMemory()
{
    struct sysinfo info {};
    if (::sysinfo(&info) != 0)
        return 0;
    return static_cast<uint64_t>(info.totalram) * info.mem_unit;
}

std::optional<DiskSpace> GetDiskSpace(std::u16string_view devicePath)
{
    const std::optional<std::string> host = ResolvePath(devicePath);
    if (!host)
        return std::nullopt;
    struct statvfs volume {};
    if (::statvfs(host->c_str(), &volume) != 0) {
        SetLastError(ErrorFromErrno(errno));
        return std::nullopt;
    }
    DiskSpace space;
    space.totalBytes = static_cast<uint64_t>(volume.f_blocks) * volume.f_frsize;
    space.freeBytes = static_cast<uint64_t>(volume.f_bavail) * volume.f_frsize;
    // The free-space hook, when a test set one, answers for the free bytes.
    if (const std::optional<uint64_t> free = FreeBytesAvailable(devicePath))
        space.freeBytes = *free;
    return space;
}

std::u16string KernelVersion()
{
    struct utsname name {};
    if (::uname(&name) != 0)
        return {};
    return ToUtf16(name.release);
}

std::optional<SdCardIdentity> ReadSdCardIdentity()
{
    if (!DriverPresent(u"SDH1:"))
        return std::nullopt;
    if (!SdCardPresent())
        return kNoCardPattern;
    Simulated& d = Device();
    std::lock_guard lock(d.mutex);
    return d.card;
}

void SetSdCardIdentity(const SdCardIdentity& identity)
{
    Simulated& d = Device();
    std::lock_guard lock(d.mutex);
    d.card = identity;
}

std::u16string UsbControllerName()
{
    return DriverPresent(kUsbController) ? std::u16string(kUsbController) : std::u16string();
}

std::optional<bool> UsbHostLinked()
{
    if (!DriverPresent(kUsbController))
        return std::nullopt;
    Simulated& d = Device();
    std::lock_guard lock(d.mutex);
    return d.usbLinked;
}

void SetUsbHostLinked(bool linked)
{
    Simulated& d = Device();
    std::lock_guard lock(d.mutex);
    d.usbLinked = linked;
}

bool KeyHeld(uint32_t virtualKey)
{
    Simulated& d = Device();
    std::lock_guard lock(d.mutex);
    return d.heldKeys.count(virtualKey) != 0;
}

void SetKeyHeld(uint32_t virtualKey, bool held)
{
    Simulated& d = Device();
    std::lock_guard lock(d.mutex);
    if (held)
        d.heldKeys.insert(virtualKey);
    else
        d.heldKeys.erase(virtualKey);
}

std::optional<std::u16string> UsbFunctionClient()
{
    if (!DriverPresent(kUsbController))
        return std::nullopt;
    Simulated& d = Device();
    std::lock_guard lock(d.mutex);
    return d.usbClient;
}

bool SetUsbFunctionClient(std::u16string_view client)
{
    if (!DriverPresent(kUsbController))
        return false;
    {
        Simulated& d = Device();
        std::lock_guard lock(d.mutex);
        d.usbClient = std::u16string(client);
    }
    HardwareRequest request;
    request.kind = HardwareRequest::Kind::UsbClient;
    request.name = std::u16string(client);
    Record(std::move(request), "usb client " + (client.empty() ? std::string("(none)") : ToUtf8(client)));
    return true;
}

void ResetSimulatedDevice()
{
    Simulated& d = Device();
    std::lock_guard lock(d.mutex);
    d.Reset();
}

}  // namespace cvnHost
