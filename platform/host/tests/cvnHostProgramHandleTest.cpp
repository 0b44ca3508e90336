// Ending a program reached by its process id.
#include "cvnHostPrograms.h"

#include "cvnHost.h"
#include "cvnHostProcesses.h"
#include "testing/cvnHostTestRoot.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

class HostProgramHandle : public cvnHostTesting::DeviceRootTest {};

TEST_F(HostProgramHandle, EndsTheProgramOfItsIdAndStillAnswersOnceItIsReaped)
{
    // Runs until ended.
    WriteHost("HDD/APP/forever", "#!/bin/sh\nwhile :; do sleep 1; done\n");
    ASSERT_EQ(::chmod(Host("HDD/APP/forever").c_str(), 0700), 0);
    std::shared_ptr<cvnHost::Program> program = cvnHost::StartProgram(u"\\HDD\\APP\\forever", u"");
    ASSERT_NE(program, nullptr);

    std::unique_ptr<cvnHost::ProgramHandle> handle = cvnHost::ProgramHandle::Open(program->ProcessId());
    ASSERT_NE(handle, nullptr);
    EXPECT_FALSE(handle->Ended(0));
    EXPECT_TRUE(handle->End(20000));
    EXPECT_TRUE(program->Wait(20000));
    EXPECT_EQ(program->ExitCode(), -1);  // killed, not exited

    // Reaped: the id names nothing now, the open handle still knows its program has ended.
    EXPECT_TRUE(handle->Ended(0));
    EXPECT_TRUE(handle->End(0));
    const uint32_t reaped = program->ProcessId();
    program.reset();
    for (const uint32_t id : {0u, 0x40000000u, reaped}) {
        cvnHost::SetLastError(cvnHost::kErrorSuccess);
        EXPECT_EQ(cvnHost::ProgramHandle::Open(id), nullptr) << id;
        EXPECT_EQ(cvnHost::LastError(), cvnHost::kErrorInvalidParameter) << id;
    }
}

// Whether a program is one the caller started: its parent, whatever its name holds.
TEST_F(HostProgramHandle, ParentOfAProgramIsTheProcessThatStartedIt)
{
    WriteHost("HDD/APP/odd ) name (x", "#!/bin/sh\nwhile :; do sleep 1; done\n");
    ASSERT_EQ(::chmod(Host("HDD/APP/odd ) name (x").c_str(), 0700), 0);
    std::shared_ptr<cvnHost::Program> program = cvnHost::StartProgram(u"\\HDD\\APP\\odd ) name (x", u"");
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(cvnHost::ParentProcessId(program->ProcessId()), cvnHost::CurrentProcessId());
    EXPECT_EQ(cvnHost::ParentProcessId(cvnHost::CurrentProcessId()), static_cast<uint32_t>(::getppid()));
    std::unique_ptr<cvnHost::ProgramHandle> handle = cvnHost::ProgramHandle::Open(program->ProcessId());
    ASSERT_NE(handle, nullptr);
    EXPECT_TRUE(handle->End(20000));
    EXPECT_TRUE(program->Wait(20000));
    const uint32_t reaped = program->ProcessId();
    program.reset();
    for (const uint32_t id : {0u, reaped})
        EXPECT_EQ(cvnHost::ParentProcessId(id), 0u) << id;
}

}  // namespace
