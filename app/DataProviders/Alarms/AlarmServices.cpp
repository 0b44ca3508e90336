#include "AlarmServices.h"

#include "ResourceManager.h"
#include "SystemManager.h"

namespace {

class DefaultAlarmServices : public IAlarmServices {
public:
    bool HasActiveRoute() override { return false; }
    bool GetActiveRoutePointName(int, QString&) override { return false; }
    void PlayClickSound(uint16_t key, bool forced) override
    {
        if (!SystemManager::Exists())
            return;
        if (ResourceManager* resources = SystemManager::Instance()->GetResourceManager())
            resources->PlayClickSound(key, forced);
    }
};

IAlarmServices* g_services = nullptr;

}  // namespace

void SetAlarmServices(IAlarmServices* services)
{
    g_services = services;
}

IAlarmServices& GetAlarmServices()
{
    static DefaultAlarmServices defaults;
    return g_services != nullptr ? *g_services : defaults;
}
