#include "SettingsServices.h"

#include <mutex>

namespace {

struct DisplayStateSource {
    std::mutex lock;
    std::function<int()> source;
};

DisplayStateSource& DisplayState()
{
    static DisplayStateSource state;
    return state;
}

class NoServices final : public ISettingsServices {
public:
    QStringList GetCurrencyNames() override { return {}; }
    bool HasMapEngineService() override { return false; }
    bool HasMarineCharts() override { return false; }
    int GetMapDisplayState() override
    {
        std::function<int()> source;
        {
            std::lock_guard<std::mutex> hold(DisplayState().lock);
            source = DisplayState().source;
        }
        return source ? source() : 0;
    }
    bool IsRoutingProfileAvailable(int) override { return false; }
    QString GetLanguageFolder() override { return QStringLiteral("\\App\\Lang\\"); }
};

ISettingsServices* g_services = nullptr;

}  // namespace

void SetMapDisplayStateSource(std::function<int()> source)
{
    std::lock_guard<std::mutex> hold(DisplayState().lock);
    DisplayState().source = std::move(source);
}

void SetSettingsServices(ISettingsServices* services)
{
    g_services = services;
}

ISettingsServices& GetSettingsServices()
{
    static NoServices none;
    return g_services != nullptr ? *g_services : none;
}
