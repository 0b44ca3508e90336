// The other areas the route list flow calls, for its tests: the map flow's entries, the message
// boxes, the import and export flows and the route manager, each call written into a log. They
// live in a file of their own: the screen links name a route-data pointer that clashes with the
// user-data route interfaces the tests store routes through.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace routelistflowtest {

using Log = std::vector<std::string>;

// Installed while the object lives.
class OtherAreas {
public:
    explicit OtherAreas(Log* log);
    ~OtherAreas();
    OtherAreas(const OtherAreas&) = delete;
    OtherAreas& operator=(const OtherAreas&) = delete;

    // Answers the oldest open message box (1 OK, 2 Cancel, 4 Yes, 8 No); false when none is open.
    static bool Answer(int result);

    // The route manager: present, guiding a route, and the answer to "Cancel current route...".
    void SetRouteManager(bool present);
    bool routeActive = false;
    bool cancelAccepted = false;

private:
    struct Parts;
    std::unique_ptr<Parts> m_parts;
};

}  // namespace routelistflowtest
