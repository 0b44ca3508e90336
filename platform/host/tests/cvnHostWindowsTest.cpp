// Window messages between this process and peer programs: finding, sending with a time
// limit, posting, broadcast, copy-data, and packets that must be dropped.
#include "cvnHost.h"
#include "cvnHostWindowWire.h"
#include "cvnHostWindows.h"
#include "testing/cvnHostWindowTesting.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <thread>

namespace {

using namespace cvnHost;
using cvnHostTesting::Eventually;

constexpr uint32_t kUserMessage = 0x0400;

struct Call {
    uint32_t message;
    WParam wParam;
    LParam lParam;
};

// A window of this process that records what it gets and answers wParam + lParam.
struct Recorder {
    std::vector<Call> calls;
    std::unique_ptr<Window> window;

    explicit Recorder(const std::u16string& className)
    {
        window = Window::Create(className, [this](WindowHandle, uint32_t message, WParam wParam, LParam lParam) {
            calls.push_back({message, wParam, lParam});
            return static_cast<LResult>(wParam) + lParam;
        });
    }
    bool Got(uint32_t message) const
    {
        return std::any_of(calls.begin(), calls.end(), [&](const Call& call) { return call.message == message; });
    }
};

std::string Hex(const std::vector<uint8_t>& bytes)
{
    std::string out;
    char digits[3];
    for (uint8_t b : bytes) {
        std::snprintf(digits, sizeof(digits), "%02x", b);
        out += digits;
    }
    return out;
}

class HostWindows : public cvnHostTesting::WindowTest {
protected:
    std::u16string Class(const std::string& name) const { return ToUtf16(name + std::to_string(::getpid())); }
    bool LogHas(const std::string& log, const std::string& line) const
    {
        return Eventually([&] {
            const auto lines = LogLines(log);
            return std::find(lines.begin(), lines.end(), line) != lines.end();
        });
    }
};

TEST_F(HostWindows, RegisteredMessagesAreNumberedByNameAlike)
{
    const uint32_t create = RegisterWindowMessage(u"CreateWatchDogTimer_msg");
    EXPECT_GE(create, kFirstRegisteredMessage);
    EXPECT_LE(create, kLastRegisteredMessage);
    EXPECT_EQ(RegisterWindowMessage(u"createwatchdogtimer_MSG"), create);
    EXPECT_NE(RegisterWindowMessage(u"StartWatchDogTimer_msg"), create);
    for (const std::u16string& bad : {std::u16string(), std::u16string(256, u'x'), std::u16string(u"a\0b", 3)}) {
        EXPECT_EQ(RegisterWindowMessage(bad), 0u);
        EXPECT_EQ(LastError(), kErrorInvalidParameter);
    }
    EXPECT_NE(RegisterWindowMessage(std::u16string(255, u'x')), 0u);
}

TEST_F(HostWindows, PeerWindowIsFoundSentToAndPostedTo)
{
    const std::u16string name = Class("Echo");
    auto peer = StartPeerWindow(ToUtf8(name), "echo.log", 1, 77);
    const WindowHandle window = AwaitWindow(name);
    ASSERT_NE(window, 0u);
    EXPECT_EQ(WindowProcessId(window), static_cast<uint32_t>(peer->Pid()));
    EXPECT_EQ(FindWindow(ToUtf16(ToUtf8(name) + "x")), 0u);

    LResult result = 0;
    ASSERT_TRUE(SendMessageTimeout(window, kUserMessage + 5, 2, 40, 10000, &result));
    EXPECT_EQ(result, 42);
    EXPECT_EQ(SendMessage(window, kUserMessage, 1, -3), -2);

    // The peer numbers a registered message as this process does.
    const uint32_t registered = RegisterWindowMessage(u"cvnTestRegistered");
    ASSERT_TRUE(SendMessageTimeout(window, registered, 9, 0, 10000, &result));
    EXPECT_EQ(result, 77);
    EXPECT_TRUE(LogHas("echo.log", std::to_string(registered) + " 9 0"));

    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(PostMessage(window, kUserMessage + 1, static_cast<WParam>(i), 0));
    ASSERT_TRUE(LogHas("echo.log", std::to_string(kUserMessage + 1) + " 19 0"));
    std::vector<std::string> posted;
    for (const std::string& line : LogLines("echo.log"))
        if (line.rfind(std::to_string(kUserMessage + 1) + " ", 0) == 0)
            posted.push_back(line);
    ASSERT_EQ(posted.size(), 20u);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(posted[i], std::to_string(kUserMessage + 1) + " " + std::to_string(i) + " 0");

    // Gone: its handle fails, its class finds nothing.
    ASSERT_TRUE(SendMessageTimeout(window, RegisterWindowMessage(u"cvnHostPeerQuit"), 0, 0, 10000, &result));
    EXPECT_EQ(peer->Wait(), 0);
    EXPECT_FALSE(SendMessageTimeout(window, kUserMessage, 0, 0, 10000, &result));
    EXPECT_EQ(LastError(), kErrorInvalidWindowHandle);
    EXPECT_FALSE(PostMessage(window, kUserMessage, 0, 0));
    EXPECT_EQ(FindWindow(name), 0u);
}

TEST_F(HostWindows, CopyDataArrivesIntact)
{
    const std::u16string name = Class("Copy");
    auto peer = StartPeerWindow(ToUtf8(name), "copy.log", 5);
    const WindowHandle window = AwaitWindow(name);
    ASSERT_NE(window, 0u);
    const WindowHandle sender = 0x123456789ull;

    for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{48}, kMaxCopyDataBytes}) {
        SCOPED_TRACE(size);
        std::vector<uint8_t> bytes(size);
        for (std::size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<uint8_t>(i * 7 + size);
        const CopyData copy {static_cast<uintptr_t>(size + 3), static_cast<uint32_t>(size), bytes.data()};
        LResult result = 0;
        ASSERT_TRUE(SendMessageTimeout(window, kCopyDataMessage, sender, reinterpret_cast<LParam>(&copy), 10000, &result));
        EXPECT_EQ(result, 5);
        EXPECT_TRUE(LogHas("copy.log", "copy " + std::to_string(sender) + " " + std::to_string(size + 3) + " " +
                                           std::to_string(size) + " " + Hex(bytes)));
    }

    std::vector<uint8_t> tooBig(kMaxCopyDataBytes + 1);
    const CopyData big {0, static_cast<uint32_t>(tooBig.size()), tooBig.data()};
    const CopyData missing {0, 4, nullptr};
    for (const CopyData* refused : {&big, &missing, static_cast<const CopyData*>(nullptr)}) {
        EXPECT_FALSE(SendMessageTimeout(window, kCopyDataMessage, 0, reinterpret_cast<LParam>(refused), 1000, nullptr));
        EXPECT_EQ(LastError(), kErrorInvalidParameter);
    }
    const CopyData small {0, 1, tooBig.data()};
    EXPECT_FALSE(PostMessage(window, kCopyDataMessage, 0, reinterpret_cast<LParam>(&small)));
    EXPECT_EQ(LastError(), kErrorMessageSyncOnly);
}

