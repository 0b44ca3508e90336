// The serial bridge and the USB function modes: the settings parser, the byte ring, the bridge on
// pseudo-terminals standing in for "COM6:" and "COM2:" (line settings read back with stty, bytes
// read at the master), and the controller's mode transitions and serial output, directly and
// over the real IPC channel.
#include "cvnCSerialBridge.h"

#include "cvnCIpcClient.h"
#include "cvnCShell.h"
#include "cvnHost.h"
#include "cvnHostHardware.h"
#include "cvnHostSerial.h"
#include "cvnIpcSupport.h"
#include "cvnKestraHW.h"
#include "cvnShellIpcTesting.h"
#include "cvnShellMsgs.h"
#include "cvnTRefPtr.h"
#include "testing/cvnHostPeerProcess.h"

#include <QObject>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using cvnHostTesting::Eventually;
using cvnShellIpcTesting::Bytes;

// ---- Fixtures ------------------------------------------------------------------------------------

// A pseudo-terminal pair: the bridge opens the slave by its path, the test reads the master.
// The test keeps the slave open too, so the line and its settings outlive the bridge's closes.
class Pty {
public:
    Pty()
    {
        char name[128] = {};
        if (::openpty(&m_master, &m_slave, name, nullptr, nullptr) != 0)
            return;
        m_path = name;
        // Raw, as a serial line: no output processing turning "\n" into "\r\n".
        termios line{};
        ::tcgetattr(m_slave, &line);
        ::cfmakeraw(&line);
        ::tcsetattr(m_slave, TCSANOW, &line);
        ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
        ::fcntl(m_slave, F_SETFL, ::fcntl(m_slave, F_GETFL) | O_NONBLOCK);
    }
    ~Pty()
    {
        if (m_slave >= 0)
            ::close(m_slave);
        if (m_master >= 0)
            ::close(m_master);
    }
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;

    bool Ready() const { return !m_path.empty(); }
    const std::string& Path() const { return m_path; }

    // What reached the master so far, kept and returned whole.
    const std::string& Received()
    {
        char buffer[4096];
        for (;;) {
            const ssize_t got = ::read(m_master, buffer, sizeof buffer);
            if (got <= 0)
                break;
            m_received.append(buffer, static_cast<size_t>(got));
        }
        return m_received;
    }
    // Until the text has arrived; what arrived up to and without it (nullopt when it never came).
    std::optional<std::string> ReceivedUpTo(const std::string& marker)
    {
        size_t at = std::string::npos;
        if (!Eventually([&] { return (at = Received().find(marker)) != std::string::npos; }))
            return std::nullopt;
        std::string before = m_received.substr(0, at);
        m_received.erase(0, at + marker.size());
        return before;
    }
    // Suspends the line's output: a write to it then waits for room until it is woken or times out.
    void Stop() { ::tcflow(m_slave, TCOOFF); }
    // Empties the master, forgetting what was there.
    void Drain()
    {
        Received();
        m_received.clear();
    }
    // The line's settings as stty prints them, split into words.
    std::set<std::string> Stty() const
    {
        std::set<std::string> words;
        FILE* stty = ::popen(("stty -a -F " + m_path + " 2>&1").c_str(), "r");
        if (!stty)
            return words;
        std::string text;
        char buffer[1024];
        size_t got = 0;
        while ((got = std::fread(buffer, 1, sizeof buffer, stty)) > 0)
            text.append(buffer, got);
        ::pclose(stty);
        for (char& c : text) {
            if (c == ';')
                c = ' ';
        }
        std::istringstream in(text);
        for (std::string word; in >> word;)
            words.insert(word);
        return words;
    }

private:
    int m_master = -1;
    int m_slave = -1;
    std::string m_path;
    std::string m_received;
};

// "19200,7,e,2" on a pseudo-terminal, which keeps eight data bits and no parity bit whatever it
// is asked (cs8 -parenb): even parity shows as input checking without odd parity.
const std::vector<std::string> k19200Even2 = {"19200", "inpck", "-parodd", "cstopb"};

