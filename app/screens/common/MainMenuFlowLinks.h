// What the main menu flow uses of the user data store, its tracks and the import flow, which
// live above this library. The store's owner installs the link at start-up; until then the
// menu treats the store as open, with room and below its limits, an empty active track and no
// import, so that its own flows still open and nothing is saved.
#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class QObject;
class UIFlowMngr;

// The active track as a tracks data provider hands it out.
class IMainMenuActiveTrack {
public:
    virtual ~IMainMenuActiveTrack() = default;
    virtual QString GetName() const = 0;
    // Stores the track's points as a new saved track; false when that failed.
    virtual bool Save() = 0;
};

class IMainMenuUserData {
public:
    virtual ~IMainMenuUserData() = default;
    // The store was opened at start-up (it has its internal-storage path).
    virtual bool IsStoreOpen() = 0;
    // "Not enough memory to initialize user database. ..." through the message boxes.
    virtual void ShowLowMemoryWarning() = 0;
    // Object kinds as the store numbers them (0x80 tracks).
    virtual bool HasFreeSpace(unsigned kind) = 0;
    virtual bool IsBelowLimit(unsigned kind) = 0;
    virtual bool ActiveTrackHasPoints() = 0;
    // The active track (identifier 0x17) from a new tracks data provider; null when none.
    virtual std::unique_ptr<IMainMenuActiveTrack> GetActiveTrack() = 0;
    // Imports each file with the kinds 0x183; the number imported.
    virtual int ImportFiles(const QStringList& files) = 0;
    // The import flow for the kinds, returning to the previous flow, its completion to the
    // slot (may be null); the flow or null.
    virtual UIFlowMngr* StartImportFlow(UIFlowMngr* previous, const char* completionSlot, unsigned kinds) = 0;
};

// Not owned; null removes the link.
void SetMainMenuUserData(IMainMenuUserData* link);
IMainMenuUserData* GetMainMenuUserData();
