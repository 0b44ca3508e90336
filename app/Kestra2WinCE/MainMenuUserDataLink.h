// The main menu's reach into the user data store: the store check and its warning, room and
// limits, the active track saved as a new stored track, the imports. The store's manager is
// looked up at each call, so that the link never reaches a manager that shutdown has taken back.
// Without a manager, or with one whose start failed, the store is closed: it has no room, is
// below no limit, has no active track and imports nothing.
#pragma once

#include "MainMenuFlowLinks.h"

class MainMenuUserDataLink final : public IMainMenuUserData {
public:
    bool IsStoreOpen() override;
    void ShowLowMemoryWarning() override;
    bool HasFreeSpace(unsigned kind) override;
    bool IsBelowLimit(unsigned kind) override;
    bool ActiveTrackHasPoints() override;
    // A new track that takes the active track's points on Save, under the store's next free
    // name; null without points or when the store cannot make the track.
    std::unique_ptr<IMainMenuActiveTrack> GetActiveTrack() override;
    int ImportFiles(const QStringList& files) override;
    UIFlowMngr* StartImportFlow(UIFlowMngr* previous, const char* completionSlot, unsigned kinds) override;
};

// The program's one link: installed at start-up, removed before the store goes.
void InstallMainMenuUserDataLink();
void RemoveMainMenuUserDataLink();
