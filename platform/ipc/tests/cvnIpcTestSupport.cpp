#include "cvnIpcTestSupport.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

#include "cvnHost.h"
#include "cvnHostShared.h"
#include "cvnIpcSupport.h"

#ifndef CVN_IPC_TEST_PEER
#error "CVN_IPC_TEST_PEER names the peer program"
#endif

void cvnIpcIsolatedTest::SetUp()
{
    static std::atomic<int> serial{0};
    m_prefix = "cvnIpcT" + std::to_string(::getpid()) + "_" + std::to_string(serial++) + "_";
    cvnIpcSetNamePrefix(cvnHost::ToUtf16(m_prefix));
    UnlinkAll();
}

void cvnIpcIsolatedTest::TearDown()
{
    UnlinkAll();
    cvnIpcSetNamePrefix(u"");
}

void cvnIpcIsolatedTest::UnlinkAll()
{
    cvnHost::SharedSegment::Unlink(cvnIpcObjectName(CVN_IPC_SH_KEY));
    cvnHost::NamedMutex::Unlink(cvnIpcObjectName(CVN_IPC_SH_LOCK));
    for (std::u16string_view event : {CVN_IPC_SH_PKT_DTR_KEY, CVN_IPC_SH_PKT_CTS_KEY, CVN_IPC_SH_PKT_RTS_KEY})
        cvnHost::NamedEvent::Unlink(cvnIpcObjectName(event));
}

cvnIpcTestPeer::cvnIpcTestPeer(const std::string& prefix, const std::vector<std::string>& args)
{
    std::vector<std::string> all{CVN_IPC_TEST_PEER, prefix};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : all)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    int toPeer[2];
    int fromPeer[2];
    if (::pipe2(toPeer, O_CLOEXEC) != 0)
        return;
    if (::pipe2(fromPeer, O_CLOEXEC) != 0) {
        ::close(toPeer[0]);
        ::close(toPeer[1]);
        return;
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Only async-signal-safe calls until exec.
        ::dup2(toPeer[0], 0);
        ::dup2(fromPeer[1], 1);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(toPeer[0]);
    ::close(fromPeer[1]);
    if (pid < 0) {
        ::close(toPeer[1]);
        ::close(fromPeer[0]);
        return;
    }
    m_pid = pid;
    m_in = toPeer[1];
    m_out = fromPeer[0];
}

cvnIpcTestPeer::~cvnIpcTestPeer()
{
    if (m_pid > 0)
        Quit();
    if (m_in >= 0)
        ::close(m_in);
    if (m_out >= 0)
        ::close(m_out);
}

std::string cvnIpcTestPeer::ReadLine(int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const size_t end = m_buffer.find('\n');
        if (end != std::string::npos) {
            std::string line = m_buffer.substr(0, end);
            m_buffer.erase(0, end + 1);
            return line;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (m_out < 0 || left.count() <= 0)
            return {};
        pollfd fd{m_out, POLLIN, 0};
        if (::poll(&fd, 1, static_cast<int>(left.count())) <= 0)
            continue;
        char chunk[4096];
        const ssize_t n = ::read(m_out, chunk, sizeof chunk);
        if (n <= 0)
            return {};
        m_buffer.append(chunk, static_cast<size_t>(n));
    }
}

bool cvnIpcTestPeer::WaitFor(const std::string& line, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        const std::string got = ReadLine(static_cast<int>(left.count()));
        if (got == line)
            return true;
        if (got.empty() && m_buffer.empty())
            return false;
    }
}

void cvnIpcTestPeer::Write(const std::string& line)
{
    if (m_in < 0)
        return;
    const std::string text = line + "\n";
    [[maybe_unused]] const ssize_t n = ::write(m_in, text.data(), text.size());
}

void cvnIpcTestPeer::Kill()
{
    if (m_pid <= 0)
        return;
    ::kill(m_pid, SIGKILL);
    ::waitpid(m_pid, nullptr, 0);
    m_pid = -1;
}

int cvnIpcTestPeer::Quit()
{
    if (m_pid <= 0)
        return -1;
    Write("quit");
    for (int i = 0; i < 1000; ++i) {  // up to 10 s
        int status = 0;
        if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        ::usleep(10000);
    }
    Kill();
    return -1;
}

cvnIpcDebugCapture::cvnIpcDebugCapture()
{
    cvnHost::SetDebugSink([this](std::u16string_view text) {
        std::lock_guard lock(m_lock);
        m_text += cvnHost::ToUtf8(text);
        m_changed.notify_all();
    });
}

cvnIpcDebugCapture::~cvnIpcDebugCapture()
{
    cvnHost::SetDebugSink(nullptr);
}

bool cvnIpcDebugCapture::Contains(const std::string& text)
{
    std::lock_guard lock(m_lock);
    return m_text.find(text) != std::string::npos;
}

size_t cvnIpcDebugCapture::Count(const std::string& text)
{
    std::lock_guard lock(m_lock);
    size_t count = 0;
    for (size_t at = m_text.find(text); at != std::string::npos; at = m_text.find(text, at + text.size()))
        ++count;
    return count;
}

bool cvnIpcDebugCapture::WaitFor(const std::string& text, int timeoutMs)
{
    std::unique_lock lock(m_lock);
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                              [&] { return m_text.find(text) != std::string::npos; });
}

cvnIpcTestDeadline::cvnIpcTestDeadline(uint32_t timeoutMs) : m_event(cvnIpcCreateLocalEvent(true, false))
{
    m_thread = std::thread([this, timeoutMs] {
        std::unique_lock lock(m_lock);
        if (!m_cancel.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return m_done; }))
            cvnOS_SetEvent(m_event);
    });
}

cvnIpcTestDeadline::~cvnIpcTestDeadline()
{
    {
        std::lock_guard lock(m_lock);
        m_done = true;
    }
    m_cancel.notify_all();
    m_thread.join();
    cvnOS_CloseEvent(m_event);
}

std::string cvnIpcHex(uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", value);
    return text;
}

std::vector<uint8_t> cvnIpcPattern(uint32_t length, uint8_t seed, uint8_t first)
{
    std::vector<uint8_t> bytes(length);
    for (uint32_t i = 0; i < length; ++i)
        bytes[i] = static_cast<uint8_t>(seed + i * 7 + (i >> 8));
    if (length > 0 && first != 0)
        bytes[0] = first;
    return bytes;
}