// Every listed word is among stty's words.
::testing::AssertionResult SttyShows(const Pty& pty, const std::vector<std::string>& expected)
{
    const std::set<std::string> words = pty.Stty();
    for (const std::string& word : expected) {
        if (words.count(word) == 0) {
            std::string all;
            for (const std::string& w : words)
                all += w + ' ';
            return ::testing::AssertionFailure() << "no \"" << word << "\" in: " << all;
        }
    }
    return ::testing::AssertionSuccess();
}

// The payload of message 18 or 19 with the text (no terminator when it fills the field).
Bytes SettingsPayload(const std::string& text, size_t size = CVN_SHELL_SERIAL_PARAMS_PAYLOAD)
{
    Bytes payload(size, 0);
    const int32_t length = static_cast<int32_t>(text.size() + 1);
    std::memcpy(payload.data(), &length, sizeof length);
    std::memcpy(payload.data() + 4, text.data(), std::min(text.size(), size - 4));
    return payload;
}

// The payload of message 16: the count word, then the data (zero-padded to 1028 bytes unless
// told otherwise).
Bytes SerialPayload(int32_t count, const std::string& data, size_t size = CVN_SHELL_SERIAL_WRITE_PAYLOAD)
{
    Bytes payload(std::max(size, size_t{4}), 0);
    std::memcpy(payload.data(), &count, sizeof count);
    std::memcpy(payload.data() + 4, data.data(), std::min(data.size(), payload.size() - 4));
    payload.resize(size);
    return payload;
}

std::string Pattern(size_t n)
{
    std::string bytes(n, '\0');
    for (size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<char>('A' + i % 26);
    return bytes;
}

// The bridge's ports mapped to pseudo-terminals for the case.
class SerialPortsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_usbPort.Ready() && m_classPort.Ready());
        cvnHost::SetSerialDevice(cvnCSerialBridge::kUsbSerialPort, m_usbPort.Path());
        cvnHost::SetSerialDevice(cvnCSerialBridge::kSerialClassPort, m_classPort.Path());
    }
    void TearDown() override
    {
        m_bridge.Reset();
        cvnHost::SetSerialDevice(cvnCSerialBridge::kUsbSerialPort, "");
        cvnHost::SetSerialDevice(cvnCSerialBridge::kSerialClassPort, "");
    }
    void Settings(cvnCSerialBridge& bridge, uint32_t code, const std::string& text)
    {
        const Bytes payload = SettingsPayload(text);
        bridge.OnIpcMessage(cvnIpcMakeAddr(1, 32), code, static_cast<uint32_t>(payload.size()), payload.data());
    }

    Pty m_usbPort;
    Pty m_classPort;
    cvnTRefPtr<cvnCSerialBridge> m_bridge{new cvnCSerialBridge};
};

// ---- Settings text ---------------------------------------------------------------------------------