TEST_F(HostWindows, AForegroundRequestReachesTheWindowsOwnerAndNamesTheCaller)
{
    const std::u16string name = Class("Front");
    auto peer = StartPeerWindow(ToUtf8(name), "front.log");
    const WindowHandle window = AwaitWindow(name);
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(SetForegroundWindow(window));
    EXPECT_TRUE(LogHas("front.log", std::to_string(kActivateMessage) + " " + std::to_string(kActivateActive) + " 0"));

    // The owner learns from the system who asked, whatever thread of ours it was.
    uint32_t sender = 0;
    int requests = 0;
    auto own = Window::Create(Class("FrontLocal"), [&](WindowHandle, uint32_t message, WParam wParam, LParam) {
        if (message == kActivateMessage && wParam == kActivateActive) {
            ++requests;
            sender = MessageSenderProcessId();
        }
        return LResult{0};
    });
    ASSERT_NE(own, nullptr);
    bool posted = false;
    std::thread caller([&] { posted = SetForegroundWindow(own->Handle()); });
    caller.join();
    EXPECT_TRUE(posted);
    EXPECT_TRUE(PumpUntil(*own, [&] { return requests == 1; }));
    EXPECT_EQ(sender, static_cast<uint32_t>(::getpid()));

    // No window, every window, a window that went.
    ASSERT_TRUE(SendMessageTimeout(window, RegisterWindowMessage(u"cvnHostPeerQuit"), 0, 0, 10000, nullptr));
    EXPECT_EQ(peer->Wait(), 0);
    for (const WindowHandle missing : {WindowHandle{0}, kBroadcastWindow, window}) {
        SetLastError(kErrorSuccess);
        EXPECT_FALSE(SetForegroundWindow(missing)) << missing;
        EXPECT_EQ(LastError(), kErrorInvalidWindowHandle) << missing;
    }
}

TEST_F(HostWindows, SendToAWindowThatNeverAnswersTimesOut)
{
    const std::u16string name = Class("Hung");
    cvnHostTesting::PeerProcess peer(CVN_HOST_PEER, {"window-hang", root_, ToUtf8(name)});
    const WindowHandle window = AwaitWindow(name);
    ASSERT_NE(window, 0u);
    LResult result = 99;
    EXPECT_FALSE(SendMessageTimeout(window, kUserMessage, 1, 2, 200, &result));
    EXPECT_EQ(LastError(), kErrorTimeout);
    EXPECT_EQ(result, 0);
    // Posting does not wait for it either.
    EXPECT_TRUE(PostMessage(window, kUserMessage, 1, 2));
}

