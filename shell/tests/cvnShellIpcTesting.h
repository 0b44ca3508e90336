// What the shell's tests over the real IPC channel share: the event-pumping wait, the endpoint
// recorder, the clean-up of the channel's named objects, the shell application fixture.
#pragma once

#include "cvnBCIpcConsumer.h"
#include "cvnCShellApplication.h"
#include "cvnHost.h"
#include "cvnHostDevice.h"
#include "cvnHostHardware.h"
#include "cvnHostProgram.h"
#include "cvnHostShared.h"
#include "cvnHostWindows.h"
#include "cvnIpcSupport.h"
#include "testing/cvnHostPeerProcess.h"
#include "testing/cvnHostWindowTesting.h"

#include <QCoreApplication>

#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace cvnShellIpcTesting {

using Bytes = std::vector<uint8_t>;

// The condition, pumping the GUI thread's events meanwhile (queued slots run there).
template <class Condition>
bool Until(Condition condition)
{
    return cvnHostTesting::Eventually([&] {
        QCoreApplication::processEvents();
        return condition();
    });
}

inline Bytes Word(int32_t value)
{
    Bytes bytes(4);
    std::memcpy(bytes.data(), &value, 4);
    return bytes;
}

// The channel's shared objects under the current name prefix, left by an earlier run or case.
inline void UnlinkIpc()
{
    cvnHost::NamedEvent::Unlink(cvnIpcObjectName(CVN_IPC_SH_KEY));
    cvnHost::SharedSegment::Unlink(cvnIpcObjectName(CVN_IPC_SH_KEY));
    cvnHost::NamedMutex::Unlink(cvnIpcObjectName(CVN_IPC_SH_LOCK));
    for (std::u16string_view event : {CVN_IPC_SH_PKT_DTR_KEY, CVN_IPC_SH_PKT_CTS_KEY, CVN_IPC_SH_PKT_RTS_KEY})
        cvnHost::NamedEvent::Unlink(cvnIpcObjectName(event));
}

// Keeps the messages that reach an endpoint; requests and registry notices aside.
class Recorder : public cvnBCIpcConsumer {
public:
    struct Message {
        cvn_ipc_addr_t sender = 0;
        uint32_t code = 0;
        Bytes payload;
    };
    void OnIpcMessage(cvn_ipc_addr_t sender, uint32_t code, uint32_t length, const void* payload) override
    {
        if (code == CVN_IPC_MSG_CONSUMER_ADDED || code == CVN_IPC_MSG_CONSUMER_REMOVED || code == CVN_IPC_MSG_REQUEST)
            return;
        const auto* bytes = static_cast<const uint8_t*>(payload);
        std::lock_guard lock(m_lock);
        if (m_ignored != 0 && code == m_ignored)
            return;
        m_messages.push_back({sender, code, Bytes(bytes, bytes + length)});
    }
    void OnIpcRequest(cvn_ipc_addr_t, int) override {}

    // The next message; false when none came within the bound (a hang, not a measure).
    bool Next(Message& out)
    {
        return Until([&] {
            std::lock_guard lock(m_lock);
            if (m_messages.empty())
                return false;
            out = m_messages.front();
            m_messages.pop_front();
            return true;
        });
    }
    // The codes received so far, taken.
    std::vector<uint32_t> Take()
    {
        std::lock_guard lock(m_lock);
        std::vector<uint32_t> codes;
        for (const Message& message : m_messages)
            codes.push_back(message.code);
        m_messages.clear();
        return codes;
    }
    bool Empty()
    {
        std::lock_guard lock(m_lock);
        return m_messages.empty();
    }
    // Drops the code from now on (a notice a case does not follow).
    void Ignore(uint32_t code)
    {
        std::lock_guard lock(m_lock);
        m_ignored = code;
    }

private:
    std::mutex m_lock;
    std::deque<Message> m_messages;
    uint32_t m_ignored = 0;
};

// A window of the class keeping each broadcast of the shell-screen notice as "wParam lParam".
inline std::unique_ptr<cvnHost::Window> ScreenNoticeWindow(std::u16string_view className,
                                                           std::vector<std::string>& broadcasts)
{
    const uint32_t notice = cvnHost::RegisterWindowMessage(u"CVN_MSG_SHELL_SCREEN_SHOWN");
    return cvnHost::Window::Create(
        className, [notice, &broadcasts](cvnHost::WindowHandle, uint32_t message, cvnHost::WParam wParam,
                                         cvnHost::LParam lParam) {
            if (message == notice)
                broadcasts.push_back(std::to_string(wParam) + " " + std::to_string(lParam));
            return cvnHost::LResult{0};
        });
}

// The shell application object a case runs in, on the offscreen platform unless one is set.
class ShellAppObject {
protected:
    void CreateShellApp()
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        m_app = std::make_unique<cvnCShellApplication>(m_argc, m_argv);
    }

    int m_argc = 1;
    char m_name[16] = "cvnShellTests";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<cvnCShellApplication> m_app;
};

// A shell application object, the channel's names under a prefix of the case's own (runs and
// cases never meet), the simulated device reset on both ends.
class ShellAppTest : public cvnHostTesting::WindowTest, protected ShellAppObject {
protected:
    void SetUpShellApp(const std::string& tag)
    {
        WindowTest::SetUp();
        CreateShellApp();
        static std::atomic<int> serial{0};
        m_prefix = tag + std::to_string(::getpid()) + "_" + std::to_string(serial++) + "_";
        cvnIpcSetNamePrefix(cvnHost::ToUtf16(m_prefix));
        UnlinkIpc();
        cvnHost::ResetSimulatedDevice();
        cvnHost::ClearDeviceRequests();
    }
    // After the case's own clean-up; the derived TearDown ends with WindowTest::TearDown.
    void TearDownShellApp()
    {
        m_app.reset();
        ::unsetenv(cvnHost::kDeviceSerialVariable);
        UnlinkIpc();
        cvnIpcSetNamePrefix(u"");
        cvnHost::ResetSimulatedDevice();
        cvnHost::ClearDeviceRequests();
    }

    std::string m_prefix;
};

}  // namespace cvnShellIpcTesting