TEST(SerialSettingsParse, FieldsAsStrtokSplitsThem)
{
    struct Case {
        const char* text;
        bool ok;
        uint32_t baud;
        uint8_t dataBits;
        int32_t parityOn;
        int32_t parity;
        uint8_t stopBits;
    };
    const Case cases[] = {
        // The application's own text: "NO" is the stop-bits field, one stop bit; the fifth is ignored.
        {"4800,8,N,NO,1", true, 4800, 8, 0, 0, 0},
        {"9600,8,E,1.5", true, 9600, 8, 1, 2, 1},
        // An empty field does not exist: the commas are one separator.
        {"9600,,8,N,2", true, 9600, 8, 0, 0, 2},
        {",,9600,8,n,2,,", true, 9600, 8, 0, 0, 2},
        // Three fields fail; what was read stays.
        {"9600,8,N", false, 9600, 8, 0, 0, 0},
        {"19200,7,e,2,x,y", true, 19200, 7, 1, 2, 2},
        {"57600,8,o,1", true, 57600, 8, 1, 1, 0},
        {"115200,8,M,2", true, 115200, 8, 1, 3, 2},
        {"1200,5,s,1", true, 1200, 5, 1, 4, 0},
        // Unknown letters and stop texts fall back to none and one; not a number gives 0.
        {"9600,8,EVEN,3", true, 9600, 8, 0, 0, 0},
        {"fast,eight,N,1", true, 0, 0, 0, 0, 0},
        {"", false, 0, 0, 0, 0, 0},
        {",,,,", false, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string text = c.text;
        cvnSerialSettings_t out;
        out.baudRate = 1;  // zeroed first
        out.stopBits = 2;
        EXPECT_EQ(cvnSerial_ParseSettings(text.data(), &out), c.ok);
        EXPECT_EQ(out.baudRate, c.baud);
        EXPECT_EQ(out.dataBits, c.dataBits);
        EXPECT_EQ(out.parityOn, c.parityOn);
        EXPECT_EQ(out.parity, c.parity);
        EXPECT_EQ(out.stopBits, c.stopBits);
    }
}

// ---- Byte ring -------------------------------------------------------------------------------------

TEST(SerialByteRing, HoldsExactly1024BytesAllOrNothingAndWrapsInOrder)
{
    cvnCByteRing ring;
    uint8_t out[cvnCByteRing::kSize] = {};
    EXPECT_EQ(ring.Get(out), 0u);
    EXPECT_EQ(cvnHost::WaitAny(std::vector<cvnHost::Waitable*>{ring.DataWaiting()}, 0), cvnHost::kWaitTimeout);

    const std::string full = Pattern(1024);
    EXPECT_TRUE(ring.Put(full.data(), 1024));
    EXPECT_EQ(cvnHost::WaitAny(std::vector<cvnHost::Waitable*>{ring.DataWaiting()}, 0), 0u);
    EXPECT_FALSE(ring.Put("x", 1));  // one more: refused, nothing queued
    EXPECT_EQ(ring.Count(), 1024u);
    ASSERT_EQ(ring.Get(out), 1024u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 1024), full);
    EXPECT_EQ(cvnHost::WaitAny(std::vector<cvnHost::Waitable*>{ring.DataWaiting()}, 0), cvnHost::kWaitTimeout);

    // Past the end of the buffer and round: the bytes come out as they went in.
    const std::string head = Pattern(1000);
    ASSERT_TRUE(ring.Put(head.data(), 1000));
    ASSERT_EQ(ring.Get(out), 1000u);
    const std::string wrapped = "wrapped-" + Pattern(92);
    ASSERT_TRUE(ring.Put(wrapped.data(), static_cast<uint32_t>(wrapped.size())));
    ASSERT_TRUE(ring.Put("+tail", 5));
    EXPECT_FALSE(ring.Put(full.data(), 1024 - 100 - 5 + 1));  // one byte too many for the room left
    ASSERT_EQ(ring.Get(out), 105u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 105), wrapped + "+tail");
}

// ---- Bridge on pseudo-terminals ------------------------------------------------------------------

