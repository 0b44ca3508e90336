// Request-to-answer latency of the IPC between two processes: the application's client sends
// a message to the shell's address, a second process (this program started again with
// --ipc-peer) answers the sender with the same message, and the time until the answer
// reaches the consumer here is one iteration. Payloads from a few bytes to the largest a
// message can carry.
//
// Each also reports the processor time both of its processes spent per round trip
// ("cpu_us_per_trip"): the IPC's threads look for their next packet a little while before
// they sleep, and that must stay a small, bounded cost beside the socket pair's.
//
// The run uses shared objects of its own (a name prefix with the process id) and removes them.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <mutex>
#include <string>
#include <vector>

#include "cvnBCIpcConsumer.h"
#include "cvnBenchRatios.h"
#include "cvnCIpcClient.h"
#include "cvnHost.h"
#include "cvnHostShared.h"
#include "cvnIpcSupport.h"
#include "cvnTRefPtr.h"

namespace {

constexpr uint32_t kCode = 3;
constexpr uint32_t kLargestPayload = 32768 - 28;

// The peer: answers every message of kCode to its sender, until its input closes.
class Echo : public cvnBCIpcConsumer {
public:
    explicit Echo(cvnCIpcClient& client) : m_client(client) {}
    void OnIpcMessage(cvn_ipc_addr_t sender, uint32_t code, uint32_t length, const void* payload) override
    {
        if (code == kCode)
            m_client.SendMessage(sender, code, payload, length);
    }
    void OnIpcRequest(cvn_ipc_addr_t, int) override {}

private:
    cvnCIpcClient& m_client;
};

int RunPeer()
{
    cvnCIpcClient client;
    if (!client.Connect(1, CVN_IPC_ADDR_SHELL))
        return 3;
    cvnTRefPtr<Echo> echo(new Echo(client));
    client.RegisterConsumer(kCode, echo.Get());
    std::puts("ready");
    std::fflush(stdout);
    std::string line;
    while (std::getline(std::cin, line)) {
    }
    client.Disconnect();
    return 0;
}

// Counts the answers that arrive.
class Answers : public cvnBCIpcConsumer {
public:
    void OnIpcMessage(cvn_ipc_addr_t, uint32_t code, uint32_t, const void*) override
    {
        if (code != kCode)
            return;
        std::lock_guard lock(m_lock);
        ++m_count;
        m_arrived.notify_one();
    }
    void OnIpcRequest(cvn_ipc_addr_t, int) override {}
    bool WaitFor(uint64_t count)
    {
        std::unique_lock lock(m_lock);
        return m_arrived.wait_for(lock, std::chrono::seconds(10), [&] { return m_count >= count; });
    }
    uint64_t Count()
    {
        std::lock_guard lock(m_lock);
        return m_count;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_arrived;
    uint64_t m_count = 0;
};

// Processor time of this process and of the peer, in ns; 0 for a peer whose clock is not known.
uint64_t CpuNs(pid_t peer)
{
    const auto read = [](clockid_t clock) -> uint64_t {
        timespec now {};
        if (::clock_gettime(clock, &now) != 0)
            return 0;
        return static_cast<uint64_t>(now.tv_sec) * 1000000000u + static_cast<uint64_t>(now.tv_nsec);
    };
    clockid_t peerClock;
    const uint64_t theirs = peer > 0 && ::clock_getcpuclockid(peer, &peerClock) == 0 ? read(peerClock) : 0;
    return read(CLOCK_PROCESS_CPUTIME_ID) + theirs;
}

void ReportCpu(benchmark::State& state, uint64_t startNs, pid_t peer)
{
    if (state.iterations() == 0)
        return;
    const double spent = static_cast<double>(CpuNs(peer) - startNs) / 1000.0;
    state.counters["cpu_us_per_trip"] = spent / static_cast<double>(state.iterations());
}

struct Session {
    pid_t peer = -1;
    int peerInput = -1;
    cvnCIpcClient client;
    cvnTRefPtr<Answers> answers;
};
Session* g_session = nullptr;

bool StartPeer(Session& session, const std::string& prefix)
{
    int toPeer[2];
    int fromPeer[2];
    if (::pipe2(toPeer, O_CLOEXEC) != 0 || ::pipe2(fromPeer, O_CLOEXEC) != 0)
        return false;
    std::string self = "/proc/self/exe";
    std::string flag = "--ipc-peer";
    std::string name = prefix;
    char* argv[] = {self.data(), flag.data(), name.data(), nullptr};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(toPeer[0], 0);
        ::dup2(fromPeer[1], 1);
        ::execv(argv[0], argv);
        ::_exit(127);
    }
    ::close(toPeer[0]);
    ::close(fromPeer[1]);
    if (pid < 0)
        return false;
    session.peer = pid;
    session.peerInput = toPeer[1];
    // Wait for "ready".
    std::string text;
    pollfd fd{fromPeer[0], POLLIN, 0};
    while (text.find("ready\n") == std::string::npos && ::poll(&fd, 1, 10000) > 0) {
        char chunk[64];
        const ssize_t n = ::read(fromPeer[0], chunk, sizeof chunk);
        if (n <= 0)
            break;
        text.append(chunk, static_cast<size_t>(n));
    }
    ::close(fromPeer[0]);
    return text.find("ready\n") != std::string::npos;
}

void StopPeer(Session& session)
{
    if (session.peerInput >= 0)
        ::close(session.peerInput);
    if (session.peer > 0 && ::waitpid(session.peer, nullptr, 0) != session.peer)
        ::kill(session.peer, SIGKILL);
}

void UnlinkAll()
{
    cvnHost::SharedSegment::Unlink(cvnIpcObjectName(CVN_IPC_SH_KEY));
    cvnHost::NamedMutex::Unlink(cvnIpcObjectName(CVN_IPC_SH_LOCK));
    for (std::u16string_view event : {CVN_IPC_SH_PKT_DTR_KEY, CVN_IPC_SH_PKT_CTS_KEY, CVN_IPC_SH_PKT_RTS_KEY})
        cvnHost::NamedEvent::Unlink(cvnIpcObjectName(event));
}

void BM_RequestToAnswer(benchmark::State& state)
{
    Session& session = *g_session;
    const std::vector<uint8_t> payload(static_cast<size_t>(state.range(0)), 0x5A);
    uint64_t expected = session.answers->Count();
    const uint64_t cpuStart = CpuNs(session.peer);
    for (auto _ : state) {
        if (!session.client.SendMessage(CVN_IPC_ADDR_SHELL, kCode, payload.data(), uint32_t(payload.size())) ||
            !session.answers->WaitFor(++expected)) {
            state.SkipWithError("no answer within 10 s");
            break;
        }
    }
    ReportCpu(state, cpuStart, session.peer);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0) * 2);
}
BENCHMARK(BM_RequestToAnswer)->Arg(4)->Arg(128)->Arg(1024)->Arg(8192)->Arg(kLargestPayload)->UseRealTime();

