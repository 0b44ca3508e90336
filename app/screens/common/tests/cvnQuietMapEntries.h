// The map flow's entry functions for tests of the areas that call them: as before the map flow
// installs its own, each does nothing and answers null (false for UpdateMap). A test overrides
// only the entries its flow reaches.
#pragma once

#include "ScreenLinks.h"

namespace cvnCommonScreensTesting {

class QuietMapEntries : public IMapFlowEntries {
public:
    UIFlowMngr* StartPlayTrack(QWidget*, const char*, TMapRect, UserDataObjects::UdoID_t, IPlayTrackManager*) override
    {
        return nullptr;
    }
    void StopPlayTrack() override {}
    void EndShowAreaOnMap() override {}
    void Disconnect(QObject*) override {}
    UIFlowMngr* ViewOnMap(QWidget*, TMapRect, const char*, unsigned) override { return nullptr; }
    UIFlowMngr* GetPointFromMap(QWidget*, const char*, const char*) override { return nullptr; }
    UIFlowMngr* GetMultiPointsFromMap(QWidget*, Routes::IRouteDataPtr, const char*, const char*, const char*) override
    {
        return nullptr;
    }
    bool UpdateMap() override { return false; }
    UIFlowMngr* PreviewOnMap(QWidget*, RouteManager::IRoutePtr, const char*) override { return nullptr; }
    UIFlowMngr* PreviewAreaOnMap(QWidget*, RouteManager::IRoutePtr, Routes::IRouteDataPtr, const char*) override
    {
        return nullptr;
    }
    UIFlowMngr* Show() override { return nullptr; }
    UIFlowMngr* ActiveTrackAreaShow() override { return nullptr; }
};

}  // namespace cvnCommonScreensTesting