TEST_F(SerialPortsTest, SettingsOfMessage19AreKeptAppliedAndDroppedByBadText)
{
    cvnCSerialBridge& bridge = *m_bridge;
    // While closed: kept only; the next USB-serial open uses them.
    Settings(bridge, CVN_SHELL_MSG_SET_USB_SERIAL_PARAMS, "19200,7,e,2");
    ASSERT_TRUE(bridge.KeptSettings().has_value());
    EXPECT_EQ(bridge.KeptSettings()->baudRate, 19200u);
    ASSERT_TRUE(bridge.OpenUsbSerialPort());
    EXPECT_TRUE(bridge.IsOpen());
    EXPECT_TRUE(SttyShows(m_usbPort, k19200Even2));

    // Message 18 changes nothing: neither the kept settings nor the open line.
    Settings(bridge, CVN_SHELL_MSG_SET_SERIAL_PARAMS, "4800,8,N,NO,1");
    EXPECT_EQ(bridge.KeptSettings()->baudRate, 19200u);
    EXPECT_TRUE(SttyShows(m_usbPort, k19200Even2));

    // While open: applied at once.
    Settings(bridge, CVN_SHELL_MSG_SET_USB_SERIAL_PARAMS, "4800,8,N,NO,1");
    EXPECT_TRUE(bridge.IsOpen());
    EXPECT_TRUE(SttyShows(m_usbPort, {"4800", "-cstopb"}));

    // Three fields: the kept settings go, the open line keeps its own.
    Settings(bridge, CVN_SHELL_MSG_SET_USB_SERIAL_PARAMS, "9600,7,E");
    EXPECT_FALSE(bridge.KeptSettings().has_value());
    EXPECT_TRUE(bridge.IsOpen());
    EXPECT_TRUE(SttyShows(m_usbPort, {"4800", "-cstopb"}));
    // ... and the next open has none to apply.
    Settings(bridge, CVN_SHELL_MSG_SET_SERIAL_PARAMS, "19200,7,e,2");
    ASSERT_TRUE(bridge.OpenSerialClassPort());
    ASSERT_TRUE(bridge.OpenUsbSerialPort());
    EXPECT_TRUE(SttyShows(m_usbPort, {"4800", "-cstopb"}));
    EXPECT_TRUE(SttyShows(m_classPort, {"38400", "-inpck", "-cstopb"}));  // as the pty began

    // Settings the line cannot take close the port (kept, since they parsed).
    Settings(bridge, CVN_SHELL_MSG_SET_USB_SERIAL_PARAMS, "9600,8,N,1.5");
    EXPECT_FALSE(bridge.IsOpen());
    ASSERT_TRUE(bridge.KeptSettings().has_value());
    EXPECT_EQ(bridge.KeptSettings()->stopBits, 1);
    EXPECT_FALSE(bridge.OpenUsbSerialPort());
    EXPECT_FALSE(bridge.IsOpen());
    EXPECT_FALSE(bridge.Write("x", 1));
}

TEST_F(SerialPortsTest, SettingsTextIsReadWithinIts128Bytes)
{
    // Three fields and commas up to the field's end, no terminator; a fourth field after the
    // field is another record's business and must not be read.
    std::string text = "9600,8,N";
    text.resize(CVN_SERIAL_SETTINGS_TEXT_BYTES, ',');
    Bytes payload = SettingsPayload(text, CVN_SHELL_SERIAL_PARAMS_PAYLOAD + 8);
    std::memcpy(payload.data() + CVN_SHELL_SERIAL_PARAMS_PAYLOAD, "2,2,2,2", 7);
    Settings(*m_bridge, CVN_SHELL_MSG_SET_USB_SERIAL_PARAMS, "4800,8,N,1");
    ASSERT_TRUE(m_bridge->KeptSettings().has_value());
    m_bridge->OnIpcMessage(cvnIpcMakeAddr(1, 32), CVN_SHELL_MSG_SET_USB_SERIAL_PARAMS,
                           static_cast<uint32_t>(payload.size()), payload.data());
    EXPECT_FALSE(m_bridge->KeptSettings().has_value());

    // A short payload never reaches the handler.
    const Bytes good = SettingsPayload("19200,7,e,2");
    m_bridge->OnIpcMessage(cvnIpcMakeAddr(1, 32), CVN_SHELL_MSG_SET_USB_SERIAL_PARAMS, 20, good.data());
    EXPECT_FALSE(m_bridge->KeptSettings().has_value());
}

TEST_F(SerialPortsTest, BytesArriveInOrderAndAWriteNeedsAnOpenPortAndRoom)
{
    cvnCSerialBridge& bridge = *m_bridge;
    EXPECT_FALSE(bridge.IsOpen());
    EXPECT_FALSE(bridge.Write("closed", 6));  // nothing to write to: dropped, not queued
    EXPECT_FALSE(bridge.Open(u"", nullptr));
    cvnHost::SetSerialDevice(u"COM9:", "");
    EXPECT_FALSE(bridge.Open(u"COM9:", nullptr));  // no such port

    ASSERT_TRUE(bridge.OpenSerialClassPort());
    EXPECT_FALSE(bridge.Write("x", 0));
    EXPECT_FALSE(bridge.Write(nullptr, 3));
    std::string sent;
    for (int i = 0; i < 40; ++i) {
        const std::string chunk = "$GPGGA," + std::to_string(i) + ",";
        ASSERT_TRUE(Eventually([&] { return bridge.Write(chunk.data(), static_cast<uint32_t>(chunk.size())); }));
        sent += chunk;
    }
    const std::string big = Pattern(1024);
    ASSERT_TRUE(Eventually([&] { return bridge.Write(big.data(), 1024); }));  // a whole ring at once
    ASSERT_TRUE(Eventually([&] { return bridge.Write("<end>", 5); }));
    const std::optional<std::string> got = m_classPort.ReceivedUpTo("<end>");
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(*got, sent + big);
    EXPECT_TRUE(m_usbPort.Received().empty());

    // More than the ring holds is refused whole.
    const std::string tooBig = Pattern(1025);
    EXPECT_FALSE(bridge.Write(tooBig.data(), 1025));
    bridge.Close();
    EXPECT_FALSE(bridge.IsOpen());
}