TEST_F(HostWindows, BroadcastReachesEveryWindow)
{
    const std::u16string names[] = {Class("BroadcastA"), Class("BroadcastB")};
    auto first = StartPeerWindow(ToUtf8(names[0]), "a.log");
    auto second = StartPeerWindow(ToUtf8(names[1]), "b.log");
    for (const std::u16string& name : names)
        ASSERT_NE(AwaitWindow(name), 0u);
    Recorder local(Class("BroadcastLocal"));
    ASSERT_NE(local.window, nullptr);
    EXPECT_EQ(EnumWindows().size(), 3u);

    const uint32_t posted = RegisterWindowMessage(u"cvnTestBroadcastPost");
    ASSERT_TRUE(PostMessage(kBroadcastWindow, posted, 7, 8));
    EXPECT_TRUE(PumpUntil(*local.window, [&] { return local.Got(posted); }));
    EXPECT_TRUE(LogHas("a.log", std::to_string(posted) + " 7 8"));
    EXPECT_TRUE(LogHas("b.log", std::to_string(posted) + " 7 8"));

    // A sent broadcast is answered by each (this thread's own window directly).
    const uint32_t sent = RegisterWindowMessage(u"cvnTestBroadcastSend");
    EXPECT_TRUE(SendMessageTimeout(kBroadcastWindow, sent, 1, 0, 10000, nullptr));
    EXPECT_TRUE(local.Got(sent));
    EXPECT_TRUE(LogHas("a.log", std::to_string(sent) + " 1 0"));
    EXPECT_TRUE(LogHas("b.log", std::to_string(sent) + " 1 0"));
}

TEST_F(HostWindows, ClassIsTakenOnceAndADeadOwnersWindowIsReplaced)
{
    const std::u16string name = Class("Single");
    auto window = Window::Create(name, [](WindowHandle, uint32_t, WParam, LParam) { return LResult{1}; });
    ASSERT_NE(window, nullptr);
    const WindowHandle first = window->Handle();
    EXPECT_EQ(FindWindow(name), first);
    EXPECT_EQ(Window::Create(name, [](WindowHandle, uint32_t, WParam, LParam) { return LResult{0}; }), nullptr);
    EXPECT_EQ(LastError(), kErrorClassAlreadyExists);
    window.reset();
    EXPECT_EQ(FindWindow(name), 0u);
    EXPECT_FALSE(SendMessageTimeout(first, kUserMessage, 0, 0, 1000, nullptr));
    EXPECT_EQ(LastError(), kErrorInvalidWindowHandle);

    // A peer killed with its window open leaves its files; the next window of the class takes over.
    cvnHostTesting::PeerProcess peer(CVN_HOST_PEER, {"window-hang", root_, ToUtf8(name)});
    const WindowHandle peers = AwaitWindow(name);
    ASSERT_NE(peers, 0u);
    peer.Kill();
    EXPECT_EQ(FindWindow(name), 0u);
    Recorder again(name);
    ASSERT_NE(again.window, nullptr);
    EXPECT_NE(again.window->Handle(), first);
    EXPECT_NE(again.window->Handle(), peers);
    EXPECT_EQ(FindWindow(name), again.window->Handle());
    EXPECT_FALSE(SendMessageTimeout(peers, kUserMessage, 0, 0, 1000, nullptr));

    for (const std::u16string& bad : {std::u16string(), std::u16string(65, u'x')})
        EXPECT_EQ(Window::Create(bad, [](WindowHandle, uint32_t, WParam, LParam) { return LResult{0}; }), nullptr);
}

TEST_F(HostWindows, OtherThreadsReachAWindowThroughItsDispatch)
{
    Recorder local(Class("Threads"));
    ASSERT_NE(local.window, nullptr);
    const WindowHandle window = local.window->Handle();
    // This thread's own window is called directly.
    EXPECT_EQ(SendMessage(window, kUserMessage, 2, 3), 5);
    ASSERT_EQ(local.calls.size(), 1u);

    std::atomic<bool> answered{false};
    LResult result = 0;
    std::thread sender([&] {
        for (int i = 0; i < 50; ++i)
            PostMessage(window, kUserMessage + 1, static_cast<WParam>(i), 0);
        answered = SendMessageTimeout(window, kUserMessage + 2, 20, 22, 10000, &result);
    });
    // A sent message may overtake posted ones, as on the device; posts keep their order.
    auto posts = [&] {
        return std::count_if(local.calls.begin(), local.calls.end(),
                             [](const Call& call) { return call.message == kUserMessage + 1; });
    };
    EXPECT_TRUE(PumpUntil(*local.window, [&] { return local.Got(kUserMessage + 2) && posts() == 50; }));
    sender.join();
    EXPECT_TRUE(answered);
    EXPECT_EQ(result, 42);
    std::vector<WParam> order;
    for (const Call& call : local.calls)
        if (call.message == kUserMessage + 1)
            order.push_back(call.wParam);
    ASSERT_EQ(order.size(), 50u);
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
}

