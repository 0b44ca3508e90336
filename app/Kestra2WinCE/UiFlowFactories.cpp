#include "UiFlowFactories.h"

#include "AwardsFlowMngr.h"
#include "DashboardFlowMngr.h"
#include "MapFlowMngr.h"
#include "MapSelectionFlowMngr.h"

#include "MainMenuFlowMngr.h"
#include "MessageBoxFlow.h"
#include "ProductConfig.h"
#include "StartupFlowMngr.h"
#include "CoordEditorFlowMngr.h"
#include "CoordSettingsFlowMngr.h"
#include "HiddenMenuFlowMngr.h"
#include "TextInputFlowMngr.h"
#include "ToolsFlowMngr.h"

// Each screen subsystem puts its flow's factory into its row when the flow comes.
const std::vector<UiFlowType>& UiFlowTypes()
{
    static const std::vector<UiFlowType> types = {
        {"AlarmFlow", "AlarmFlowMngr", nullptr},
        {"StartupFlow", "StartupFlowMngr", CreateStartupFlow},
        {"MapFlow", "MapFlowMngr", CreateMapFlow},
        {"WptFlow", "WptFlowMngr", nullptr},
        {"ToolsFlow", "ToolsFlowMngr", CreateToolsFlow},
        {"SettingsFlow", "SettingsFlowMngr", nullptr},
        {"MainMenuFlow", "MainMenuFlowMngr", CreateMainMenuFlow},
        {"WptCreationFlow", "CreateWptFlowMngr", nullptr},
        {"GcFlow", "GcFlowMngr", nullptr},
        {"MapSelectionFlow", "MapSelectionFlowMngr", CreateMapSelectionFlow},
        {"DashboardFlow", "DashboardFlowMngr", CreateDashboardFlow},
        {"VerticalProfileFlow", "VerticalProfileFlowMngr", nullptr},
        {"TrackListFlow", "TrackListFlowMngr", nullptr},
        {"TrackDetailsFlow", "TrackDetailsFlowMngr", nullptr},
        {"WptDetailsFlow", "WptDetailsFlowMngr", nullptr},
        {"FishHuntFlow", "FishHuntFlowMngr", nullptr},
        {"HiddenMenuFlow", "HiddenMenuFlowMngr", CreateHiddenMenuFlow},
        {"HTMLViewerFlow", "HTMLViewerFlowMngr", nullptr},
        {"SunMoonFlow", "SunMoonFlowMngr", nullptr},
        {"SettingsProductInfoFlow", "SettingsProductInfoFlowMngr", nullptr},
        {"MessageBoxFlow", "MessageBoxFlow", CreateMessageBoxFlow},
        {"CoordSettingsFlow", "CoordSettingsFlowMngr", CreateCoordSettingsFlow},
        {"CoordEditorFlow", "CoordEditorFlowMngr", CreateCoordEditorFlow},
        {"RouteListFlow", "RouteListFlowMngr", nullptr},
        {"RouteDetailsFlow", "RouteDetailsFlowMngr", nullptr},
        {"ImportFlow", "ImportFlowMngr", nullptr},
        {"ExportFlow", "ExportFlowMngr", nullptr},
        {"SearchNearbyFlow", "SearchNearbyFlowMngr", nullptr},
        {"GotoRoutePtListFlow", "GotoRoutePtListFlowMngr", nullptr},
        {"AreaPointsFlow", "AreaPointsFlowMngr", nullptr},
        {"InputTextFlow", "TextInputFlowMngr", CreateTextInputFlow},
        {"TideCurrentFlow", "TideCurrentFlowMngr", nullptr},
        {"TideTblFlow", "TideTblFlowMngr", nullptr},
        {"CurrTblFlow", "CurrTblFlowMngr", nullptr},
        {"AwardsFlow", "AwardsFlowMngr", CreateAwardsFlow},
        {"POIListFlow", "POIListFlowMngr", nullptr},
        {"POIDetailsFlow", "POIDetailFlowMngr", nullptr},
        {"POIListFlow_Select", "POIListFlowMngr_Select", nullptr},
        {"POISetupFilterFlow", "POISetupFilterFlow", nullptr},
        {"MediaFlow", "MediaFlowMngr", nullptr, true},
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
