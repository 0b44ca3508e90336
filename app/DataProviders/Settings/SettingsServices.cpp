#include "SettingsServices.h"

namespace {

class NoServices final : public ISettingsServices {
public:
    QStringList GetCurrencyNames() override { return {}; }
    bool HasMapEngineService() override { return false; }
    bool HasMarineCharts() override { return false; }
    int GetMapDisplayState() override { return 0; }
    bool IsRoutingProfileAvailable(int) override { return false; }
    QString GetLanguageFolder() override { return QStringLiteral("\\App\\Lang\\"); }
};

ISettingsServices* g_services = nullptr;

}  // namespace

void SetSettingsServices(ISettingsServices* services)
{
    g_services = services;
}

ISettingsServices& GetSettingsServices()
{
    static NoServices none;
    return g_services != nullptr ? *g_services : none;
}
