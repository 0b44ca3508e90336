#include "EngineComponentTable.h"

// The engine headers before any Qt header: one of them names a member "slots".
#include "cvnAlarmsComponent.h"
#include "cvnCLDP_COM.h"
#include "cvnCManager.h"
#include "cvnDataIDs.h"
#include "cvnNMEAComponent.h"
#include "cvnNavInfoComponent.h"
#include "cvnCTripComputer.h"
#include "cvnP2PComponent.h"
#include "cvnSavedSettingsComponent.h"

#include "SystemManager.h"

#include <new>
#include <string>

int FillEngineComponentTable()
{
    // Row 0 is there once the table was filled.
    if (cvnCManager::GetComponent(CVN_ID_SETTINGS) != nullptr)
        return -1;
    int result = cvnSavedSettingsComponent::RegisterInManager();

    const std::u16string iniPath = SystemManager::Instance()->IniPath().toStdU16String();
    result |= cvnCLDP_COM::RegisterInManager(iniPath.c_str());
    // The navigation information computes its trips with the routing side's trip computer.
    cvnTrip_InstallFactory();
    result |= cvnCManager::RegisterComponent(CVN_ID_NAVINFO, new (std::nothrow) cvnNavInfoComponent);
    result |= cvnP2PComponent::RegisterInManager();
    result |= cvnCManager::RegisterComponent(CVN_ID_ALARMS, new (std::nothrow) cvnAlarmsComponent);
    result |= cvnCManager::RegisterComponent(CVN_ID_NMEA, new (std::nothrow) cvnNMEAComponent);
    return result != 0 ? -1 : 0;
}
