// A plug-in built on the widget library, as the layouts and keyboards are: it reports what it
// sees of the process's state, so that the test can compare it with what the program sees.
#include <string>

#include "ControlsLanguage.h"
#include "bvErrorLog.h"
#include "cvnCLayoutRegistry.h"
#include "cvnHost.h"
#include "cvnILayoutFactory.h"

namespace {

class ProbeFactory final : public cvnILayoutFactory {
public:
    void Create(int, QWidget*) override {}
    void Retranslate(int, QWidget*) override {}
};

ProbeFactory g_factory;
std::string g_deviceRoot;

}  // namespace

extern "C" {

const char* ProbeDeviceRoot()
{
    g_deviceRoot = cvnHost::DeviceRoot();
    return g_deviceRoot.c_str();
}

int ProbeWriteErrorLog(const char* text)
{
    return bvErrorLog_Write(__FILE__, __LINE__, text);
}

// Registers into the registry of the process, not one handed over.
void ProbeRegisterLayout(const char* name)
{
    cvnCLayoutRegistry::Instance()->RegisterLayout(name, &g_factory);
}

void ProbeUnregisterLayout(const char* name)
{
    cvnCLayoutRegistry::Instance()->UnregisterLayout(name, &g_factory);
}

cvnILayoutFactory* ProbeFactoryAddress()
{
    return &g_factory;
}

int ProbeLanguage()
{
    return CorvanaControls::ControlsLanguage::Instance()->GetCurrentLanguage();
}

}  // extern "C"
