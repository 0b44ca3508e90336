// What the settings objects ask of services whose owners come later: the unit formatter's
// currency names, the map engine service's chart state, the map display state, the routing
// engine's profiles and the resource manager's language folder. The owners install their own;
// until then the defaults answer as if none of them existed.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class ISettingsServices {
public:
    virtual ~ISettingsServices() = default;
    // The currency names in their long form.
    virtual QStringList GetCurrencyNames() = 0;
    // Whether the map engine service exists, and whether it reports marine charts.
    virtual bool HasMapEngineService() = 0;
    virtual bool HasMarineCharts() = 0;
    // 0 while the map display settings do not exist.
    virtual int GetMapDisplayState() = 0;
    virtual bool IsRoutingProfileAvailable(int profile) = 0;
    // Device path of the folder of the translation files, ending in "\".
    virtual QString GetLanguageFolder() = 0;
};

// Where the map display state comes from (the application manager installs the open map
// set's); an empty function gives 0.
void SetMapDisplayStateSource(std::function<int()> source);
int SourcedMapDisplayState();

// Not owned; null brings back the defaults.
void SetSettingsServices(ISettingsServices* services);
ISettingsServices& GetSettingsServices();
