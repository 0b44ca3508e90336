// The map flow: the persistent home of the interface.
#pragma once

#include "UIFlowMngr.h"

class MapFlowMngr : public UIFlowMngr {
    Q_OBJECT
public:
    MapFlowMngr();
    void Start() override;
    bool IsPersistent() override { return true; }
};

// The factory registered under "MapFlow".
UIFlowMngr* CreateMapFlow();
