// Programs that tests start and wait for (a tool, a second instance of a program), started
// with posix_spawn. Not QProcess: it starts children with clone(CLONE_VM | CLONE_VFORK), which
// ThreadSanitizer takes for a fork, so that its child-side bookkeeping runs on the starting
// thread's own state; from then on it no longer sees that thread's locks and reports their
// correct use as races. glibc's posix_spawn clones on its own, out of the sanitizer's sight.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

namespace cvnHostTesting {

// Where a child's output goes: the test's own, or kept for Output() (its standard output
// alone, or both streams).
enum class ChildChannels { kForwarded, kOutput, kMerged };

struct ChildOptions {
    std::vector<std::pair<std::string, std::string>> set;  // variables given, replacing the test's
    std::vector<std::string> unset;                        // variables left out
    ChildChannels channels = ChildChannels::kForwarded;
};

class ChildProcess {
public:
    // Starts the program (a bare name is looked up on PATH) with the arguments.
    ChildProcess(const std::string& program, const std::vector<std::string>& args, const ChildOptions& options = {})
    {
        std::vector<std::string> words{program};
        words.insert(words.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);

        std::vector<std::string> variables;
        for (char** variable = environ; *variable != nullptr; ++variable) {
            const std::string entry(*variable);
            const std::string name = entry.substr(0, entry.find('='));
            const auto named = [&name](const std::string& other) { return other == name; };
            const bool replaced = std::any_of(options.set.begin(), options.set.end(),
                                              [&](const auto& given) { return named(given.first); });
            if (!replaced && std::none_of(options.unset.begin(), options.unset.end(), named))
                variables.push_back(entry);
        }
        for (const auto& [name, value] : options.set)
            variables.push_back(name + "=" + value);
        std::vector<char*> envp;
        for (std::string& variable : variables)
            envp.push_back(variable.data());
        envp.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        int pipe[2] = {-1, -1};
        if (options.channels != ChildChannels::kForwarded) {
            if (::pipe2(pipe, O_CLOEXEC) != 0) {
                posix_spawn_file_actions_destroy(&actions);
                return;
            }
            posix_spawn_file_actions_adddup2(&actions, pipe[1], STDOUT_FILENO);
            if (options.channels == ChildChannels::kMerged)
                posix_spawn_file_actions_adddup2(&actions, pipe[1], STDERR_FILENO);
        }
        if (::posix_spawnp(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        if (pipe[1] >= 0)
            ::close(pipe[1]);
        output_ = pipe[0];
        if (output_ >= 0)
            ::fcntl(output_, F_SETFL, ::fcntl(output_, F_GETFL) | O_NONBLOCK);
    }
    ChildProcess(const std::string& program, const std::vector<std::string>& args, ChildChannels channels)
        : ChildProcess(program, args, ChildOptions{{}, {}, channels})
    {
    }
    ~ChildProcess()
    {
        Kill();
        if (output_ >= 0)
            ::close(output_);
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return started_ || pid_ > 0; }
    pid_t Pid() const { return pid_; }

    // True while the child has not ended (it is reaped once it has).
    bool Running()
    {
        Drain();
        if (pid_ <= 0)
            return false;
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) != pid_)
            return true;
        Ended(status);
        return false;
    }

    // Waits for the end, reading its output meanwhile; false when it did not end within the
    // bound (it runs on then) or never started.
    bool WaitForEnd(std::chrono::milliseconds bound = std::chrono::seconds(60))
    {
        const auto end = std::chrono::steady_clock::now() + bound;
        while (Running()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            if (output_ >= 0) {
                pollfd ready{output_, POLLIN, 0};
                ::poll(&ready, 1, 10);
            } else {
                ::usleep(2000);
            }
        }
        return ended_;
    }

    // After the end: whether the child exited (not killed by a signal), and its exit code.
    bool ExitedNormally() const { return ended_ && WIFEXITED(status_); }
    int ExitCode() const { return ExitedNormally() ? WEXITSTATUS(status_) : -1; }
    // What the child wrote to the kept channels so far.
    const std::string& Output()
    {
        Drain();
        return text_;
    }
    // The kept channels' read end, for a poll beside other sources (-1 without).
    int OutputFd() const { return output_; }
    // True once every writer of the kept channels closed them: the child and what it started.
    bool OutputClosed()
    {
        Drain();
        return closed_;
    }

    // A stop request (SIGTERM), or any other signal.
    bool Signal(int signal = SIGTERM) const { return pid_ > 0 && ::kill(pid_, signal) == 0; }

    // SIGKILL and reap: the child gets no chance to clean up.
    void Kill()
    {
        if (pid_ <= 0)
            return;
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        Ended(status);
    }

private:
    void Ended(int status)
    {
        Drain();
        status_ = status;
        ended_ = true;
        started_ = true;
        pid_ = -1;
    }
    void Drain()
    {
        if (output_ < 0 || closed_)
            return;
        char buffer[4096];
        for (;;) {
            const ssize_t got = ::read(output_, buffer, sizeof buffer);
            if (got <= 0) {
                closed_ = got == 0;
                return;
            }
            text_.append(buffer, static_cast<size_t>(got));
        }
    }

    pid_t pid_ = -1;
    int output_ = -1;
    int status_ = 0;
    bool ended_ = false;
    bool started_ = false;
    bool closed_ = false;
    std::string text_;
};

// Runs the program to its end, as a test's tool: its exit code, or -1 when it did not start,
// ended by a signal or outlasted the bound (it is killed then).
inline int RunToEnd(const std::string& program, const std::vector<std::string>& args,
                    std::chrono::milliseconds bound = std::chrono::seconds(120))
{
    ChildProcess child(program, args);
    if (!child.Started() || !child.WaitForEnd(bound))
        return -1;
    return child.ExitCode();
}

}  // namespace cvnHostTesting
