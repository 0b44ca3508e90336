#include "MapFlowMngr.h"

MapFlowMngr::MapFlowMngr() : UIFlowMngr(nullptr) {}

void MapFlowMngr::Start() {}

UIFlowMngr* CreateMapFlow()
{
    return new MapFlowMngr();
}
