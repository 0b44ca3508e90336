// A plug-in linked against the widget library, loaded into a program, shares the program's
// state: one device root, one error log, one layout registry, one library language. A copy of
// the platform inside either binary would show here as a root of its own, a log that is not
// open, a layout the program cannot find.
#include <QLocale>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "ControlsLanguage.h"
#include "bvErrorLog.h"
#include "cvnCLayoutRegistry.h"
#include "cvnHost.h"
#include "testing/cvnHostTestRoot.h"

namespace {

constexpr const char16_t* kPlugin = u"" CVN_CONTROLS_PROBE_PLUGIN;
constexpr const char* kLayout = "ControlsProbeScreen240x320";

class ProcessState : public cvnHostTesting::DeviceRootTest {
protected:
    void SetUp() override
    {
        DeviceRootTest::SetUp();
        bvErrorLog_ResetForTest();
        m_module = cvnHost::LoadModule(kPlugin);
        ASSERT_NE(m_module, nullptr);
    }

    void TearDown() override
    {
        if (m_module)
            cvnHost::FreeModule(m_module);
        bvErrorLog_ResetForTest();
        CorvanaControls::ControlsLanguage::Destroy();
        DeviceRootTest::TearDown();
    }

    template <class Function>
    Function* Probe(const char* name)
    {
        return reinterpret_cast<Function*>(cvnHost::FindSymbol(m_module, name));
    }

    void* m_module = nullptr;
};

TEST_F(ProcessState, ThePluginSeesTheProgramsDeviceRoot)
{
    auto* deviceRoot = Probe<const char*()>("ProbeDeviceRoot");
    ASSERT_NE(deviceRoot, nullptr);
    EXPECT_EQ(deviceRoot(), root_);
    cvnHost::SetDeviceRoot(root_ + "/elsewhere");
    EXPECT_EQ(deviceRoot(), root_ + "/elsewhere");
}

TEST_F(ProcessState, ThePluginWritesToTheLogTheProgramOpened)
{
    auto* write = Probe<int(const char*)>("ProbeWriteErrorLog");
    ASSERT_NE(write, nullptr);
    EXPECT_EQ(write("before the log is open"), -1);

    std::filesystem::create_directories(Host("HDD/APP/Log"));
    ASSERT_EQ(bvErrorLog_Init("\\HDD\\APP\\Log\\", 0), 0);
    EXPECT_EQ(write("written by the plug-in"), 0);
    const std::string log = ReadHost("HDD/APP/Log/bvErrorlog1.dat");
    EXPECT_NE(log.find("written by the plug-in"), std::string::npos);
}

TEST_F(ProcessState, ALayoutThePluginRegistersIsFoundByTheProgram)
{
    auto* add = Probe<void(const char*)>("ProbeRegisterLayout");
    auto* remove = Probe<void(const char*)>("ProbeUnregisterLayout");
    auto* factory = Probe<cvnILayoutFactory*()>("ProbeFactoryAddress");
    ASSERT_TRUE(add && remove && factory);
    add(kLayout);
    EXPECT_EQ(cvnLayouts::FindLayout(kLayout), factory());
    remove(kLayout);
    EXPECT_EQ(cvnLayouts::FindLayout(kLayout), nullptr);
}

TEST_F(ProcessState, ThePluginReadsTheLanguageTheProgramSet)
{
    auto* language = Probe<int()>("ProbeLanguage");
    ASSERT_NE(language, nullptr);
    CorvanaControls::ControlsLanguage::Instance()->SetCurrentLanguage(QLocale::Japanese);
    EXPECT_EQ(language(), QLocale::Japanese);
}

}  // namespace