TEST_F(SerialPortsTest, BytesQueuedWhenThePortClosesGoToTheNextPortFirst)
{
    cvnCSerialBridge& bridge = *m_bridge;
    // The class port's output is suspended: the writer takes the first chunk and waits for room.
    m_classPort.Stop();
    ASSERT_TRUE(bridge.OpenSerialClassPort());
    const std::string stuck = Pattern(1024);
    ASSERT_TRUE(bridge.Write(stuck.data(), 1024));
    ASSERT_TRUE(Eventually([&] { return bridge.Queued() == 0; }));
    const std::string queued = "queued while the writer waited";
    ASSERT_TRUE(bridge.Write(queued.data(), static_cast<uint32_t>(queued.size())));
    // Close wakes the waiting write, joins the writer and closes the port; the queue stays.
    bridge.Close();
    EXPECT_FALSE(bridge.IsOpen());
    EXPECT_EQ(bridge.Queued(), queued.size());

    ASSERT_TRUE(bridge.OpenUsbSerialPort());
    ASSERT_TRUE(bridge.Write("|next", 5));
    const std::optional<std::string> got = m_usbPort.ReceivedUpTo("|next");
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(*got, queued);
}

// ---- Controller: USB modes and serial output ------------------------------------------------------

class ShellSerialTest : public cvnShellIpcTesting::ShellAppTest {
protected:
    void SetUp() override
    {
        SetUpShellApp("cvnShellSerT");
        ASSERT_TRUE(m_usbPort.Ready() && m_classPort.Ready());
        cvnHost::SetSerialDevice(cvnCSerialBridge::kUsbSerialPort, m_usbPort.Path());
        cvnHost::SetSerialDevice(cvnCSerialBridge::kSerialClassPort, m_classPort.Path());
        cvnCShell::AllowNewInstanceForTest();
        m_shell = cvnCShell::instance();
        // The switch itself is the PC connection's business: here only its requests are counted.
        QObject::disconnect(m_shell, &cvnCShell::switchToMassStorageSignal, m_shell, &cvnCShell::onConnectToPc);
        QObject::connect(m_shell, &cvnCShell::switchToMassStorageSignal, m_shell,
                         [this](bool sdCardOnly) { m_switches.push_back(sdCardOnly); });
    }
    void TearDown() override
    {
        cvnCShell::Destroy();
        cvnCShell::AllowNewInstanceForTest();
        m_client.UnregisterAllConsumers();
        m_client.Disconnect();
        cvnHost::SetSerialDevice(cvnCSerialBridge::kUsbSerialPort, "");
        cvnHost::SetSerialDevice(cvnCSerialBridge::kSerialClassPort, "");
        TearDownShellApp();
        WindowTest::TearDown();
    }

    // From any mode to the old one, the bridge closed on the way.
    void EnterMode(int old)
    {
        m_shell->SerialBridge()->Close();
        m_shell->SetUsbMode(unsigned{1});
        cvnHost::SetUsbFunctionClient(u"");
        m_shell->SetUsbMode(static_cast<unsigned>(old));
        m_switches.clear();
    }
    static int UsbClient()
    {
        int client = -1;
        return cvnHW_GetUsbFunctionClient(&client) ? client : -1;
    }
    void Data(const std::string& bytes, int32_t count = -1)
    {
        const Bytes payload = SerialPayload(count < 0 ? static_cast<int32_t>(bytes.size()) : count, bytes);
        m_shell->WriteSerialData(payload.data(), static_cast<uint32_t>(payload.size()));
    }

