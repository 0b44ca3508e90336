// The serial bridge. The navigation application cannot open the unit's USB-serial ports, so it
// sends its serial output (message 16) to the shell; the controller hands the bytes to the
// bridge, which queues them in a 1024-byte ring that a writer thread empties into the open port:
// "COM6:" (USB serial, with the settings of message 19) or "COM2:" (the serial-class function,
// opened without settings). Message 18 is accepted and changes nothing.
//
// Threads: Write and the settings handlers run on the IPC dispatcher thread, Open and Close on
// it and on the GUI thread; the bridge's lock serialises them. The writer thread alone touches
// the port between an Open and the next Close: Close stops it (a wakeable wait, a wakeable port
// write), joins it and only then closes the port. No thread is ever killed.
#pragma once

#include "cvnBCShellMsgConsumer.h"
#include "cvnHostSerial.h"
#include "cvnHostWait.h"
#include "cvnShellMsgs.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>

// Message 16's payload: the count of data bytes, then the bytes.
struct cvnSerialData_t {
    int32_t count = 0;
    char data[CVN_SHELL_SERIAL_DATA_MAX] = {};
};
static_assert(sizeof(cvnSerialData_t) == CVN_SHELL_SERIAL_WRITE_PAYLOAD);

// Messages 18 and 19: the text's length with its terminator, then the settings text
// ("4800,8,N,NO,1"), zero-terminated within its 128 bytes.
constexpr uint32_t CVN_SERIAL_SETTINGS_TEXT_BYTES = 128;
struct cvnSerialSettingsText_t {
    int32_t length = 0;
    char text[CVN_SERIAL_SETTINGS_TEXT_BYTES] = {};
};
static_assert(sizeof(cvnSerialSettingsText_t) == CVN_SHELL_SERIAL_PARAMS_PAYLOAD);

// A port's line settings in the device's codes: parity 0 none, 1 odd, 2 even, 3 mark, 4 space;
// stop bits 0 one, 1 one and a half, 2 two.
struct cvnSerialSettings_t {
    uint32_t baudRate = 0;
    uint8_t dataBits = 0;
    int32_t parityOn = 0;
    int32_t parity = 0;
    uint8_t stopBits = 0;
};

using cvnSerialPortHandle = std::unique_ptr<cvnHost::SerialPort>;

// Fields split at commas as strtok does (runs of commas are one separator): baud rate, data
// bits, parity letter, stop bits; a fifth and later fields are ignored. The text is cut in
// place. True when four fields were there; out holds what was read either way.
bool cvnSerial_ParseSettings(char* text, cvnSerialSettings_t* out);
// Opens the named port (closing one already open), applies the settings when given; true when
// the port is open and configured. A refused setting closes the port again.
bool cvnSerial_OpenPort(cvnSerialPortHandle& port, std::u16string_view name, const cvnSerialSettings_t* settings);
// False without settings or port (nothing changes); a refused setting closes the port.
bool cvnSerial_ApplySettings(cvnSerialPortHandle& port, const cvnSerialSettings_t* settings);
// Drops what is queued both ways and closes the port.
void cvnSerial_ClosePort(cvnSerialPortHandle& port);

// A circular queue of 1024 bytes with its own lock and a manual-reset "data waiting" event,
// set when the queue stops being empty and reset when it is emptied.
class cvnCByteRing {
public:
    static constexpr uint32_t kSize = 1024;
    static constexpr uint32_t kMask = kSize - 1;

    cvnCByteRing();
    cvnCByteRing(const cvnCByteRing&) = delete;
    cvnCByteRing& operator=(const cvnCByteRing&) = delete;

    // All or nothing: false, nothing queued, when the free room is smaller than count.
    bool Put(const void* bytes, uint32_t count);
    // Takes up to kSize bytes into the buffer (kSize bytes long); the number taken.
    uint32_t Get(uint8_t* buffer);
    uint32_t Count() const;
    cvnHost::Waitable* DataWaiting() const { return m_dataWaiting.Get(); }

private:
    mutable std::mutex m_lock;
    std::unique_ptr<uint8_t[]> m_buffer;  // null when it could not be had: every Put fails
    uint32_t m_count = 0;
    uint32_t m_read = 0;
    uint32_t m_write = 0;
    cvnHost::Ref<cvnHost::Event> m_dataWaiting;
};

class cvnCSerialBridge : public cvnBCShellMsgConsumer {
public:
    static constexpr std::u16string_view kUsbSerialPort = u"COM6:";
    static constexpr std::u16string_view kSerialClassPort = u"COM2:";
    // The writer's wait for data or the stop, and its port write's time-out (ms).
    static constexpr uint32_t kWriterWaitMs = 1000;
    static constexpr uint32_t kWriteTotalConstantMs = 100;
    static constexpr uint32_t kWriteTotalMultiplierMs = 5;

    cvnCSerialBridge();

    // Closes what is open, opens the port (with the settings when given) and starts the writer;
    // true when both happened. Bytes still queued go to the new port first.
    bool Open(std::u16string_view name, const cvnSerialSettings_t* settings);
    // Stops and joins the writer, then closes the port; queued bytes stay queued.
    void Close();
    // The port is open and a writer thread exists.
    bool IsOpen();
    // Queues the bytes for the open port: false for no bytes, none open, or too little room.
    bool Write(const void* bytes, uint32_t count);
    bool OpenSerialClassPort();
    // "COM6:" with the settings of the last good message 19, without settings when there are none.
    bool OpenUsbSerialPort();

    // Message 18: nothing; "COM2:" is always opened without settings.
    void OnSerialSettings(cvn_ipc_addr_t sender, const void* payload);
    // Message 19: parses the text (within its 128 bytes), keeps the result, applies it to the
    // open port; text with fewer than four fields drops the kept settings.
    void OnUsbSerialSettings(cvn_ipc_addr_t sender, const void* payload);

    void OnMsgSetSerialParams(cvn_ipc_addr_t sender, const void* payload, uint32_t length) override;
    void OnMsgSetUsbSerialParams(cvn_ipc_addr_t sender, const void* payload, uint32_t length) override;

    // State, for the controller and tests.
    std::optional<cvnSerialSettings_t> KeptSettings();
    uint32_t Queued() const { return m_queue.Count(); }

protected:
    ~cvnCSerialBridge() override;

private:
    void CloseLocked();
    bool IsOpenLocked() const { return m_port && m_thread.joinable(); }
    // The writer's loop over the port it was started for.
    void WriterThread(cvnHost::SerialPort* port);

    std::mutex m_lock;
    cvnHost::Ref<cvnHost::Event> m_stop;
    std::thread m_thread;
    cvnCByteRing m_queue;
    cvnSerialPortHandle m_port;
    std::shared_ptr<const cvnSerialSettings_t> m_settings;
};
