// The destination search's and the name lists' views over map sessions for the run: put in once
// the start-up has opened the maps, taken out before a reload closes them (after the place
// search has let go of its selections) and put back over the reopened list, taken out at the
// end. Each install is over the map list open then: a reload builds a new one.
#pragma once

#include "MapsFollowingInstallation.h"

#include <QObject>

#include <vector>

class SystemManager;

class SessionSearchInstallation {
public:
    explicit SessionSearchInstallation(SystemManager& system);
    ~SessionSearchInstallation();
    SessionSearchInstallation(const SessionSearchInstallation&) = delete;
    SessionSearchInstallation& operator=(const SessionSearchInstallation&) = delete;

    // Installs over the engine's open map list (none before the maps open).
    static void Install();
    // Stops the place search's run, drops its selections, then the views and their sessions.
    static void Remove();
    // Disconnects and removes; again is harmless.
    void Uninstall();

private:
    MapsFollowingInstallation m_follow;
};
