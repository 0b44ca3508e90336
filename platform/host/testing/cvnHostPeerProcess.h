// A second program for tests that need two real processes: the peer (cvnHostPeer) started
// with a command line, killed or waited for, and never left behind.
#pragma once

#include "cvnHostProgram.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace cvnHostTesting {

// Polls until the condition holds; the bound only keeps a broken test from hanging.
template <class Condition>
bool Eventually(Condition condition, std::chrono::milliseconds bound = std::chrono::seconds(20))
{
    const auto end = std::chrono::steady_clock::now() + bound;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// The environment variable that gives the peer its parent's process id.
constexpr const char kPeerParentVariable[] = "CVN_HOST_PEER_PARENT";

// In a peer program, first: it dies with the test that started it, since a test that ends
// without killing its peer (a crash, a sanitizer report) would leave it holding locks and the
// runner's output. False when the test went before the request took effect (the peer has
// another parent then).
inline bool BindPeerToParent()
{
    const char* parent = std::getenv(kPeerParentVariable);
    if (parent == nullptr)
        return true;
    return cvnHost::EndWithParent(true) && std::strtol(parent, nullptr, 10) == ::getppid();
}

class PeerProcess {
public:
    // Starts the peer program at path with the arguments. The peer dies with the thread that
    // starts it (a test that crashes cannot kill it), so start it from the test's own thread.
    PeerProcess(const std::string& path, std::vector<std::string> args)
    {
        args.insert(args.begin(), path);
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        std::string parent = std::string(kPeerParentVariable) + "=" + std::to_string(::getpid());
        std::vector<char*> envp;
        for (char** variable = environ; *variable != nullptr; ++variable)
            envp.push_back(*variable);
        envp.push_back(parent.data());
        envp.push_back(nullptr);
        if (::posix_spawn(&pid_, path.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0)
            pid_ = -1;
    }
    ~PeerProcess() { Kill(); }
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;

    bool Started() const { return pid_ > 0; }
    pid_t Pid() const { return pid_; }

    // The exit code, or -1 when the peer ended by a signal or did not end within the bound
    // (it is killed then).
    int Wait(std::chrono::milliseconds bound = std::chrono::seconds(20))
    {
        if (pid_ <= 0)
            return -1;
        int status = 0;
        const bool ended = Eventually([&] { return ::waitpid(pid_, &status, WNOHANG) == pid_; }, bound);
        if (!ended) {
            Kill();
            return -1;
        }
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // True while the peer has not ended.
    bool Running()
    {
        if (pid_ <= 0)
            return false;
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return false;
        }
        return true;
    }

    // SIGKILL and reap: the peer gets no chance to clean up.
    void Kill()
    {
        if (pid_ <= 0)
            return;
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
};

}  // namespace cvnHostTesting
