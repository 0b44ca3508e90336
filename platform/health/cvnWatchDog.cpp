// The system-health link over the window service.
#include "cvnWatchDog.h"

#include "cvnHost.h"
#include "cvnHostWindows.h"

#include <atomic>
#include <string>
#include <vector>

namespace {

constexpr char16_t kServerClass[] = u"VIGILO";
// The device waits for the server without a limit; a hung server here costs each call at
// most two of these before the fallback answers.
constexpr uint32_t kServerAnswerTimeoutMs = 1000;
constexpr std::size_t kFixedWords = 5;  // period, wait, default action, parameter, flags

struct Messages {
    uint32_t create = cvnHost::RegisterWindowMessage(u"CreateWatchDogTimer_msg");
    uint32_t start = cvnHost::RegisterWindowMessage(u"StartWatchDogTimer_msg");
    uint32_t refresh = cvnHost::RegisterWindowMessage(u"RefreshWatchDogTimer");
    uint32_t stop = cvnHost::RegisterWindowMessage(u"StopWatchDogTimer_msg");
};

const Messages& Registered()
{
    static const Messages messages;
    return messages;
}
[[maybe_unused]] const Messages& g_registeredAtStart = Registered();

// Plain process-wide values, written by whichever call looked them up last.
std::atomic<cvnHost::WindowHandle> g_server{0};
std::atomic<cvnHost::WindowHandle> g_sender{0};
std::atomic<cvnWatchDogKernelCall> g_kernel{nullptr};

const char* OperationName(uint32_t operation)
{
    switch (operation) {
    case CVN_WATCHDOG_CREATE: return "create";
    case CVN_WATCHDOG_START: return "start";
    case CVN_WATCHDOG_STOP: return "stop";
    case CVN_WATCHDOG_REFRESH: return "refresh";
    default: return "?";
    }
}

uintptr_t LogOnlyKernelCall(uint32_t controlCode, uint32_t operation, const cvnWatchDogKernelArgs& args)
{
    std::string text = "cvnWatchDog: no kernel watchdog on this host; not sent: control " + std::to_string(controlCode) +
                       " " + OperationName(operation);
    if (operation == CVN_WATCHDOG_CREATE) {
        text += " \"" + cvnHost::ToUtf8(reinterpret_cast<const char16_t*>(args.first)) + "\" period " +
                std::to_string(args.period) + " wait " + std::to_string(args.wait) + " action " +
                std::to_string(args.defaultAction) + " parameter " + std::to_string(args.parameter);
    } else {
        text += " watchdog " + std::to_string(args.first);
    }
    text += " flags " + std::to_string(args.flags) + "\r\n";
    cvnHost::DebugOutput(cvnHost::ToUtf16(text));
    cvnHost::SetLastError(cvnHost::kErrorNotSupported);
    return 0;
}

uintptr_t Kernel(uint32_t operation, const cvnWatchDogKernelArgs& args)
{
    const cvnWatchDogKernelCall call = g_kernel.load();
    return (call ? call : LogOnlyKernelCall)(CVN_WATCHDOG_CONTROL_CODE, operation, args);
}

// The server's non-zero answer, or 0 when it answered 0 or not at all.
cvnHost::LResult Ask(cvnHost::WindowHandle server, uint32_t message, cvnHost::WParam wParam, cvnHost::LParam lParam)
{
    cvnHost::LResult answer = 0;
    if (!server || !cvnHost::SendMessageTimeout(server, message, wParam, lParam, kServerAnswerTimeoutMs, &answer))
        return 0;
    return answer;
}

// Asks the cached server window, and when that fails looks the window up again (caching
// what it finds, nothing included) and asks once more.
cvnHost::LResult AskServer(uint32_t message, cvnHost::WParam wParam, cvnHost::LParam lParam)
{
    if (const cvnHost::LResult answer = Ask(g_server.load(), message, wParam, lParam))
        return answer;
    const cvnHost::WindowHandle server = cvnHost::FindWindow(kServerClass);
    g_server.store(server);
    return Ask(server, message, wParam, lParam);
}

cvnHost::WindowHandle SenderWindow()
{
    cvnHost::WindowHandle sender = g_sender.load();
    if (sender)
        return sender;
    const uint32_t self = cvnHost::CurrentProcessId();
    for (const cvnHost::WindowInfo& window : cvnHost::EnumWindows()) {
        if (window.processId == self) {
            sender = window.handle;
            break;
        }
    }
    g_sender.store(sender);  // none: looked for again at the next create
    return sender;
}

void PutWord(std::vector<uint8_t>& block, std::size_t offset, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        block[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

// The description: five words, the name with its terminating zero, four reserved bytes;
// 2 x (n + 13) bytes for a name of n characters.
std::vector<uint8_t> Description(std::u16string_view name, const uint32_t (&words)[kFixedWords])
{
    std::vector<uint8_t> block(2 * (name.size() + 13), 0);
    for (std::size_t i = 0; i < kFixedWords; ++i)
        PutWord(block, 4 * i, words[i]);
    for (std::size_t i = 0; i < name.size(); ++i) {
        block[20 + 2 * i] = static_cast<uint8_t>(name[i]);
        block[21 + 2 * i] = static_cast<uint8_t>(name[i] >> 8);
    }
    return block;
}

int Operate(uint32_t message, uint32_t operation, uintptr_t watchdog, uint32_t flags)
{
    if (AskServer(message, watchdog, static_cast<cvnHost::LParam>(flags)))
        return 1;
    const cvnWatchDogKernelArgs args {watchdog, 0, 0, 0, 0, flags};
    return static_cast<int>(Kernel(operation, args));
}

}  // namespace

uintptr_t cvnCreateWatchDog(const char16_t* name, uint32_t periodMs, uint32_t waitMs, uint32_t defaultAction,
                            uint32_t parameter, uint32_t flags)
{
    if (!name) {
        cvnHost::SetLastError(cvnHost::kErrorInvalidParameter);
        return 0;
    }
    const std::u16string_view text(name);
    const std::vector<uint8_t> block = Description(text, {periodMs, waitMs, defaultAction, parameter, flags});
    const cvnHost::CopyData copy {0, static_cast<uint32_t>(block.size()), block.data()};
    if (AskServer(cvnHost::kCopyDataMessage, SenderWindow(), reinterpret_cast<cvnHost::LParam>(&copy))) {
        return static_cast<uintptr_t>(
            Ask(g_server.load(), Registered().create, 0, static_cast<cvnHost::LParam>(flags)));
    }
    const cvnWatchDogKernelArgs args {reinterpret_cast<uintptr_t>(name), periodMs, waitMs, defaultAction, parameter,
                                      flags};
    return Kernel(CVN_WATCHDOG_CREATE, args);
}

int cvnStartWatchDog(uintptr_t watchdog, uint32_t flags)
{
    return Operate(Registered().start, CVN_WATCHDOG_START, watchdog, flags);
}

int cvnRefreshWatchDog(uintptr_t watchdog, uint32_t flags)
{
    return Operate(Registered().refresh, CVN_WATCHDOG_REFRESH, watchdog, flags);
}

int cvnStopWatchDog(uintptr_t watchdog, uint32_t flags)
{
    return Operate(Registered().stop, CVN_WATCHDOG_STOP, watchdog, flags);
}

void cvnSetWatchDogKernelCall(cvnWatchDogKernelCall call)
{
    g_kernel.store(call);
}

void cvnWatchDogResetForTest()
{
    g_server.store(0);
    g_sender.store(0);
    g_kernel.store(nullptr);
}
