#include "CMapDbSet.h"
#include "CPOIAddressData.h"
#include "CQueryThread.h"
#include "CategoryNameTable.h"
#include "INavFieldsProvider.h"
#include "Kestra2WinCE.h"
#include "NavFieldsLinks.h"
#include "POIDDEScreen.h"
#include "POILocationScreen.h"
#include "PoiLevelEngine.h"
#include "PlaceSearchServices.h"
#include "PoiSearchFront.h"
#include "QueryRegistries.h"
#include "SearchNearbyScreens.h"
#include "RoutingConfigReaders.h"
#include "RoutingReadersHook.h"
#include "TescaTitleBarProvider.h"
#include "TideCurrentFlowMngr.h"
#include "cvnManeuverServices.h"

int main(int argc, char** argv)
{
    // The handle manager takes the map engine's set of map databases from here.
    CMapDbSet::InstallMaker();
    // It registers the routing engine's parameter readers before it opens the maps.
    InstallRoutingReadersHook(&RegisterRoutingConfigReaders);
    // Positioning makes its maneuver generator through the routing library's services.
    cvnMG_InstallRoutingServices();
    // The title bar and the dashboard fields take the navigation fields from the provider.
    NavFieldsLinks::SetProviderSource(&GetNavFieldsProvider);
    // The title bar makes its backlight, trip and compass-calibration provider with this.
    NavFieldsLinks::SetTitleBarProviderMaker(&CreateTitleBarProvider);
    // The place search's queries of mode 2 run on its worker thread, made at the first one.
    ns_PlaceSearch::CQueryThread::Install();
    // Its category names are interned in one table, and its results make their address records.
    ns_PlaceSearch::CNameTable::Install();
    ns_PlaceSearch::InstallPOIAddressDataMaker();
    // Its map-object query factories, in their fixed order, before the first search.
    ns_PlaceSearch::RegisterQueryFactories();
    // Its POI database levels ask the destination search of the open maps; a category group
    // and the search front's lists open those levels, each list with its radius engine.
    ns_PlaceSearch::InstallPoiLevelEngine();
    ns_PlaceSearch::InstallEngineCategoryGroupMaker();
    ns_PlaceSearch::InstallPoiSearchFront();
    // The POI visibility list browses its categories, and the nearby search finds its places,
    // through the place search.
    ns_PlaceSearch::InstallPlaceSearchServices();
    // The nearby search's type and list screens and its links to the stored objects.
    InstallSearchNearbyLinks();
    // The tide and current flow opens the place search's direction and location screens.
    SetTideCurrentPOIScreenMakers([](UIFlowMngr* flow) -> QWidget* { return new POIDDEScreen(flow, flow); },
                                  [](ICommonSettings* common, UIFlowMngr* flow) -> QWidget* {
                                      return new POILocationScreen(common, flow, flow);
                                  });
    return RunKestra2WinCE(argc, argv);
}
