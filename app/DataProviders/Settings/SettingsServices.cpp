#include "SettingsServices.h"

#include <atomic>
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
    int GetMapDisplayState() override { return SourcedMapDisplayState(); }
    bool IsRoutingProfileAvailable(int) override { return false; }
    QString GetLanguageFolder() override { return QStringLiteral("\\App\\Lang\\"); }
};

// Routing and map threads ask too.
std::atomic<ISettingsServices*> g_services{nullptr};

}  // namespace

void SetMapDisplayStateSource(std::function<int()> source)
{
    std::lock_guard<std::mutex> hold(DisplayState().lock);
    DisplayState().source = std::move(source);
}

int SourcedMapDisplayState()
{
    std::function<int()> source;
    {
        std::lock_guard<std::mutex> hold(DisplayState().lock);
        source = DisplayState().source;
    }
    return source ? source() : 0;
}

void SetSettingsServices(ISettingsServices* services)
{
    g_services = services;
}

ISettingsServices& GetSettingsServices()
{
    static NoServices none;
    ISettingsServices* services = g_services.load();
    return services != nullptr ? *services : none;
}
