// A program bound to the one that started it ends once that one has ended: asked to stop, or
// at once when bound outright.
#include "cvnHostProgram.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kBoundMs = 20000;
constexpr char kReady = 'r';
constexpr char kStopHeard = 's';
constexpr char kNoStop = 'n';

// In the grandchild: binds, reports ready, then reports whether a stop request came.
[[noreturn]] void RunGrandchild(int out, int parentOut, bool outright)
{
    const int stop = cvnHost::StopRequestFd();
    const char bound = cvnHost::EndWithParent(outright) && stop >= 0 ? kReady : kNoStop;
    (void)::write(out, &bound, 1);
    (void)::write(parentOut, &bound, 1);
    pollfd wait{stop, POLLIN, 0};
    int ready = -1;
    do {
        // The stop signal itself interrupts the poll.
        ready = ::poll(&wait, 1, kBoundMs);
    } while (ready < 0 && errno == EINTR);
    const char result = ready == 1 ? kStopHeard : kNoStop;
    (void)::write(out, &result, 1);
    ::_exit(0);
}

// The grandchild runs as this program started afresh (this test alone, told its pipes in the
// environment): the child of a forked threaded process is no place for a signal handler under
// ThreadSanitizer, which holds the signal back there for good.
constexpr char kOutVariable[] = "CVN_END_WITH_PARENT_OUT";
constexpr char kParentOutVariable[] = "CVN_END_WITH_PARENT_PARENT_OUT";
constexpr char kOutrightVariable[] = "CVN_END_WITH_PARENT_OUTRIGHT";

[[noreturn]] void StartGrandchild(int out, int parentOut, bool outright)
{
    ::setenv(kOutVariable, std::to_string(out).c_str(), 1);
    ::setenv(kParentOutVariable, std::to_string(parentOut).c_str(), 1);
    ::setenv(kOutrightVariable, outright ? "1" : "0", 1);
    const int quiet = ::open("/dev/null", O_WRONLY);
    if (quiet >= 0)
        ::dup2(quiet, STDOUT_FILENO);
    ::execl("/proc/self/exe", "/proc/self/exe", "--gtest_filter=HostEndWithParent.*", static_cast<char*>(nullptr));
    const char failed = kNoStop;
    (void)::write(out, &failed, 1);
    (void)::write(parentOut, &failed, 1);
    ::_exit(1);
}

// Reads one byte within the bound; 0 at the end of the pipe or past the bound.
char ReadByte(int in)
{
    pollfd wait{in, POLLIN, 0};
    char byte = 0;
    if (::poll(&wait, 1, kBoundMs) != 1 || ::read(in, &byte, 1) != 1)
        return 0;
    return byte;
}

TEST(HostEndWithParent, TheBoundProgramEndsWithItsParent)
{
    if (const char* out = std::getenv(kOutVariable)) {
        const char* parentOut = std::getenv(kParentOutVariable);
        const char* outright = std::getenv(kOutrightVariable);
        RunGrandchild(std::atoi(out), parentOut != nullptr ? std::atoi(parentOut) : -1,
                      outright != nullptr && outright[0] == '1');
    }
    struct Case {
        bool outright;
        char after;   // what the grandchild reports once its parent is gone; 0: nothing, it was killed
    };
    for (const Case c : {Case{false, kStopHeard}, Case{true, 0}}) {
        SCOPED_TRACE(c.outright ? "outright" : "asked to stop");
        int pipe[2];
        int toParent[2];
        ASSERT_EQ(::pipe(pipe), 0);
        ASSERT_EQ(::pipe(toParent), 0);
        const pid_t parent = ::fork();
        ASSERT_GE(parent, 0);
        if (parent == 0) {
            ::close(pipe[0]);
            const pid_t child = ::fork();
            if (child == 0)
                StartGrandchild(pipe[1], toParent[1], c.outright);
            // The parent ends only once its child is bound.
            ::_exit(child > 0 && ReadByte(toParent[0]) == kReady ? 0 : 1);
        }
        ::close(pipe[1]);
        ::close(toParent[0]);
        ::close(toParent[1]);
        EXPECT_EQ(ReadByte(pipe[0]), kReady);
        int status = 0;
        ASSERT_EQ(::waitpid(parent, &status, 0), parent);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        EXPECT_EQ(ReadByte(pipe[0]), c.after);
        ::close(pipe[0]);
    }
}

}  // namespace
