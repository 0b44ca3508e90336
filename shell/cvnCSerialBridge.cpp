#include "cvnCSerialBridge.h"

#include "cvnHost.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <system_error>

namespace {

// atoi's reading: blanks, a sign, digits; saturated to int, 0 when no digit comes.
int32_t DecimalOf(const char* text)
{
    while (*text == ' ' || *text == '\t')
        ++text;
    bool negative = false;
    if (*text == '+' || *text == '-')
        negative = *text++ == '-';
    int64_t value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        value = value * 10 + (*text - '0');
        if (value > INT32_MAX)
            return negative ? INT32_MIN : INT32_MAX;
    }
    return static_cast<int32_t>(negative ? -value : value);
}

// The next field of a strtok-style split at commas, cut in place; null when none is left.
char* NextField(char*& cursor)
{
    while (*cursor == ',')
        ++cursor;
    if (*cursor == '\0')
        return nullptr;
    char* field = cursor;
    while (*cursor != '\0' && *cursor != ',')
        ++cursor;
    if (*cursor == ',')
        *cursor++ = '\0';
    return field;
}

void ParseParity(const char* field, cvnSerialSettings_t& out)
{
    struct Letter {
        char upper;
        int32_t parity;
    };
    static constexpr Letter kLetters[] = {{'E', 2}, {'O', 1}, {'M', 3}, {'S', 4}};
    out.parityOn = 0;
    out.parity = 0;
    if (field[0] == '\0' || field[1] != '\0')
        return;
    for (const Letter& letter : kLetters) {
        if (field[0] == letter.upper || field[0] == letter.upper - 'A' + 'a') {
            out.parityOn = 1;
            out.parity = letter.parity;
        }
    }
}

uint8_t StopBitsOf(const char* field)
{
    if (std::strcmp(field, "1.5") == 0)
        return 1;
    if (std::strcmp(field, "2") == 0)
        return 2;
    return 0;  // "1" and anything else
}

// The host refuses what it has no line form for (one and a half stop bits, an unknown speed):
// the caller then closes the port rather than keep it with settings other than those asked for.
bool ConfigureLine(cvnHost::SerialPort& port, const cvnSerialSettings_t& settings)
{
    cvnHost::SerialSettings line;
    line.baudRate = settings.baudRate;
    line.byteSize = settings.dataBits;
    line.parity = static_cast<uint8_t>(std::clamp<int32_t>(settings.parity, 0, UINT8_MAX));
    line.stopBits = settings.stopBits;
    return port.Configure(line);
}

}  // namespace

// ---- Port helpers ----------------------------------------------------------------------------

bool cvnSerial_ParseSettings(char* text, cvnSerialSettings_t* out)
{
    if (!out)
        return false;
    *out = cvnSerialSettings_t{};
    if (!text)
        return false;
    char* cursor = text;
    int fields = 0;
    // Fields after the fourth are never looked at.
    while (fields < 4) {
        char* field = NextField(cursor);
        if (!field)
            break;
        switch (++fields) {
        case 1: out->baudRate = static_cast<uint32_t>(DecimalOf(field)); break;
        case 2: out->dataBits = static_cast<uint8_t>(DecimalOf(field)); break;
        case 3: ParseParity(field, *out); break;
        default: out->stopBits = StopBitsOf(field); break;
        }
    }
    return fields >= 4;
}

void cvnSerial_ClosePort(cvnSerialPortHandle& port)
{
    if (!port)
        return;
    port->Purge();
    port.reset();
}

bool cvnSerial_ApplySettings(cvnSerialPortHandle& port, const cvnSerialSettings_t* settings)
{
    if (!settings || !port)
        return false;
    if (!ConfigureLine(*port, *settings)) {
        cvnSerial_ClosePort(port);
        return false;
    }
    return true;
}

bool cvnSerial_OpenPort(cvnSerialPortHandle& port, std::u16string_view name, const cvnSerialSettings_t* settings)
{
    if (name.empty())
        return false;
    cvnSerial_ClosePort(port);
    port = cvnHost::SerialPort::Open(name);
    if (!port)
        return false;
    // Its result is not needed: a refusal has closed the port.
    cvnSerial_ApplySettings(port, settings);
    return static_cast<bool>(port);
}

// ---- Byte ring ---------------------------------------------------------------------------------

cvnCByteRing::cvnCByteRing()
    : m_buffer(new (std::nothrow) uint8_t[kSize]), m_dataWaiting(cvnHost::CreateEvent(u"", true, false))
{
}

bool cvnCByteRing::Put(const void* bytes, uint32_t count)
{
    std::lock_guard lock(m_lock);
    if (!m_buffer || !bytes || kSize - m_count < count)
        return false;
    const auto* in = static_cast<const uint8_t*>(bytes);
    const uint32_t first = std::min(count, kSize - m_write);
    std::memcpy(m_buffer.get() + m_write, in, first);
    std::memcpy(m_buffer.get(), in + first, count - first);
    m_write = (m_write + count) & kMask;
    const bool wasEmpty = m_count == 0;
    m_count += count;
    if (wasEmpty && m_count != 0 && m_dataWaiting)
        m_dataWaiting->Set();
    return true;
}