    Pty m_usbPort;
    Pty m_classPort;
    cvnCShell* m_shell = nullptr;
    std::vector<bool> m_switches;
    cvnCIpcClient m_client;
};

TEST_F(ShellSerialTest, ModeTransitionsFromEachOldMode)
{
    // What each requested mode does from each old one: the result, the port left open (none,
    // the USB-serial or the serial-class one) and the switch requests. The requested mode is
    // stored in every case.
    enum Port { kNone, kUsb, kClass };
    struct Case {
        int old;
        unsigned requested;
        bool result;
        Port port;
        std::vector<bool> switches;
    };
    const std::vector<Case> cases = {
        {0, 0, true, kNone, {false}}, {1, 0, true, kNone, {false}}, {2, 0, true, kNone, {false}},
        {3, 0, true, kNone, {false}}, {4, 0, false, kNone, {}},     {5, 0, false, kNone, {}},
        {0, 1, false, kNone, {}},     {1, 1, true, kNone, {}},      {2, 1, true, kNone, {}},
        {3, 1, true, kNone, {}},      {4, 1, false, kNone, {}},     {5, 1, false, kNone, {}},
        {0, 2, false, kNone, {}},     {1, 2, true, kUsb, {}},       {2, 2, true, kUsb, {}},
        {3, 2, true, kUsb, {}},       {4, 2, false, kNone, {}},     {5, 2, false, kNone, {}},
        {0, 3, false, kNone, {}},     {1, 3, true, kClass, {}},     {2, 3, true, kClass, {}},
        {3, 3, true, kClass, {}},     {4, 3, false, kNone, {}},     {5, 3, false, kNone, {}},
        {0, 4, true, kNone, {true}},  {1, 4, true, kNone, {true}},  {2, 4, true, kNone, {true}},
        {3, 4, true, kNone, {true}},  {4, 4, false, kNone, {}},     {5, 4, false, kNone, {}},
        {1, 5, false, kNone, {}},     {2, 5, false, kUsb, {}},      {4, 7, false, kNone, {}},
    };
    EXPECT_EQ(m_shell->UsbMode(), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE("old " + std::to_string(c.old) + ", requested " + std::to_string(c.requested));
        EnterMode(c.old);
        ASSERT_EQ(m_shell->UsbMode(), c.old);
        EXPECT_EQ(m_shell->SetUsbMode(c.requested), c.result);
        EXPECT_EQ(m_shell->UsbMode(), static_cast<int>(c.requested));
        EXPECT_EQ(m_switches, c.switches);
        EXPECT_EQ(m_shell->SerialBridge()->IsOpen(), c.port != kNone);
        if (c.port == kNone)
            continue;
        // The open port is the mode's own, behind the mode's USB function client (a mode above 4
        // runs nothing: the old port stays).
        if (c.requested <= 4) {
            EXPECT_EQ(UsbClient(), c.port == kUsb ? CVN_HW_USB_USBSER : CVN_HW_USB_SERIAL);
        }
        m_usbPort.Drain();
        m_classPort.Drain();
        ASSERT_TRUE(m_shell->SerialBridge()->Write("<port>", 6));
        Pty& expected = c.port == kUsb ? m_usbPort : m_classPort;
        EXPECT_EQ(expected.ReceivedUpTo("<port>"), std::optional<std::string>(""));
    }
}

