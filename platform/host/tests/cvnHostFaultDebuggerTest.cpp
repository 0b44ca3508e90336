// A program that ends by a fault has the device's registered debugger started for it.
#include "cvnHostPrograms.h"

#include "cvnHost.h"
#include "cvnHostRegistry.h"
#include "testing/cvnHostPeerProcess.h"
#include "testing/cvnHostTestRoot.h"

#include <gtest/gtest.h>

#include <sys/prctl.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

class HostFaultDebugger : public cvnHostTesting::DeviceRootTest {
protected:
    void SetUp() override
    {
        DeviceRootTest::SetUp();
        // The peer program inside the device root, where programs start from.
        std::filesystem::create_directories(Host("HDD/APP"));
        std::error_code error;
        std::filesystem::create_hard_link(CVN_HOST_PEER, Host("HDD/APP/peer"), error);
        if (error) {
            ASSERT_TRUE(std::filesystem::copy_file(CVN_HOST_PEER, Host("HDD/APP/peer")));
        }
        // The debugger notes each command line it is started with.
        WriteScript("HDD/APP/System/FaultWatch", "echo \"$1\" >> \"$CVN_DEVICE_ROOT/debugged.txt\"\n");
        ASSERT_TRUE(cvnHost::RegistrySetString(cvnHost::RegistryRoot::LocalMachine, u"Debug", u"JITDebugger",
                                               u"\\HDD\\APP\\System\\FaultWatch.exe"));
    }

    void WriteScript(const std::string& relative, const std::string& body)
    {
        WriteHost(relative, "#!/bin/sh\n" + body);
        ASSERT_EQ(::chmod(Host(relative).c_str(), 0700), 0);
    }

    // Starts the peer ending as told; the program object is kept but never asked.
    std::shared_ptr<cvnHost::Program> StartPeer(const char16_t* how)
    {
        return cvnHost::Program::Start(u"\\HDD\\APP\\peer", {u"end", how}, u"");
    }

    static std::string Line(uint32_t processId)
    {
        char line[16];
        std::snprintf(line, sizeof line, "0x%08X\n", processId);
        return line;
    }

    // Waits until the debugger noted the line.
    bool Debugged(const std::string& line)
    {
        return cvnHostTesting::Eventually([&] { return ReadHost("debugged.txt").find(line) != std::string::npos; });
    }
};

TEST_F(HostFaultDebugger, EachFaultSignalStartsTheRegisteredDebuggerWithTheProcessId)
{
    for (const char16_t* fault : {u"SEGV", u"BUS", u"ILL", u"FPE", u"ABRT"}) {
        SCOPED_TRACE(cvnHost::ToUtf8(fault));
        const std::shared_ptr<cvnHost::Program> program = StartPeer(fault);
        ASSERT_NE(program, nullptr);
        // Nobody asks about the program: its end alone starts the debugger.
        EXPECT_TRUE(Debugged(Line(program->ProcessId())));
        EXPECT_EQ(program->ExitCode(), -1);
    }
}

TEST_F(HostFaultDebugger, ANormalEndOrAKillStartsNothing)
{
    for (const char16_t* how : {u"exit", u"TERM", u"KILL"}) {
        SCOPED_TRACE(cvnHost::ToUtf8(how));
        const std::shared_ptr<cvnHost::Program> program = StartPeer(how);
        ASSERT_NE(program, nullptr);
        ASSERT_TRUE(program->Wait(20000));
    }
    // A fault after them: once its line is there, a debugger started before it would have
    // noted its own line first.
    const std::shared_ptr<cvnHost::Program> fault = StartPeer(u"SEGV");
    ASSERT_NE(fault, nullptr);
    ASSERT_TRUE(Debugged(Line(fault->ProcessId())));
    EXPECT_EQ(ReadHost("debugged.txt"), Line(fault->ProcessId()));
}