uint32_t cvnCByteRing::Get(uint8_t* buffer)
{
    std::lock_guard lock(m_lock);
    if (!m_buffer || !buffer)
        return 0;
    const uint32_t taken = std::min(m_count, kSize);
    const uint32_t first = std::min(taken, kSize - m_read);
    std::memcpy(buffer, m_buffer.get() + m_read, first);
    std::memcpy(buffer + first, m_buffer.get(), taken - first);
    m_read = (m_read + taken) & kMask;
    m_count -= taken;
    if (m_count == 0 && m_dataWaiting)
        m_dataWaiting->Reset();
    return taken;
}

uint32_t cvnCByteRing::Count() const
{
    std::lock_guard lock(m_lock);
    return m_count;
}

// ---- Bridge ------------------------------------------------------------------------------------

cvnCSerialBridge::cvnCSerialBridge() : m_stop(cvnHost::CreateEvent(u"", true, false)) {}

cvnCSerialBridge::~cvnCSerialBridge()
{
    Close();
}

bool cvnCSerialBridge::Open(std::u16string_view name, const cvnSerialSettings_t* settings)
{
    std::lock_guard lock(m_lock);
    if (name.empty())
        return false;
    CloseLocked();
    if (!cvnSerial_OpenPort(m_port, name, settings))
        return false;
    if (!m_stop || !m_queue.DataWaiting())
        return false;  // no events to wait on: the port stays open until the next Close
    m_stop->Reset();
    try {
        m_thread = std::thread(&cvnCSerialBridge::WriterThread, this, m_port.get());
    } catch (const std::system_error&) {
        return false;  // as above
    }
    return true;
}

void cvnCSerialBridge::Close()
{
    std::lock_guard lock(m_lock);
    CloseLocked();
}

void cvnCSerialBridge::CloseLocked()
{
    if (m_stop)
        m_stop->Set();
    if (m_thread.joinable()) {
        // Cuts short a port write that waits for room; the writer then sees the stop.
        if (m_port)
            m_port->Wake();
        m_thread.join();
    }
    cvnSerial_ClosePort(m_port);
}

bool cvnCSerialBridge::IsOpen()
{
    std::lock_guard lock(m_lock);
    return IsOpenLocked();
}

bool cvnCSerialBridge::Write(const void* bytes, uint32_t count)
{
    std::lock_guard lock(m_lock);
    if (!bytes || count == 0 || !m_port)
        return false;
    return m_queue.Put(bytes, count);
}

bool cvnCSerialBridge::OpenSerialClassPort()
{
    return Open(kSerialClassPort, nullptr);
}

bool cvnCSerialBridge::OpenUsbSerialPort()
{
    std::shared_ptr<const cvnSerialSettings_t> settings;
    {
        std::lock_guard lock(m_lock);
        settings = m_settings;
    }
    return Open(kUsbSerialPort, settings.get());
}

void cvnCSerialBridge::OnSerialSettings(cvn_ipc_addr_t, const void*) {}

void cvnCSerialBridge::OnUsbSerialSettings(cvn_ipc_addr_t, const void* payload)
{
    if (!payload)
        return;
    // The text ends at its first zero or at the end of its field, whatever follows it.
    char text[CVN_SERIAL_SETTINGS_TEXT_BYTES + 1] = {};
    std::memcpy(text, static_cast<const uint8_t*>(payload) + offsetof(cvnSerialSettingsText_t, text),
                CVN_SERIAL_SETTINGS_TEXT_BYTES);
    auto parsed = std::make_shared<cvnSerialSettings_t>();
    const bool ok = cvnSerial_ParseSettings(text, parsed.get());

    std::lock_guard lock(m_lock);
    if (!ok) {
        m_settings.reset();
        return;
    }
    m_settings = parsed;
    if (!IsOpenLocked())
        return;
    // Whichever port is open takes them. A refusal closes the port, the writer stopped first.
    if (!ConfigureLine(*m_port, *parsed))
        CloseLocked();
}

void cvnCSerialBridge::OnMsgSetSerialParams(cvn_ipc_addr_t sender, const void* payload, uint32_t)
{
    OnSerialSettings(sender, payload);
}

void cvnCSerialBridge::OnMsgSetUsbSerialParams(cvn_ipc_addr_t sender, const void* payload, uint32_t)
{
    OnUsbSerialSettings(sender, payload);
}

std::optional<cvnSerialSettings_t> cvnCSerialBridge::KeptSettings()
{
    std::lock_guard lock(m_lock);
    if (!m_settings)
        return std::nullopt;
    return *m_settings;
}

void cvnCSerialBridge::WriterThread(cvnHost::SerialPort* port)
{
    cvnHost::Waitable* const objects[] = {m_stop.Get(), m_queue.DataWaiting()};
    uint8_t buffer[cvnCByteRing::kSize];
    for (;;) {
        // The stop comes first in the list: it wins when both are set.
        const uint32_t woken = cvnHost::WaitAny(objects, kWriterWaitMs);
        if (woken == 0 || woken == cvnHost::kWaitFailed)
            return;
        if (woken != 1)
            continue;  // the time-out
        const uint32_t taken = m_queue.Get(buffer);
        // A failed or partial write loses those bytes; nothing is retried.
        if (taken != 0 && port)
            (void)port->Write(buffer, taken, kWriteTotalConstantMs + kWriteTotalMultiplierMs * taken);
    }
}