TEST_F(ShellSerialTest, MessageMassStorageSwitchAndUsbClientFailures)
{
    // The USB function client cannot be switched: the USB-serial port is not opened; the
    // serial-class port is tried anyway.
    cvnHost::SetDriverPresent(u"UFN1:", false);
    EXPECT_FALSE(m_shell->SetUsbMode(unsigned{2}));
    EXPECT_EQ(m_shell->UsbMode(), 2);
    EXPECT_FALSE(m_shell->SerialBridge()->IsOpen());
    EnterMode(1);
    EXPECT_TRUE(m_shell->SetUsbMode(unsigned{3}));
    EXPECT_TRUE(m_shell->SerialBridge()->IsOpen());
    cvnHost::SetDriverPresent(u"UFN1:", true);

    // The mode 2 port, then the switch by message 42's path: bridge closed, one request, mode 0.
    EnterMode(2);
    ASSERT_TRUE(m_shell->SerialBridge()->IsOpen());
    m_shell->RequestMassStorage(false);
    EXPECT_FALSE(m_shell->SerialBridge()->IsOpen());
    EXPECT_EQ(m_switches, std::vector<bool>{false});
    EXPECT_EQ(m_shell->UsbMode(), 2);  // the message, not the request, sets 0
}

TEST_F(ShellSerialTest, SerialOutputOffKeepsThePortClosedUntilItIsOnAgain)
{
    ASSERT_TRUE(m_shell->SetUsbMode(unsigned{2}));
    const int off = 0;
    const int on = 1;
    m_shell->EnableSerial(&off);
    EXPECT_TRUE(m_shell->SerialDisabled());
    EXPECT_FALSE(m_shell->SerialBridge()->IsOpen());
    // Mode 2 again: nothing to do from mode 2; from mode 1 the start is refused.
    EXPECT_TRUE(m_shell->SetUsbMode(unsigned{2}));
    EXPECT_FALSE(m_shell->SerialBridge()->IsOpen());
    m_shell->SetUsbMode(unsigned{1});
    EXPECT_FALSE(m_shell->SetUsbMode(unsigned{2}));
    EXPECT_FALSE(m_shell->SerialBridge()->IsOpen());
    m_shell->SetUsbMode(unsigned{1});
    EXPECT_FALSE(m_shell->SetUsbMode(unsigned{3}));
    EXPECT_FALSE(m_shell->SerialBridge()->IsOpen());

    // On again in mode 3: the serial-class port opens.
    m_shell->EnableSerial(&on);
    EXPECT_FALSE(m_shell->SerialDisabled());
    EXPECT_TRUE(m_shell->SerialBridge()->IsOpen());
    Data("class");
    Data("<end>");
    EXPECT_EQ(m_classPort.ReceivedUpTo("<end>"), std::optional<std::string>("class"));

    // On in mode 1 opens nothing.
    m_shell->SetUsbMode(unsigned{1});
    m_shell->EnableSerial(true);
    EXPECT_FALSE(m_shell->SerialBridge()->IsOpen());
}

