#include "CoordSettingsPages.h"

#include "CoordSettingsFlowMngr.h"
#include "SettingsNavigationScreen.h"
#include "SettingsUserDatumScreen.h"
#include "SettingsUserGridScreen.h"

void InstallCoordSettingsPages()
{
    CoordSettingsPageMakers makers;
    makers.navigation = [](QWidget* parent, QObject* owner) -> QWidget* {
        return new SettingsNavigationScreen(owner, parent);
    };
    makers.setupNavigation = [](QWidget* page, ICommonSettings* settings) {
        if (auto* navigation = qobject_cast<SettingsNavigationScreen*>(page))
            navigation->Init(settings);
    };
    makers.userGrid = [](QWidget* parent, QObject* owner) -> QWidget* {
        return new SettingsUserGridScreen(owner, parent);
    };
    makers.setupUserGrid = [](QWidget* page, IUserGridSettings* settings) {
        if (auto* grid = qobject_cast<SettingsUserGridScreen*>(page))
            grid->Init(settings);
    };
    makers.userDatum = [](QWidget* parent, QObject* owner) -> QWidget* {
        return new SettingsUserDatumScreen(owner, parent);
    };
    makers.setupUserDatum = [](QWidget* page, IUserDatumSettings* settings) {
        if (auto* datum = qobject_cast<SettingsUserDatumScreen*>(page))
            datum->Init(settings);
    };
    SetCoordSettingsPageMakers(std::move(makers));
}

void RemoveCoordSettingsPages()
{
    SetCoordSettingsPageMakers({});
}
