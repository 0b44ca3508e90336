#include "DemoGeocaches.h"

#include "DemoFiles.h"

namespace cvnDemoRoot {

namespace {

struct DemoLog {
    const char* date;
    const char* type;
    const char* finder;
    const char* text;
};

struct DemoCache {
    const char* code;
    const char* name;
    const char* type;
    const char* container;
    const char* difficulty;
    const char* terrain;
    const char* owner;
    int favoritePoints;
    // Offsets from the position, in degrees.
    double north;
    double east;
    const char* shortDescription;
    const char* hint;
    DemoLog logs[3];
};

constexpr DemoCache kCaches[] = {
    {"GC1D001", "Old Mill", "Traditional Cache", "Small", "1.5", "2", "Miller", 12, 0.0012, 0.0008,
     "A film canister near the mill wheel.", "Behind the third stone",
     {{"2026-04-28T09:10:00Z", "Found it", "Hiker", "Quick find, thanks!"},
      {"2026-04-02T16:45:00Z", "Didn't find it", "Walker", "Too many people around."},
      {nullptr, nullptr, nullptr, nullptr}}},
    {"GC1D002", "Town Hall Puzzle", "Unknown Cache", "Micro", "4", "1", "Clerk", 31, -0.0009, 0.0021,
     "Solve the clock riddle for the final.", "Magnetic",
     {{"2026-04-30T12:00:00Z", "Found it", "Solver", "Great puzzle."},
      {"2026-04-11T08:30:00Z", "Write Note", "Clerk", "Coordinates checked."},
      {nullptr, nullptr, nullptr, nullptr}}},
    {"GC1D003", "River Walk", "Multi-cache", "Regular", "2.5", "3", "Otter", 8, 0.0031, -0.0017,
     "Three stages along the river.", "Under the bench",
     {{"2026-04-21T14:20:00Z", "Found it", "Paddler", "Lovely walk."},
      {"2026-03-30T10:05:00Z", "Found it", "Hiker", "All stages fine."},
      {"2026-03-02T11:15:00Z", "Needs Maintenance", "Walker", "Log book is wet."}}},
    {"GC1D004", "Lookout Tower", "Traditional Cache", "Large", "1", "4", "Climber", 45, 0.0047, 0.0033,
     "An ammo box with a view.", "Root of the big pine",
     {{"2026-04-25T17:40:00Z", "Found it", "Climber2", "Worth the climb."},
      {nullptr, nullptr, nullptr, nullptr},
      {nullptr, nullptr, nullptr, nullptr}}},
    {"GC1D005", "Bakery Break", "Traditional Cache", "Micro", "1.5", "1.5", "Baker", 3, -0.0016, -0.0024,
     "Nano near the bakery.", "Sign post",
     {{"2026-04-19T07:55:00Z", "Didn't find it", "Early", "Searched for ten minutes."},
      {nullptr, nullptr, nullptr, nullptr},
      {nullptr, nullptr, nullptr, nullptr}}},
    {"GC1D006", "Bridge Letterbox", "Letterbox Hybrid", "Small", "2", "2", "Stamper", 6, 0.0022, -0.0041,
     "Bring your own stamp.", "North pillar",
     {{"2026-04-12T13:25:00Z", "Found it", "Inky", "Stamp is lovely."},
      {nullptr, nullptr, nullptr, nullptr},
      {nullptr, nullptr, nullptr, nullptr}}},
    {"GC1D007", "Camp Fire", "Event Cache", "Other", "1", "1", "Scout", 0, 0.0055, -0.0049,
     "Meet and greet at the camp.", "",
     {{"2026-04-05T19:00:00Z", "Attended", "Scout", "Nice evening."},
      {nullptr, nullptr, nullptr, nullptr},
      {nullptr, nullptr, nullptr, nullptr}}},
    {"GC1D008", "Car Park Quickie", "Traditional Cache", "Micro", "1", "1", "Driver", 2, -0.0029, -0.0035,
     "Park and grab.", "Lamp post skirt",
     {{"2026-04-29T18:10:00Z", "Found it", "Driver2", "TFTC"},
      {"2026-04-20T18:10:00Z", "Found it", "Cyclist", "Easy one."},
      {nullptr, nullptr, nullptr, nullptr}}},
    {"GC1D009", "Hidden Spring", "Earthcache", "Unknown", "3", "3.5", "Geologist", 17, -0.0052, 0.0044,
     "Answer the questions about the spring.", "",
     {{"2026-04-08T10:40:00Z", "Found it", "Rocky", "Learned a lot."},
      {nullptr, nullptr, nullptr, nullptr},
      {nullptr, nullptr, nullptr, nullptr}}},
    {"GC1D010", "Forest Maze", "Multi-cache", "Regular", "3.5", "4.5", "Ranger", 22, 0.0068, 0.0012,
     "Follow the reflectors at night.", "Hollow stump",
     {{"2026-03-28T21:30:00Z", "Didn't find it", "Owl", "Lost the trail."},
      {"2026-03-14T22:10:00Z", "Found it", "Bat", "Great night cache."},
      {nullptr, nullptr, nullptr, nullptr}}},
    {"GC1D011", "Church Yard", "Virtual Cache", "Virtual", "1.5", "1", "Sexton", 9, -0.0006, -0.0012,
     "Count the bells.", "",
     {{"2026-04-16T11:00:00Z", "Found it", "Bellringer", "Eight bells."},
      {nullptr, nullptr, nullptr, nullptr},
      {nullptr, nullptr, nullptr, nullptr}}},
    {"GC1D012", "Meadow Wherigo", "Wherigo Cache", "Small", "2.5", "2", "Player", 5, 0.0039, 0.0058,
     "Play the cartridge to the end.", "Fence corner",
     {{"2026-04-01T15:15:00Z", "Found it", "Gamer", "Fun cartridge."},
      {nullptr, nullptr, nullptr, nullptr},
      {nullptr, nullptr, nullptr, nullptr}}},
};

std::string Element(const char* name, const std::string& text)
{
    return std::string("<groundspeak:") + name + ">" + text + "</groundspeak:" + name + ">";
}

}  // namespace

std::string DemoGeocachesGpx(double latitude, double longitude)
{
    std::string text = GpxHead(" xmlns:groundspeak=\"http://www.groundspeak.com/cache/1/0\"");
    int day = 1;
    for (const DemoCache& c : kCaches) {
        text += GpxPointStart("wpt", latitude + c.north, longitude + c.east);
        text += "<time>2026-03-" + std::string(day < 10 ? "0" : "") + std::to_string(day) + "T09:00:00Z</time>";
        text += std::string("<name>") + c.code + "</name><sym>Geocache</sym>";
        text += std::string("<type>Geocache|") + c.type + "</type>";
        text += "<groundspeak:cache archived=\"False\" available=\"True\">";
        text += Element("name", c.name) + Element("placed_by", c.owner) + Element("owner", c.owner) +
                Element("type", c.type) + Element("container", c.container) +
                Element("difficulty", c.difficulty) + Element("terrain", c.terrain) +
                Element("favorite_points", std::to_string(c.favoritePoints)) +
                Element("short_description", c.shortDescription) +
                Element("long_description", std::string(c.shortDescription) + " Please put it back as found.") +
                Element("encoded_hints", c.hint);
        text += "<groundspeak:logs>";
        for (const DemoLog& log : c.logs) {
            if (log.date == nullptr)
                break;
            text += "<groundspeak:log>" + Element("date", log.date) + Element("type", log.type) +
                    Element("finder", log.finder) + Element("text", log.text) + "</groundspeak:log>";
        }
        text += "</groundspeak:logs></groundspeak:cache></wpt>\r\n";
        day += 2;
    }
    text += "</gpx>\r\n";
    return text;
}

bool WriteDemoGeocaches(const std::filesystem::path& root, double latitude, double longitude, std::string& error)
{
    return WriteFileBelow(root, kDemoGeocachesFile, DemoGeocachesGpx(latitude, longitude), error);
}

}  // namespace cvnDemoRoot