TEST_F(ShellSerialTest, SerialDataTakeTheirCountBoundedAndOnlyInASerialMode)
{
    ASSERT_TRUE(m_shell->SetUsbMode(unsigned{2}));
    const std::string data = Pattern(1024);
    struct Case {
        const char* name;
        int32_t count;
        size_t payloadBytes;
        std::string expected;
    };
    const Case cases[] = {
        {"count as sent", 10, CVN_SHELL_SERIAL_WRITE_PAYLOAD, data.substr(0, 10)},
        {"whole record", 1024, CVN_SHELL_SERIAL_WRITE_PAYLOAD, data},
        {"count above the record", 5000, CVN_SHELL_SERIAL_WRITE_PAYLOAD, data},
        {"count above what arrived", 100, 14, data.substr(0, 10)},
        {"negative count", -1, CVN_SHELL_SERIAL_WRITE_PAYLOAD, ""},
        {"zero count", 0, CVN_SHELL_SERIAL_WRITE_PAYLOAD, ""},
        {"no whole count word", 1, 3, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes payload = SerialPayload(c.count, data, c.payloadBytes);
        m_shell->WriteSerialData(payload.data(), static_cast<uint32_t>(payload.size()));
        ASSERT_TRUE(Eventually([&] { return m_shell->SerialBridge()->Queued() == 0; }));
        Data("<end>");
        EXPECT_EQ(m_usbPort.ReceivedUpTo("<end>"), std::optional<std::string>(c.expected));
    }

    // Mode 1: dropped, not kept for later. A mode above 4 leaves the open port alone, yet its
    // data are dropped too.
    m_shell->SetUsbMode(unsigned{1});
    Data("mode 1");
    m_shell->SetUsbMode(unsigned{2});
    m_shell->SetUsbMode(unsigned{5});
    ASSERT_TRUE(m_shell->SerialBridge()->IsOpen());
    Data("mode 5");
    m_shell->SerialBridge()->Close();
    m_shell->SetUsbMode(unsigned{1});
    m_shell->SetUsbMode(unsigned{2});
    Data("<end>");
    EXPECT_EQ(m_usbPort.ReceivedUpTo("<end>"), std::optional<std::string>(""));
    m_shell->WriteSerialData(nullptr, 0);
}

TEST_F(ShellSerialTest, MessagesOverTheChannelSetTheLineAndCarryTheBytesInOrder)
{
    WriteHost("HDD/App/Info.xml", "<?xml version=\"1.0\"?>\n<CorvanaGPS>\n  <ModelName>Ventrix</ModelName>\n</CorvanaGPS>\n");
    WriteHost("HDD/App/cvnShell/StartUp.xml", "<StartUp>\n</StartUp>\n");
    EXPECT_EQ(m_shell->RunInit(), 1);
    ASSERT_TRUE(m_client.Connect(1000, CVN_IPC_ADDR_APPLICATION));
    const auto send = [&](uint32_t code, const Bytes& payload) {
        ASSERT_TRUE(m_client.SendMessage(cvnCShell::kShellAddress, code, payload.empty() ? nullptr : payload.data(),
                                         static_cast<uint32_t>(payload.size())));
    };
    send(CVN_SHELL_MSG_SET_USB_SERIAL_PARAMS, SettingsPayload("19200,7,e,2"));
    ASSERT_TRUE(Eventually([&] { return m_shell->SerialBridge()->KeptSettings().has_value(); }));
    send(CVN_SHELL_MSG_SET_USB_MODE, cvnShellIpcTesting::Word(2));
    // The shell's thread opens the port, then records the mode.
    ASSERT_TRUE(Eventually([&] { return m_shell->SerialBridge()->IsOpen() && m_shell->UsbMode() == 2; }));
    EXPECT_TRUE(SttyShows(m_usbPort, k19200Even2));

    std::string sent;
    for (int i = 0; i < 30; ++i) {
        const std::string sentence = "$GPRMC," + std::to_string(i) + "*00\r\n";
        send(CVN_SHELL_MSG_SERIAL_WRITE, SerialPayload(static_cast<int32_t>(sentence.size()), sentence));
        sent += sentence;
    }
    send(CVN_SHELL_MSG_SERIAL_WRITE, SerialPayload(5, "<mid>"));
    EXPECT_EQ(m_usbPort.ReceivedUpTo("<mid>"), std::optional<std::string>(sent));
    // A count of 5000 sends the record's 1024 bytes; the queue is empty, so they fit. The next
    // record goes once they are out, not to meet a full queue.
    const std::string record = Pattern(1024);
    send(CVN_SHELL_MSG_SERIAL_WRITE, SerialPayload(5000, record));
    ASSERT_TRUE(Eventually([&] { return m_usbPort.Received().size() >= record.size(); }));
    send(CVN_SHELL_MSG_SERIAL_WRITE, SerialPayload(5, "<end>"));
    EXPECT_EQ(m_usbPort.ReceivedUpTo("<end>"), std::optional<std::string>(record));

    // 41 off closes the port; 42 asks for the switch once and sets mode 0.
    send(CVN_SHELL_MSG_ENABLE_SERIAL, cvnShellIpcTesting::Word(0));
    ASSERT_TRUE(Eventually([&] { return !m_shell->SerialBridge()->IsOpen(); }));
    send(CVN_SHELL_MSG_SWITCH_TO_MASS_STORAGE, {});
    ASSERT_TRUE(cvnShellIpcTesting::Until([&] { return !m_switches.empty(); }));
    EXPECT_EQ(m_switches, std::vector<bool>{false});
    EXPECT_EQ(m_shell->UsbMode(), 0);
}

}  // namespace