// The socket pair's echo, started before the IPC client has threads.
struct SocketPeer {
    pid_t pid = -1;
    int fd = -1;
};
SocketPeer g_socketPeer;

bool StartSocketPeer()
{
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, fds) != 0)
        return false;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        static uint8_t buffer[kLargestPayload];
        for (;;) {
            const ssize_t n = ::read(fds[1], buffer, sizeof buffer);
            if (n <= 0 || ::write(fds[1], buffer, static_cast<size_t>(n)) != n)
                ::_exit(0);
        }
    }
    ::close(fds[1]);
    if (pid < 0) {
        ::close(fds[0]);
        return false;
    }
    g_socketPeer = {pid, fds[0]};
    return true;
}

void StopSocketPeer()
{
    if (g_socketPeer.fd >= 0)
        ::close(g_socketPeer.fd);
    if (g_socketPeer.pid > 0)
        ::waitpid(g_socketPeer.pid, nullptr, 0);
}

void BM_SocketPairRoundTrip(benchmark::State& state)
{
    std::vector<uint8_t> payload(static_cast<size_t>(state.range(0)), 0x5A);
    std::vector<uint8_t> answer(payload.size());
    const uint64_t cpuStart = CpuNs(g_socketPeer.pid);
    for (auto _ : state) {
        if (::write(g_socketPeer.fd, payload.data(), payload.size()) != static_cast<ssize_t>(payload.size()) ||
            ::read(g_socketPeer.fd, answer.data(), answer.size()) != static_cast<ssize_t>(answer.size())) {
            state.SkipWithError("the socket peer did not answer");
            break;
        }
    }
    ReportCpu(state, cpuStart, g_socketPeer.pid);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0) * 2);
}
BENCHMARK(BM_SocketPairRoundTrip)->Arg(4)->Arg(128)->Arg(1024)->Arg(8192)->Arg(kLargestPayload)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    if (argc >= 3 && std::strcmp(argv[1], "--ipc-peer") == 0) {
        cvnIpcSetNamePrefix(cvnHost::ToUtf16(argv[2]));
        return RunPeer();
    }
    if (!StartSocketPeer()) {
        std::fprintf(stderr, "cvnIpcBench: the socket peer did not start\n");
        return 1;
    }
    const std::string prefix = "cvnIpcBench" + std::to_string(::getpid()) + "_";
    cvnIpcSetNamePrefix(cvnHost::ToUtf16(prefix));
    UnlinkAll();

    Session session;
    g_session = &session;
    session.answers = new Answers;
    int result = 1;
    if (session.client.Connect(1000, CVN_IPC_ADDR_APPLICATION)) {
        session.client.RegisterConsumer(kCode, session.answers.Get());
        if (StartPeer(session, prefix)) {
            // Repetitions of the two sides interleaved by default: the machine's load drifts
            // during a run, and both sides of a ratio should see the same drift. A flag given
            // on the command line comes later and wins.
            std::string interleave = "--benchmark_enable_random_interleaving=true";
            std::vector<char*> args(argv, argv + argc);
            args.insert(args.begin() + 1, interleave.data());
            int count = static_cast<int>(args.size());
            args.push_back(nullptr);
            result = cvnRunBenchmarksWithRatios(count, args.data(), {
                {"IPC round trip / socket pair, 4 B", "BM_RequestToAnswer/4/", "BM_SocketPairRoundTrip/4/"},
                {"IPC round trip / socket pair, 128 B", "BM_RequestToAnswer/128/", "BM_SocketPairRoundTrip/128/"},
                {"IPC round trip / socket pair, 1 KB", "BM_RequestToAnswer/1024/", "BM_SocketPairRoundTrip/1024/"},
                {"IPC round trip / socket pair, 8 KB", "BM_RequestToAnswer/8192/", "BM_SocketPairRoundTrip/8192/"},
                {"IPC round trip / socket pair, 32 KB", "BM_RequestToAnswer/32740/", "BM_SocketPairRoundTrip/32740/"},
            });
        } else {
            std::fprintf(stderr, "cvnIpcBench: the peer did not start\n");
        }
    }
    session.client.Disconnect();
    StopPeer(session);
    StopSocketPeer();
    UnlinkAll();
    return result;
}
