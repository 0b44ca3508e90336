// A program bound to the one that started it ends once that one has ended: asked to stop, or
// at once when bound outright.
#include "cvnHostProgram.h"

#include <gtest/gtest.h>

#include <cerrno>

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
                RunGrandchild(pipe[1], toParent[1], c.outright);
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
