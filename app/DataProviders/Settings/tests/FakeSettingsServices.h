// The services the settings objects ask, answered as a test sets them.
#pragma once

#include "SettingsServices.h"

#include <set>

class FakeSettingsServices : public ISettingsServices {
public:
    FakeSettingsServices() { SetSettingsServices(this); }
    ~FakeSettingsServices() override { SetSettingsServices(nullptr); }

    QStringList GetCurrencyNames() override { return currencies; }
    bool HasMapEngineService() override { return mapEngine; }
    bool HasMarineCharts() override { return marineCharts; }
    int GetMapDisplayState() override { return mapDisplayState; }
    bool IsRoutingProfileAvailable(int profile) override { return routingProfiles.count(profile) != 0; }
    QString GetLanguageFolder() override { return languageFolder; }

    QStringList currencies;
    bool mapEngine = false;
    bool marineCharts = false;
    int mapDisplayState = 1;
    std::set<int> routingProfiles;
    QString languageFolder = QStringLiteral("\\App\\Lang\\");
};