TEST_F(HostWindows, MalformedAndOversizedPacketsAreDropped)
{
    const std::u16string name = ToUtf16("forged" + std::to_string(::getpid()));
    Recorder local(name);
    ASSERT_NE(local.window, nullptr);
    const WindowHandle window = local.window->Handle();
    std::vector<std::string> lines;
    std::mutex linesMutex;
    SetDebugSink([&](std::u16string_view line) {
        std::lock_guard lock(linesMutex);
        lines.push_back(ToUtf8(line));
    });

    auto valid = [&](WindowWire::Kind kind, uint32_t message) {
        WindowWire::Frame frame;
        frame.kind = kind;
        frame.target = window;
        frame.message = message;
        return WindowWire::Encode(frame);
    };
    auto patched = [&](std::vector<uint8_t> bytes, std::size_t offset, uint32_t value, int width) {
        for (int i = 0; i < width; ++i)
            bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
        return bytes;
    };
    const auto post = valid(WindowWire::Kind::Post, kUserMessage + 9);
    std::vector<uint8_t> withData = patched(post, 48, 10, 4);
    withData.resize(withData.size() + 10);
    const uint8_t ten[10] = {};
    WindowWire::Frame copy;
    copy.kind = WindowWire::Kind::Send;
    copy.target = window;
    copy.message = kCopyDataMessage;
    copy.data = ten;
    const auto copySend = WindowWire::Encode(copy);
    std::vector<uint8_t> withName = patched(post, 52, 3, 2);
    withName.insert(withName.end(), {'a', 'b', 'c'});
    struct Case {
        const char* what;
        std::vector<uint8_t> packet;
    };
    const Case cases[] = {
        {"shorter than its header", std::vector<uint8_t>(post.begin(), post.begin() + 10)},
        {"wrong magic", patched(post, 0, 0x12345678, 4)},
        {"unknown kind", patched(post, 6, 9, 2)},
        {"data length beyond the packet", patched(post, 48, 100, 4)},
        {"copy-data longer than its packet", patched(copySend, 48, 100, 4)},
        {"copy-data shorter than its packet", patched(copySend, 48, 4, 4)},
        {"copy-data beyond its bound", patched(copySend, 48, kMaxCopyDataBytes + 1, 4)},
        {"name length beyond its bound", patched(post, 52, 0xFFFF, 2)},
        {"bytes on a plain message", withData},
        {"name on a plain message", withName},
        {"copy-data posted", valid(WindowWire::Kind::Post, kCopyDataMessage)},
        {"an answer", valid(WindowWire::Kind::Answer, kUserMessage + 9)},
        {"another window's", patched(post, 8, static_cast<uint32_t>(window) + 1, 4)},
        {"larger than any message", std::vector<uint8_t>(WindowWire::kMaxFrameBytes + 1, 0x5A)},
    };
    const std::string path = folder_ + "/" + ToUtf8(name) + ".win";
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.size(), sizeof(address.sun_path));
    path.copy(address.sun_path, path.size());
    uint32_t marker = kUserMessage + 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
        int buffer = static_cast<int>(2 * WindowWire::kMaxFrameBytes);
        ::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &buffer, sizeof(buffer));
        ASSERT_EQ(::send(fd, c.packet.data(), c.packet.size(), MSG_NOSIGNAL), static_cast<ssize_t>(c.packet.size()));
        const std::size_t dropsBefore = [&] {
            std::lock_guard lock(linesMutex);
            return lines.size();
        }();
        ++marker;
        ASSERT_TRUE(PostMessage(window, marker, 0, 0));
        EXPECT_TRUE(PumpUntil(*local.window, [&] {
            std::lock_guard lock(linesMutex);
            return local.Got(marker) && lines.size() > dropsBefore;
        }));
        ::close(fd);
    }
    SetDebugSink(nullptr);
    for (const Call& call : local.calls)
        EXPECT_GT(call.message, kUserMessage + 100) << "delivered a forged message " << call.message;
    EXPECT_EQ(local.calls.size(), std::size(cases));
}

}  // namespace
