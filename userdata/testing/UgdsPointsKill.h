// What the map point kill loop and its peer share: the records of the acknowledgement file and
// the waypoint texts the peer writes (the latitude tells the writing step).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace UgdsTesting {

constexpr uint32_t kKillIntent = 1;  // written before the change
constexpr uint32_t kKillDone = 2;    // written once the change returned
constexpr uint32_t kKillReady = 3;   // written once, when the peer begins its changes
constexpr uint32_t kKillAdd = 1;
constexpr uint32_t kKillUpdate = 2;
constexpr uint32_t kKillDelete = 3;

struct KillRecord {
    uint32_t type;
    uint32_t op;
    char name[24];
    char lat[16];
};
static_assert(sizeof(KillRecord) == 48);

// A latitude text unique to the step k of a round.
inline std::string KillLatitude(unsigned round, unsigned k)
{
    char text[32];
    std::snprintf(text, sizeof text, "%u.%06u", 10 + round % 70, k % 1000000);
    return text;
}

inline std::string KillWaypointText(const std::string& name, const std::string& lat)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<gpx version=\"1.1\" creator=\"k\" "
           "xmlns=\"http://www.topografix.com/GPX/1/1\">\r\n<wpt lat=\"" +
           lat + "\" lon=\"8.5\"><time>2021-06-01T10:00:00Z</time><name>" + name +
           "</name><desc>a kill-loop point -- with dashes</desc><sym>Flag</sym></wpt>\r\n</gpx>";
}

}  // namespace UgdsTesting
