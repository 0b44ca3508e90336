// What the program puts in over the open maps: put in once the start-up has opened them, taken
// out when a reload begins (the maps close right after) and put back over the reopened list, or
// over whatever list a failed reload leaves, taken out at the end.
#pragma once

#include <QObject>

#include <vector>

class SystemManager;

class MapsFollowingInstallation {
public:
    using Step = void (*)();
    MapsFollowingInstallation(SystemManager& system, Step install, Step remove);
    ~MapsFollowingInstallation();
    MapsFollowingInstallation(const MapsFollowingInstallation&) = delete;
    MapsFollowingInstallation& operator=(const MapsFollowingInstallation&) = delete;

    // Disconnects and removes; again is harmless.
    void Uninstall();

private:
    Step m_remove;
    // The context of the connections: they go with it.
    QObject m_context;
    std::vector<QMetaObject::Connection> m_connections;
    bool m_installed = true;
};
