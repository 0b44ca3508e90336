#include "UiFlowFactories.h"

#include "AwardsFlowMngr.h"
#include "CoordEditorFlowMngr.h"
#include "CoordSettingsFlowMngr.h"
#include "DashboardFlowMngr.h"
#include "HiddenMenuFlowMngr.h"
#include "MainMenuFlowMngr.h"
#include "MapFlowMngr.h"
#include "MapSelectionFlowMngr.h"
#include "MessageBoxFlow.h"
#include "ProductConfig.h"
#include "StartupFlowMngr.h"
#include "TextInputFlowMngr.h"
#include "ToolsFlowMngr.h"

// The factories and registrations of flows whose headers bring the user-data objects' own
// pointer types, which the map flow's headers here name by their small views: declared, not
// included.
UIFlowMngr* CreateAlarmFlow();
UIFlowMngr* CreateAreaPointsFlow();
UIFlowMngr* CreateCurrTblFlow();
UIFlowMngr* CreateExportFlow();
UIFlowMngr* CreateFishHuntFlow();
UIFlowMngr* CreateGotoRoutePtListFlow();
UIFlowMngr* CreateImportFlow();
UIFlowMngr* CreatePOIDetailsFlow();
UIFlowMngr* CreatePOIListFlow();
UIFlowMngr* CreatePOIListFlowSelect();
UIFlowMngr* CreatePOISetupFilterFlow();
UIFlowMngr* CreateRouteDetailsFlow();
UIFlowMngr* CreateSearchNearbyFlow();
UIFlowMngr* CreateRouteListFlow();
UIFlowMngr* CreateSunMoonFlow();
UIFlowMngr* CreateTideCurrentFlow();
UIFlowMngr* CreateTideTblFlow();
UIFlowMngr* CreateTrackDetailsFlow();
UIFlowMngr* CreateTrackListFlow();
UIFlowMngr* CreateVerticalProfileFlow();
UIFlowMngr* CreateWptCreationFlow();
UIFlowMngr* CreateWptDetailsFlow();
UIFlowMngr* CreateWptFlow();
FlowFactory MediaFlowFactory();
void RegisterGcFlow();
void RegisterHTMLViewerFlow();
void RegisterSettingsFlow();
void RegisterSettingsProductInfoFlow();

// Each screen subsystem puts its flow's factory, or the registration its flow has of its own,
// into its row when the flow comes.
const std::vector<UiFlowType>& UiFlowTypes()
{
    static const std::vector<UiFlowType> types = {
        {"AlarmFlow", "AlarmFlowMngr", CreateAlarmFlow},
        {"StartupFlow", "StartupFlowMngr", {}, false, RegisterStartupFlow},
        {"MapFlow", "MapFlowMngr", CreateMapFlow},
        {"WptFlow", "WptFlowMngr", CreateWptFlow},
        {"ToolsFlow", "ToolsFlowMngr", CreateToolsFlow},
        {"SettingsFlow", "SettingsFlowMngr", {}, false, RegisterSettingsFlow},
        {"MainMenuFlow", "MainMenuFlowMngr", {}, false, RegisterMainMenuFlow},
        {"WptCreationFlow", "CreateWptFlowMngr", CreateWptCreationFlow},
        {"GcFlow", "GcFlowMngr", {}, false, RegisterGcFlow},
        {"MapSelectionFlow", "MapSelectionFlowMngr", CreateMapSelectionFlow},
        {"DashboardFlow", "DashboardFlowMngr", CreateDashboardFlow},
        {"VerticalProfileFlow", "VerticalProfileFlowMngr", CreateVerticalProfileFlow},
        {"TrackListFlow", "TrackListFlowMngr", CreateTrackListFlow},
        {"TrackDetailsFlow", "TrackDetailsFlowMngr", CreateTrackDetailsFlow},
        {"WptDetailsFlow", "WptDetailsFlowMngr", CreateWptDetailsFlow},
        {"FishHuntFlow", "FishHuntFlowMngr", CreateFishHuntFlow},
        {"HiddenMenuFlow", "HiddenMenuFlowMngr", CreateHiddenMenuFlow},
        {"HTMLViewerFlow", "HTMLViewerFlowMngr", {}, false, RegisterHTMLViewerFlow},
        {"SunMoonFlow", "SunMoonFlowMngr", CreateSunMoonFlow},
        {"SettingsProductInfoFlow", "SettingsProductInfoFlowMngr", {}, false, RegisterSettingsProductInfoFlow},
        {"MessageBoxFlow", "MessageBoxFlow", {}, false, RegisterMessageBoxFlow},
        {"CoordSettingsFlow", "CoordSettingsFlowMngr", {}, false, RegisterCoordSettingsFlow},
        {"CoordEditorFlow", "CoordEditorFlowMngr", {}, false, RegisterCoordEditorFlow},
        {"RouteListFlow", "RouteListFlowMngr", CreateRouteListFlow},
        {"RouteDetailsFlow", "RouteDetailsFlowMngr", CreateRouteDetailsFlow},
        {"ImportFlow", "ImportFlowMngr", CreateImportFlow},
        {"ExportFlow", "ExportFlowMngr", CreateExportFlow},
        {"SearchNearbyFlow", "SearchNearbyFlowMngr", CreateSearchNearbyFlow},
        {"GotoRoutePtListFlow", "GotoRoutePtListFlowMngr", CreateGotoRoutePtListFlow},
        {"AreaPointsFlow", "AreaPointsFlowMngr", CreateAreaPointsFlow},
        {"InputTextFlow", "TextInputFlowMngr", {}, false, RegisterTextInputFlow},
        {"TideCurrentFlow", "TideCurrentFlowMngr", CreateTideCurrentFlow},
        {"TideTblFlow", "TideTblFlowMngr", CreateTideTblFlow},
        {"CurrTblFlow", "CurrTblFlowMngr", CreateCurrTblFlow},
        {"AwardsFlow", "AwardsFlowMngr", CreateAwardsFlow},
        {"POIListFlow", "POIListFlowMngr", CreatePOIListFlow},
        {"POIDetailsFlow", "POIDetailFlowMngr", CreatePOIDetailsFlow},
        {"POIListFlow_Select", "POIListFlowMngr_Select", CreatePOIListFlowSelect},
        {"POISetupFilterFlow", "POISetupFilterFlow", CreatePOISetupFilterFlow},
        {"MediaFlow", "MediaFlowMngr", MediaFlowFactory(), true},
    };
    return types;
}

void RegisterUiFlowFactories()
{
    for (const UiFlowType& row : UiFlowTypes()) {
        if (row.mediaOnly && !ProductConfig::HasMedia())
            continue;
        if (row.registration != nullptr)
            row.registration();
        else
            RegisterFlowFactory(QString::fromLatin1(row.type), row.factory);
    }
}