TEST_F(HostFaultDebugger, ADebuggerPathLeavingTheDeviceRootIsRefused)
{
    // A program outside the root that would mark its start inside it.
    const std::string outside = root_ + ".outside";
    {
        std::ofstream(outside) << "#!/bin/sh\ntouch \"$CVN_DEVICE_ROOT/escaped\"\n";
    }
    ASSERT_EQ(::chmod(outside.c_str(), 0700), 0);
    std::filesystem::create_symlink(outside, Host("HDD/APP/link"));
    const std::string name = std::filesystem::path(outside).filename().string();
    const std::u16string refused[] = {
        cvnHost::ToUtf16(outside),                        // a host path: read below the root
        u"\\HDD\\..\\..\\" + cvnHost::ToUtf16(name),  // up and out
        u"\\HDD\\APP\\link",                          // a link leading out
        u"\\HDD\\APP\\missing.exe",
        u"",
    };
    for (const std::u16string& path : refused) {
        SCOPED_TRACE(cvnHost::ToUtf8(path));
        ASSERT_TRUE(cvnHost::RegistrySetString(cvnHost::RegistryRoot::LocalMachine, u"Debug", u"JITDebugger", path));
        const std::shared_ptr<cvnHost::Program> program = StartPeer(u"SEGV");
        ASSERT_NE(program, nullptr);
        ASSERT_TRUE(program->Wait(20000));
    }
    // The registered debugger again, for a fault that is noted.
    ASSERT_TRUE(cvnHost::RegistrySetString(cvnHost::RegistryRoot::LocalMachine, u"Debug", u"JITDebugger",
                                           u"\\HDD\\APP\\System\\FaultWatch"));
    const std::shared_ptr<cvnHost::Program> fault = StartPeer(u"ABRT");
    ASSERT_NE(fault, nullptr);
    ASSERT_TRUE(Debugged(Line(fault->ProcessId())));
    std::filesystem::remove(outside);
    EXPECT_FALSE(ExistsHost("escaped"));
    EXPECT_EQ(ReadHost("debugged.txt"), Line(fault->ProcessId()));
}

// A program nobody's object answers for any more, the detached program whose object has gone and
// the one its starter left behind, is reaped by an adopter, and its fault reported; a program
// whose object lives is left to that object.
TEST_F(HostFaultDebugger, AnAdopterReportsTheFaultsOfTheProgramsItAdopted)
{
    // Faults once "go" is there; its starter leaves it behind and ends.
    WriteScript("HDD/APP/crasher", "while [ ! -e \"$CVN_DEVICE_ROOT/go\" ]; do sleep 0.02; done\nkill -SEGV $$\n");
    WriteScript("HDD/APP/starter",
                "\"$CVN_DEVICE_ROOT/HDD/APP/crasher\" &\necho $! > \"$CVN_DEVICE_ROOT/left.pid\"\n");
    WriteScript("HDD/APP/waiter", "while [ ! -e \"$CVN_DEVICE_ROOT/done\" ]; do sleep 0.02; done\n");
    ASSERT_TRUE(cvnHost::AdoptOrphanedPrograms());

    std::shared_ptr<cvnHost::Program> detached = cvnHost::StartProgram(u"\\HDD\\APP\\crasher", u"");
    ASSERT_NE(detached, nullptr);
    const uint32_t detachedId = detached->ProcessId();
    detached->Detach();
    detached.reset();
    const std::shared_ptr<cvnHost::Program> starter = cvnHost::StartProgram(u"\\HDD\\APP\\starter", u"");
    ASSERT_NE(starter, nullptr);
    ASSERT_TRUE(starter->Wait(20000));
    ASSERT_TRUE(cvnHostTesting::Eventually([&] { return !ReadHost("left.pid").empty(); }));
    const uint32_t leftId = static_cast<uint32_t>(std::stoul(ReadHost("left.pid")));
    const std::shared_ptr<cvnHost::Program> owned = cvnHost::StartProgram(u"\\HDD\\APP\\waiter", u"");
    ASSERT_NE(owned, nullptr);

    EXPECT_FALSE(cvnHost::ReapAdoptedPrograms(0)) << "both still run";
    WriteHost("go", "");
    EXPECT_TRUE(cvnHost::ReapAdoptedPrograms(20000));
    EXPECT_TRUE(Debugged(Line(detachedId)));
    EXPECT_TRUE(Debugged(Line(leftId)));
    EXPECT_TRUE(owned->Running()) << "left to its object";
    WriteHost("done", "");
    EXPECT_TRUE(owned->Wait(20000));
    // The other tests of this program leave nothing to this one.
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 0), 0);
}

}  // namespace
