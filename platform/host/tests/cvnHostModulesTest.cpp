// Loadable modules by host path and by device path.
#include "cvnHost.h"
#include "testing/cvnHostTestRoot.h"

#include <filesystem>
#include <mutex>
#include <vector>

namespace {

using Answer = int (*)();

class HostModules : public cvnHostTesting::DeviceRootTest {};

TEST_F(HostModules, LoadsByHostAndByDevicePath)
{
    std::filesystem::create_directories(Host("App/Plugins"));
    std::filesystem::copy_file(CVN_HOST_TEST_MODULE, Host("App/Plugins/Layouts.so"));
    const std::u16string paths[] = {cvnHost::ToUtf16(CVN_HOST_TEST_MODULE), u"\\app\\PLUGINS\\layouts.SO"};
    for (const std::u16string& path : paths) {
        SCOPED_TRACE(cvnHost::ToUtf8(path));
        void* module = cvnHost::LoadModule(path);
        ASSERT_NE(module, nullptr);
        auto answer = reinterpret_cast<Answer>(cvnHost::FindSymbol(module, "cvnHostTestModuleAnswer"));
        ASSERT_NE(answer, nullptr);
        EXPECT_EQ(answer(), 42);
        EXPECT_EQ(cvnHost::FindSymbol(module, "NoSuchEntry"), nullptr);
        EXPECT_EQ(cvnHost::LastError(), cvnHost::kErrorProcNotFound);
        EXPECT_TRUE(cvnHost::FreeModule(module));
    }
}

TEST_F(HostModules, MissingModuleFailsWithTheLoadersReason)
{
    std::vector<std::u16string> lines;
    std::mutex mutex;
    cvnHost::SetDebugSink([&](std::u16string_view line) {
        std::lock_guard lock(mutex);
        lines.emplace_back(line);
    });
    EXPECT_EQ(cvnHost::LoadModule(u"\\App\\Missing.so"), nullptr);
    EXPECT_EQ(cvnHost::LastError(), cvnHost::kErrorModuleNotFound);
    EXPECT_EQ(cvnHost::LoadModule(u"\\..\\outside.so"), nullptr);
    EXPECT_EQ(cvnHost::LastError(), cvnHost::kErrorAccessDenied);
    cvnHost::SetDebugSink(nullptr);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(u"Missing.so"), std::u16string::npos);
}

}  // namespace
