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

// The factories of flows whose headers bring the user-data objects' own pointer types, which
// the map flow's headers here name by their small views: declared, not included.
UIFlowMngr* CreateAlarmFlow();
UIFlowMngr* CreateAreaPointsFlow();
UIFlowMngr* CreateCurrTblFlow();
UIFlowMngr* CreateExportFlow();
UIFlowMngr* CreateFishHuntFlow();
UIFlowMngr* CreateGcFlow();
UIFlowMngr* CreateGotoRoutePtListFlow();
UIFlowMngr* CreateHTMLViewerFlow();
UIFlowMngr* CreateImportFlow();
UIFlowMngr* CreatePOIDetailsFlow();
UIFlowMngr* CreatePOIListFlow();
UIFlowMngr* CreatePOIListFlowSelect();
UIFlowMngr* CreatePOISetupFilterFlow();
UIFlowMngr* CreateRouteDetailsFlow();
UIFlowMngr* CreateSearchNearbyFlow();
UIFlowMngr* CreateRouteListFlow();
UIFlowMngr* CreateSettingsFlow();
UIFlowMngr* CreateSettingsProductInfoFlow();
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

// Each screen subsystem puts its flow's factory into its row when the flow comes.
const std::vector<UiFlowType>& UiFlowTypes()
{
    static const std::vector<UiFlowType> types = {
        {"AlarmFlow", "AlarmFlowMngr", CreateAlarmFlow},
        {"StartupFlow", "StartupFlowMngr", CreateStartupFlow},
        {"MapFlow", "MapFlowMngr", CreateMapFlow},
        {"WptFlow", "WptFlowMngr", CreateWptFlow},
        {"ToolsFlow", "ToolsFlowMngr", CreateToolsFlow},
        {"SettingsFlow", "SettingsFlowMngr", CreateSettingsFlow},
        {"MainMenuFlow", "MainMenuFlowMngr", CreateMainMenuFlow},
        {"WptCreationFlow", "CreateWptFlowMngr", CreateWptCreationFlow},
        {"GcFlow", "GcFlowMngr", CreateGcFlow},
        {"MapSelectionFlow", "MapSelectionFlowMngr", CreateMapSelectionFlow},
        {"DashboardFlow", "DashboardFlowMngr", CreateDashboardFlow},
        {"VerticalProfileFlow", "VerticalProfileFlowMngr", CreateVerticalProfileFlow},
        {"TrackListFlow", "TrackListFlowMngr", CreateTrackListFlow},
        {"TrackDetailsFlow", "TrackDetailsFlowMngr", CreateTrackDetailsFlow},
        {"WptDetailsFlow", "WptDetailsFlowMngr", CreateWptDetailsFlow},
        {"FishHuntFlow", "FishHuntFlowMngr", CreateFishHuntFlow},
        {"HiddenMenuFlow", "HiddenMenuFlowMngr", CreateHiddenMenuFlow},
        {"HTMLViewerFlow", "HTMLViewerFlowMngr", CreateHTMLViewerFlow},
        {"SunMoonFlow", "SunMoonFlowMngr", CreateSunMoonFlow},
        {"SettingsProductInfoFlow", "SettingsProductInfoFlowMngr", CreateSettingsProductInfoFlow},
        {"MessageBoxFlow", "MessageBoxFlow", CreateMessageBoxFlow},
        {"CoordSettingsFlow", "CoordSettingsFlowMngr", CreateCoordSettingsFlow},
        {"CoordEditorFlow", "CoordEditorFlowMngr", CreateCoordEditorFlow},
        {"RouteListFlow", "RouteListFlowMngr", CreateRouteListFlow},
        {"RouteDetailsFlow", "RouteDetailsFlowMngr", CreateRouteDetailsFlow},
        {"ImportFlow", "ImportFlowMngr", CreateImportFlow},
        {"ExportFlow", "ExportFlowMngr", CreateExportFlow},
        {"SearchNearbyFlow", "SearchNearbyFlowMngr", CreateSearchNearbyFlow},
        {"GotoRoutePtListFlow", "GotoRoutePtListFlowMngr", CreateGotoRoutePtListFlow},
        {"AreaPointsFlow", "AreaPointsFlowMngr", CreateAreaPointsFlow},
        {"InputTextFlow", "TextInputFlowMngr", CreateTextInputFlow},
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
        RegisterFlowFactory(QString::fromLatin1(row.type), row.factory);
    }
}
