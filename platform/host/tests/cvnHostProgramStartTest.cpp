// Starting a device program from one command line.
#include "cvnHostPrograms.h"

#include "cvnHost.h"
#include "testing/cvnHostTestRoot.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

class HostProgramStart : public cvnHostTesting::DeviceRootTest {
protected:
    // A program that writes its argument count, its arguments and its device root.
    void WriteProgram(const std::string& relative, mode_t mode = 0700)
    {
        WriteHost(relative, "#!/bin/sh\n"
                            "{ echo \"$#\"; for a in \"$@\"; do echo \"[$a]\"; done; echo \"$CVN_DEVICE_ROOT\"; } "
                            "> \"$CVN_DEVICE_ROOT/out.txt\"\n");
        ASSERT_EQ(::chmod(Host(relative).c_str(), mode), 0);
    }
};

TEST_F(HostProgramStart, TheCommandLineIsOneArgumentAndTheDeviceRootIsPassedOn)
{
    WriteProgram("HDD/APP/Media/Photos");
    // Another root in the environment must not win over this process's own.
    ::setenv(cvnHost::kDeviceRootVariable, "/nonexistent", 1);
    const std::u16string commandLine = u"3,1,0,22,240,356 ; touch injected $(touch injected2) \"q\"";
    std::shared_ptr<cvnHost::Program> program = cvnHost::StartProgram(u"\\hdd\\app\\media\\Photos.exe", commandLine);
    ::unsetenv(cvnHost::kDeviceRootVariable);
    ASSERT_NE(program, nullptr);
    ASSERT_TRUE(program->Wait(20000));
    EXPECT_EQ(program->ExitCode(), 0);
    EXPECT_EQ(ReadHost("out.txt"), "1\n[" + cvnHost::ToUtf8(commandLine) + "]\n" + root_ + "\n");
    EXPECT_FALSE(ExistsHost("injected"));
    EXPECT_FALSE(ExistsHost("injected2"));

    // An empty command line is still one (empty) argument.
    program = cvnHost::StartProgram(u"\\HDD\\APP\\Media\\Photos", u"");
    ASSERT_NE(program, nullptr);
    ASSERT_TRUE(program->Wait(20000));
    EXPECT_EQ(ReadHost("out.txt"), "1\n[]\n" + root_ + "\n");
}

TEST_F(HostProgramStart, ADetachedProgramOutlivesItsHandleAndAnotherIsEnded)
{
    // Waits for "go", then writes "done".
    WriteHost("HDD/APP/waiter", "#!/bin/sh\n"
                                "while [ ! -e \"$CVN_DEVICE_ROOT/go\" ]; do sleep 0.02; done\n"
                                "echo done > \"$CVN_DEVICE_ROOT/done\"\n");
    ASSERT_EQ(::chmod(Host("HDD/APP/waiter").c_str(), 0700), 0);

    std::shared_ptr<cvnHost::Program> ended = cvnHost::StartProgram(u"\\HDD\\APP\\waiter", u"");
    ASSERT_NE(ended, nullptr);
    const pid_t endedId = static_cast<pid_t>(ended->ProcessId());
    ended.reset();
    // Killed and reaped with its handle: the id names no child of ours any more.
    EXPECT_EQ(::waitpid(endedId, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);

    std::shared_ptr<cvnHost::Program> detached = cvnHost::StartProgram(u"\\HDD\\APP\\waiter", u"");
    ASSERT_NE(detached, nullptr);
    const pid_t detachedId = static_cast<pid_t>(detached->ProcessId());
    detached->Detach();
    detached.reset();
    WriteHost("go", "");
    int status = -1;
    ASSERT_EQ(::waitpid(detachedId, &status, 0), detachedId);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(ReadHost("done"), "done\n");
}

TEST_F(HostProgramStart, OnlyARegularExecutableInsideTheRootStarts)
{
    WriteProgram("HDD/APP/Media/plain.exe", 0600);
    std::filesystem::create_directories(Host("HDD/APP/Media/folder.exe"));
    const std::string outside = root_ + ".outside";
    {
        std::ofstream(outside) << "#!/bin/sh\ntouch \"$CVN_DEVICE_ROOT/escaped\"\n";
        ::chmod(outside.c_str(), 0700);
    }
    std::filesystem::create_symlink(outside, Host("HDD/APP/Media/link.exe"));

    const struct {
        const char16_t* path;
        uint32_t error;
    } refused[] = {
        {u"\\HDD\\APP\\Media\\plain.exe", cvnHost::kErrorAccessDenied},
        {u"\\HDD\\APP\\Media\\folder.exe", cvnHost::kErrorFileNotFound},
        {u"\\HDD\\APP\\Media\\link.exe", cvnHost::kErrorFileNotFound},
        {u"\\HDD\\APP\\Media\\missing.exe", cvnHost::kErrorFileNotFound},
        {u"\\HDD\\..\\..\\bin\\sh", cvnHost::kErrorFileNotFound},
    };
    for (const auto& c : refused) {
        EXPECT_EQ(cvnHost::StartProgram(c.path, u"1"), nullptr) << cvnHost::ToUtf8(c.path);
        EXPECT_EQ(cvnHost::LastError(), c.error) << cvnHost::ToUtf8(c.path);
    }
    std::filesystem::remove(outside);
    EXPECT_FALSE(ExistsHost("escaped"));
}

}  // namespace
